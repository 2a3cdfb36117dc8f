// ToolsLayout: choosing the band and the shape.
#include "gui/ToolsLayout.h"

#include <algorithm>
#include <array>

// Picks spot, scale and shape for the HUD's two tool panels. Fit cuts the canvas around the board
// into four bands, tries both shapes in each and keeps the highest scale, near-ties staying with
// the earlier band and the wide shape. For runs it once per panel, independently, so both can get
// the same band.
ToolsLayout::Place ToolsLayout::Fit(engine::Vector2 canvas, engine::Rect board, engine::Vector2 wide,
                                    engine::Vector2 tall) {
    const float bottom = BottomRow + Gap;
    const float top = canvas.y - TopRow - Gap;
    // Clamped, so a board reaching past a canvas edge leaves a band of negative size there, which
    // the loop skips.
    const float boardBottom = std::clamp(board.y, 0.0f, canvas.y);
    const float boardTop = std::clamp(board.y + board.height, 0.0f, canvas.y);
    const float boardLeft = std::clamp(board.x, 0.0f, canvas.x);
    const float boardRight = std::clamp(board.x + board.width, 0.0f, canvas.x);
    const float across = canvas.x - 2.0f * Margin;
    // In order of preference when they draw a panel as large.
    const std::array<engine::Rect, 4> bands = {
        engine::Rect{Margin, bottom, across, boardBottom - Gap - bottom},
        engine::Rect{Margin, boardTop + Gap, across, top - boardTop - Gap},
        engine::Rect{Margin, bottom, boardLeft - Gap - Margin, top - bottom},
        engine::Rect{boardRight + Gap, bottom, canvas.x - Margin - boardRight - Gap, top - bottom},
    };
    // Stays the answer, at scale 0, when no band has room.
    Place best{{canvas.x * 0.5f, bottom + wide.y * 0.5f}, 0.0f, false};
    for (const engine::Rect& band : bands) {
        if (band.width <= 0.0f || band.height <= 0.0f)
            continue;
        for (const bool isTall : {false, true}) {
            const engine::Vector2 shape = isTall ? tall : wide;
            // A band 340 wide and 900 tall draws the dead-end panel at 0.34 wide or 340 / 680 =
            // 0.5 tall, so tall wins.
            const float scale = std::min({1.0f, band.width / shape.x, band.height / shape.y});
            // A shape has to be drawn noticeably larger to be worth leaving the band preferred.
            if (scale > best.Scale + 1e-3f)
                best = {{band.x + band.width * 0.5f, band.y + band.height * 0.5f}, scale, isTall};
        }
    }
    return best;
}

ToolsLayout ToolsLayout::For(engine::Vector2 canvas, engine::Rect board) {
    ToolsLayout layout;
    layout.DeadEnd = Fit(canvas, board, WideDeadEnd, TallDeadEnd);
    layout.Hint = Fit(canvas, board, WideHint, TallHint);
    return layout;
}
