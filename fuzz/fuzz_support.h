// Helpers the fuzz targets share: a scratch folder, a process-wide world, and a failing check.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/run/world.h"
#include "support/TestSupport.h"

namespace fuzz {

// The tests' scratch folder: fresh, empty, removed with its contents when the process ends normally.
using ::ScratchFolder;

// Empties `folder`, keeping the folder itself.
inline void EmptyFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// One world for the whole run, its data folder a scratch folder, its assets the shipped ones:
// some readers log, and logging and the data folder belong to the current world.
inline engine::World& SharedWorld() {
    static ScratchFolder data;
    static engine::World world([] {
        engine::WorldSettings settings;
        settings.data_dir = data.path();
        settings.assets_dir = ShippedAssets();
        return settings;
    }());
    return world;
}

// A broken promise of the code under test: print it and abort, which libFuzzer reports as a crash
// and keeps the input for.
[[noreturn]] inline void Broken(std::string_view what) {
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool ok, std::string_view what) {
    if (!ok)
        Broken(what);
}

} // namespace fuzz
