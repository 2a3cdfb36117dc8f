// Benchmarks of whole frames of the game in the headless backend: the Main scene with a board in play.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "bench_support.h"
#include "board/Ball.h"
#include "board/LevelManager.h"
#include "engine/run/runner.h"
#include "game/GameManager.h"
#include "game/GameState.h"

namespace {

// The largest shipped board. Its moving ball sits in a row of floor between the left wall and a
// pillar, so swiping left and right slides it back and forth for as long as the benchmark runs.
std::filesystem::path LargestShippedBoard() {
    return ShippedAssets() / "levels" / "025.level";
}

// A square board of `size` cells a side, walls included, for watching the frame grow with the
// board: the moving ball slides along a corridor of floor under the top wall (cut by a wall every
// 12 cells, so that no slide is longer than the ball's cast reaches), and below it the
// pillars and balls (of other numbers than the moving ball's, so nothing ever merges) fill the
// rest of the board at a steady density.
std::string SquareBoardLevel(int size) {
    std::string text = "Format: 1\nTitle: Square board " + std::to_string(size) +
                       "\nCameraSize: " + std::to_string(size) + "\n\n";
    const std::string balls = "bcd";
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const bool ring = row == 0 || column == 0 || row == size - 1 || column == size - 1;
            char cell = '-';
            if (ring || (row >= 3 && row % 3 == 0 && column % 3 == 0) || (row == 1 && column % 12 == 0))
                cell = '#';
            else if (row == 1 && column == 1)
                cell = 'A';
            else if (row >= 3 && (row * 7 + column * 3) % 5 == 0)
                cell = balls[static_cast<size_t>(row + column) % balls.size()];
            text += cell;
        }
        text += '\n';
    }
    return text;
}

