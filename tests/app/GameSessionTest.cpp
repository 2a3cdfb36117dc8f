// What the game tells the engine about itself when it prepares a world: its name and its ground.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "engine/io/data_folder.h"
#include "engine/physics/physics.h"
#include "engine/run/world.h"
#include "support/TestSupport.h"

namespace {

TEST(GameSession, TheSaveLivesInTheProgramsFolderAndDebrisFallsToTheFloorUnderTheBalls) {
    ScratchFolder scratch;
    // Where a player's save has always been: moving it would lose every saved game.
    const char* const old = std::getenv("XDG_DATA_HOME");
    const std::string kept = old ? old : "";
    ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    GameOptions options;
    {
        engine::World named(MakeWorldSettings(options, ShippedAssets()));
        EXPECT_EQ(named.data_folder().root(), scratch.path() / "doubleroll");
    }
    old ? ::setenv("XDG_DATA_HOME", kept.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");

    options.dataDir = scratch.path() / "data";
    engine::World world(MakeWorldSettings(options, ShippedAssets()));
    ASSERT_EQ(PrepareGame(world, options), "");
    EXPECT_EQ(world.physics().settings().ground_height, -0.5f);
}

} // namespace
