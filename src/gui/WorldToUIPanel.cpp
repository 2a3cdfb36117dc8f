// WorldToUIPanel: projecting a world point onto the canvas.
#include "gui/WorldToUIPanel.h"

#include "engine/render/camera.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

// Turns a world point into screen pixels and then into the anchored position of a UI element. Show
// stores a target that on_update places each frame, while ShowOnPos places a given point once;
// both go through PlaceAt, which uses the camera and half sizes taken here.
void WorldToUIPanel::on_start() {
    _cam = engine::main_camera();
    const engine::Screen& screen = engine::world().screen();
    halfWidth = static_cast<float>(screen.width) * 0.5f;
    halfHeight = static_cast<float>(screen.height) * 0.5f;
}

void WorldToUIPanel::on_update() {
    if (!updatePos)
        return;
    if (const engine::Transform* target = _worldObject.get())
        PlaceAt(target->position());
}

void WorldToUIPanel::Show(bool show, engine::Transform* target) {
    _worldObject = target;
    SetElementActive(show);
    updatePos = show;
}

void WorldToUIPanel::ShowOnPos(bool show, engine::Vector3 pos) {
    // The camera reference is still empty before on_start; PlaceAt would then return without
    // moving the element, so it is filled here.
    if (!_cam)
        _cam = engine::main_camera();
    SetElementActive(show);
    PlaceAt(pos);
}

void WorldToUIPanel::Hide() {
    SetElementActive(false);
}

void WorldToUIPanel::SetElementActive(bool active) {
    if (engine::RectTransform* element = UiPanel.get())
        element->object().set_active(active);
}

void WorldToUIPanel::PlaceAt(engine::Vector3 worldPoint) {
    const engine::Camera* camera = _cam.get();
    engine::RectTransform* element = UiPanel.get();
    if (!camera || !element)
        return;
    const engine::Vector3 sp = camera->world_to_screen_point(worldPoint);
    currentScreenPos = sp;
    // Pixels become canvas units on a canvas scaled from its reference resolution.
    const engine::Canvas* canvas = element->canvas();
    const float scale = canvas ? canvas->scale_factor() : 1.0f;
    // At a scale factor of 2, a point 100 pixels right of the centre lands 50 canvas units right,
    // before Offset. A factor of zero or less falls back to one unit per pixel.
    const float perPixel = scale > 0.0f ? 1.0f / scale : 1.0f;
    element->set_anchored_position(
        {Offset.x + (sp.x - halfWidth) * perPixel, Offset.y + (sp.y - halfHeight) * perPixel});
}
