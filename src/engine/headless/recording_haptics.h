// RecordingHaptics: the headless haptics port, keeping every pulse for tests and the trace.
#pragma once

#include <vector>

#include "engine/services/haptics.h"

namespace engine {

class RecordingHaptics final : public HapticsPort {
public:
    void pulse(HapticPulse p) override { pulses_.push_back(p); }
    const std::vector<HapticPulse>& pulses() const { return pulses_; }
    void clear() { pulses_.clear(); }

private:
    std::vector<HapticPulse> pulses_;
};

} // namespace engine
