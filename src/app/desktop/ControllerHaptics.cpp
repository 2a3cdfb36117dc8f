// Game controller rumble for the haptic pulses.
#include "app/desktop/ControllerHaptics.h"

#include <SDL.h>

namespace desktop {

ControllerHaptics::ControllerHaptics(std::unique_ptr<engine::HapticsPort> inner) : inner_(std::move(inner)) {}

ControllerHaptics::~ControllerHaptics() {
    if (controller_)
        SDL_GameControllerClose(controller_);
}

ControllerHaptics::Rumble ControllerHaptics::rumble_for(engine::HapticPulse pulse) {
    // As on a phone: a light tick, a firmer knock, a long soft swell for a win, a hard buzz for a loss.
    switch (pulse) {
        case engine::HapticPulse::light:
            return {0x1800, 0x4000, 35};
        case engine::HapticPulse::medium:
            return {0x5000, 0x7000, 60};
        case engine::HapticPulse::success:
            return {0x3000, 0x9000, 220};
        case engine::HapticPulse::failure:
            return {0xC000, 0x6000, 320};
    }
    return {0, 0, 0};
}

void ControllerHaptics::pulse(engine::HapticPulse pulse) {
    if (inner_)
        inner_->pulse(pulse);
    if (!controller_)
        return;
    const Rumble r = rumble_for(pulse);
    // A controller without motors answers -1; nothing is lost, the pulse was recorded above.
    SDL_GameControllerRumble(controller_, r.low, r.high, r.milliseconds);
}

void ControllerHaptics::controller_added(int device_index) {
    if (controller_ || !SDL_IsGameController(device_index))
        return;
    controller_ = SDL_GameControllerOpen(device_index);
}

void ControllerHaptics::controller_removed(int instance_id) {
    if (!controller_)
        return;
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) != instance_id)
        return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    // Another controller may still be connected: take the first that is.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_)
            break;
    }
}

} // namespace desktop
