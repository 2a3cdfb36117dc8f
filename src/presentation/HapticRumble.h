// HapticRumble: how each of the four haptic pulses feels on a game controller's two rumble motors.
#pragma once

#include <cstdint>

#include "engine/services/haptics.h"

// A controller has a heavy low-frequency motor and a light high-frequency one. A phone's light
// tick is mostly the light motor for a blink; the medium one adds weight; success is a brighter,
// longer buzz and failure a long low rumble, so the two outcomes tell apart without looking.
struct HapticRumble {
    std::uint16_t lowFrequency = 0;   // 0 to 0xFFFF, the heavy motor
    std::uint16_t highFrequency = 0;  // 0 to 0xFFFF, the light motor
    std::uint32_t milliseconds = 0;

    bool operator==(const HapticRumble&) const = default;
};

constexpr HapticRumble RumbleFor(engine::HapticPulse pulse) {
    switch (pulse) {
        case engine::HapticPulse::light:
            return {0x0000, 0x6000, 30};
        case engine::HapticPulse::medium:
            return {0x5000, 0x8000, 60};
        case engine::HapticPulse::success:
            return {0x3000, 0xC000, 180};
        case engine::HapticPulse::failure:
            return {0xC000, 0x2000, 300};
    }
    return {};
}
