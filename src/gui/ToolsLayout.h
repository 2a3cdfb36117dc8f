// ToolsLayout: where the HUD's dead-end warning and hint words go, in a band beside the board.
#pragma once

#include "engine/math/rect.h"
#include "engine/math/vector.h"

// In canvas units, origin bottom-left. The bands are the parts of the screen the board leaves between
// the HUD's own rows: below it (above the Undo and Hint buttons on the bottom edge), above it (below
// the level's pills on the top edge), and in landscape to its left and right. Each panel goes where it
// is drawn largest, in a wide shape (a line) or a tall one (two lines, for the side bands), shrunk to
// fit its band and never grown; below the board first when that is as large, near the thumb and Undo.
struct ToolsLayout {
    struct Place {
        engine::Vector2 Centre;
        float Scale = 1.0f;
        bool Tall = false;
    };
    Place DeadEnd;
    Place Hint;

    // The warning: its words and Restart side by side, or the words over Restart.
    static constexpr engine::Vector2 WideDeadEnd{1000.0f, 150.0f};
    static constexpr engine::Vector2 TallDeadEnd{680.0f, 270.0f};
    // The hint's words, on one line.
    static constexpr engine::Vector2 WideHint{1000.0f, 110.0f};
    static constexpr engine::Vector2 TallHint{680.0f, 110.0f};
    // The HUD's rows the bands stop at: the tools along the bottom edge, the pills along the top.
    static constexpr float BottomRow = 112.0f;
    static constexpr float TopRow = 242.0f;
    static constexpr float Gap = 12.0f;
    static constexpr float Margin = 24.0f;

    // `canvas` is the canvas's size, `board` the board's bounds on it.
    static ToolsLayout For(engine::Vector2 canvas, engine::Rect board);
    // The place for a panel of these two shapes alone.
    static Place Fit(engine::Vector2 canvas, engine::Rect board, engine::Vector2 wide, engine::Vector2 tall);
};
