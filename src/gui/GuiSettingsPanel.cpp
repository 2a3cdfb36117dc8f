// GuiSettingsPanel: flipping and showing the stored switches.
#include "gui/GuiSettingsPanel.h"

#include <string>

#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/PlayerTools.h"
#include "gui/PanelTextTrace.h"
#include "presentation/AudioManager.h"
#include "presentation/HapticsManager.h"

namespace {

// Flips the player's stored switches and keeps the captions and managers in step with them. Sound
// and vibration live in PlayerProgress, and Apply copies them to the audio and haptics managers,
// so a change to either field needs Apply to be heard or felt and Refresh to be seen. The warning
// lives in PlayerTools, so its toggle needs no Apply.
void Show(const engine::Ref<engine::UIText>& text, const char* name, bool on) {
    if (engine::UIText* label = text.get()) {
        label->set_text(std::string(name) + (on ? ": On" : ": Off"));
        PanelTextTrace::TextSet(*label);
    }
}

} // namespace

void GuiSettingsPanel::Apply() {
    const PlayerProgress& progress = GameManager::instance().Progress;
    AudioManager::instance().sfxIsOn = progress.sfxOn;
    HapticsManager::instance().hapticsOn = progress.hapticOn;
}

void GuiSettingsPanel::on_start() {
    // Brings the managers in line with the stored switches without waiting for a toggle; the
    // captions are left to Refresh.
    Apply();
}

void GuiSettingsPanel::Refresh() {
    const PlayerProgress& progress = GameManager::instance().Progress;
    Show(SoundText, "Sound", progress.sfxOn);
    Show(VibrationText, "Vibration", progress.hapticOn);
    Show(WarningText, "Warning", PlayerTools::instance().WarningOn());
}

void GuiSettingsPanel::ToggleSound() {
    PlayerProgress& progress = GameManager::instance().Progress;
    progress.sfxOn = !progress.sfxOn;
    Apply();
    Refresh();
}

void GuiSettingsPanel::ToggleWarning() {
    PlayerTools& tools = PlayerTools::instance();
    tools.SetWarningOn(!tools.WarningOn());
    Refresh();
}

void GuiSettingsPanel::ToggleVibration() {
    PlayerProgress& progress = GameManager::instance().Progress;
    progress.hapticOn = !progress.hapticOn;
    Apply();
    Refresh();
}
