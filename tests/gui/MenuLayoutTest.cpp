// The title screen's bands: the parts stack inside the space above and below the board and
// shrink, never grow, to fit it.
#include "gui/MenuLayout.h"

#include <gtest/gtest.h>

namespace {

// The bottom edge of the top stack, as a distance down from the canvas's top.
float StackBottom(const MenuLayout& layout) {
    return -layout.LevelTitle.Offset.y + MenuLayout::LevelTitleBox.y * layout.LevelTitle.Scale;
}

TEST(MenuLayout, RoomyBandsKeepFullSizeAndStayOffTheBoard) {
    const engine::Vector2 canvas{1080.0f, 1920.0f};
    const engine::Rect board{20.0f, 500.0f, 1040.0f, 900.0f}; // 500 below, 520 above
    const MenuLayout layout = MenuLayout::For(canvas, board);
    EXPECT_FLOAT_EQ(layout.Title.Scale, 1.0f);
    EXPECT_FLOAT_EQ(layout.TapToPlay.Scale, 1.0f);
    EXPECT_LE(StackBottom(layout), canvas.y - (board.y + board.height));
    EXPECT_LE(layout.TapToPlay.Offset.y + MenuLayout::TapToPlayBox.y, board.y);
}

TEST(MenuLayout, TightBandsShrinkThePartsToFit) {
    struct Case {
        float above;
        float below;
    };
    for (const Case c : {Case{200.0f, 150.0f}, Case{120.0f, 60.0f}, Case{300.0f, 100.0f}}) {
        const engine::Vector2 canvas{1920.0f, 1080.0f};
        const engine::Rect board{400.0f, c.below, 1120.0f, canvas.y - c.above - c.below};
        const MenuLayout layout = MenuLayout::For(canvas, board);
        EXPECT_LT(layout.Title.Scale, 1.0f) << c.above;
        EXPECT_LE(StackBottom(layout), c.above + 0.01f) << c.above;
        EXPECT_LE(layout.TapToPlay.Offset.y + MenuLayout::TapToPlayBox.y * layout.TapToPlay.Scale,
                  c.below + 0.01f)
            << c.below;
        EXPECT_LE(layout.Settings.Offset.y + MenuLayout::SettingsBox.y * layout.Settings.Scale,
                  c.below + 0.01f)
            << c.below;
    }
}

} // namespace
