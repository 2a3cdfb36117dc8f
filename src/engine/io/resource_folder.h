// The resource folder: JSON assets under the assets directory, loaded by folder or by path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct Resource {
    std::string path; // relative to the assets directory, with '/' separators and without ".json"
    nlohmann::ordered_json data;
};

struct ResourceError {
    std::string file;
    std::string message;
};

class ResourceFolder {
public:
    explicit ResourceFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }

    // Every "*.json" directly in `folder`, in file-name order. Files that do not parse are left out
    // and reported in `errors`.
    std::vector<Resource> load_all(const std::string& folder,
                                   std::vector<ResourceError>* errors = nullptr) const;
    // The resource at `path` (no extension), or nothing; a parse failure fills `error`, as does a
    // file nesting values deeper than max_json_depth (refused while parsing).
    std::optional<Resource> load(const std::string& path, ResourceError* error = nullptr) const;
    // A text file under the assets directory, as is.
    std::optional<std::string> read_text(const std::string& relative_path) const;

private:
    std::filesystem::path root_;
};

} // namespace engine
