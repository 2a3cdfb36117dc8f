// TutorialGesture: plays the hand's swipe while the hint it sits in is on screen.
#pragma once

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

class TutorialHandController;
namespace engine {
class Animator;
class RectTransform;
class SceneObject;
} // namespace engine

// On the hand controller's own object, after the controller: each time the hint becomes active
// the gesture loop starts from Start to End, and it stops when the hint goes away. It also gives
// the hand its pressed pose: a little smaller while the "Press" parameter is on.
//
// As it starts, the hint is fitted round the board on this screen: the caption goes in the space
// below the board (half way down it), and the hand's line is raised, when it has to be, so the hand
// hangs above the caption and inside the screen. Start and End are canvas units from the screen's
// centre.
class TutorialGesture : public engine::Behaviour {
public:
    static constexpr float PressedScale = 0.85f;
    // How far the hand's image reaches below its fingertip, and the caption's half height, in
    // canvas units, and the gap kept between them and the screen's edge.
    static constexpr float HandBelowTip = 215.0f;
    static constexpr float CaptionHalfHeight = 50.0f;
    static constexpr float Gap = 24.0f;

    engine::Ref<TutorialHandController> Controller;
    engine::Ref<engine::RectTransform> Caption;
    engine::Vector3 Start{};
    engine::Vector3 End{};

    // Where the caption's centre and the hand's line go, in canvas units from the screen's centre,
    // for a canvas `canvasHeight` units tall whose board's lowest edge is `boardBottom` units from
    // the canvas's bottom; `lineY` is the line's height as built.
    struct Placement {
        float CaptionY;
        float LineY;
    };
    static Placement PlaceBelowBoard(float canvasHeight, float boardBottom, float lineY);

protected:
    void on_enable() override;
    void on_disable() override;
    void on_late_update() override;
};
