// Haptic pulses through navigator.vibrate.
#include "app/web/WebHaptics.h"

#include <emscripten.h>

namespace web {

void WebHaptics::pulse(engine::HapticPulse pulse) {
    if (inner_)
        inner_->pulse(pulse);
    // The lengths of the desktop's rumble, as on a phone: a light tick, a firmer knock, a long soft
    // swell for a win, a hard buzz for a loss.
    int pattern = 0;
    switch (pulse) {
        case engine::HapticPulse::light:
            pattern = 0;
            break;
        case engine::HapticPulse::medium:
            pattern = 1;
            break;
        case engine::HapticPulse::success:
            pattern = 2;
            break;
        case engine::HapticPulse::failure:
            pattern = 3;
            break;
    }
    EM_ASM({ doublerollPage.vibrate($0); }, pattern);
}

} // namespace web
