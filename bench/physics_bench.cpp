// Benchmarks of the physics queries the game makes: the moving ball's sphere cast on a level board.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "board/Ball.h"
#include "board/LevelTemplate.h"
#include "core/Layers.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "level/LevelFormat.h"

namespace {

// The board with the most cells among the shipped levels: the most colliders a cast walks past.
LevelData LargestShippedLevel() {
    std::optional<LevelData> largest;
    for (const auto& file : bench::ShippedLevelFiles()) {
        LevelParseResult parsed = LoadLevelFile(file.string());
        if (!parsed) {
            std::cerr << parsed.Error->ToString() << '\n';
            std::exit(1);
        }
        if (!largest || parsed.Level->Width * parsed.Level->Height > largest->Width * largest->Height)
            largest = std::move(parsed.Level);
    }
    if (!largest) {
        std::cerr << "physics_bench: no shipped levels\n";
        std::exit(1);
    }
    return *largest;
}

// A world holding one board, built from its template as the game builds it, and never run: the
// colliders stand where the board puts them.
class BoardWorld {
public:
    explicit BoardWorld(const LevelData& level) {
        engine::WorldSettings settings;
        settings.data_dir = data_.path();
        settings.assets_dir = ShippedAssets();
        world_ = std::make_unique<engine::World>(std::move(settings));
        world_->scene().instantiate(*MakeLevelTemplate(level));
    }
    ~BoardWorld() { world_.reset(); }
    BoardWorld(const BoardWorld&) = delete;
    BoardWorld& operator=(const BoardWorld&) = delete;

    engine::World& world() { return *world_; }

private:
    bench::ScratchFolder data_;
    std::unique_ptr<engine::World> world_;
};

const engine::Vector3 Directions[] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};

// The cast Ball::Slide makes for one swipe, from the moving ball's cell; one iteration casts in
// each of the four directions.
void BM_SphereCastOnBoard(benchmark::State& state) {
    const LevelData level = LargestShippedLevel();
    BoardWorld board(level);
    const engine::Physics& physics = board.world().physics();
    const engine::LayerMask mask = Layers::Mask({Layers::BALL, Layers::WALL});
    const engine::Vector3 from = level.WorldPosition(level.MovingBall.Cell);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const engine::Vector3& direction : Directions) {
            const std::optional<engine::CastHit> hit =
                physics.sphere_cast(from + direction * Ball::CastStartOffset, Ball::CastRadius, direction,
                                    Ball::CastDistance, mask);
            hits += hit ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
    }
    if (hits != 4)
        state.SkipWithError("a cast from the moving ball met nothing: the board was not built");
    state.SetLabel(std::filesystem::path(level.SourceFile).filename().string() + " " +
                   std::to_string(level.Width) + "x" + std::to_string(level.Height));
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_SphereCastOnBoard)->Unit(benchmark::kMicrosecond);

// The ray the coin counter casts onto the floor to find where collected coins fly to: from high
// above the board, slanted like the camera's view, onto the Floor layer.
void BM_RaycastOntoFloor(benchmark::State& state) {
    const LevelData level = LargestShippedLevel();
    BoardWorld board(level);
    const engine::Physics& physics = board.world().physics();
    const engine::LayerMask floor = Layers::Mask({Layers::FLOOR});
    const engine::Vector3 origin{0.0f, 20.0f, -8.0f};
    const engine::Vector3 direction = engine::Vector3{0.0f, -20.0f, 8.0f}.normalized();
    bool hit = false;
    for (auto _ : state) {
        const std::optional<engine::CastHit> found =
            physics.raycast(origin, direction, engine::Physics::unlimited, floor);
        hit = found.has_value();
        benchmark::DoNotOptimize(found);
    }
    if (!hit)
        state.SkipWithError("the ray met no floor: the board was not built");
    state.SetLabel(std::filesystem::path(level.SourceFile).filename().string());
}
BENCHMARK(BM_RaycastOntoFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
