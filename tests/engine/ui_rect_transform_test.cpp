// UI layout: screen rectangles from anchors, pivots, sizes, parents and the canvas scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

// Sets up small scenes for a screen size in pixels and compares the rectangles, scales and sizes
// that the layout gives with values worked out by hand. The tests pass that size to a World
// through with_screen, create a Canvas and, where needed, RectTransforms, set anchors and offsets
// in canvas units, and read the result back in pixels. The expected values rest on the reference
// resolution a canvas starts with, 1080 by 1920, and on an origin at the bottom left with y
// growing upwards.
WorldSettings with_screen(int width, int height) {
    WorldSettings settings;
    settings.screen = {width, height};
    return settings;
}

// The four numbers are compared within a hundredth of a pixel, because scales such as 2340/1920
// and its square root leave rounding errors that an exact comparison would trip over.
void expect_rect(Rect actual, Rect expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// The anchors are fractions of the parent's rectangle, and the anchored position and size delta
// are in canvas units. The expected rectangle is in screen pixels, with x and y at its bottom left
// corner.
struct LayoutCase {
    const char* what;
    Screen screen;
    float match;
    Vector2 anchor_min, anchor_max, pivot, anchored, size_delta;
    Rect expected;
};

TEST(RectTransform, ScreenRectsFromAnchorsAndCanvasScaling) {
    // Scale of a canvas matched by height on a 2340 pixel tall screen: 1.21875. Matched by width,
    // the same screen has scale 1, since 1080 pixels meet 1080 units.
    const float tall_by_height = 2340.0f / 1920.0f;
    // A match of 0.5 blends the two scales by their geometric mean: the square root of 1 times
    // 1.21875 is about 1.104, where a plain average would give about 1.109.
    const float tall_blend = std::sqrt(tall_by_height);
    // A size is the span between the anchors plus the size delta. In the margin case 1080 - 40
    // gives 1040 units of width, centred by the pivot, so 20 remain on each side. In the corner
    // case the pivot is the box's top right corner, at 1080 - 20 = 1060, so its left edge is at
    // 960.
    const LayoutCase cases[] = {
        {"centred at reference size",
         {1080, 1920},
         0,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {440, 910, 200, 100}},
        {"half-size screen halves everything",
         {540, 960},
         0,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {220, 455, 100, 50}},
        {"top-right corner inset",
         {1080, 1920},
         0,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {100, 50},
         {960, 1840, 100, 50}},
        {"stretched with a margin",
         {1080, 1920},
         0,
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -40},
         {20, 20, 1040, 1880}},
        {"bottom strip", {1080, 1920}, 0, {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 150}, {0, 10, 1080, 150}},
        {"tall phone, width matched",
         {1080, 2340},
         0,
         {.5f, 0},
         {.5f, 0},
         {.5f, 0},
         {0, 100},
         {300, 120},
         {390, 100, 300, 120}},
        {"tall phone, height matched",
         {1080, 2340},
         1,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {540 - 100 * tall_by_height, 1170 - 50 * tall_by_height, 200 * tall_by_height,
          100 * tall_by_height}},
        {"tall phone, blended",
         {1080, 2340},
         0.5f,
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -10},
         {100, 100},
         {10 * tall_blend, 2340 - 110 * tall_blend, 100 * tall_blend, 100 * tall_blend}},
        {"pivot off the centre moves the box, not the anchor",
         {1080, 1920},
         0,
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {200, 100},
         {540, 960, 200, 100}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so no canvas or screen size carries over from the case
        // before.
        World world{with_screen(c.screen.width, c.screen.height)};
        SceneObject& root = world.scene().create_object("Canvas");
        root.add_component<Canvas>().set_match_width_or_height(c.match);
        SceneObject& element = world.scene().create_object("Element", &root.transform());
        RectTransform& rect = element.add_component<RectTransform>();
        rect.set_anchors(c.anchor_min, c.anchor_max);
        rect.set_pivot(c.pivot);
        rect.set_anchored_position(c.anchored);
        rect.set_size_delta(c.size_delta);
        expect_rect(rect.screen_rect(), c.expected);
    }
}

