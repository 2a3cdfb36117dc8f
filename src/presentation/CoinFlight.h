// CoinFlight: a collected coin's flight across the screen to the HUD's coin counter.
#pragma once

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class RectTransform;
class SceneObject;
class Transform;
} // namespace engine

// A coin image on the interface that leaves `From` (screen pixels) and lands on the counter's coin
// icon after `Duration` seconds of game time, along a curve that bows out to one side and speeds
// up as it goes. It aims at where the icon is each frame, so it lands on it even if the interface
// moves meanwhile. On landing the counter swells (a ScalePunch on `Counter`); the image stays on
// the icon for that frame and goes the next.
class CoinFlight : public engine::Behaviour {
public:
    static constexpr float CoinSize = 96.0f; // canvas units, about the HUD icon's size

    engine::Vector2 From{};
    float Duration = 0.5f;
    engine::Ref<engine::RectTransform> Target;
    engine::Ref<engine::Transform> Counter;

    // Starts a flight from `worldPoint` (seen by the main camera) to the HUD's coin icon; nothing
    // when there is no HUD icon or camera. Returns the flying image's object.
    static engine::SceneObject* Launch(engine::Vector3 worldPoint, float duration);

    // The point `u` (0 to 1) along the curve from `from` to `to`.
    static engine::Vector2 PointAt(engine::Vector2 from, engine::Vector2 to, float u);

    bool Landed() const { return _landed; }

protected:
    void on_update() override;

private:
    void Land();

    float _elapsed = 0.0f;
    bool _landed = false;
};
