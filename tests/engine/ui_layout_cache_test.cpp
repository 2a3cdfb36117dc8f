// The UI's cached layout: the draw list and the rect frames are rebuilt after any change that moves
// what is drawn, and not at all while nothing changes.
#include <gtest/gtest.h>

#include <functional>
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

// What the draw list says, flattened so that two lists compare with one EXPECT.
std::string describe(const std::vector<UIDrawItem>& items) {
    std::string out;
    for (const UIDrawItem& item : items) {
        const Rect& r = item.screen_rect;
        out += item.object->name() + (item.image ? " image" : "") + (item.text ? " text" : "") +
               (item.button ? " button" : "") + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
               std::to_string(r.width) + "x" + std::to_string(r.height) + " a" + std::to_string(item.alpha) +
               " k" + std::to_string(item.canvas_scale) + "\n";
    }
    return out;
}

// A canvas with a panel (image, half-transparent group) holding a label and a button.
struct UIScene {
    UIScene() {
        canvas_object = &scene().create_object("Canvas");
        canvas = &canvas_object->add_component<Canvas>();
        panel = &element("Panel", *canvas_object, {100, 200}, {400, 300});
        panel->add_component<UIImage>();
        group = &panel->add_component<CanvasGroup>();
        group->set_alpha(0.5f);
        label = &element("Label", *panel, {10, 20}, {50, 60});
        label->add_component<UIText>().set_text("12");
        button_object = &element("Button", *panel, {200, 0}, {100, 100});
        button_object->add_component<UIImage>();
        button_object->add_component<Button>().add_on_click([this] { ++clicks; });
    }

    SceneObject& element(const std::string& name, SceneObject& parent, Vector2 at, Vector2 size) {
        SceneObject& o = scene().create_object(name, &parent.transform());
        RectTransform& rect = o.add_component<RectTransform>();
        rect.set_anchor({0, 0});
        rect.set_pivot({0, 0});
        rect.set_anchored_position(at);
        rect.set_size_delta(size);
        return o;
    }
    static RectTransform& rect(SceneObject& o) { return *o.find_component<RectTransform>(); }

    Scene& scene() { return world.scene(); }
    uint64_t builds() { return events().draw_list_builds(); }
    UIEventSystem& events() { return world.ui_events(); }
    void frame() { world.run_frame(1.0f / 60); }

    World world;
    SceneObject* canvas_object = nullptr;
    Canvas* canvas = nullptr;
    SceneObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    SceneObject* label = nullptr;
    SceneObject* button_object = nullptr;
    int clicks = 0;
};

TEST(UILayoutCache, NothingChangedMeansNothingRebuilt) {
    UIScene t;
    const std::string first = describe(ui_draw_list());
    const uint64_t built = t.builds();
    for (int i = 0; i < 5; ++i) {
        t.frame();
        EXPECT_EQ(describe(ui_draw_list()), first);
    }
    // Reading the looks, or setting a value to what it already is, is no change either.
    UIScene::rect(*t.label).set_anchored_position(UIScene::rect(*t.label).anchored_position());
    t.group->set_alpha(t.group->alpha());
    t.label->set_active(true);
    t.label->find_component<UIText>()->set_text("13"); // read through the item's pointer
    EXPECT_EQ(describe(ui_draw_list()), first);
    EXPECT_EQ(t.builds(), built);
}

