// TemporaryFolder: a fresh empty folder under the system's temporary directory, gone with its owner.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Runs that must not touch a player's data (replays, tests, benchmarks) keep their save file and
// preferences in one of these. The folder and everything in it are removed when it goes.
class TemporaryFolder {
public:
    // "<prefix>-XXXXXX" in the temporary directory; `made()` says whether that worked.
    explicit TemporaryFolder(std::string_view prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool made() const { return !path_.empty(); }
    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace engine
