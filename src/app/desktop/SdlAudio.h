// SdlAudio: the audio port over an SDL audio device, mixing one-shots as they overlap.
#pragma once

#include <memory>
#include <string>

#include "engine/services/audio.h"

namespace desktop {

struct AudioOpening {
    std::unique_ptr<engine::AudioPort> port;
    // Empty when a real device plays; otherwise the one line to tell the player (no device, so the
    // game plays on silently).
    std::string notice;
};

// Opens the default output device (mono float at 44.1 kHz, converted by SDL to whatever the device
// takes). Never fails: without a device the port plays into nothing.
AudioOpening open_sdl_audio();

} // namespace desktop
