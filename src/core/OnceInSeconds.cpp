// OnceInSeconds: the rate limiter's check against the current world's clocks.
#include "core/OnceInSeconds.h"

#include "engine/run/time.h"
#include "engine/run/world.h"

bool OnceInSeconds::Check() {
    const engine::Time& clocks = engine::time();
    const float now = _scaledTime ? clocks.time_f() : clocks.unscaled_time_f();
    if (_lastTimeAsked != 0.0f && now - _lastTimeAsked < _seconds) {
        return false;
    }
    _lastTimeAsked = now;
    return true;
}
