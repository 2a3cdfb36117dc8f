// AnimationSpeed: sets how fast an object's animation plays, once, when it is created.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
}

// For an animation that plays one clip (a spinning coin, a pulsing glow): the animator's playback
// speed becomes `Speed` (1 is the clip's own pace, 0 holds it), which is the speed of its default
// clip. Later changes to `Speed` are not applied.
class AnimationSpeed : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> Animation;
    float Speed = 1.0f;

protected:
    void on_create() override;
};
