// GUIConfiguration: the interface's timings and switches.
#pragma once

#include <functional>
#include <string>

#include "core/Configuration.h"

// A key missing from the file keeps the default below, the value a new asset gets.
class GUIConfiguration : public ConfigurationAsset<GUIConfiguration> {
public:
    float CoinAnimTime = 1.0f;
    float winPanelDelay = 1.5f;
    // Seconds of scaled game time between losing and the lose panel.
    float losePanelDelay = 1.5f;
    // The whole interface drawn (alpha 1) or transparent (alpha 0).
    bool GuiVisible = true;
    bool DebugGuiVisible = false;
    std::string privacyPolicyURL = "https://example.com/doubleroll/privacy";
    // The device's back key reopens the previous panel.
    bool physicalBackButtonEnable = true;
    // Fade-in of a Screen panel, and the delay before any shown panel takes input.
    float showScreenTime = 0.7f;
    float hideScreenTime = 0.7f;
    float showPopupTime = 0.7f;
    float hidePopusTime = 0.7f;

    // Run when GuiVisible has been changed on the asset: logs "OnGuiVisibleValueChanged" and has the
    // interface apply the new value through the visibility hook.
    void OnGuiVisibleValueChanged() const;

    // SEAM: the screen flow is not built yet. Until GUIManager exists and this call is replaced by
    // `GUIManager::instance().OnGUIChangeVisibility()`, whoever owns the interface sets this hook
    // (per world; an empty hook does nothing).
    static void SetVisibilityChangedHook(std::function<void()> hook);

    static GUIConfiguration FromJson(ConfigurationReader& reader);
};
