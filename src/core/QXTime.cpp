// QXTime: tests of a stamp against the current world's game time.
#include "core/QXTime.h"

#include <limits>

#include "engine/run/time.h"
#include "engine/run/world.h"

bool QXTime::Passed() const {
    return engine::time().time_f() >= _time;
}

float QXTime::TimeFromNow() const {
    if (!IsSet()) {
        return -std::numeric_limits<float>::infinity();
    }
    return engine::time().time_f() - _time;
}
