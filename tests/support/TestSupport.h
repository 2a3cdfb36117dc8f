// What every test program shares: a scratch folder per test, the shipped assets, and test worlds.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/io/temporary_folder.h"
#include "engine/run/world.h"

// A fresh empty folder for one test, deleted with everything in it when the test ends.
class ScratchFolder {
public:
    ScratchFolder() {
        if (!folder_.made())
            std::abort();
    }

    const std::filesystem::path& path() const { return folder_.path(); }

    // Names of everything directly inside `sub` (the folder itself by default).
    std::set<std::string> names(const std::filesystem::path& sub = {}) const {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path() / sub, ec)) {
            out.insert(entry.path().filename().string());
        }
        return out;
    }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    engine::TemporaryFolder folder_{"doubleroll-test"};
};

// The assets folder of the source tree: the configuration and levels the game ships with.
inline std::filesystem::path ShippedAssets() {
    return DOUBLEROLL_TEST_ASSETS;
}

// Every shipped level file, in name order (the order the levels configuration lists them in).
inline std::vector<std::filesystem::path> ShippedLevelFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / "levels"))
        if (entry.path().extension() == ".level")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A test world's settings: its save and preferences in `scratch`/data, so no player's files are
// touched, and `assets` as its assets folder.
inline engine::WorldSettings TestWorldSettings(const ScratchFolder& scratch,
                                               std::filesystem::path assets = ShippedAssets()) {
    engine::WorldSettings settings;
    settings.data_dir = scratch.path() / "data";
    settings.assets_dir = std::move(assets);
    return settings;
}

// Copies every shipped configuration file into `assets`/_Configuration, for a test that breaks,
// removes or replaces one without touching the source tree.
inline void CopyShippedConfiguration(const std::filesystem::path& assets) {
    const std::filesystem::path folder = assets / "_Configuration";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / "_Configuration"))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
}
