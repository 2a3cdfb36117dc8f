// Level templates: the board a level file builds, its creation (target, theme, looks), and loading files.
#include "board/LevelTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "board/AssetsConfiguration.h"
#include "board/Ball.h"
#include "board/BoardHarness.h"
#include "board/CoinController.h"
#include "board/CrushChestSpawner.h"
#include "board/DestroyableObstacle.h"
#include "board/DirectionSwitch.h"
#include "board/LevelManager.h"
#include "board/LevelTile.h"
#include "board/MaterialAnimator.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "engine/io/asset_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/text_label.h"
#include "engine/scene/transform.h"

namespace {

using board_test::BoardHarness;
using engine::Vector3;

// Builds real boards from level files and checks the scene objects that come out: their layers,
// tags, colliders, materials and level data. The first three tests go through BoardHarness, which
// loads a fixture and hands back the live LevelManager and its moving ball. The LevelLoading tests
// drive an engine::World themselves: they install LevelTemplateSource(), start a load and run
// frames until the operation is done. Named finds pieces by the start of their object name, for
// those looked up without a component type.
std::vector<engine::SceneObject*> Named(engine::SceneObject& root, std::string_view prefix) {
    std::vector<engine::SceneObject*> found;
    root.visit_subtree(true, [&](const engine::SceneObject& o) {
        // The visitor hands out const objects, but the caller passed root as non-const, so casting
        // the const away gives back access the caller already had.
        if (o.name().starts_with(prefix))
            found.push_back(const_cast<engine::SceneObject*>(&o));
        return true;
    });
    return found;
}

// One fixture holds all the kinds of piece, and the counts below are worked out from its grid.
// Editing every_piece.level means working them out again.
TEST(LevelTemplate, TheBoardCarriesItsLevelDataAndEveryPieceOnItsLayer) {
    BoardHarness h;
    h.Load("every_piece.level");
    LevelManager& level = h.level();
    engine::SceneObject& root = level.object();
    EXPECT_EQ(LevelManager::instance(), &level);
    EXPECT_EQ(level.CameraPos, Vector3(0.5f, 0, -0.5f));
    EXPECT_EQ(level.CameraSize, 8.0f);
    EXPECT_EQ(level.MovesForStars, (std::vector<std::int32_t>{3, 5, 8}));
    // The target is 8, which is also the sum of the three values: 2 + 2 + 4.
    EXPECT_EQ(level.LevelTarget, 2 * 4); // balls 2, 2 and 4

    // Tiles: every wall and floor cell, walls on "Wall" and floors on "Floor", each themed.
    size_t walls = 0, floors = 0, inner = 0;
    for (const auto& ref : level.Tiles) {
        const LevelTile& tile = *ref;
        const engine::SceneObject& o = tile.object();
        // An assertion that stops the test, because the collider is dereferenced a few lines below
        // for floor tiles.
        ASSERT_TRUE(o.find_component<engine::BoxCollider>());
        // The checks that follow index MaterialTypes[0], so the list must hold exactly one entry
        // here.
        ASSERT_EQ(tile.MaterialTypes.size(), 1u);
        if (tile.MaterialTypes[0] == LevelTile::MaterialType::Floor) {
            ++floors;
            EXPECT_EQ(o.layer(), Layers::FLOOR_INT);
            // The top face of a floor may not rise above y = -0.5. A ball of radius 0.5 centred at
            // y = 0 reaches down to exactly that height, so a higher floor would overlap it. The
            // small margin absorbs float rounding in the world bounds.
            EXPECT_LE(o.find_component<engine::BoxCollider>()->world_bounds().max.y, -0.5f + 1e-5f);
        } else {
            ++walls;
            // The comparison adds 0 or 1, so an inner wall is counted here and in walls as well.
            inner += tile.MaterialTypes[0] == LevelTile::MaterialType::InnerWall;
            EXPECT_EQ(o.layer(), Layers::WALL_INT);
        }
    }
    // Two rows of 7 and two side columns of 4 make a ring of 22, and the inner walls bring it to
    // 25.
    EXPECT_EQ(walls, 7u + 7u + 2u * 4u + 3u); // the ring and the three inner walls
    EXPECT_EQ(inner, 3u);
    // The ring encloses 5 by 4 = 20 cells. An inner wall takes the place of its floor, which
    // leaves 17 floors. With the 25 walls that makes 42 tiles, the full 7 by 6 grid.
    EXPECT_EQ(floors, 5u * 4u - 3u);

    // Balls on "Ball", the moving one the board's own.
    const std::vector<Ball*> balls = root.find_components_in_children<Ball>();
    ASSERT_EQ(balls.size(), 3u);
    // The moving ball is also the first one the search finds, so this line depends on the order of
    // the pieces under the root.
    EXPECT_EQ(level.MovingBall.get(), balls[0]);
    for (Ball* ball : balls) {
        EXPECT_EQ(ball->object().layer(), Layers::BALL_INT);
        EXPECT_EQ(ball->object().find_component<engine::SphereCollider>()->world_radius(), 0.5f);
        // The enum's numeric value has to equal the ball's value, since the two are stored side by
        // side.
        EXPECT_EQ(static_cast<int>(ball->_EnumValue), ball->Value);
    }
    EXPECT_EQ(h.ball().transform().position(), h.levelData.WorldPosition(h.levelData.MovingBall.Cell));

    // The obstacle and the switch stop the ball's cast: tagged, on "Wall".
    const std::vector<engine::SceneObject*> obstacles = Named(root, "Obstacle");
    ASSERT_EQ(obstacles.size(), 1u);
    EXPECT_TRUE(obstacles[0]->compare_tag(Tags::OBSTACLE));
    EXPECT_EQ(obstacles[0]->layer(), Layers::WALL_INT);
    const std::vector<DirectionSwitch*> switches = root.find_components_in_children<DirectionSwitch>();
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_TRUE(switches[0]->object().compare_tag(Tags::DIRECTION_SWITCH));
    EXPECT_EQ(switches[0]->object().layer(), Layers::WALL_INT);
    // '>' sends the ball right: the switch's forward axis.
    EXPECT_LT((switches[0]->transform().forward() - Vector3::right()).length(), 1e-6f);

    // Chests (the authored one with coins, the one without, the spawned one) and the spawner are on
    // neither layer, so the ball slides through them.
    const std::vector<DestroyableObstacle*> chests = root.find_components_in_children<DestroyableObstacle>();
    ASSERT_EQ(chests.size(), 3u);
    // The same two layers are used for the chests and for the spawner.
    const auto mask = Layers::Mask({Layers::BALL, Layers::WALL});
    for (const DestroyableObstacle* chest : chests) {
        // The whole subtree is walked because a child object on one of these layers would be hit
        // even if the chest's own object were not.
        chest->object().visit_subtree(true, [&](const engine::SceneObject& o) {
            EXPECT_FALSE(mask.contains(o.layer())) << o.name();
            return true;
        });
    }
    // The two are the authored chest with coins and the spawned one.
    EXPECT_EQ(std::count_if(chests.begin(), chests.end(), [](auto* c) { return c->HasCoins; }), 2);
    const std::vector<CrushChestSpawner*> spawners = root.find_components_in_children<CrushChestSpawner>();
    ASSERT_EQ(spawners.size(), 1u);
    EXPECT_FALSE(mask.contains(spawners[0]->object().layer()));
    // A spawned chest has no mark of its own, so it is recognised by sharing both position and
    // parent with the spawner. Once a match is found the flag stays true, whatever chests come
    // after it.
    bool spawned = false;
    for (const DestroyableObstacle* chest : chests)
        spawned = spawned || (chest->transform().position() == spawners[0]->transform().position() &&
                              chest->transform().parent() == spawners[0]->transform().parent());
    EXPECT_TRUE(spawned);

    const std::vector<CoinController*> coins = root.find_components_in_children<CoinController>();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_TRUE(coins[0]->object().compare_tag(Tags::COIN));
}

TEST(LevelTemplate, TheBoardWearsTheThemeOfThePlayersLevelAndBallsTheirValuesLook) {
    // The expected theme is looked up with the same number that was passed to Load. The test
    // therefore checks that the board follows the player's level, not which theme belongs to which
    // level.
    for (const int playerLevel : {0, 5, 12}) {
        // Created inside the loop, so one board and its world are gone before the next level is
        // loaded.
        BoardHarness h;
        h.Load("every_piece.level", playerLevel);
        const AssetsConfiguration& assets = AssetsConfiguration::instance();
        const ColorThemeSO& theme = assets.GetColorTheme(playerLevel);
        for (const auto& tile : h.level().Tiles) {
            // Compared as pointers: the tile must wear the theme's own material, not an equal copy
            // of it.
            const engine::MaterialPtr slot = tile->Renderer->shared_material();
            switch (tile->MaterialTypes[0]) {
                case LevelTile::MaterialType::OuterWall:
                    EXPECT_EQ(slot, theme.OuterWallMaterial);
                    break;
                case LevelTile::MaterialType::InnerWall:
                    EXPECT_EQ(slot, theme.InnerWallMaterial);
                    break;
                case LevelTile::MaterialType::Floor:
                    EXPECT_EQ(slot, theme.FloorMaterial);
                    break;
            }
        }
        // Both sides are reduced to yes or no. A background particle must exist exactly when the
        // theme has a template for one, so a theme without a template must leave none behind.
        EXPECT_EQ(MaterialAnimator::instance().CurrentBgParticle() != nullptr,
                  theme.BackParticleTemplate != nullptr);

        for (Ball* ball : h.level().object().find_components_in_children<Ball>()) {
            // The moving ball wears one fixed material whatever its value, so the lookup by value
            // below does not apply to it.
            if (ball == &h.ball()) {
                EXPECT_EQ(ball->Renderer->shared_material(), assets.MovingBallMaterial);
                continue;
            }
            engine::MaterialPtr material;
            engine::Color outline;
            // Fills both the material and the outline colour, which are then compared with what
            // the ball shows.
            assets.GetBallMaterial(ball->Value, material, outline);
            EXPECT_EQ(ball->Renderer->shared_material(), material) << ball->Value;
            EXPECT_EQ(ball->Outline->color(), outline) << ball->Value;
            EXPECT_EQ(ball->ValueText->text(), std::to_string(ball->Value));
        }
    }
}

TEST(LevelTemplate, TheMovingBallKeepsItsLookWhenItsValueChanges) {
    BoardHarness h;
    h.Play("merge_chain.level");
    // Taken before the swipe, as the reference for the colour after the merge.
    const engine::Color outline = h.ball().Outline->color();
    h.Swipe(Vector3::right());
    // The value is read after the board has settled, so the slide and the merge it leads to are
    // over.
    h.Settle();
    EXPECT_EQ(h.ball().Value, 4);
    EXPECT_EQ(h.ball().ValueText->text(), "4");
    EXPECT_EQ(h.ball().Renderer->shared_material(), AssetsConfiguration::instance().MovingBallMaterial);
    EXPECT_EQ(h.ball().Outline->color(), outline);
}

class LevelLoading : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<engine::World>(TestWorldSettings(scratch_, scratch_.path() / "assets"));
        // The source must be in place before the first Load, since it is what turns a level file
        // into a template.
        world_->assets().set_template_source(LevelTemplateSource());
    }

    // Loads `key` through the asset loader, as the game's level references do.
    engine::LoadOperationPtr Load(const std::string& key) {
        engine::LoadOperationPtr operation = world_->assets().load_template(key);
        // Loading needs frames to finish. The loop ends early once the operation is done and gives
        // up after 5 frames, so the returned operation may still be pending and callers have to
        // check it.
        for (int i = 0; i < 5 && !operation->done(); ++i)
            world_->run_frame(1.0f / 60.0f);
        return operation;
    }

    // Declared before world_, so the world is destroyed first and does not outlive the folder it
    // was given.
    ScratchFolder scratch_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(LevelLoading, AFileUnderTheAssetsFolderOrAtAnAbsolutePathLoadsAsATemplate) {
    const std::string level = ScratchFolder::read(board_test::Fixture("merge_win.level"));
    ScratchFolder::write(scratch_.path() / "assets" / "levels" / "007.level", level);
    const engine::LoadOperationPtr relative = Load("levels/007.level");
    ASSERT_TRUE(relative->succeeded()) << relative->error();
    // This name comes from the file name the copy was written under. The fixture loaded next is
    // called "Every piece", which is not its file name.
    EXPECT_EQ(relative->result()->name(), "Level 007.level");
    const engine::LoadOperationPtr absolute = Load(board_test::Fixture("every_piece.level").string());
    ASSERT_TRUE(absolute->succeeded()) << absolute->error();
    EXPECT_EQ(absolute->result()->name(), "Level Every piece");
}

