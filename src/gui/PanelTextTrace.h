// PanelTextTrace: tells the trace which texts the player can read on the interface's panels.
#pragma once

namespace engine {
class SceneObject;
class UIText;
} // namespace engine

// A text is on screen while its panel is shown or showing and every object from below the panel's
// view down to the text is active; a text hidden inside a shown panel reads as "". A text is
// written ("text" {panel, name, text}) when what it shows differs from what was last written for
// it, so a panel shown again with the same texts writes nothing new. Its name is its path below
// the panel's view ("LevelPill/LevelText"), which tells apart the many "Caption"s of buttons.
// With the trace off these return at once.
namespace PanelTextTrace {

// After `text` was given a value.
void TextSet(const engine::UIText& text);
// After `object` (or something above it within its panel) was shown or hidden, and when a panel's
// show begins (its view).
void TextsBelow(const engine::SceneObject& object);

} // namespace PanelTextTrace
