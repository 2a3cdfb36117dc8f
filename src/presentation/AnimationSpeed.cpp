// AnimationSpeed: the speed set at creation.
#include "presentation/AnimationSpeed.h"

#include "engine/anim/animator.h"

void AnimationSpeed::on_create() {
    if (engine::Animator* animator = Animation.get())
        animator->set_speed(Speed);
}
