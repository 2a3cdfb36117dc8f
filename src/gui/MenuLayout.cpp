// MenuLayout: the title screen's bands.
#include "gui/MenuLayout.h"

#include <algorithm>

namespace {

constexpr float Gap = 12.0f;

float Fit(float room, float needed) {
    // Negative room, when the margins alone exceed the band, gives scale 0 rather than a mirrored
    // part.
    return needed > 0.0f ? std::clamp(room / needed, 0.0f, 1.0f) : 1.0f;
}

} // namespace

MenuLayout MenuLayout::For(engine::Vector2 canvas, engine::Rect board) {
    MenuLayout layout;
    const float boardTop = std::clamp(board.y + board.height, 0.0f, canvas.y);
    const float boardBottom = std::clamp(board.y, 0.0f, canvas.y);

    const float stack = TitleBox.y + TaglineBox.y + LevelPillBox.y + LevelTitleBox.y + 3.0f * Gap;
    // The stack needs 374 units; a band of 235 leaves 187 between its margins, so the scale is
    // 0.5.
    const float top = Fit(canvas.y - boardTop - 2.0f * Margin, stack);
    float y = Margin;
    auto down = [&](Place& place, engine::Vector2 box) {
        place = {{0.0f, -y}, top};
        // Gaps shrink with the boxes, so at 0.5 the tagline starts at 24 + 66 = 90.
        y += (box.y + Gap) * top;
    };
    down(layout.Title, TitleBox);
    down(layout.Tagline, TaglineBox);
    down(layout.LevelPill, LevelPillBox);
    down(layout.LevelTitle, LevelTitleBox);

    // Both parts share one row, so the taller box sets the scale.
    const float bottom = Fit(boardBottom - 2.0f * Margin, std::max(TapToPlayBox.y, SettingsBox.y));
    layout.TapToPlay = {{0.0f, Margin}, bottom};
    layout.Settings = {{-Margin, Margin}, bottom};
    return layout;
}
