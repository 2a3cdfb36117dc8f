// EffectsManager: the scene singleton for camera impulse shakes, the freeze frame and the win confetti.
#pragma once

#include <cstdint>
#include <optional>

#include "core/OnceInSeconds.h"
#include "core/SingletonBehaviour.h"
#include "engine/run/routine.h"
#include "engine/scene/ref.h"

enum class GameState : std::int32_t;

namespace engine {
class ImpulseSource;
class SceneObject;
} // namespace engine

// A shake is one impulse from `Shake` (normal) or `BigShake` (big); the camera rig turns it into a
// short wobble of the rendered camera. A freeze frame stops game time for 0.04 s of real time and
// then gives back the time scale that was in force when it began. Freeze frames and shakes through
// FreezeFrame and CameraShake share one limiter of 0.2 s on unscaled time, which keeps running
// while the game is frozen. The confetti object is shown for 3 s of game time from the win.
// Nothing in the game's code asks for shakes or freezes: they are entry points for scene data.
class EffectsManager : public SingletonBehaviour<EffectsManager> {
public:
    engine::Ref<engine::ImpulseSource> Shake;
    engine::Ref<engine::ImpulseSource> BigShake;
    // Inactive until a win.
    engine::Ref<engine::SceneObject> ConfettiParticle;

    // When the limiter allows: a normal shake and a freeze frame; otherwise nothing.
    void FreezeFrame();
    // When the limiter allows, a freeze frame; a normal shake in every case.
    void CameraShake();
    void BigCameraShake();
    void DEBUG_Shake();
    void DEBUG_BigShake();

    // Seconds the confetti stays after a win, of game time.
    static constexpr float ConfettiSeconds = 3.0f;
    // Real seconds a freeze frame holds the game.
    static constexpr float FreezeSeconds = 0.04f;

    bool Freezing() const { return _frozenFromScale.has_value(); }

protected:
    void on_start() override;
    void on_enable() override;
    void on_disable() override;

private:
    void OnGameStateChange(GameState newState, GameState previousState);
    void GenerateShake(const engine::Ref<engine::ImpulseSource>& source);
    engine::Routine FreezeFrameRoutine();

    OnceInSeconds _freezeFrameTime{0.2f, false};
    float _defualtFixedDeltaTime = 0.0f;
    // The scale to give back while a freeze frame holds the game; set only during one.
    std::optional<float> _frozenFromScale;
    engine::RoutineHandle _freezeRoutine;
};