// Matching the smaller side, the reference's 1080 short side meets the screen's short side, held
// either way: the canvas is 1080 units across its short side and longer along the other.
TEST(Canvas, MatchingTheSmallerSideScalesByTheShortSideInEitherOrientation) {
    struct Case {
        int width, height;
        float scale;
        Vector2 size;
    };
    // The short side sets the scale and the long side follows from it. For 768x1024 the scale is
    // 768/1080, about 0.711, and 1024 pixels divided by it are 1440 units. For 1080x608 the height
    // is the short side, and 1080 / (608/1080) gives about 1918.42 units across.
    for (const Case c : {Case{1080, 1920, 1.0f, {1080, 1920}}, Case{540, 960, 0.5f, {1080, 1920}},
                         Case{1080, 2340, 1.0f, {1080, 2340}}, Case{1920, 1080, 1.0f, {1920, 1080}},
                         Case{1080, 608, 608.0f / 1080.0f, {1918.42f, 1080}},
                         Case{768, 1024, 768.0f / 1080.0f, {1080, 1440}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        World world{with_screen(c.width, c.height)};
        Canvas& canvas = world.scene().create_object("Canvas").add_component<Canvas>();
        canvas.set_match_width_or_height(0.3f); // not used while matching the smaller side
        canvas.set_match_smaller_side(true);
        EXPECT_FLOAT_EQ(canvas.scale_factor(), c.scale);
        EXPECT_NEAR(canvas.size().x, c.size.x, 0.01f);
        EXPECT_NEAR(canvas.size().y, c.size.y, 0.01f);
    }
}

// A canvas at half scale with a panel, a plain object and a stretched child below it. The tests
// share the numbers set here and change the panel or the child from there.
class NestedLayout : public ::testing::Test {
protected:
    NestedLayout() {
        SceneObject& root = world.scene().create_object("Canvas");
        canvas = &root.add_component<Canvas>();
        SceneObject& panel_object = world.scene().create_object("Panel", &root.transform());
        panel = &panel_object.add_component<RectTransform>();
        panel->set_anchor({0, 0});
        panel->set_pivot({0, 0});
        panel->set_anchored_position({100, 200});
        panel->set_size_delta({400, 300});
        // A plain object in between adds nothing to the layout.
        SceneObject& group = world.scene().create_object("Group", &panel_object.transform());
        SceneObject& child_object = world.scene().create_object("Child", &group.transform());
        child = &child_object.add_component<RectTransform>();
        // The child spans the right half of the panel, 200 by 300 units. Offsets of 10 inwards
        // leave 180 by 280, with the bottom left corner at (210, 10) inside the panel.
        child->set_anchors({0.5f, 0}, {1, 1});
        child->set_offsets({10, 10}, {-10, -10});
    }
    // Declared first, so the world is there before the constructor's body creates objects in it.
    // Half the reference size on both sides gives a scale of 0.5.
    World world{with_screen(540, 960)};
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* child = nullptr;
};

TEST_F(NestedLayout, ChildrenAreLaidOutInTheirParentsRectangle) {
    EXPECT_FLOAT_EQ(canvas->scale_factor(), 0.5f);
    EXPECT_EQ(canvas->size(), (Vector2{1080, 1920}));
    expect_rect(panel->screen_rect(), {50, 100, 200, 150});
    // Right half of the panel, 10 units in from each side: 180 x 280 units at half scale.
    expect_rect(child->screen_rect(), {50 + 105, 100 + 5, 90, 140});
    // Sizes and offsets are read in canvas units, so the half scale that halves the screen
    // rectangle does not show in them.
    EXPECT_EQ(child->size(), (Vector2{180, 280}));
    EXPECT_EQ(child->offset_min(), (Vector2{10, 10}));
    EXPECT_EQ(child->offset_max(), (Vector2{-10, -10}));
}

TEST_F(NestedLayout, ScaleGrowsTheElementAndItsChildrenAboutThePivot) {
    panel->transform().set_local_scale({2, 2, 1});
    // The pivot is the panel's bottom left corner, so that corner stays at (50, 100) while the
    // size doubles. The child's distance from it doubles too, from 105 to 210 pixels.
    expect_rect(panel->screen_rect(), {50, 100, 400, 300});
    expect_rect(child->screen_rect(), {50 + 210, 100 + 10, 180, 280});
    // The canvas scale of 0.5 times the panel's 2 gives 1; the child has no scale of its own.
    EXPECT_EQ(child->screen_scale(), (Vector2{1, 1}));
}

TEST_F(NestedLayout, ScreenPositionsRoundTripThroughTheAnchoredPosition) {
    child->set_screen_position({300, 400});
    EXPECT_NEAR(child->screen_position().x, 300, 1e-3f);
    EXPECT_NEAR(child->screen_position().y, 400, 1e-3f);
    // The anchored position lives in the transform, so moving the transform moves the element.
    const Vector2 before = child->screen_position();
    Vector3 local = child->transform().local_position();
    local.x += 20;
    child->transform().set_local_position(local);
    // 20 canvas units at half scale are 10 pixels.
    EXPECT_NEAR(child->screen_position().x, before.x + 10, 1e-3f);

    // The panel's anchors meet in one point, so its size delta is its whole size.
    panel->set_size({100, 100});
    EXPECT_EQ(panel->size_delta(), (Vector2{100, 100}));
    // The child's anchors now span 50 by 100 units of the smaller panel, so reaching a size of 50
    // by 60 takes a size delta of (0, -40), not the size itself.
    child->set_size({50, 60});
    EXPECT_EQ(child->size(), (Vector2{50, 60}));
}

TEST(RectTransform, TheCanvasItselfAndElementsOutsideACanvasCoverTheScreen) {
    World world{with_screen(1080, 1920)};
    SceneObject& root = world.scene().create_object("Canvas");
    root.add_component<Canvas>();
    RectTransform& on_canvas = root.add_component<RectTransform>();
    // Set to show that it has no effect: the canvas's own rectangle is the screen, whatever its
    // size delta.
    on_canvas.set_size_delta({10, 10});
    expect_rect(on_canvas.screen_rect(), {0, 0, 1080, 1920});

    RectTransform& loose = world.scene().create_object("Loose").add_component<RectTransform>();
    // With no canvas above it, the element takes the screen itself as its parent rectangle.
    loose.stretch_to_parent();
    expect_rect(loose.screen_rect(), {0, 0, 1080, 1920});
    EXPECT_EQ(loose.canvas(), nullptr);

    Canvas& canvas = *root.find_component<Canvas>();
    // A resolution with a zero side is refused as a whole: the valid height of 100 is not taken
    // either, and the default stays.
    canvas.set_reference_resolution({0, 100});
    EXPECT_EQ(canvas.reference_resolution(), (Vector2{1080, 1920}));
}

} // namespace
