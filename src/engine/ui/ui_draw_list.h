// The UI in draw order: what the frontend draws, back to front, and what presses are tested against.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/rect.h"

namespace engine {

class Scene;
class SceneObject;
class Canvas;
class RectTransform;
class UIImage;
class UIText;
class Button;

// One element: an active object with a RectTransform under an enabled canvas, carrying an enabled
// image, text or button (the pointers of the others are null). The frontend draws the image, then
// the text, with `alpha` multiplied into their colours, and skips items whose alpha is 0.
// Pointers are valid until the scene next changes.
struct UIDrawItem {
    SceneObject* object = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    UIImage* image = nullptr;
    UIText* text = nullptr;
    Button* button = nullptr;
    Rect screen_rect{};
    // Product of the canvas groups above.
    float alpha = 1.0f;
    // Pixels per canvas unit, for font sizes.
    float canvas_scale = 1.0f;
};

// Canvases in sort order (ties in creation order); within a canvas, depth first in sibling order,
// so later siblings and children draw over earlier ones and over their parents. A canvas nested in
// another's tree is drawn as a canvas of its own, not inside its parent's walk.
//
// The current world's list, kept until its UI layout key changes (see UILayoutKey), so a frame in
// which nothing of the UI changed walks nothing. The images', texts' and buttons' own looks (colour,
// text, sprite) are not part of it: the frontend reads them through the pointers. The reference is
// valid until the list is next rebuilt; empty without a world.
const std::vector<UIDrawItem>& ui_draw_list();

// Builds the list for `scene` afresh into `out`.
void build_ui_draw_list(Scene& scene, std::vector<UIDrawItem>& out);

} // namespace engine
