// Ball: the slide and its three outcomes, the squash and idle animation, and the ball's look by value.
#include "board/Ball.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "board/AssetsConfiguration.h"
#include "board/BoardTrace.h"
#include "board/CrushBall.h"
#include "board/LevelManager.h"
#include "core/Emergencies.h"
#include "core/GameTrace.h"
#include "core/GameplayConfiguration.h"
#include "core/Layers.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "core/Tags.h"
#include "engine/anim/animator.h"
#include "engine/anim/tweens.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/text_label.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/GameManager.h"
#include "gui/GUIGameplayPanel.h"
#include "level/BoardView.h"
#include "presentation/AudioManager.h"
#include "presentation/HapticsManager.h"
#include "presentation/Juice.h"
#include "util/MathHelper.h"
#include "util/Vector3Extensions.h"

namespace {

// The centre of the cell whose face was met at `h`, stepping `side` half cells along `direction`
// (−1: the cell before the face, +1: the cell behind it). Halves go to the even neighbour.
engine::Vector3 CellBeside(engine::Vector3 h, engine::Vector3 direction, float side) {
    return {static_cast<float>(Vector3Extensions::RoundToInt(h.x + side * direction.x * 0.5f)), 0.0f,
            static_cast<float>(Vector3Extensions::RoundToInt(h.z + side * direction.z * 0.5f))};
}

// The slide trace's "hit": what the cast met.
std::string_view SlideHitName(Ball::SlideOutcome outcome) {
    switch (outcome) {
        case Ball::SlideOutcome::Merge:
            return "merge";
        case Ball::SlideOutcome::OtherBall:
            return "ball";
        case Ball::SlideOutcome::Switch:
            return "switch";
        case Ball::SlideOutcome::Obstacle:
            return "obstacle";
        case Ball::SlideOutcome::Wall:
        case Ball::SlideOutcome::Nothing:
            break;
    }
    return "wall";
}

// The slide_end trace's outcome: a stop in front of a ball of another value is a wall hit.
std::string_view SlideEndName(Ball::SlideOutcome outcome) {
    return outcome == Ball::SlideOutcome::OtherBall ? "wall" : SlideHitName(outcome);
}

} // namespace

void Ball::on_start() {
    ShowValue();
    LevelManager* level = LevelManager::instance();
    if (level && level->MovingBall == this) {
        // The board has dressed it in the moving ball's material; its look never follows its value.
        _isMovingBall = true;
        return;
    }
    engine::MaterialPtr material;
    engine::Color outlineColor;
    AssetsConfiguration::instance().GetBallMaterial(Value, material, outlineColor);
    Renderer = object().find_component_in_children<engine::MeshRenderer>();
    if (engine::MeshRenderer* renderer = Renderer.get())
        renderer->set_shared_material(material);
    if (engine::Outline* outline = Outline.get())
        outline->set_color(outlineColor);
    // The number stays readable on light and dark materials alike.
    if (const std::optional<engine::Color> labelColor =
            AssetsConfiguration::instance().GetBallLabelColor(Value))
        if (engine::TextLabel* label = ValueText.get())
            label->set_color(*labelColor);
}

engine::Color Ball::BodyColor() const {
    const engine::MeshRenderer* renderer = Renderer.get();
    const engine::MaterialPtr material = renderer ? renderer->shared_material() : nullptr;
    return material ? material->color() : engine::Color::white();
}

void Ball::ShowValue() {
    if (engine::TextLabel* label = ValueText.get()) {
        std::string text = std::to_string(Value);
        // A long number is drawn narrower, not smaller, so it keeps its height and stays on the ball.
        const float squeeze = BoardLook::NumberSqueeze(static_cast<int>(text.size()));
        const engine::Vector3 scale = label->transform().local_scale();
        label->transform().set_local_scale({squeeze, scale.y, scale.z});
        label->set_text(std::move(text));
    }
}

void Ball::SetAnimatorBool(const char* parameter, bool value) {
    if (engine::Animator* animator = Animator.get())
        animator->set_bool(parameter, value);
}

void Ball::MoveInDirection(engine::Vector3 direction) {
    start_routine(Slide(direction));
}

Ball::SlideEnd Ball::FindSlideEnd(engine::Vector3 direction) const {
    const engine::LayerMask mask = Layers::Mask({Layers::BALL, Layers::WALL});
    const engine::Vector3 p = transform().position();
    const std::optional<engine::CastHit> hit = engine::world().physics().sphere_cast(
        p + direction * CastStartOffset, CastRadius, direction, CastDistance, mask);
    // Nothing within reach (the board is open on this side), or only the ball itself.
    const engine::Ref<engine::Collider> collider = hit ? hit->collider : nullptr;
    const engine::Ref<Ball> ballHit =
        collider ? collider->object().find_component_in_parents<Ball>() : nullptr;
    if (!collider || ballHit == this)
        return {};

    SlideEnd end;
    end.met = collider;
    if (ballHit && ballHit->Value == Value) {
        end.outcome = SlideOutcome::Merge;
        end.target = ballHit->transform().position();
        end.merged = ballHit;
        return end;
    }
    end.target = CellBeside(hit->point, direction, -1.0f);
    const engine::SceneObject& met = collider->object();
    if (met.compare_tag(Tags::OBSTACLE)) {
        end.outcome = SlideOutcome::Obstacle;
    } else if (met.compare_tag(Tags::DIRECTION_SWITCH)) {
        end.outcome = SlideOutcome::Switch;
        end.target = CellBeside(hit->point, direction, 1.0f);
    } else {
        end.outcome = ballHit ? SlideOutcome::OtherBall : SlideOutcome::Wall;
    }
    return end;
}