TEST(UILayoutCache, EveryChangeOfLayoutIsSeenAtTheNextRead) {
    struct Case {
        const char* change;
        std::function<void(UIScene&)> apply;
    };
    const std::vector<Case> cases = {
        {"a tween moves the panel",
         [](UIScene& t) {
             t.panel->transform().set_local_position({7, 8, 0});
         }},
        {"the label is scaled",
         [](UIScene& t) {
             t.label->transform().set_local_scale({2, 2, 1});
         }},
        {"anchors",
         [](UIScene& t) {
             UIScene::rect(*t.label).set_anchors({0, 0}, {1, 1});
         }},
        {"pivot",
         [](UIScene& t) {
             UIScene::rect(*t.label).set_pivot({1, 1});
         }},
        {"size",
         [](UIScene& t) {
             UIScene::rect(*t.panel).set_size_delta({10, 10});
         }},
        {"group alpha", [](UIScene& t) { t.group->set_alpha(0.25f); }},
        {"group disabled", [](UIScene& t) { t.group->set_enabled(false); }},
        {"image disabled", [](UIScene& t) { t.panel->find_component<UIImage>()->set_enabled(false); }},
        {"text added", [](UIScene& t) { t.button_object->add_component<UIText>(); }},
        // Destroyed, the button is drawn until the end of the frame, when it goes.
        {"button destroyed",
         [](UIScene& t) {
             t.scene().destroy(*t.button_object->find_component<Button>());
             t.frame();
         }},
        {"label deactivated", [](UIScene& t) { t.label->set_active(false); }},
        {"label moved under the canvas",
         [](UIScene& t) { t.label->transform().set_parent(&t.canvas_object->transform(), false); }},
        {"element added",
         [](UIScene& t) {
             t.element("New", *t.panel, {0, 0}, {5, 5}).add_component<UIImage>();
         }},
        {"screen resized",
         [](UIScene& t) {
             t.world.screen() = Screen{540, 960};
         }},
        {"canvas matches height",
         [](UIScene& t) {
             t.world.screen() = Screen{1080, 2400};
             (void)ui_draw_list();
             t.canvas->set_match_width_or_height(1.0f);
         }},
        {"canvas reference resolution",
         [](UIScene& t) {
             t.canvas->set_reference_resolution({540, 960});
         }},
        {"canvas disabled", [](UIScene& t) { t.canvas->set_enabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        UIScene t;
        const std::string before = describe(ui_draw_list());
        const uint64_t built = t.builds();
        c.apply(t);
        const std::string after = describe(ui_draw_list());
        EXPECT_NE(after, before);
        EXPECT_GT(t.builds(), built);
        // The cached list is the one a fresh build gives.
        std::vector<UIDrawItem> fresh;
        build_ui_draw_list(t.scene(), fresh);
        EXPECT_EQ(after, describe(fresh));
        // And once rebuilt, it stays.
        t.frame();
        const uint64_t rebuilt = t.builds();
        EXPECT_EQ(describe(ui_draw_list()), after);
        EXPECT_EQ(t.builds(), rebuilt);
    }
}

TEST(UILayoutCache, ChildFramesFollowAMovedParentAndTheScreen) {
    UIScene t;
    EXPECT_EQ(UIScene::rect(*t.label).screen_rect(), (Rect{110, 220, 50, 60}));
    UIScene::rect(*t.panel).set_anchored_position({0, 0});
    EXPECT_EQ(UIScene::rect(*t.label).screen_rect(), (Rect{10, 20, 50, 60}));
    // Half the reference width: one canvas unit is half a pixel.
    t.world.screen() = Screen{540, 960};
    EXPECT_EQ(UIScene::rect(*t.label).screen_rect(), (Rect{5, 10, 25, 30}));
    EXPECT_FLOAT_EQ(ui_draw_list().front().canvas_scale, 0.5f);
}

TEST(UILayoutCache, OnlyFramesWithAPointerEventTestForHits) {
    UIScene t;
    (void)ui_draw_list();
    const uint64_t built = t.builds();
    // A change with no finger on the screen: nothing looks at the UI during the frame.
    UIScene::rect(*t.panel).set_anchored_position({0, 0});
    t.frame();
    EXPECT_EQ(t.builds(), built);
    EXPECT_FALSE(t.events().pointer_over_ui());

    // A press needs the layout as it is now: the button moved with its panel.
    t.world.input().feed_pointer_down({250, 50});
    t.frame();
    EXPECT_EQ(t.builds(), built + 1);
    EXPECT_TRUE(t.events().pointer_over_ui());
    t.world.input().feed_pointer_up({250, 50});
    t.frame();
    EXPECT_EQ(t.clicks, 1);
    EXPECT_EQ(t.builds(), built + 1);
    t.frame();
    EXPECT_FALSE(t.events().pointer_over_ui());
}

} // namespace
