// LevelsConfiguration: reading and checking the level list, from its file or from a list of paths.
#include "core/LevelsConfiguration.h"

#include <memory>

#include "core/ConfigurationReader.h"

namespace {

// The checks shared by the file and the command line; `fail(key, problem)` reports in either's terms.
template <class Fail>
LevelsConfiguration Build(const std::vector<std::string>& paths, int repeatStartIndex, Fail fail) {
    // Sequencing takes the level number modulo the list; an empty list has no level to show.
    if (paths.empty())
        fail("AllLevelsReferences", "needs at least one level");
    LevelsConfiguration levels;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty())
            fail("AllLevelsReferences[" + std::to_string(i) + "]", "is an empty path");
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
    return Build(paths, repeatStartIndex, [&source](const std::string& key, const std::string& problem) {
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
    return Build(paths, repeatStartIndex, [&reader](const std::string& key, const std::string& problem) {
        reader.Fail(key, problem);
    });
}
