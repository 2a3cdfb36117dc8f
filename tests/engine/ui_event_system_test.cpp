// Taps through the UI event system: which button a press lands on, when a click fires, and what
// keeps one from firing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/input.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

using namespace engine;

namespace {

// Feeds pointer events into a world with one canvas and checks which buttons click. The helpers
// build elements from pixel rectangles, and each button made by button() logs its name to
// `clicks`, so most tests compare that log with the expected order. Every pointer helper feeds one
// event and then runs one frame, because the event system acts on input as the world steps. The
// tests also look at the pressed state, the search for buttons by label and the draw list.
class UITaps : public ::testing::Test {
protected:
    UITaps() {
        canvas_object = &world.scene().create_object("Canvas");
        canvas_object->add_component<Canvas>();
    }

    // An element whose rectangle is (x, y, w, h) in pixels (the screen is at reference size).
    SceneObject& element(const std::string& name, Rect r, SceneObject* parent = nullptr) {
        SceneObject& o = world.scene().create_object(name, &(parent ? *parent : *canvas_object).transform());
        RectTransform& rect = o.add_component<RectTransform>();
        // Anchor and pivot both sit at the zero corner, so the anchored position is simply the
        // offset between the parent's corner and the element's.
        rect.set_anchor({0, 0});
        rect.set_pivot({0, 0});
        // `r` is given in screen pixels even for a child, so the parent's screen corner is taken
        // off: an icon at (110, 110) in a button at (100, 100) is placed at (10, 10).
        if (parent)
            rect.set_anchored_position({r.x - parent_x(*parent), r.y - parent_y(*parent)});
        else
            rect.set_anchored_position({r.x, r.y});
        rect.set_size_delta({r.width, r.height});
        return o;
    }
    // The parent must have a RectTransform, as everything made by element() does; the pointer is
    // used without a check.
    static float parent_x(SceneObject& p) { return p.find_component<RectTransform>()->screen_rect().x; }
    static float parent_y(SceneObject& p) { return p.find_component<RectTransform>()->screen_rect().y; }

    Button& button(const std::string& name, Rect r, SceneObject* parent = nullptr) {
        SceneObject& o = element(name, r, parent);
        o.add_component<UIImage>().set_sprite("rounded_rect");
        Button& b = o.add_component<Button>();
        b.set_label(name);
        // The name is captured by copy, since callers pass literals and the temporary string
        // behind the reference is gone before any click.
        b.add_on_click([this, name] { clicks.push_back(name); });
        return b;
    }

    void press(Vector2 at) {
        world.input().feed_pointer_down(at);
        world.run_frame(1.0f / 60);
    }
    void move(Vector2 to) {
        world.input().feed_pointer_move(to);
        world.run_frame(1.0f / 60);
    }
    void release(Vector2 at) {
        world.input().feed_pointer_up(at);
        world.run_frame(1.0f / 60);
    }
    // Takes two frames, so the press and the release reach the event system separately.
    void tap(Vector2 at) {
        press(at);
        release(at);
    }

