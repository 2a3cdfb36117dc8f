// Benchmarks of whole frames of the game in the headless backend: the Main scene with a board in play.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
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

// The game as `doubleroll --headless --levels back_and_forth.level` starts it, played into the
// level; the bus is cleared on both sides so that consecutive runs never hear each other.
class RunningGame {
public:
    RunningGame() {
        options_.levels = {std::string(DOUBLEROLL_BENCH_LEVELS) + "/back_and_forth.level"};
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

// One frame (1/60 s) of everything the game does while the ball slides: input, the slide's
// routine, tweens, animators, the camera, the interface. Only frames of a slide are timed; the
// swipes that start them are not.
void BM_GameFrameDuringSlide(benchmark::State& state) {
    RunningGame game;
    game.StartSlide();
    std::int64_t slides = 1;
    for (auto _ : state) {
        if (!RunningGame::Sliding()) {
            state.PauseTiming();
            game.StartSlide();
            ++slides;
            state.ResumeTiming();
        }
        game.runner().run_frame();
    }
    // How many timed frames each slide gave: a sanity check that slides, not rests, were timed.
    state.counters["frames_per_slide"] =
        static_cast<double>(state.iterations()) / static_cast<double>(slides);
}
BENCHMARK(BM_GameFrameDuringSlide)->Unit(benchmark::kMicrosecond);

// A frame with the board in play and nothing moving: the floor of a frame's cost.
void BM_GameFrameAtRest(benchmark::State& state) {
    RunningGame game;
    for (auto _ : state)
        game.runner().run_frame();
}
BENCHMARK(BM_GameFrameAtRest)->Unit(benchmark::kMicrosecond);

// Start-up until the level is in play: configuration, sounds synthesised, the Main scene, the first
// board's load, and the tap that starts it.
void BM_GameStartUp(benchmark::State& state) {
    for (auto _ : state) {
        RunningGame game;
        benchmark::DoNotOptimize(&game);
    }
}
BENCHMARK(BM_GameStartUp)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
