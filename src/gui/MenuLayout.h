// MenuLayout: where the title screen's parts go around the board, so that none of them covers it.
#pragma once

#include "engine/math/rect.h"
#include "engine/math/vector.h"

// Every place is in canvas units: an offset from the element's anchor (its pivot at the anchor) and
// a uniform scale. The title, tagline, level pill and level title stack down from the top edge in
// the band above the board; the tap-to-play hint and the settings button sit on the bottom edge in
// the band below it, the hint in the middle and the button at the right. A band too short for its
// parts at full size shrinks them (never grows them).
struct MenuLayout {
    struct Place {
        engine::Vector2 Offset;
        float Scale = 1.0f;
    };
    Place Title;
    Place Tagline;
    Place LevelPill;
    Place LevelTitle;
    Place TapToPlay;
    Place Settings;

    // Full-size boxes of the parts, in canvas units.
    static constexpr engine::Vector2 TitleBox{900.0f, 120.0f};
    static constexpr engine::Vector2 TaglineBox{800.0f, 54.0f};
    static constexpr engine::Vector2 LevelPillBox{380.0f, 100.0f};
    static constexpr engine::Vector2 LevelTitleBox{960.0f, 64.0f};
    static constexpr engine::Vector2 TapToPlayBox{520.0f, 110.0f};
    static constexpr engine::Vector2 SettingsBox{200.0f, 90.0f};
    static constexpr float Margin = 24.0f;

    // `canvas` is the canvas's size, `board` the board's bounds on it (origin bottom-left).
    static MenuLayout For(engine::Vector2 canvas, engine::Rect board);
};
