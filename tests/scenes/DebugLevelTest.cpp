// With DEBUG_LEVEL set, a board already in the scene is played instead of loading one.
#include "scenes/GameRunFixture.h"

#include <memory>

#include "board/LevelManager.h"
#include "board/LevelTemplate.h"
#include "core/GameplayConfiguration.h"
#include "engine/io/asset_loader.h"
#include "engine/scene/scene.h"
#include "game/GameManager.h"

namespace {

TEST_F(GameRun, ABoardAlreadyInTheSceneIsUsedWithoutALoadOrAPreload) {
    Start({"one_merge.level", "two_steps.level"});
    // The flag is set on a copy, which then replaces the current instance before the first frame
    // is played.
    auto debug = std::make_shared<GameplayConfiguration>(GameplayConfiguration::instance());
    debug->DEBUG_LEVEL = true;
    GameplayConfiguration::set_instance(debug);
    std::string error;
    const engine::TemplatePtr board =
        LoadLevelTemplate(std::string(DOUBLEROLL_TEST_FIXTURES) + "/scenes/two_steps.level", error);
    ASSERT_TRUE(board) << error;
    // Placed once Start has built the world and before Play runs a frame, so the board is there
    // from the first frame played.
    LevelManager* placed = runner->world().scene().instantiate(*board).find_component<LevelManager>();

    Play("frames 2\nwait 1");
    GameManager& game = GameManager::instance();
    // Compares addresses, so another board made from the same file would not pass.
    EXPECT_EQ(game.CurrentLevel(), placed);
    EXPECT_FALSE(game.IsLevelLoading());
    EXPECT_TRUE(Events("level_loaded").empty());
    // No preload either: nothing was ever asked of the loader.
    EXPECT_FALSE(runner->world().assets().find(options.levels[0]));
    EXPECT_FALSE(runner->world().assets().find(options.levels[1]));
    // The tap and two swipes must reach the placed board and win it, so it is really played and
    // not merely present.
    Play("tap\nframes 2\nswipe right\nidle\nswipe down\nidle");
    EXPECT_EQ(game.GameState(), GameState::GameOverWin);
}

} // namespace
