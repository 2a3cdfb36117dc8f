// Benchmarks of the physics queries the game makes: the moving ball's sphere cast on a level board,
// ours and Bullet's on the same colliders side by side, and how the cast grows with the board.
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
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "level/LevelFormat.h"
#include "physics_bullet/bullet_mirror.h"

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

// A square board of `size` x `size` cells: an outer wall, inner walls and balls strewn in a fixed
// pattern, and the moving ball in the middle, so every size has the same mix of walls, balls and floor.
LevelData SquareBoard(int size) {
    std::string text = "Format: 1\nTitle: Square " + std::to_string(size) + "\nCameraSize: 11\n\n";
    const int middle = size / 2;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const bool edge = row == 0 || column == 0 || row == size - 1 || column == size - 1;
            const int pattern = (row * 7 + column * 3) % 11;
            char cell = '-';
            if (edge)
                cell = '#';
            else if (row == middle && column == middle)
                cell = 'A';
            else if (row == middle || column == middle)
                cell = '-'; // the moving ball's row and column stay open up to the ball it meets
            else if (pattern == 0)
                cell = '#';
            else if (pattern == 5)
                cell = 'a';
            else if (pattern == 8)
                cell = 'b';
            text += cell;
        }
        text += '\n';
    }
    LevelParseResult parsed = ParseLevel(text, "square" + std::to_string(size) + ".level");
    if (!parsed) {
        std::cerr << parsed.Error->ToString() << '\n';
        std::exit(1);
    }
    return *parsed.Level;
}

// The cast Ball::Slide makes for one swipe, from the moving ball's cell, in each of the four
// directions: where it starts, and the collider it starts inside (the ball's own).
struct BoardCasts {
    engine::Vector3 from;
    engine::LayerMask mask;
    std::vector<const engine::Collider*> own;
};

BoardCasts CastsFromMovingBall(engine::World& world, const LevelData& level) {
    BoardCasts casts{
        level.WorldPosition(level.MovingBall.Cell), Layers::Mask({Layers::BALL, Layers::WALL}), {}};
    for (engine::Collider* c : world.physics().overlap_sphere(casts.from, Ball::CastRadius, casts.mask))
        casts.own.push_back(c);
    return casts;
}

void Label(benchmark::State& state, const LevelData& level, int hits) {
    if (hits != 4)
        state.SkipWithError("a cast from the moving ball met nothing: the board was not built");
    state.SetLabel(std::filesystem::path(level.SourceFile).filename().string() + " " +
                   std::to_string(level.Width) + "x" + std::to_string(level.Height));
    state.SetItemsProcessed(state.iterations() * 4);
}

// Our cast: one iteration casts in each of the four directions.
void OurCasts(benchmark::State& state, const LevelData& level) {
    BoardWorld board(level);
    const engine::Physics& physics = board.world().physics();
    const BoardCasts casts = CastsFromMovingBall(board.world(), level);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const engine::Vector3& direction : Directions) {
            const std::optional<engine::CastHit> hit =
                physics.sphere_cast(casts.from + direction * Ball::CastStartOffset, Ball::CastRadius,
                                    direction, Ball::CastDistance, casts.mask);
            hits += hit ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
    }
    Label(state, level, hits);
}

// Bullet's: btCollisionWorld::convexSweepTest with a btSphereShape over the same colliders, the
// same four casts, passing over the ball's own collider as ours does.
void BulletCasts(benchmark::State& state, const LevelData& level) {
    BoardWorld board(level);
    const BoardCasts casts = CastsFromMovingBall(board.world(), level);
    BulletMirror bullet(board.world().scene().find_all<engine::Collider>());
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const engine::Vector3& direction : Directions) {
            const auto hit =
                bullet.sphere_cast(casts.from + direction * Ball::CastStartOffset, Ball::CastRadius,
                                   direction, Ball::CastDistance, casts.mask, casts.own);
            hits += hit ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
    }
    Label(state, level, hits);
}

void BM_SphereCastOnBoard(benchmark::State& state) {
    OurCasts(state, LargestShippedLevel());
}
BENCHMARK(BM_SphereCastOnBoard)->Unit(benchmark::kMicrosecond);

void BM_BulletSphereCastOnBoard(benchmark::State& state) {
    BulletCasts(state, LargestShippedLevel());
}
BENCHMARK(BM_BulletSphereCastOnBoard)->Unit(benchmark::kMicrosecond);

// The same casts on square boards of growing size.
void BM_SphereCastOnBoardSize(benchmark::State& state) {
    OurCasts(state, SquareBoard(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SphereCastOnBoardSize)->Apply(bench::SquareBoardSizes)->Unit(benchmark::kMicrosecond);

void BM_BulletSphereCastOnBoardSize(benchmark::State& state) {
    BulletCasts(state, SquareBoard(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BulletSphereCastOnBoardSize)->Apply(bench::SquareBoardSizes)->Unit(benchmark::kMicrosecond);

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
