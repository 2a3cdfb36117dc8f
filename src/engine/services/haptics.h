// The haptics port: the four pulses a phone can give.
#pragma once

namespace engine {

enum class HapticPulse { light, medium, success, failure };

inline const char* haptic_pulse_name(HapticPulse p) {
    switch (p) {
        case HapticPulse::light:
            return "light";
        case HapticPulse::medium:
            return "medium";
        case HapticPulse::success:
            return "success";
        case HapticPulse::failure:
            return "failure";
    }
    return "light";
}

class HapticsPort {
public:
    virtual ~HapticsPort() = default;
    virtual void pulse(HapticPulse pulse) = 0;
};

} // namespace engine
