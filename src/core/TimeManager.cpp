// TimeManager: time scale changes and the fixed step that follows them.
#include "core/TimeManager.h"

#include "engine/anim/tween.h"
#include "engine/anim/tweens.h"
#include "engine/run/time.h"
#include "engine/run/world.h"

void TimeManager::on_create() {
    // Taken here as well as at start, so a change asked for before the first frame scales the
    // real step rather than a step of 0, which would stop the physics for good.
    _defaultFixedDeltaTime = engine::time().fixed_delta();
}

void TimeManager::on_start() {
    engine::time().set_time_scale(1.0f);
    _defaultFixedDeltaTime = engine::time().fixed_delta();
}

namespace {

// At most one change runs at a time; each new one kills the last where it stands.
constexpr const char* kTweenId = "TimeTweener";

} // namespace

void TimeManager::SetTimeScale(float target, float time) {
    engine::Tweens& tweens = engine::world().tweens();
    tweens.kill(kTweenId);
    if (time == 0.0f) {
        engine::time().set_time_scale(target);
        engine::time().set_fixed_delta(_defaultFixedDeltaTime * target);
        return;
    }
    // On unscaled time, so the change goes on while the scale is 0, with the tweens' default ease.
    tweens.tween_float(engine::time().time_scale(), target, time, [this](float v) { ApplyTweenedScale(v); })
        .unscaled()
        .named(kTweenId)
        .bound_to(*this);
}

void TimeManager::ApplyTweenedScale(float scale) {
    engine::time().set_time_scale(scale);
    engine::time().set_fixed_delta(scale == 0.0f ? _defaultFixedDeltaTime : _defaultFixedDeltaTime * scale);
}
