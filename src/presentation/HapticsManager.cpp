// HapticsManager: each pulse goes straight to the world's haptics port.
#include "presentation/HapticsManager.h"

#include "engine/run/world.h"
#include "engine/services/haptics.h"

void HapticsManager::PlayLightVibration() { engine::world().haptics().pulse(engine::HapticPulse::light); }

void HapticsManager::PlayMediumVibrations() { engine::world().haptics().pulse(engine::HapticPulse::medium); }

void HapticsManager::PlayWinVibration() { engine::world().haptics().pulse(engine::HapticPulse::success); }

void HapticsManager::PlayLoseVibration() { engine::world().haptics().pulse(engine::HapticPulse::failure); }
