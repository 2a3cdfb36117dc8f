// BallAnimator: the ball's animator controller.
#include "board/BallAnimator.h"

#include <memory>

#include "board/Ball.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace {

Ball* BallOf(engine::Animator& animator) {
    return animator.object().find_component_in_parents<Ball>();
}

void PlaySplash(engine::Animator& animator) {
    Ball* ball = BallOf(animator);
    engine::Transform* splash = ball ? ball->SplashParticle.get() : nullptr;
    if (!splash)
        return;
    if (auto* effect = splash->object().find_component_in_children<engine::ParticleEffect>())
        effect->play();
}

std::shared_ptr<const engine::AnimatorController> MakeController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->add_parameter(Ball::_idle_b)
        .add_parameter(Ball::_merge_b)
        .add_parameter(Ball::_wallHit_b)
        .add_state("Static", 1.0f, true)
        .add_state("Idle", 1.2f, true)
        .add_state("Merge", 0.3f)
        .add_state("WallHit", 0.25f)
        // From rest the outcome of a slide comes first, then the idle breathing.
        .add_bool_transition("Static", "Merge", Ball::_merge_b)
        .add_bool_transition("Static", "WallHit", Ball::_wallHit_b)
        .add_bool_transition("Static", "Idle", Ball::_idle_b)
        // Only from rest: "Merge" and "WallHit" stay set until the next slide, and must not
        // replay the pop or the squash meanwhile.
        .add_bool_transition("Idle", "Static", Ball::_idle_b, false)
        .add_bool_transition("Merge", "Static", Ball::_idle_b, false)
        .add_bool_transition("WallHit", "Static", Ball::_idle_b, false)
        .add_transition("Merge", "Idle", {{Ball::_idle_b, true}}, 1.0f)
        .add_return("Merge", "Static")
        .add_transition("WallHit", "Idle", {{Ball::_idle_b, true}}, 1.0f)
        .add_return("WallHit", "Static")
        .add_enter_callback("WallHit", PlaySplash)
        .add_exit_callback("WallHit", BallAnimatiorBehaviour::OnStateExit);
    return controller;
}

} // namespace

void BallAnimatiorBehaviour::OnStateExit(engine::Animator& animator) {
    if (Ball* ball = BallOf(animator))
        ball->OnWallHitExit();
}

engine::Animator& AddBallAnimator(engine::SceneObject& model) {
    // The callbacks hold nothing of a world, so one controller serves every run.
    static const std::shared_ptr<const engine::AnimatorController> controller = MakeController();
    auto& animator = model.add_component<engine::Animator>();
    animator.set_controller(controller);
    return animator;
}
