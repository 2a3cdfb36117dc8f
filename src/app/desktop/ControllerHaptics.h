// ControllerHaptics: haptic pulses as rumble on a connected game controller, and always recorded.
#pragma once

#include <memory>

#include "engine/services/haptics.h"

struct _SDL_GameController; // NOLINT(bugprone-reserved-identifier): SDL's own tag for its controller

namespace desktop {

// Every pulse goes on to the port it wraps (the recording port, which the trace may wrap in turn);
// while a controller that can rumble is connected, it rumbles too.
class ControllerHaptics final : public engine::HapticsPort {
public:
    explicit ControllerHaptics(std::unique_ptr<engine::HapticsPort> inner);
    ~ControllerHaptics() override;
    ControllerHaptics(const ControllerHaptics&) = delete;
    ControllerHaptics& operator=(const ControllerHaptics&) = delete;

    void pulse(engine::HapticPulse pulse) override;

    // From the window's events: SDL_CONTROLLERDEVICEADDED (a device index) and ...REMOVED (an
    // instance id). The first controller connected is the one that rumbles.
    void controller_added(int device_index);
    void controller_removed(int instance_id);
    bool has_controller() const { return controller_ != nullptr; }

    // Strength of the low and high frequency motors (0..65535) and the length in milliseconds.
    struct Rumble {
        unsigned short low;
        unsigned short high;
        unsigned int milliseconds;
    };
    static Rumble rumble_for(engine::HapticPulse pulse);

private:
    std::unique_ptr<engine::HapticsPort> inner_;
    _SDL_GameController* controller_ = nullptr;
};

} // namespace desktop
