// EffectsManager: shakes through the impulse sources, the freeze-frame routine, and confetti on a win.
#include "presentation/EffectsManager.h"

#include "core/GameTrace.h"
#include "core/Listener.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/services/camera_rig.h"
#include "game/GameState.h"
#include "util/BehaviourExtensions.h"

void EffectsManager::on_start() {
    engine::time().set_time_scale(1.0f);
    _defualtFixedDeltaTime = engine::time().fixed_delta();
}

void EffectsManager::on_enable() {
    Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                 Listener(this, &EffectsManager::OnGameStateChange));
}

void EffectsManager::on_disable() {
    Messenger<GameState, GameState>::RemoveListener(Message::PostGameStateChange,
                                                    Listener(this, &EffectsManager::OnGameStateChange));
    // A freeze ends here rather than hold the game for ever: the routine would end without resuming
    // if the object went inactive.
    if (_frozenFromScale) {
        stop_routine(_freezeRoutine);
        engine::time().set_time_scale(*_frozenFromScale);
        _frozenFromScale.reset();
    }
}

void EffectsManager::GenerateShake(const engine::Ref<engine::ImpulseSource>& source) {
    if (engine::ImpulseSource* impulse = source.get())
        impulse->generate_impulse();
}

void EffectsManager::FreezeFrame() {
    if (!_freezeFrameTime.Check())
        return;
    GenerateShake(Shake);
    _freezeRoutine = start_routine(FreezeFrameRoutine());
}

void EffectsManager::CameraShake() {
    if (_freezeFrameTime.Check())
        _freezeRoutine = start_routine(FreezeFrameRoutine());
    GenerateShake(Shake);
}

void EffectsManager::BigCameraShake() {
    GenerateShake(BigShake);
}

void EffectsManager::DEBUG_Shake() {
    GenerateShake(Shake);
}

void EffectsManager::DEBUG_BigShake() {
    GenerateShake(BigShake);
}

engine::Routine EffectsManager::FreezeFrameRoutine() {
    // A second freeze begun while one holds (possible only through a limiter period shorter than
    // the freeze) keeps the first one's scale to give back, not the 0 it found.
    const float scale = _frozenFromScale.value_or(engine::time().time_scale());
    _frozenFromScale = scale;
    engine::time().set_time_scale(0.0f);
    co_await engine::wait_real_seconds(FreezeSeconds);
    engine::time().set_time_scale(scale);
    _frozenFromScale.reset();
}

void EffectsManager::OnGameStateChange(GameState newState, GameState /*previousState*/) {
    if (newState != GameState::GameOverWin)
        return;
    engine::SceneObject* confetti = ConfettiParticle.get();
    if (!confetti)
        return;
    const bool wasShown = confetti->active_self();
    confetti->set_active(true);
    if (!wasShown && GameTrace::Active())
        GameTrace::Emit("effect", {{"name", "confetti"}, {"shown", true}});
    BehaviourExtensions::Invoke(
        *this,
        [this] {
            if (engine::SceneObject* shown = ConfettiParticle.get()) {
                const bool wasShown = shown->active_self();
                shown->set_active(false);
                if (wasShown && GameTrace::Active())
                    GameTrace::Emit("effect", {{"name", "confetti"}, {"shown", false}});
            }
        },
        ConfettiSeconds);
}
