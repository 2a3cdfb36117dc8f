// TutorialGesture: plays the hand's swipe while the hint it sits in is on screen.
#pragma once

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

class TutorialHandController;
namespace engine {
class Animator;
class SceneObject;
} // namespace engine

// On the hand controller's own object, after the controller: each time the hint becomes active
// the gesture loop starts from Start to End, and it stops when the hint goes away. It also gives
// the hand its pressed pose: a little smaller while the "Press" parameter is on.
class TutorialGesture : public engine::Behaviour {
public:
    static constexpr float PressedScale = 0.85f;

    engine::Ref<TutorialHandController> Controller;
    engine::Vector3 Start{};
    engine::Vector3 End{};

protected:
    void on_enable() override;
    void on_disable() override;
    void on_late_update() override;
};