// The game as `doubleroll --headless --levels <board>` starts it, played into the level; the bus
// is cleared on both sides so that consecutive runs never hear each other.
class RunningGame {
public:
    // `firstSwipeRight`: the first swipe goes the way the moving ball can slide from where it starts.
    RunningGame(const std::filesystem::path& level, bool firstSwipeRight) : towardsRight_(firstSwipeRight) {
        options_.levels = {level.string()};
        options_.dataDir = data_.path();
        options_.seed = 7;
        runner_ = std::make_unique<engine::Runner>(MakeWorldSettings(options_, ShippedAssets()));
        if (const std::string error = PrepareGame(runner_->world(), options_); !error.empty()) {
            std::cerr << "game_bench: " << error << '\n';
            std::exit(1);
        }
        player_ = std::make_unique<ScriptPlayer>(*runner_);
        Play("frames 2\nwait 0.5\ntap\nframes 2\nidle");
        if (GameManager::instance().GameState() != GameState::Gameplay) {
            std::cerr << "game_bench: the level did not start\n";
            std::exit(1);
        }
    }
    ~RunningGame() {
        player_.reset();
        runner_.reset();
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    void Play(const std::string& text) {
        std::optional<ScriptError> error;
        const InputScript script = InputScript::Parse(text, error);
        if (error) {
            std::cerr << "game_bench: " << error->Describe("script") << '\n';
            std::exit(1);
        }
        player_->Play(script);
    }

    static bool Sliding() {
        const LevelManager* level = LevelManager::instance();
        const Ball* ball = level ? level->MovingBall.get() : nullptr;
        return ball && ball->IsMoving();
    }

    // Swipes the ball to the other wall; its slide has begun (and is still going) on return.
    void StartSlide() {
        Play(towardsRight_ ? "swipe right" : "swipe left");
        towardsRight_ = !towardsRight_;
        if (!Sliding() || GameManager::instance().GameState() != GameState::Gameplay) {
            std::cerr << "game_bench: the swipe did not start a slide\n";
            std::exit(1);
        }
    }

    engine::Runner& runner() { return *runner_; }

private:
    bench::ScratchFolder data_;
    GameOptions options_;
    std::unique_ptr<engine::Runner> runner_;
    std::unique_ptr<ScriptPlayer> player_;
    bool towardsRight_ = true;
};

// A generated square board in a scratch folder, alive as long as the benchmark that plays it.
class SquareBoard {
public:
    explicit SquareBoard(int size) : file_(folder_.path() / ("square_" + std::to_string(size) + ".level")) {
        ScratchFolder::write(file_, SquareBoardLevel(size));
    }
    const std::filesystem::path& file() const { return file_; }

private:
    bench::ScratchFolder folder_;
    std::filesystem::path file_;
};

// One timed frame, kept out of line so that a profiler counts the frames alone:
//   valgrind --tool=callgrind --toggle-collect='*TimedFrame*' game_bench --benchmark_filter=...
// gives the instructions of a frame as the cost collected over the number of calls.
[[gnu::noinline]] void TimedFrame(engine::Runner& runner) {
    runner.run_frame();
}

// One frame (1/60 s) of everything the game does while the ball slides: input, the slide's
// routine, tweens, animators, the camera, the interface. Only frames of a slide are timed; the
// swipes that start them are not.
void TimeSlideFrames(benchmark::State& state, RunningGame& game) {
    game.StartSlide();
    std::int64_t slides = 1;
    for (auto _ : state) {
        if (!RunningGame::Sliding()) {
            state.PauseTiming();
            game.StartSlide();
            ++slides;
            state.ResumeTiming();
        }
        TimedFrame(game.runner());
    }
    // How many timed frames each slide gave: a sanity check that slides, not rests, were timed.
    state.counters["frames_per_slide"] =
        static_cast<double>(state.iterations()) / static_cast<double>(slides);
}

// A frame with the board in play and nothing moving: the floor of a frame's cost.
void TimeRestFrames(benchmark::State& state, RunningGame& game) {
    for (auto _ : state)
        TimedFrame(game.runner());
}

// On the largest shipped board the moving ball starts against the pillar on its right.
void BM_GameFrameDuringSlide(benchmark::State& state) {
    RunningGame game(LargestShippedBoard(), false);
    TimeSlideFrames(state, game);
}
BENCHMARK(BM_GameFrameDuringSlide)->Unit(benchmark::kMicrosecond);

void BM_GameFrameAtRest(benchmark::State& state) {
    RunningGame game(LargestShippedBoard(), false);
    TimeRestFrames(state, game);
}
BENCHMARK(BM_GameFrameAtRest)->Unit(benchmark::kMicrosecond);

// The same two frames on generated square boards of 7 to 30 cells a side: how a frame grows with
// the board (at rest it should not grow at all).
void BM_GameFrameAtRestOnBoard(benchmark::State& state) {
    const SquareBoard board(static_cast<int>(state.range(0)));
    RunningGame game(board.file(), true);
    TimeRestFrames(state, game);
}
BENCHMARK(BM_GameFrameAtRestOnBoard)->Apply(bench::SquareBoardSizes)->Unit(benchmark::kMicrosecond);

void BM_GameFrameDuringSlideOnBoard(benchmark::State& state) {
    const SquareBoard board(static_cast<int>(state.range(0)));
    RunningGame game(board.file(), true);
    TimeSlideFrames(state, game);
}
BENCHMARK(BM_GameFrameDuringSlideOnBoard)->Apply(bench::SquareBoardSizes)->Unit(benchmark::kMicrosecond);

// Start-up until the level is in play: configuration, sounds synthesised, the Main scene, the first
// board's load, and the tap that starts it.
void BM_GameStartUp(benchmark::State& state) {
    for (auto _ : state) {
        RunningGame game(std::filesystem::path(DOUBLEROLL_BENCH_LEVELS) / "back_and_forth.level", true);
        benchmark::DoNotOptimize(&game);
    }
}
BENCHMARK(BM_GameStartUp)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