engine::Routine Ball::Slide(engine::Vector3 direction) {
    _moveDirection = direction;
    const engine::Vector3 p = transform().position();
    const SlideEnd end = FindSlideEnd(direction);
    // Nothing is played, counted or changed, and the ball stays where it is. A ball sent on by a
    // switch comes to rest on it rather than staying "moving" for ever.
    if (end.outcome == SlideOutcome::Nothing) {
        _isMoving = false;
        co_return;
    }

    AudioManager::instance().PlaySfxOneShot(Sound::Swipe);
    GUIGameplayPanel::instance().OnMoveMade();
    ++_slidesStarted;
    _isMoving = true;
    wake_updates();
    _blockInput = true;
    BoardTrace::Slide(direction, p, end.target, SlideHitName(end.outcome));
    BoardTrace::Move(direction);

    const GameplayConfiguration& config = GameplayConfiguration::instance();
    const float d = (end.target - p).length();
    // Cells are a unit apart: anything short of half of one is the cell the ball stands in.
    if (d >= 0.5f || end.outcome == SlideOutcome::Merge)
        ++_slidesThatMoved;
    const float s = std::clamp(MathHelper::Remap(d, 0.0f, FullSpeedDistance,
                                                 config.BallMoveSpeedShortDistance, config.BallMoveSpeed),
                               config.BallMoveSpeedShortDistance, config.BallMoveSpeed);
    const float duration = d / s;
    engine::world().tweens().move_to(transform(), end.target, duration).eased(config.BallMoveCurve);
    co_await engine::wait_seconds(duration);

    const bool merges = end.outcome == SlideOutcome::Merge;
    BoardTrace::SlideEnd(SlideEndName(end.outcome), end.target, merges ? Value * 2 : Value);
    switch (end.outcome) {
        case SlideOutcome::Merge:
            FinishMerge(end.merged);
            break;
        case SlideOutcome::Wall:
        case SlideOutcome::OtherBall:
            FinishWallHit();
            break;
        case SlideOutcome::Switch:
            FinishSwitch(end.met);
            break;
        case SlideOutcome::Obstacle:
            FinishObstacle();
            break;
        case SlideOutcome::Nothing:
            break;
    }
}

void Ball::FinishMerge(const engine::Ref<Ball>& absorbed) {
    // The pop takes the colour of the two balls that became one.
    engine::Color popColor = BodyColor();
    if (Ball* ball = absorbed.get()) {
        popColor = ball->BodyColor();
        engine::scene().destroy(ball->object());
    }
    Value *= 2;
    ShowValue();
    SetAnimatorBool(_merge_b, true);
    SetAnimatorBool(_idle_b, true);
    if (GameTrace::Active())
        GameTrace::Emit("effect", {{"name", "merge"}, {"shown", true}});
    if (engine::Animator* model = Animator.get()) {
        LevelManager* level = LevelManager::instance();
        Juice::PlayMerge(model->transform(), transform().position(), popColor, Value,
                         level ? &level->transform() : nullptr);
    }
    AudioManager::instance().PlaySfxOneShot(Sound::Merge);
    BoardTrace::Merge(Value, transform().position());
    static const MessengerEvent merged(Message::OnBallMerged);
    Messenger<std::int32_t>::Broadcast(merged, Value);
    // A merge that wins has already changed the state: it gets the win pulse, not this one.
    if (GameManager::instance().GameState() == GameState::Gameplay)
        HapticsManager::instance().PlayLightVibration();
    _isMoving = false;
    _blockInput = false;
}

void Ball::FinishWallHit() {
    transform().set_rotation(engine::Quaternion::look_rotation(_moveDirection));
    if (engine::Transform* visual = Visual.get())
        visual->set_local_rotation(engine::Quaternion::from_euler(-transform().local_euler_angles()));
    if (engine::Transform* splash = SplashParticle.get())
        splash->set_rotation(engine::Quaternion::look_rotation(-_moveDirection));
    SetAnimatorBool(_wallHit_b, true);
    SetAnimatorBool(_idle_b, true);
    HapticsManager::instance().PlayLightVibration();
    AudioManager::instance().PlaySfxOneShot(Sound::WallHit);
    BoardTrace::WallHit(transform().position());
    _isMoving = false;
    _blockInput = false;
}

void Ball::FinishSwitch(const engine::Ref<engine::Collider>& switchCollider) {
    // The switch may have gone with its board; the ball then simply comes to rest.
    LevelManager* level = LevelManager::instance();
    engine::Collider* collider = switchCollider.get();
    if (collider && level) {
        const engine::Vector3 turn = collider->transform().forward();
        BoardTrace::Turn(turn, transform().position());
        level->ClearAndAddNextMove(turn);
    } else {
        _isMoving = false;
    }
    _blockInput = false;
}

