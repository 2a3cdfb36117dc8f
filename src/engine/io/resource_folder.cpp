// Reading JSON resources from the assets directory.
#include "engine/io/resource_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/io/json_depth.h"

namespace engine {
namespace {

// Reads assets below the root directory and hands them back as raw text or parsed JSON, with read
// and parse failures returned as values. load_all lists one folder and sends each name through
// load, which gets its bytes from slurp and parses them within the depth limit; read_text uses
// slurp alone. Nothing is cached, so each call reads the disk again.
std::optional<std::string> slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::vector<Resource> ResourceFolder::load_all(const std::string& folder,
                                               std::vector<ResourceError>* errors) const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error_code overload, a folder that cannot be opened gives an empty range instead of
    // an exception, so the result is empty and `errors` gains nothing.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    std::vector<Resource> out;
    for (const auto& f : files) {
        ResourceError error;
        // The stem drops the extension because load appends ".json" itself: "a.json" in "levels"
        // is loaded as "levels/a".
        if (auto r = load(folder + "/" + f.stem().string(), &error))
            out.push_back(std::move(*r));
        else if (errors)
            errors->push_back(std::move(error));
    }
    return out;
}

std::optional<Resource> ResourceFolder::load(const std::string& path, ResourceError* error) const {
    const auto file = root_ / (path + ".json");
    const auto text = slurp(file);
    if (!text) {
        if (error)
            *error = {file.string(), "cannot be read"};
        return std::nullopt;
    }
    bool too_deep = false;
    auto data = parse_json_within_depth<nlohmann::ordered_json>(*text, too_deep);
    if (data.is_discarded()) {
        if (error)
            *error = {file.string(),
                      too_deep ? "nests values more than " + std::to_string(max_json_depth) + " levels deep"
                               : std::string("is not valid JSON")};
        return std::nullopt;
    }
    return Resource{path, std::move(data)};
}

std::optional<std::string> ResourceFolder::read_text(const std::string& relative_path) const {
    return slurp(root_ / relative_path);
}

} // namespace engine
