// Chests, coins and direction switches on boards in play: bursting, releasing, collecting and counting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/AssetsConfiguration.h"
#include "board/BoardHarness.h"
#include "board/CoinController.h"
#include "board/DestroyableObstacle.h"
#include "board/DirectionSwitch.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/transform.h"
#include "looks/ParticleLooks.h"

namespace {

using board_test::BoardHarness;
using engine::HapticPulse;
using engine::Vector3;

// Plays small fixture boards in a headless world and checks how chests burst, how coins are
// released, collected and counted, and which materials a direction switch wears. Each test builds
// its own harness, drives the ball or a piece, and then reads the scene and what the harness
// recorded. The helpers search the current scene on every call, so they need a live harness.
// Collecting and counting are separate steps: a coin is collected as the ball passes but joins the
// progress only after its flight.
std::vector<DestroyableObstacle*> Chests() {
    return engine::scene().find_all<DestroyableObstacle>();
}

// Gives the first chest whose flag matches, or null when there is none, so the fixture must hold
// such a chest wherever the result is used unchecked.
DestroyableObstacle* ChestWithCoins(bool hasCoins) {
    for (DestroyableObstacle* chest : Chests())
        if (chest->HasCoins == hasCoins)
            return chest;
    return nullptr;
}

// With no field given, every event of that name counts. Otherwise the field is compared as a
// string, and an absent one reads as empty, so it can match only an empty value.
int Count(const BoardHarness& h, std::string_view event, std::string_view field = {},
          std::string_view value = {}) {
    int n = 0;
    for (const auto& e : h.trace)
        if (e.name == event && (field.empty() || e.fields.value(std::string(field), std::string()) == value))
            ++n;
    return n;
}

TEST(BoardPieces, ChestsBurstAsTheBallPassesAndOnlyAChestWithCoinsReleasesThem) {
    BoardHarness h;
    h.Play("chests.level"); // ChestCoins: 3 3
    // Both pointers are still read after the burst, which works because a burst chest stays in the
    // scene and loses only its pieces.
    DestroyableObstacle* withCoins = ChestWithCoins(true);
    DestroyableObstacle* empty = ChestWithCoins(false);
    ASSERT_TRUE(withCoins && empty);
    EXPECT_EQ(withCoins->ChestCoins, engine::Vector2(3, 3));
    // Until the burst the pieces are held kinematic with their colliders off; the loops after the
    // slide expect both to have flipped.
    for (const auto& piece : withCoins->Rigidbodies)
        EXPECT_TRUE(piece->kinematic);
    for (const auto& collider : withCoins->Colliders)
        EXPECT_FALSE(collider->enabled());
    h.ClearRecords();

    h.Swipe(Vector3::right());
    h.Settle();
    // The ball slid through both chests' cells to the wall.
    EXPECT_EQ(h.BallCell(), h.levelData.WorldPosition({5, 1}));
    EXPECT_TRUE(withCoins->Destroyed());
    EXPECT_TRUE(empty->Destroyed());
    for (const auto& piece : withCoins->Rigidbodies)
        EXPECT_FALSE(piece->kinematic);
    for (const auto& collider : withCoins->Colliders)
        EXPECT_TRUE(collider->enabled());

    // Two medium pulses (one a chest) and the wall hit's light one.
    std::vector<HapticPulse> pulses = h.Pulses();
    EXPECT_EQ(std::count(pulses.begin(), pulses.end(), HapticPulse::medium), 2);
    // Three coins from the one chest, all collected at once and heard once; one burst effect.
    EXPECT_EQ(engine::scene().find_all<CoinController>().size(), 3u);
    EXPECT_EQ(Count(h, "coin_pickup", "event", "collected"), 3);
    const std::vector<std::string> sounds = h.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Coin"), 1);
    // Effects are told apart by their look, since the scene may hold others than the chest's.
    size_t effects = 0;
    for (const engine::ParticleEffect* effect : engine::scene().find_all<engine::ParticleEffect>())
        if (looks::particle_look_of(effect->settings()) == looks::ParticleLook::chest_burst)
            ++effects;
    EXPECT_EQ(effects, 1u);

    // The coins are counted at the end of their flight, about 0.85 s after the burst.
    EXPECT_EQ(h.game().Progress.coins, 0);
    h.runner().run_seconds(1.0f);
    EXPECT_EQ(h.game().Progress.coins, 3);
    EXPECT_EQ(engine::scene().find_all<CoinController>().size(), 0u);
    // A second later the pieces are gone; the chests themselves stay.
    h.runner().run_seconds(0.5f);
    // The list keeps its entry when a piece is destroyed, but the reference in it then reads null.
    EXPECT_EQ(withCoins->Rigidbodies[0].get(), nullptr);
    EXPECT_EQ(Chests().size(), 2u);
    // The burst effect goes too, once played.
    h.runner().run_seconds(2.0f);
    for (const engine::ParticleEffect* effect : engine::scene().find_all<engine::ParticleEffect>())
        EXPECT_NE(looks::particle_look_of(effect->settings()), looks::ParticleLook::chest_burst);
}

TEST(BoardPieces, LooseCoinsAreCollectedOnceAsTheBallPassesAndCountedOnce) {
    BoardHarness h;
    h.Play("coins.level");
    ASSERT_EQ(engine::scene().find_all<CoinController>().size(), 2u);
    h.ClearRecords();
    h.Swipe(Vector3::right());
    h.Settle();
    EXPECT_EQ(Count(h, "coin_pickup", "event", "collected"), 2);
    // Back over the same cells before the coins have landed: nothing is collected twice.
    h.Swipe(Vector3::left());
    h.Settle();
    // One second outlasts the flight. Two pickups must end as two counted coins; collecting again
    // on the way back would have given four.
    h.runner().run_seconds(1.0f);
    EXPECT_EQ(Count(h, "coin_pickup", "event", "collected"), 2);
    EXPECT_EQ(Count(h, "coin_pickup", "event", "counted"), 2);
    EXPECT_EQ(h.game().Progress.coins, 2);
}

TEST(BoardPieces, ChestsAndCoinsWaitForGameplay) {
    BoardHarness h;
    h.Load("chests.level"); // Menu
    // Put the ball on the chest's cell while the game is still in Menu.
    h.ball().transform().set_position(h.levelData.WorldPosition({3, 1}));
    h.runner().run_frames(5);
    EXPECT_FALSE(ChestWithCoins(true)->Destroyed());
    // StartLevel runs two frames once Gameplay begins, and the ball never slides here: standing on
    // the chest's cell is enough to burst it.
    h.StartLevel();
    EXPECT_TRUE(ChestWithCoins(true)->Destroyed());
    EXPECT_FALSE(ChestWithCoins(false)->Destroyed());
}

TEST(BoardPieces, CoinsOfABoardThatGoesAwayAreNotCounted) {
    BoardHarness h;
    h.Play("chests.level");
    h.Swipe(Vector3::right());
    h.Settle();
    // The coins are collected but still in flight here, and the 1.5 s that follow are longer than
    // that flight. From now on the harness has no board, so level() and ball() must not be called.
    engine::scene().destroy(h.level().object());
    h.runner().run_seconds(1.5f);
    EXPECT_EQ(h.game().Progress.coins, 0);
}

TEST(BoardPieces, BurstingAChestAgainDoesNothing) {
    BoardHarness h;
    h.Play("chests.level");
    DestroyableObstacle* chest = ChestWithCoins(true);
    // Both calls come before the next frame. If the second one took effect, there would be six
    // coins and two medium pulses.
    chest->DestroyBlock();
    chest->DestroyBlock();
    h.runner().run_frame();
    EXPECT_EQ(engine::scene().find_all<CoinController>().size(), 3u);
    std::vector<HapticPulse> pulses = h.Pulses();
    EXPECT_EQ(std::count(pulses.begin(), pulses.end(), HapticPulse::medium), 1);
}

TEST(BoardPieces, TheNumberOfCoinsIsTheRangeDrawRoundedUp) {
    struct Case {
        engine::Vector2 range;
        int fewest;
        int most;
    };
    // A draw between 2 and 4 may give 2, 3 or 4 coins. The range 0.5 to 0.5 must give one, where
    // rounding down would give none.
    for (const Case c :
         {Case{{2, 4}, 2, 4}, Case{{3, 3}, 3, 3}, Case{{0, 0}, 0, 0}, Case{{0.5f, 0.5f}, 1, 1}}) {
        BoardHarness h;
        h.Play("chests.level");
        DestroyableObstacle* chest = ChestWithCoins(true);
        // The range is read at the burst, so changing it on a board in play still counts. The
        // coins exist as soon as DestroyBlock returns, without a frame in between.
        chest->ChestCoins = c.range;
        chest->DestroyBlock();
        const int coins = static_cast<int>(engine::scene().find_all<CoinController>().size());
        EXPECT_GE(coins, c.fewest) << c.range.x << ".." << c.range.y;
        EXPECT_LE(coins, c.most) << c.range.x << ".." << c.range.y;
    }
}

TEST(BoardPieces, ADirectionSwitchShowsTheSwitchMaterialInItsSecondSlot) {
    BoardHarness h;
    h.Play("every_piece.level");
    const std::vector<DirectionSwitch*> switches = engine::scene().find_all<DirectionSwitch>();
    ASSERT_EQ(switches.size(), 1u);
    const std::vector<engine::MaterialPtr>& slots = switches[0]->Renderer->shared_materials();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0], AssetsConfiguration::instance().DirectionSwitchBaseMaterial);
    EXPECT_EQ(slots[1], AssetsConfiguration::instance().DirectionSwitchMaterial);
}

} // namespace
