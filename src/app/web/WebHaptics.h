// WebHaptics: the haptic pulses as vibration, where the browser can vibrate.
#pragma once

#include <memory>

#include "engine/services/haptics.h"

namespace web {

// Every pulse goes on to the port it wraps (the recording port, which the trace may wrap in turn),
// and to navigator.vibrate when the browser has it; browsers without it play on without.
class WebHaptics final : public engine::HapticsPort {
public:
    explicit WebHaptics(std::unique_ptr<engine::HapticsPort> inner) : inner_(std::move(inner)) {}

    void pulse(engine::HapticPulse pulse) override;

private:
    std::unique_ptr<engine::HapticsPort> inner_;
};

} // namespace web
