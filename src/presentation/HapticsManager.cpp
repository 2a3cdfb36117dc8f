// HapticsManager: each pulse goes straight to the world's haptics port.
#include "presentation/HapticsManager.h"

#include "engine/run/world.h"
#include "engine/services/haptics.h"

// Turns each call into one pulse of a fixed kind on the world's haptics port; hapticsOn is read at
// the moment of the call, so a pulse asked for while it is false is dropped, not kept.
void HapticsManager::PlayLightVibration() {
    if (hapticsOn)
        engine::world().haptics().pulse(engine::HapticPulse::light);
}

void HapticsManager::PlayMediumVibrations() {
    if (hapticsOn)
        engine::world().haptics().pulse(engine::HapticPulse::medium);
}

void HapticsManager::PlayWinVibration() {
    if (hapticsOn)
        engine::world().haptics().pulse(engine::HapticPulse::success);
}

void HapticsManager::PlayLoseVibration() {
    if (hapticsOn)
        engine::world().haptics().pulse(engine::HapticPulse::failure);
}
