// LevelsConfiguration: reading and checking the level list, from its file or from a list of paths.
#include "core/LevelsConfiguration.h"

#include <filesystem>
#include <memory>

#include "core/ConfigurationReader.h"

namespace {

// The shipped list names files of the assets folder; an absolute path or one that climbs out of
// it ("../../etc/passwd") would have the game open whatever the list's author chose. A symbolic
// link inside the assets folder is followed as it is: the folder is the installer's to arrange.
bool StaysInsideAssets(const std::string& path) {
    const std::filesystem::path given(path);
    if (given.has_root_path())
        return false;
    const std::filesystem::path normal = given.lexically_normal();
    return normal.empty() || *normal.begin() != "..";
}

// The checks shared by the file and the command line; `fail(key, problem)` reports in either's terms.
template <class Fail>
LevelsConfiguration Build(const std::vector<std::string>& paths, int repeatStartIndex, bool insideAssets,
                          Fail fail) {
    // Sequencing takes the level number modulo the list; an empty list has no level to show.
    if (paths.empty())
        fail("AllLevelsReferences", "needs at least one level");
    LevelsConfiguration levels;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty())
            fail("AllLevelsReferences[" + std::to_string(i) + "]", "is an empty path");
        if (insideAssets && !StaysInsideAssets(paths[i]))
            fail("AllLevelsReferences[" + std::to_string(i) + "]",
                 "must be a path inside the assets folder (no leading '/', no '..' out of it)");
        levels.AllLevelsReferences.emplace_back(paths[i]);
    }
    if (repeatStartIndex < 0 || static_cast<std::size_t>(repeatStartIndex) >= paths.size())
        fail("LevelRepeatStartIndex", "is " + std::to_string(repeatStartIndex) + ", but must be from 0 to " +
                                          std::to_string(paths.size() - 1) + " (an index of the " +
                                          std::to_string(paths.size()) + " levels)");
    levels.LevelRepeatStartIndex = repeatStartIndex;
    return levels;
}

} // namespace

LevelsConfiguration LevelsConfiguration::FromPaths(const std::vector<std::string>& paths,
                                                   int repeatStartIndex, const std::string& source) {
    return Build(paths, repeatStartIndex, false,
                 [&source](const std::string& key, const std::string& problem) {
                     throw ConfigurationError(source, key + ": " + problem);
                 });
}

void LevelsConfiguration::Override(const std::vector<std::string>& paths, int repeatStartIndex,
                                   const std::string& source) {
    set_instance(std::make_shared<LevelsConfiguration>(FromPaths(paths, repeatStartIndex, source)));
}

LevelsConfiguration LevelsConfiguration::FromJson(ConfigurationReader& reader) {
    const std::vector<std::string> paths = reader.ReadTextList("AllLevelsReferences");
    const int repeatStartIndex = reader.ReadInt("LevelRepeatStartIndex");
    return Build(
        paths, repeatStartIndex, true,
        [&reader](const std::string& key, const std::string& problem) { reader.Fail(key, problem); });
}
