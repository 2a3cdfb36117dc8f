// MessengerMode: whether a broadcast insists that someone is listening.
#pragma once

#include <cstdint>

enum class MessengerMode : std::int32_t {
    // A broadcast on a name nobody listens to does nothing.
    DONT_REQUIRE_LISTENER = 0,
    // A broadcast on a name nobody listens to raises MessengerInternal::BroadcastException.
    REQUIRE_LISTENER = 1,
};
