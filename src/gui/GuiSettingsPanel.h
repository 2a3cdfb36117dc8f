// GuiSettingsPanel: the settings popup's switches for sound and vibration.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class UIText;
}

// The switches are the player's stored settings (PlayerProgress::sfxOn, hapticOn); they are
// saved with the record. Refresh runs when the panel begins to show.
class GuiSettingsPanel : public engine::Behaviour {
public:
    engine::Ref<engine::UIText> SoundText;
    engine::Ref<engine::UIText> VibrationText;

    void Refresh();
    void ToggleSound();
    void ToggleVibration();
};
