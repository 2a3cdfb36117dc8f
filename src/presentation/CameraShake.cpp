// CameraShake: the repeated jitter steps and their countdowns.
#include "presentation/CameraShake.h"

#include "core/GameTrace.h"
#include "engine/run/random.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "presentation/CameraTransformManager.h"

namespace {

constexpr const char* kShakeCall = "StartShake";
constexpr const char* kSmallShakeCall = "StartSmallShake";

// Every request is told, a renewal too: it is what makes the jitter last.
void TraceShake(const char* layer, float duration) {
    if (GameTrace::Active())
        GameTrace::Emit("shake", {{"layer", layer}, {"duration", duration}});
}

} // namespace

void CameraShake::on_create() {
    if (!_instance) {
        _instance = this;
    } else if (_instance.get() != this) {
        scene().destroy(*this);
    }
}

void CameraShake::on_start() {
    _startPosition = transform().local_position();
    _startRotationX = transform().local_euler_angles().x;
    _transformManager = object().find_component_in_children<CameraTransformManager>();
}

void CameraShake::Shake() {
    if (_remainingShakeDuration == 0.0f)
        invoke_repeating(kShakeCall, 0.0f, ShakeRate, [this] { StartShake(); });
    _remainingShakeDuration = Duration;
    TraceShake("shake", Duration);
}

void CameraShake::SmallShake() {
    if (_remainingSmallShakeDuration == 0.0f && _remainingShakeDuration == 0.0f) {
        invoke_repeating(kSmallShakeCall, 0.0f, SmallShakeShakeRate, [this] { StartSmallShake(); });
        _isSmallShaking = true;
    }
    _remainingSmallShakeDuration = SmallShakeDuration;
    TraceShake("small_shake", SmallShakeDuration);
}

void CameraShake::Step(float amplitude) {
    // Without a transform manager below (scene data left it out) there is nothing to move.
    CameraTransformManager* manager = _transformManager.get();
    if (!manager)
        return;
    manager->ResetPosition();
    manager->ChangePositionBy(engine::random().inside_unit_sphere() * amplitude);
}

void CameraShake::StartShake() {
    Step(Amplitude);
}

void CameraShake::StartSmallShake() {
    Step(SmallShakeAmplitude);
}

void CameraShake::StopShake() {
    cancel_invoke(kShakeCall);
}

void CameraShake::StopSmallShake() {
    cancel_invoke(kSmallShakeCall);
    _isSmallShaking = false;
    if (CameraTransformManager* manager = _transformManager.get())
        manager->ResetPosition();
}

void CameraShake::on_update() {
    const float dt = engine::time().delta();
    // A countdown that lands exactly on 0 has ended too: left at 0 with its repeated call running,
    // it would read as idle and shake for ever.
    bool shakeOver = false;
    bool smallShakeOver = false;
    if (_remainingShakeDuration > 0.0f) {
        _remainingShakeDuration -= dt;
        shakeOver = _remainingShakeDuration <= 0.0f;
    }
    if (_remainingSmallShakeDuration > 0.0f) {
        _remainingSmallShakeDuration -= dt;
        smallShakeOver = _remainingSmallShakeDuration <= 0.0f;
    }
    if (shakeOver) {
        StopShake();
        _remainingShakeDuration = 0.0f;
    }
    if (smallShakeOver) {
        StopSmallShake();
        _remainingSmallShakeDuration = 0.0f;
    }
}

void CameraShake::on_disable() {
    _remainingShakeDuration = 0.0f;
    _remainingSmallShakeDuration = 0.0f;
    _isSmallShaking = false;
}
