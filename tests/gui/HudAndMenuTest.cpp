// The HUD and menu content: the level caption and hint, the coin counter, the coins' target point,
// and a UI element kept over a world point.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GuiFixture.h"
#include "core/Layers.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "core/Tags.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/GUIGameplayPanel.h"
#include "gui/GuiMenuPanel.h"
#include "gui/WorldToUIPanel.h"

namespace {

// Tests the menu, the HUD and the world-following panel one at a time in a bare world, with
// objects made by hand and their references set by the test. SetUp puts a GameManager in that
// world; the tests then write its Progress, send state messages through Post or run frames, and
// read the result from labels, active flags and positions. Where a position is expected, it is
// worked out from the test's own camera, so the conversion between world, pixels and canvas units
// is what gets checked.
class HudAndMenuTest : public GuiFixture {
protected:
    void SetUp() override {
        // The base creates the world, so it has to run before anything here touches `world`.
        GuiFixture::SetUp();
        // Every level is an empty board: the menu and HUD are under test, not the boards.
        world->assets().set_template_source([](const std::string& key, std::string&) {
            // Whatever key is asked for, the answer is a template that adds nothing to its object.
            // The source is set before the GameManager exists, so a level it asks for from its
            // creation on already comes from here.
            return std::make_shared<engine::Template>(key, [](engine::SceneObject&) {});
        });
        // The scene owns the component; this pointer is good until TearDown resets the world.
        game = &world->scene().create_object("GameManager").add_component<GameManager>();
    }
    // Only sends the message and makes no call to the GameManager, so a listener can be tried in a
    // state the game itself has not gone through.
    static void Post(GameState state, GameState previous = GameState::Menu) {
        Messenger<GameState, GameState>::Broadcast(Message::PostGameStateChange, state, previous);
    }
    engine::UIText& NewText(const std::string& name) {
        return world->scene().create_object(name).add_component<engine::UIText>();
    }
    // Ten units above the origin and pitched 90 degrees to look straight down, so world +x is
    // right on the screen and world +z is up. The coin test reads it back through
    // engine::main_camera().
    engine::Camera& LookingDown() {
        engine::SceneObject& object = world->scene().create_object("Main Camera");
        object.set_tag(Tags::MAIN_CAMERA);
        object.transform().set_position({0.0f, 10.0f, 0.0f});
        object.transform().set_rotation(engine::Quaternion::from_euler(90.0f, 0.0f, 0.0f));
        return object.add_component<engine::Camera>();
    }
    // A full-screen canvas and an element at its centre, `size` canvas units, `at` from the centre.
    engine::RectTransform& UIElement(engine::Vector2 at) {
        engine::SceneObject& canvas = world->scene().create_object("Canvas");
        canvas.add_component<engine::Canvas>();
        canvas.add_component<engine::RectTransform>().stretch_to_parent();
        auto& rect = world->scene()
                         .create_object("Element", &canvas.transform())
                         .add_component<engine::RectTransform>();
        rect.set_size_delta({80.0f, 80.0f});
        rect.set_anchored_position(at);
        return rect;
    }