TEST_F(LevelLoading, AFileThatCannotBeUsedFailsTheLoadWithItsMessage) {
    struct Case {
        const char* key;
        const char* text; // nullptr: no file at all
        const char* says;
    };
    const Case cases[] = {
        {"levels/missing.level", nullptr, "missing.level: "},
        {"levels/unknown.level", "Format: 1\nCameraSize: 5\n\n#####\n#A-x#\n#####\n", "unknown.level:5:4: "},
        {"levels/open.level", "Format: 1\nCameraSize: 5\n\n#####\n#A--\n#####\n", "open.level:5:"},
        {"levels/nomover.level", "Format: 1\nCameraSize: 5\n\n#####\n#a--#\n#####\n", "nomover.level:"},
    };
    for (const Case& c : cases) {
        if (c.text)
            ScratchFolder::write(scratch_.path() / "assets" / c.key, c.text);
        const engine::LoadOperationPtr operation = Load(c.key);
        // Checked first, because an operation still pending after 5 frames would also count as not
        // succeeded, without having reported anything.
        ASSERT_TRUE(operation->done()) << c.key;
        EXPECT_FALSE(operation->succeeded()) << c.key;
        EXPECT_NE(operation->error().find(c.says), std::string::npos) << c.key << ": " << operation->error();
        // The message names the file where it lies, so the author can open it.
        EXPECT_NE(operation->error().find((scratch_.path() / "assets").string()), std::string::npos)
            << operation->error();
    }
}

} // namespace
