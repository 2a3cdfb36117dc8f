// A fresh empty folder for one test, deleted with everything in it when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/io/temporary_folder.h"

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
