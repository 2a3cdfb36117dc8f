// Helpers the benchmark programs share: the tests' scratch folder and the shipped level files.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/TestSupport.h"

namespace bench {

// The tests' scratch folder: every benchmark world's data folder is one, so a benchmark never touches
// the player's real save.
using ::ScratchFolder;

// Every .level file in the shipped assets, in name order (which is also the play order).
inline std::vector<std::filesystem::path> ShippedLevelFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / "levels"))
        if (entry.is_regular_file() && entry.path().extension() == ".level")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The sides of the generated square boards the growth series run on.
inline void SquareBoardSizes(benchmark::internal::Benchmark* series) {
    for (const int side : {7, 10, 15, 20, 30})
        series->Arg(side);
}

} // namespace bench