    World world;
    SceneObject* canvas_object = nullptr;
    std::vector<std::string> clicks;
};

// The click belongs to the release: the frames of the press and the hold leave the log empty, and
// a frame after the release adds no second click.
TEST_F(UITaps, PressAndReleaseOverAButtonFiresOnceOnTheRelease) {
    Button& play = button("Play", {100, 100, 200, 100});
    press({150, 150});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(play.pressed());
    EXPECT_EQ(world.ui_events().pressed_button(), &play);
    world.run_frame(1.0f / 60); // held
    EXPECT_TRUE(clicks.empty());
    release({150, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    EXPECT_FALSE(play.pressed());
    world.run_frame(1.0f / 60);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UITaps, CallbacksRunInTheOrderTheyWereBound) {
    // The helper has already bound a callback that logs "B", so the one added next is the second.
    Button& b = button("B", {0, 0, 100, 100});
    b.add_on_click([this] { clicks.push_back("second"); });
    tap({50, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "second"}));
}

// The two buttons overlap from 150 to 300 on both axes. (200, 200) lies in both and goes to the
// one created later; (120, 120) lies only in the first.
TEST_F(UITaps, TheTopmostButtonWins) {
    button("Below", {100, 100, 200, 200});
    button("Above", {150, 150, 200, 200});
    tap({200, 200});
    tap({120, 120}); // only the lower one is there
    EXPECT_EQ(clicks, (std::vector<std::string>{"Above", "Below"}));

    // A later canvas draws on top, and a higher sort order on top of that.
    clicks.clear();
    SceneObject& popup_root = world.scene().create_object("Popup");
    Canvas& popup = popup_root.add_component<Canvas>();
    // The helper always builds under the fixture's canvas when no parent is given, so the button
    // is moved to the popup's canvas afterwards.
    button("Popup", {0, 0, 1080, 1920}, nullptr)
        .object()
        .transform()
        .set_parent(&popup_root.transform(), false);
    tap({200, 200});
    // A negative order puts the popup behind the first canvas, so the same tap now reaches
    // "Above".
    popup.set_sort_order(-1);
    tap({200, 200});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Popup", "Above"}));
}

// Each case makes a working button, spoils it in one way and taps it. All the buttons share one
// rectangle, so each must be removed before the next case.
TEST_F(UITaps, ButtonsThatCannotTakeAPressDoNothing) {
    struct Case {
        const char* what;
        void (*prepare)(Button&);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.set_interactable(false); }},
        {"disabled", [](Button& b) { b.set_enabled(false); }},
        {"inactive", [](Button& b) { b.object().set_active(false); }},
        {"in a non-interactable group",
         [](Button& b) { b.object().add_component<CanvasGroup>().set_interactable(false); }},
        {"faded out", [](Button& b) { b.object().add_component<CanvasGroup>().set_alpha(0.0f); }},
        {"destroyed", [](Button& b) { b.scene().destroy(b.object()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button& b = button(c.what, {0, 0, 100, 100});
        c.prepare(b);
        // Read before any frame runs, because a destroyed button may be freed during the frames of
        // the tap and must not be touched after that.
        const bool destroyed = b.destroyed();
        if (!destroyed)
            b.object().set_name("cleanup");
        tap({50, 50});
        EXPECT_TRUE(clicks.empty());
        // Nothing is found when the case destroyed the button itself, since it was then not
        // renamed. The frame after this lets the destruction take effect before the next case.
        if (SceneObject* left = world.scene().find_object("cleanup"))
            world.scene().destroy(*left);
        world.run_frame(1.0f / 60);
    }
}

TEST_F(UITaps, AnInvisiblePanelOverAButtonLetsThePressThrough) {
    button("Visible", {0, 0, 500, 500});
    SceneObject& panel = element("FadedPanel", {0, 0, 1080, 1920});
    panel.add_component<CanvasGroup>().set_alpha(0.0f);
    panel.add_component<UIImage>();
    button("Hidden", {0, 0, 500, 500}, &panel);
    tap({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Visible"}));
    // A button inside a group faded to 0 is also skipped by the label search, so a test cannot
    // find and tap something the player cannot see.
    EXPECT_EQ(find_button_by_label("Hidden"), nullptr);
}

// With set_alpha_stops_presses(false) an alpha of 0 no longer takes the group out of the press
// search, in contrast to the faded panel in the test before.
TEST_F(UITaps, ASeeThroughInterfaceStillTakesPresses) {
    SceneObject& whole = element("Interface", {0, 0, 1080, 1920});
    CanvasGroup& group = whole.add_component<CanvasGroup>();
    group.set_alpha_stops_presses(false);
    group.set_alpha(0.0f);
    button("Ghost", {0, 0, 500, 500}, &whole);
    tap({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ghost"}));
}

// The same cover is tried three ways: as a raycast target it swallows the press even when fully
// transparent, and it lets the press through either when the image stops being a target or when
// its group stops blocking the pointer.
TEST_F(UITaps, ARaycastTargetImageAboveAButtonBlocksItUnlessItsGroupLetsPressesThrough) {
    button("Under", {0, 0, 500, 500});
    SceneObject& cover = element("Cover", {0, 0, 1080, 1920});
    UIImage& image = cover.add_component<UIImage>();
    image.set_color(Color::clear()); // invisible, but still catching presses
    tap({100, 100});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(world.ui_events().pointer_over_ui());

    image.set_raycast_target(false);
    tap({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));

    clicks.clear();
    image.set_raycast_target(true);
    cover.add_component<CanvasGroup>().set_blocks_pointer(false);
    tap({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
}

// Interaction and blocking are separate: the group keeps its own button from clicking, yet still
// stops the press from falling through to the button below.
TEST_F(UITaps, ANonInteractableGroupThatBlocksSwallowsThePress) {
    button("Under", {0, 0, 500, 500});
    SceneObject& popup = element("Popup", {0, 0, 1080, 1920});
    popup.add_component<UIImage>();
    popup.add_component<CanvasGroup>().set_interactable(false);
    button("OnPopup", {0, 0, 500, 500}, &popup);
    tap({100, 100});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UITaps, APressOnTheCaptionOrIconOfAButtonPressesTheButton) {
    Button& b = button("Ok", {100, 100, 300, 120});
    SceneObject& caption = element("Caption", {100, 100, 300, 120}, &b.object());
    caption.add_component<UIText>().set_text("OK");
    // Set explicitly so that the text itself can be hit and the press has to be passed up to the
    // button that holds it.
    caption.find_component<UIText>()->set_raycast_target(true);
    element("Icon", {110, 110, 50, 50}, &b.object()).add_component<UIImage>();
    // (120, 120) is over the icon, which spans 110 to 160; (300, 150) is over the caption alone.
    tap({120, 120});
    tap({300, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok", "Ok"}));
}

// Covers A to B, B to A, and a release with no press before it. A click needs the press and the
// release on the same button.
TEST_F(UITaps, ReleasingOffTheButtonThatTookThePressFiresNothing) {
    Button& a = button("A", {0, 0, 200, 200});
    button("B", {300, 0, 200, 200});
    press({100, 100});
    release({400, 100});
    press({400, 100});
    release({100, 100});
    release({100, 100});
    EXPECT_TRUE(clicks.empty());

    // Sliding off and back before lifting still counts; the pressed look follows the finger.
    press({100, 100});
    move({700, 700});
    EXPECT_FALSE(a.pressed());
    move({150, 150});
    EXPECT_TRUE(a.pressed());
    release({150, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

// While switched off the system reports no pointer over the interface either, so code that asks
// gets the same answer as for an empty screen.
TEST_F(UITaps, ASwitchedOffSystemPressesAndClicksNothing) {
    Button& b = button("B", {0, 0, 200, 200});
    UIEventSystem& events = world.ui_events();
    events.set_enabled(false);
    press({100, 100});
    EXPECT_FALSE(b.pressed());
    EXPECT_FALSE(events.pointer_over_ui());
    release({100, 100});
    EXPECT_TRUE(clicks.empty());

    // Switched off during a press, the press is forgotten even when switched on before the release.
    events.set_enabled(true);
    press({100, 100});
    events.set_enabled(false);
    // No frame has run since the switch, so set_enabled(false) has to drop the pressed button
    // itself.
    EXPECT_FALSE(b.pressed());
    events.set_enabled(true);
    release({100, 100});
    EXPECT_TRUE(clicks.empty());

    // A complete tap works again, which shows that the forgotten press left nothing behind.
    tap({100, 100});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UITaps, ACallbackMayLockTheSystemOrDestroyItsOwnButton) {
    Button& lock = button("Lock", {0, 0, 200, 200});
    lock.add_on_click([this] { world.ui_events().set_enabled(false); });
    Button& gone = button("Gone", {300, 0, 200, 200});
    // The button is destroyed from inside its own click, so the event system must still be able to
    // finish handling that click.
    gone.add_on_click([&gone] { gone.scene().destroy(gone.object()); });
    // "Gone" is tapped first because the click on "Lock" turns the system off for everything after
    // it. The second tap on each shows that a destroyed button and a locked system give no further
    // click.
    tap({400, 100});
    tap({400, 100});
    tap({100, 100});
    tap({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Gone", "Lock"}));
    EXPECT_FALSE(world.ui_events().enabled());
}

TEST_F(UITaps, ButtonsAreFoundByLabelOrCaptionAndTappedAtTheirCentre) {
    Button& menu = button("Menu", {0, 0, 200, 100});
    SceneObject& retry_object = element("RetryButton", {400, 600, 300, 100});
    Button& retry = retry_object.add_component<Button>();
    retry.add_on_click([this] { clicks.push_back("retry"); });
    // This button has no label set, so the search has to find it by the text of its child.
    element("Caption", {400, 600, 300, 100}, &retry_object).add_component<UIText>().set_text("Retry");

    EXPECT_EQ(find_button_by_label("Menu"), &menu);
    // Stops the test on failure, since the result is dereferenced below. The centre is (400 + 300
    // / 2, 600 + 100 / 2) = (550, 650).
    ASSERT_EQ(find_button_by_label("Retry"), &retry);
    EXPECT_EQ(retry.screen_center(), (Vector2{550, 650}));
    tap(find_button_by_label("Retry")->screen_center());
    EXPECT_EQ(clicks, (std::vector<std::string>{"retry"}));
    EXPECT_EQ(find_button_by_label("Nothing"), nullptr);
    // An inactive button is left out of the search although its label still matches.
    menu.object().set_active(false);
    EXPECT_EQ(find_button_by_label("Menu"), nullptr);
}

TEST_F(UITaps, TheDrawListRunsBackToFrontWithEffectiveAlpha) {
    SceneObject& panel = element("Panel", {0, 0, 1080, 1920});
    panel.add_component<UIImage>();
    panel.add_component<CanvasGroup>().set_alpha(0.5f);
    SceneObject& title = element("Title", {0, 1800, 1080, 120}, &panel);
    title.add_component<UIText>().set_text("Level 1");
    element("Spacer", {0, 0, 10, 10}, &panel); // nothing to draw
    SceneObject& top_root = world.scene().create_object("Top");
    top_root.add_component<Canvas>().set_sort_order(5);
    SceneObject& banner = world.scene().create_object("Banner", &top_root.transform());
    banner.add_component<RectTransform>();
    banner.add_component<UIImage>();
    // Created last but sorted lowest, and it has nothing to draw, so it adds no item to the list.
    world.scene().create_object("Back").add_component<Canvas>().set_sort_order(-5);

    const std::vector<UIDrawItem> items = ui_draw_list();
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const UIDrawItem& item : items)
        names.push_back(item.object->name());
    // Parents come before their children, and the canvas with order 5 comes after the fixture's
    // canvas. The spacer is missing because it has neither image nor text.
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Title", "Banner"}));
    // The title has no group of its own; its 0.5 comes from the panel. The banner hangs under
    // another canvas and keeps 1.
    EXPECT_FLOAT_EQ(items[1].alpha, 0.5f);
    EXPECT_NE(items[1].text, nullptr);
    EXPECT_EQ(items[1].image, nullptr);
    EXPECT_EQ(items[1].screen_rect, (Rect{0, 1800, 1080, 120}));
    EXPECT_FLOAT_EQ(items[2].alpha, 1.0f);
}

} // namespace
