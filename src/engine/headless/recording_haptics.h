// RecordingHaptics: the headless haptics port, keeping the newest pulses for tests.
#pragma once

#include "engine/headless/recent_window.h"
#include "engine/services/haptics.h"

namespace engine {

// Keeps the newest kRecentWindow pulses, in order, so a long run stays small.
class RecordingHaptics final : public HapticsPort {
public:
    void pulse(HapticPulse p) override { pulses_.push(p); }
    const RecentRing<HapticPulse>& pulses() const { return pulses_; }
    void clear() { pulses_.clear(); }

private:
    RecentRing<HapticPulse> pulses_;
};

} // namespace engine
