// CameraShake: the scene's procedural camera jitter, a shake and a small shake, through a
// CameraTransformManager.
#pragma once

#include "core/WorldInstance.h"
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

class CameraTransformManager;

// Sits on the CameraTransformManager's object or above it (in the Main scene both are on the
// camera rig's "CameraShake" layer; see CameraTransformManager.h for how that composes with the
// framing). While a shake runs, a repeated call snaps the layer back to its start pose and queues a
// random offset within the amplitude, every `ShakeRate` seconds of game time (at most once a frame).
// A request during a running shake renews its full duration. When a shake ends the layer keeps its
// last offset; when a small shake ends it snaps back. A small shake asked for during a shake adds
// no jitter of its own, but its countdown still ends with the snap back. A time scale of 0 holds
// both in place. Separate from EffectsManager's impulse shakes, which move the rendered camera only.
class CameraShake : public engine::Behaviour {
public:
    float Amplitude = 0.025f;
    float Duration = 0.5f;
    float ShakeRate = 0.01f;
    float SmallShakeAmplitude = 0.02f;
    float SmallShakeDuration = 0.2f;
    float SmallShakeShakeRate = 0.005f;

    // The scene's one CameraShake (the first created), or nullptr when there is none.
    static CameraShake* instance() { return _instance.get(); }

    // Start a shake, or renew the running one.
    void Shake();
    void SmallShake();

    float RemainingShakeDuration() const { return _remainingShakeDuration; }
    float RemainingSmallShakeDuration() const { return _remainingSmallShakeDuration; }
    bool IsSmallShaking() const { return _isSmallShaking; }

protected:
    // A second CameraShake removes itself here.
    void on_create() override;
    void on_start() override;
    // The countdowns, on game time, before the late update lands the step's offset.
    void on_update() override;
    // The repeated steps end with the component; so do the countdowns, so that the next request
    // after it is enabled again starts a shake instead of renewing one that no longer runs.
    void on_disable() override;

private:
    void StartShake();
    void StartSmallShake();
    void StopShake();
    void StopSmallShake();
    void Step(float amplitude);

    static inline WorldInstance<CameraShake> _instance;

    bool _isSmallShaking = false;
    engine::Vector3 _startPosition{};
    float _startRotationX = 0.0f;
    float _remainingShakeDuration = 0.0f;
    float _remainingSmallShakeDuration = 0.0f;
    engine::Ref<CameraTransformManager> _transformManager;
};
