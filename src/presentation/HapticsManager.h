// HapticsManager: the scene singleton that asks the device for the game's four haptic pulses.
#pragma once

#include "core/SingletonBehaviour.h"

// Each call gives its pulse once, at once; the player's haptics setting is not consulted here.
class HapticsManager : public SingletonBehaviour<HapticsManager> {
public:
    // Pulses are given only while true; the settings panel's Vibration switch sets it from the
    // player's stored choice.
    bool hapticsOn = true;

    void PlayLightVibration();
    void PlayMediumVibrations();
    void PlayWinVibration();
    void PlayLoseVibration();
};
