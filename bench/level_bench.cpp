// Benchmarks of the level pack (reading and solving every shipped level) and of the solver as a board fills
// with balls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "level/BoardAtRest.h"
#include "level/LevelFormat.h"
#include "level/LevelGridModel.h"
#include "level/LevelSolver.h"

namespace {

struct LevelText {
    std::string name;
    std::string text;
};

// The files are read once, outside the timing: the benchmark is of the parser, not of the disk.
const std::vector<LevelText>& ShippedTexts() {
    static const std::vector<LevelText> texts = [] {
        std::vector<LevelText> out;
        for (const auto& file : bench::ShippedLevelFiles()) {
            std::string problem;
            std::optional<std::string> text = ReadLevelText(file.string(), &problem);
            if (!text) {
                std::cerr << file.string() << ": " << problem << '\n';
                std::exit(1);
            }
            out.push_back({file.filename().string(), std::move(*text)});
        }
        return out;
    }();
    return texts;
}

const std::vector<LevelData>& ShippedLevels() {
    static const std::vector<LevelData> levels = [] {
        std::vector<LevelData> out;
        for (const LevelText& level : ShippedTexts()) {
            LevelParseResult parsed = ParseLevel(level.text, level.name);
            if (!parsed) {
                std::cerr << parsed.Error->ToString() << '\n';
                std::exit(1);
            }
            out.push_back(std::move(*parsed.Level));
        }
        return out;
    }();
    return levels;
}

std::int64_t TotalBytes() {
    std::int64_t bytes = 0;
    for (const LevelText& level : ShippedTexts())
        bytes += static_cast<std::int64_t>(level.text.size());
    return bytes;
}

// One iteration reads the whole pack.
void BM_ParseEveryShippedLevel(benchmark::State& state) {
    const std::vector<LevelText>& texts = ShippedTexts();
    for (auto _ : state) {
        for (const LevelText& level : texts) {
            LevelParseResult parsed = ParseLevel(level.text, level.name);
            benchmark::DoNotOptimize(parsed);
        }
    }
    state.counters["levels"] = static_cast<double>(texts.size());
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_ParseEveryShippedLevel)->Unit(benchmark::kMicrosecond);

// The level tool promises every shipped level solved in well under a second in total: this is that
// total, for the shortest-win search (`solve`, `stars`) and for the full search `check` runs.
void SolveEveryShippedLevel(benchmark::State& state, bool exploreAll) {
    const std::vector<LevelData>& levels = ShippedLevels();
    SolverOptions options;
    options.ExploreAll = exploreAll;
    std::size_t states = 0;
    for (auto _ : state) {
        states = 0;
        for (const LevelData& level : levels) {
            const SolveResult result = SolveLevel(level, options);
            states += result.StatesSearched;
            benchmark::DoNotOptimize(result);
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["states"] = static_cast<double>(states);
}

void BM_SolveEveryShippedLevel(benchmark::State& state) {
    SolveEveryShippedLevel(state, false);
}
BENCHMARK(BM_SolveEveryShippedLevel)->Unit(benchmark::kMillisecond);

void BM_ExploreEveryShippedLevel(benchmark::State& state) {
    SolveEveryShippedLevel(state, true);
}
BENCHMARK(BM_ExploreEveryShippedLevel)->Unit(benchmark::kMillisecond);

// The hardest single level, so that a regression hiding in one board shows plainly.
void BM_ExploreHardestShippedLevel(benchmark::State& state) {
    const std::vector<LevelData>& levels = ShippedLevels();
    const LevelData* hardest = nullptr;
    std::size_t most = 0;
    SolverOptions options;
    options.ExploreAll = true;
    for (const LevelData& level : levels) {
        const std::size_t searched = SolveLevel(level, options).StatesSearched;
        if (!hardest || searched > most) {
            hardest = &level;
            most = searched;
        }
    }
    for (auto _ : state) {
        const SolveResult result = SolveLevel(*hardest, options);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(std::filesystem::path(hardest->SourceFile).filename().string());
    state.counters["states"] = static_cast<double>(most);
}
BENCHMARK(BM_ExploreHardestShippedLevel)->Unit(benchmark::kMicrosecond);

// The player's tools search on from the board after every rest (the dead-end warning, the hints),
// inside one frame: this is that search on the slowest board at rest a player can reach, over the
// shipped levels with the most cells and the most reachable states.
void BM_DeadEndCheckSlowestRest(benchmark::State& state) {
    const std::vector<LevelData>& levels = ShippedLevels();
    const LevelData* largest = nullptr;
    const LevelData* busiest = nullptr;
    std::size_t cells = 0;
    std::size_t most = 0;
    SolverOptions options;
    options.ExploreAll = true;
    for (const LevelData& level : levels) {
        const auto size = static_cast<std::size_t>(level.Width) * static_cast<std::size_t>(level.Height);
        if (!largest || size > cells) {
            largest = &level;
            cells = size;
        }
        const std::size_t searched = SolveLevel(level, options).StatesSearched;
        if (!busiest || searched > most) {
            busiest = &level;
            most = searched;
        }
    }
    // Of every board at rest reachable on those levels, the one whose search takes longest: the
    // one that searches the most states.
    const LevelGridModel* slowestModel = nullptr;
    BoardAtRest slowest;
    std::size_t slowestStates = 0;
    static std::vector<LevelGridModel> models;
    models.clear();
    models.reserve(2);
    for (const LevelData* level : {largest, busiest}) {
        const LevelGridModel& model = models.emplace_back(*level);
        std::vector<GridState> seen{model.Start()};
        for (std::size_t at = 0; at < seen.size() && seen.size() < 200000; ++at)
            for (const LevelDirection direction : AllLevelDirections) {
                const SlideResult slide = model.Slide(seen[at], direction);
                if ((slide.End == SlideEnd::Rest || slide.End == SlideEnd::Merge) &&
                    std::find(seen.begin(), seen.end(), slide.State) == seen.end())
                    seen.push_back(slide.State);
            }
        for (const GridState& rest : seen) {
            BoardAtRest board = StartingBoard(*level);
            board.Ball = {model.CellOf(rest.Cell), rest.Value};
            board.Balls.clear();
            for (std::size_t i = 0; i < level->Balls.size(); ++i)
                if (rest.Remaining & (std::uint64_t{1} << i))
                    board.Balls.push_back(level->Balls[i]);
            const std::size_t searched = SolveLevelFrom(*level, rest).StatesSearched;
            if (!slowestModel || searched > slowestStates) {
                slowestModel = &model;
                slowest = board;
                slowestStates = searched;
            }
        }
    }
    for (auto _ : state) {
        const BoardOutlook outlook = LookAhead(*slowestModel, slowest);
        benchmark::DoNotOptimize(outlook);
    }
    state.SetLabel(std::filesystem::path(slowestModel->Level().SourceFile).filename().string());
    state.counters["states"] = static_cast<double>(slowestStates);
}
BENCHMARK(BM_DeadEndCheckSlowestRest)->Unit(benchmark::kMicrosecond);

// A board the benchmark drew, read as a level file is: a fault in the drawing stops the run.
LevelData BoardFromRows(const std::string& title, const std::vector<std::string>& rows) {
    std::string text = "Format: 1\nTitle: " + title + "\nCameraSize: 11\n\n";
    for (const std::string& row : rows)
        text += row + "\n";
    LevelParseResult parsed = ParseLevel(text, title + ".level");
    if (!parsed) {
        std::cerr << parsed.Error->ToString() << '\n';
        std::exit(1);
    }
    return std::move(*parsed.Level);
}

// A square board of 18x18 cells with `balls` balls besides the moving one, always laid out the same
// way: values cycle 2, 4, … 2048 and the cells are spread over the floor by a fixed stride, with a few
// inner walls so that slides stop in many places.
LevelData BoardWithBalls(int balls) {
    constexpr int size = 18;
    std::vector<std::string> rows(size, std::string(size, '-'));
    for (int i = 0; i < size; ++i) {
        rows[0][static_cast<size_t>(i)] = '#';
        rows[size - 1][static_cast<size_t>(i)] = '#';
        rows[static_cast<size_t>(i)][0] = '#';
        rows[static_cast<size_t>(i)][size - 1] = '#';
    }
    for (int r = 3; r < size - 1; r += 5)
        for (int c = 2 + r % 3; c < size - 1; c += 6)
            rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
    rows[size / 2][size / 2] = 'A';
    std::vector<std::pair<int, int>> free;
    for (int r = 1; r < size - 1; ++r)
        for (int c = 1; c < size - 1; ++c)
            if (rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '-')
                free.emplace_back(r, c);
    std::size_t at = 0;
    for (int i = 0; i < balls; ++i) {
        at = (at + 37) % free.size();
        while (rows[static_cast<size_t>(free[at].first)][static_cast<size_t>(free[at].second)] != '-')
            at = (at + 1) % free.size();
        rows[static_cast<size_t>(free[at].first)][static_cast<size_t>(free[at].second)] =
            static_cast<char>('a' + i % 11);
    }
    return BoardFromRows("balls", rows);
}

// How the full search (what `check` runs) grows with the balls on one board: "states" says how much
// of the board the balls open up (merges let the moving ball past them).
void BM_SolveWithBalls(benchmark::State& state) {
    const LevelData level = BoardWithBalls(static_cast<int>(state.range(0)));
    SolverOptions options;
    options.ExploreAll = true;
    std::size_t states = 0;
    for (auto _ : state) {
        const SolveResult result = SolveLevel(level, options);
        states = result.StatesSearched;
        benchmark::DoNotOptimize(result);
    }
    state.counters["balls"] = static_cast<double>(state.range(0));
    state.counters["states"] = static_cast<double>(states);
    // The search's own cost, whatever the board: the goal is 100 ns a state.
    state.counters["s_per_state"] =
        benchmark::Counter(static_cast<double>(states) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SolveWithBalls)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Arg(24)
    ->Arg(28)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond);

// A 30x30 board of 24 balls that merge: values 2 to 1024, two or three of each, for a moving 2, so that
// a merge may often take one of several balls and the balls left make thousands of combinations.
// Inner walls and the cells are drawn from a fixed seed (plain splitmix64), so the board is the same
// every run: about 820 thousand states for the full search (the most of a few hundred seeds tried).
LevelData LargeBoardWithMergeableBalls() {
    constexpr int size = 30;
    std::uint64_t seed = 82;
    auto next = [&seed](std::uint64_t below) {
        std::uint64_t z = (seed += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<std::size_t>((z ^ (z >> 31)) % below);
    };
    std::vector<std::string> rows(size, std::string(size, '-'));
    for (int i = 0; i < size; ++i) {
        rows[0][static_cast<size_t>(i)] = '#';
        rows[size - 1][static_cast<size_t>(i)] = '#';
        rows[static_cast<size_t>(i)][0] = '#';
        rows[static_cast<size_t>(i)][size - 1] = '#';
    }
    auto place = [&](char c) {
        for (;;) {
            char& cell = rows[1 + next(size - 2)][1 + next(size - 2)];
            if (cell == '-') {
                cell = c;
                return;
            }
        }
    };
    rows[3][2] = '#';
    for (int i = 0; i < 125; ++i)
        place('#');
    place('A');
    // Floor the moving ball cannot reach is walled in, as the level format asks.
    {
        std::vector<std::pair<int, int>> open;
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c)
                if (rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'A')
                    open.emplace_back(r, c);
        std::vector<std::string> seen = rows;
        for (std::size_t i = 0; i < open.size(); ++i) {
            const auto [r, c] = open[i];
            for (const auto& [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                char& cell = seen[static_cast<size_t>(r + dr)][static_cast<size_t>(c + dc)];
                if (cell == '-') {
                    cell = '+';
                    open.emplace_back(r + dr, c + dc);
                }
            }
        }
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c)
                if (seen[static_cast<size_t>(r)][static_cast<size_t>(c)] == '-')
                    rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
    }
    for (int i = 0; i < 24; ++i)
        place(static_cast<char>('a' + i % 10));
    return BoardFromRows("large", rows);
}

// The full search on that board: the goal is all of it in under half a second.
void BM_SolveLargeBoardWithMergeableBalls(benchmark::State& state) {
    const LevelData level = LargeBoardWithMergeableBalls();
    SolverOptions options;
    options.ExploreAll = true;
    std::size_t states = 0;
    for (auto _ : state) {
        const SolveResult result = SolveLevel(level, options);
        states = result.StatesSearched;
        benchmark::DoNotOptimize(result);
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["s_per_state"] =
        benchmark::Counter(static_cast<double>(states) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SolveLargeBoardWithMergeableBalls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
