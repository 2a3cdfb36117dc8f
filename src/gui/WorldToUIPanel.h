// WorldToUIPanel: keeps a UI element over a point of the 3D world.
#pragma once

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
class UIText;
} // namespace engine

// Place the element anchored at its canvas's centre: its anchored position is the world point's
// screen offset from the screen centre, turned into canvas units, plus `Offset` (canvas units).
// The screen's half size is taken when the component starts and not refreshed after.
class WorldToUIPanel : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> UiPanel;
    engine::Vector2 Offset{};
    engine::Ref<engine::UIText> Content;
    // Follow the world object each frame; hiding leaves it as it was.
    bool updatePos = false;

    // Follows `target` from the next frame on (when `show`), and shows or hides the element.
    void Show(bool show, engine::Transform* target);
    // Places the element once at `pos` now, shown or not.
    void ShowOnPos(bool show, engine::Vector3 pos);
    void Hide();

    engine::Vector3 CurrentScreenPos() const { return currentScreenPos; }

protected:
    void on_start() override;
    void on_update() override;

private:
    void PlaceAt(engine::Vector3 worldPoint);
    void SetElementActive(bool active);

    engine::Ref<engine::Transform> _worldObject;
    engine::Ref<engine::Camera> _cam;
    engine::Vector3 currentScreenPos{};
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
};