void Ball::FinishObstacle() {
    BoardTrace::Break(transform().position());
    BreakAnim();
    GameManager::instance().OnLevelLose();
    HapticsManager::instance().PlayLoseVibration();
    _isMoving = false;
    _blockInput = false;
}

void Ball::BreakAnim() {
    engine::scene().destroy(object());
    const engine::TemplatePtr& crushTemplate = AssetsConfiguration::instance().CrushBallTemplate;
    LevelManager* level = LevelManager::instance();
    if (!Emergencies::Present(crushTemplate, "CrushBallTemplate"))
        return;
    engine::SceneObject& broken =
        engine::scene().instantiate(*crushTemplate, transform().position(), engine::Quaternion::identity(),
                                    level ? &level->transform() : nullptr);
    if (GameTrace::Active())
        GameTrace::Emit("effect", {{"name", "burst"}, {"shown", true}});
    if (CrushBall* crush = broken.find_component<CrushBall>())
        crush->SetForceDirection(_moveDirection);
    Juice::Shatter(broken, BodyColor());
}

void Ball::on_update() {
    StopWatchingVisual();
    engine::Transform* visual = Visual.get();
    // A resting ball (not the moving one, which counts down to its idle animation) whose body is
    // back to its own size has nothing left to do: most of the board, every frame.
    if (!_isMoving && !_isMovingBall && _idleAnimTimer.IsSet() &&
        (!visual || visual->local_scale() == engine::Vector3::one())) {
        SleepAtRest(visual);
        return;
    }
    const float dt = engine::time().delta();
    if (_isMoving) {
        const float s = GameplayConfiguration::instance().BallMovementDeformationScale;
        const engine::Vector3 target =
            _moveDirection.x != 0.0f ? engine::Vector3(1.0f, 1.0f, s) : engine::Vector3(s, 1.0f, 1.0f);
        if (visual)
            visual->set_local_scale(
                engine::Vector3::move_towards(visual->local_scale(), target, SquashRate * dt));
        SetAnimatorBool(_idle_b, false);
        SetAnimatorBool(_merge_b, false);
        SetAnimatorBool(_wallHit_b, false);
        _idleAnimTimer.Reset();
    } else {
        if (!_idleAnimTimer.IsSet())
            _idleAnimTimer.Set(engine::time().time_f() + IdleDelay);
        if (visual)
            visual->set_local_scale(engine::Vector3::move_towards(visual->local_scale(),
                                                                  engine::Vector3::one(), UnsquashRate * dt));
    }
    if (_isMovingBall && _idleAnimTimer.IsSet() && _idleAnimTimer.Passed())
        SetAnimatorBool(_idle_b, true);
}

void Ball::SleepAtRest(engine::Transform* visual) {
    if (visual) {
        visual->add_watcher(_restWatch);
        _watched = visual;
        _watchedAlive = visual;
    }
    sleep_updates();
}

void Ball::StopWatchingVisual() {
    engine::Transform* watched = std::exchange(_watched, nullptr);
    if (!watched)
        return;
    // A body destroyed with the ball is still in the ball's own tree until both are freed; one
    // destroyed on its own may be gone, and took its list of watchers with it.
    if (_watchedAlive.get() || InOwnTree(watched))
        watched->remove_watcher(_restWatch);
    _watchedAlive = nullptr;
}

bool Ball::InOwnTree(const engine::Transform* transform) const {
    // Compares addresses only: nothing outside the tree is read.
    return !object().visit_subtree(true,
                                   [&](const engine::SceneObject& o) { return &o.transform() != transform; });
}

void Ball::RestWatch::world_pose_changed() {
    // Inside the transform's walk over its watchers: the watch ends in the next update instead.
    ball->wake_updates();
}

void Ball::on_disable() {
    StopWatchingVisual();
}

void Ball::PutBack(engine::Vector3 localPosition, std::int32_t value) {
    engine::world().tweens().kill_target(transform());
    transform().set_local_position(localPosition);
    transform().set_rotation(engine::Quaternion::identity());
    if (engine::Transform* visual = Visual.get()) {
        visual->set_local_rotation(engine::Quaternion::identity());
        visual->set_local_scale(engine::Vector3::one());
    }
    Value = value;
    _EnumValue = static_cast<EnumValue>(value);
    ShowValue();
    SetAnimatorBool(_merge_b, false);
    SetAnimatorBool(_wallHit_b, false);
    SetAnimatorBool(_idle_b, true);
    _isMoving = false;
    _blockInput = false;
    wake_updates();
}

void Ball::Halt() {
    stop_all_routines();
    engine::world().tweens().kill_target(transform());
    _isMoving = false;
    _blockInput = false;
}

void Ball::OnWallHitExit() {
    transform().set_rotation(engine::Quaternion::identity());
    if (engine::Transform* visual = Visual.get())
        visual->set_local_rotation(engine::Quaternion::identity());
}
