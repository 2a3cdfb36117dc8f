// Helpers the benchmark programs share: a scratch data folder and the shipped level files.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/temporary_folder.h"

namespace bench {

// A fresh empty folder, removed with its contents at the end. Every benchmark world's data folder
// is one of these, so a benchmark never touches the player's real save.
class ScratchFolder {
public:
    ScratchFolder() {
        if (!folder_.made())
            std::abort();
    }

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    engine::TemporaryFolder folder_{"doubleroll-bench"};
};

inline std::filesystem::path AssetsDir() {
    return DOUBLEROLL_SOURCE_ASSETS;
}

// Every .level file in the shipped assets, in name order (which is also the play order).
inline std::vector<std::filesystem::path> ShippedLevelFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() / "levels"))
        if (entry.is_regular_file() && entry.path().extension() == ".level")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace bench
