// TimeManager: time scale changes and the fixed step that follows them.
#include "core/TimeManager.h"

#include <algorithm>

#include "engine/math/ease.h"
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

void TimeManager::SetTimeScale(float target, float time) {
    stop_routine(_timeTweener);
    _timeTweener = {};
    if (time == 0.0f) {
        engine::time().set_time_scale(target);
        engine::time().set_fixed_delta(_defaultFixedDeltaTime * target);
        return;
    }
    _timeTweener = start_routine(TimeTweener(engine::time().time_scale(), target, time));
}

engine::Routine TimeManager::TimeTweener(float from, float target, float duration) {
    // Driven frame by frame on the unscaled clock, with the ease tweens use by default.
    const double started = engine::time().unscaled_time();
    for (;;) {
        const double elapsed = engine::time().unscaled_time() - started;
        const float progress = duration > 0.0f ? static_cast<float>(std::min(1.0, elapsed / duration)) : 1.0f;
        if (progress >= 1.0f) {
            ApplyTweenedScale(target);
            co_return;
        }
        ApplyTweenedScale(from + (target - from) * engine::evaluate_ease(engine::default_ease, progress));
        co_await engine::next_frame();
    }
}

void TimeManager::ApplyTweenedScale(float scale) {
    engine::time().set_time_scale(scale);
    engine::time().set_fixed_delta(scale == 0.0f ? _defaultFixedDeltaTime : _defaultFixedDeltaTime * scale);
}
