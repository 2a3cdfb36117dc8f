// GuiSettingsPanel: the settings popup's switches for sound and vibration.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class UIText;
}

// The switches are the player's stored settings (PlayerProgress::sfxOn, hapticOn); they are
// saved with the record and take effect on the audio and haptics managers at once, and at start.
// Refresh runs when the panel begins to show.
class GuiSettingsPanel : public engine::Behaviour {
public:
    engine::Ref<engine::UIText> SoundText;
    engine::Ref<engine::UIText> VibrationText;
    // The dead-end warning's switch, kept in the preferences (the save keeps only its own fields).
    engine::Ref<engine::UIText> WarningText;

    void Refresh();
    void ToggleSound();
    void ToggleVibration();
    void ToggleWarning();

protected:
    void on_start() override;

private:
    // Hands the stored switches to the managers that make the sounds and pulses.
    static void Apply();
};