    GameManager* game = nullptr;
};

TEST_F(HudAndMenuTest, TheMenuCaptionShowsTheLevelNumberCountingFromOne) {
    GuiMenuPanel& menu = world->scene().create_object("Menu").add_component<GuiMenuPanel>();
    menu.LevelText = &NewText("LevelText");
    // Progress.Level counts from zero, so 0 reads "Level 1" and 9 reads "Level 10". It is set
    // before the message because the caption is refreshed when the message arrives.
    for (const auto& [level, caption] : {std::pair{0, "Level 1"}, std::pair{9, "Level 10"}}) {
        game->Progress.Level = level;
        Post(GameState::Menu);
        EXPECT_EQ(menu.LevelText->text(), caption);
    }
}

TEST_F(HudAndMenuTest, TheTapToPlayHintShowsOnlyInTheMenuReachedAtStartUp) {
    GuiMenuPanel& menu = world->scene().create_object("Menu").add_component<GuiMenuPanel>();
    engine::SceneObject& hint = world->scene().create_object("TapToPlay");
    hint.set_active(false);
    menu.TapToPlayPanel = &hint;
    Post(GameState::Menu);
    EXPECT_TRUE(hint.active_self());
    EXPECT_TRUE(menu.BlockInput());
    Post(GameState::PreGameplay);
    // This message is identical to the first one, `previous` included, so the different outcome
    // can only come from what the panel remembers of its earlier messages.
    Post(GameState::Menu);
    EXPECT_FALSE(hint.active_self());
    EXPECT_FALSE(menu.BlockInput());
}

TEST_F(HudAndMenuTest, TheBlackoutGoesAtTheFirstLoadedBoardAndStaysAway) {
    GuiMenuPanel& menu = world->scene().create_object("Menu").add_component<GuiMenuPanel>();
    engine::SceneObject& blackout = world->scene().create_object("Blackout");
    menu.Blackout = &blackout;
    // No load is requested here; running frames is enough. The blackout must outlast the first
    // frame and be gone by the fourth, which leaves the exact frame open.
    RunFrames(1);
    EXPECT_TRUE(blackout.active_self());
    RunFrames(3);
    EXPECT_FALSE(blackout.active_self());
}

TEST_F(HudAndMenuTest, TheCoinCounterShowsTheNewTotalAtOnce) {
    GUIGameplayPanel& hud = world->scene().create_object("Hud").add_component<GUIGameplayPanel>();
    hud.CoinsCountLabel = &NewText("Coins");
    // Writing the field directly tells nobody, so the label gets its 40 from OnShow.
    game->Progress.coins = 40;
    hud.OnShow();
    EXPECT_EQ(hud.CoinsCountLabel->text(), "40");
    game->AddCoins(2);
    // No frame has run since AddCoins, so a total that counted up over time would fail here.
    EXPECT_EQ(hud.CoinsCountLabel->text(), "42");
    // Another silent write, followed by the update call made by hand. Seven digits come out in
    // full, without separators or shortening.
    game->Progress.coins = 1234567;
    hud.OnCoinsUpdated();
    EXPECT_EQ(hud.CoinsCountLabel->text(), "1234567");
}

TEST_F(HudAndMenuTest, StarsAreAlwaysThreeAndMovesAreNotCounted) {
    GUIGameplayPanel& hud = world->scene().create_object("Hud").add_component<GUIGameplayPanel>();
    for (int i = 0; i < 5; ++i)
        hud.OnMoveMade();
    // The five moves are reported before this message and both values are read after it.
    Post(GameState::Gameplay);
    EXPECT_EQ(hud.GetStars(), 3.0f);
    EXPECT_EQ(hud.MovesMade(), 0);
}

TEST_F(HudAndMenuTest, CoinsAimAtTheFloorUnderTheCoinIconOrAtTheOrigin) {
    GUIGameplayPanel& hud = world->scene().create_object("Hud").add_component<GUIGameplayPanel>();
    LookingDown();
    // 200 canvas units right of and 300 above the centre on a 1080×1920 canvas of scale 1.
    hud.CoinIcon = &UIElement({200.0f, 300.0f});
    // There is no collider in the scene yet, so nothing lies under the icon and the answer falls
    // back to the origin.
    EXPECT_EQ(hud.GetCoinPanelPos(), (engine::Vector3{}));

    // The wall lies between the camera and the floor, with its top at y = 1.05. A search that did
    // not tell layers apart would stop there instead of at the floor.
    engine::SceneObject& wall = world->scene().create_object("Wall");
    wall.set_layer(Layers::WALL_INT);
    wall.add_component<engine::BoxCollider>().size = {100.0f, 0.1f, 100.0f};
    wall.transform().set_position({0.0f, 1.0f, 0.0f});
    engine::SceneObject& floor = world->scene().create_object("Floor");
    floor.set_layer(Layers::FLOOR_INT);
    floor.add_component<engine::BoxCollider>().size = {100.0f, 0.1f, 100.0f};
    // The box is 0.1 thick, so its top surface is at -0.5 + 0.05 = -0.45, the height expected
    // below.
    floor.transform().set_position({0.0f, -0.5f, 0.0f});

    const engine::Vector3 target = hud.GetCoinPanelPos();
    // The screen's centre is (540, 960), which puts the icon at pixel (740, 1260).
    const engine::Ray ray = engine::main_camera()->screen_point_to_ray({540.0f + 200.0f, 960.0f + 300.0f});
    // Solves origin.y + along * direction.y = -0.45. The direction points down, hence the minus
    // sign; a ray starting at height 10 has 10.45 to drop.
    const float along = (ray.origin.y - (-0.45f)) / -ray.direction.y;
    EXPECT_NEAR(target.y, -0.45f, 1e-3f);
    EXPECT_NEAR(target.x, ray.origin.x + ray.direction.x * along, 1e-3f);
    EXPECT_NEAR(target.z, ray.origin.z + ray.direction.z * along, 1e-3f);
    // Right of and above the centre must mean +x and +z, which a mirrored axis would break.
    EXPECT_GT(target.x, 0.0f);
    EXPECT_GT(target.z, 0.0f);
}

TEST_F(HudAndMenuTest, AWorldToUIPanelFollowsItsTargetFromTheNextFrame) {
    engine::Camera& camera = LookingDown();
    engine::RectTransform& element = UIElement({0.0f, 0.0f});
    WorldToUIPanel& follower = world->scene().create_object("Follower").add_component<WorldToUIPanel>();
    follower.UiPanel = &element;
    follower.Offset = {10.0f, -20.0f};
    engine::SceneObject& target = world->scene().create_object("Target");
    target.transform().set_position({2.0f, 0.0f, 3.0f});
    RunFrames(1);

    follower.Show(true, &target.transform());
    // Show alone does not move the element; the next frame does.
    EXPECT_EQ(element.anchored_position(), (engine::Vector2{0.0f, 0.0f}));
    RunFrames(1);
    const engine::Vector3 screen = camera.world_to_screen_point({2.0f, 0.0f, 3.0f});
    // Anchored positions count from the canvas centre and pixels from the corner, so half the
    // screen, 540 by 960, is taken off before the offset is added. At scale 1 no other conversion
    // is needed.
    EXPECT_NEAR(element.anchored_position().x, 10.0f + screen.x - 540.0f, 1e-3f);
    EXPECT_NEAR(element.anchored_position().y, -20.0f + screen.y - 960.0f, 1e-3f);

    // Hidden, it is still kept in place, so it is right where it should be when shown again.
    follower.Hide();
    EXPECT_FALSE(element.object().active_self());
    target.transform().set_position({-1.0f, 0.0f, 0.0f});
    // The follower sits on an object of its own, so switching the element off does not stop its
    // updates.
    RunFrames(1);
    EXPECT_TRUE(follower.updatePos);
    EXPECT_NEAR(element.anchored_position().x,
                10.0f + camera.world_to_screen_point({-1.0f, 0.0f, 0.0f}).x - 540.0f, 1e-3f);

    follower.ShowOnPos(false, {0.0f, 0.0f, 0.0f});
    // Read without running a frame: ShowOnPos places the element at once. The world origin is
    // right below the camera and so at the screen's centre, which leaves just the offset.
    EXPECT_NEAR(element.anchored_position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(element.anchored_position().y, -20.0f, 1e-3f);
}

TEST_F(HudAndMenuTest, AWorldToUIPanelWorksInCanvasUnitsOnAScaledCanvas) {
    // Half of 1080 by 1920 each way, so a canvas unit is half a pixel. It is set before the camera
    // and the canvas are made.
    world->screen() = {540, 960};
    engine::Camera& camera = LookingDown();
    engine::RectTransform& element = UIElement({0.0f, 0.0f});
    WorldToUIPanel& follower = world->scene().create_object("Follower").add_component<WorldToUIPanel>();
    follower.UiPanel = &element;
    RunFrames(1);
    follower.ShowOnPos(true, {2.0f, 0.0f, 3.0f});
    // Half-size pixels are whole canvas units: the element lands on the point's pixel.
    const engine::Vector3 screen = camera.world_to_screen_point({2.0f, 0.0f, 3.0f});
    // Compared in pixels, after the canvas scale is applied. A point 100 pixels right of the
    // centre needs an anchored x of 200; leaving the scale out would land it at 50.
    EXPECT_NEAR(element.screen_position().x, screen.x, 1e-2f);
    EXPECT_NEAR(element.screen_position().y, screen.y, 1e-2f);
}

} // namespace
