// GUISystem: the registry of the interface's panels, opening and closing them by identifier, the
// navigation history and the device's back key.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "gui/PanelNameID.h"

class GUIPanel;

// Animates nothing itself: showing and hiding are the panels' own (GUIPanel::ShowPanel, HidePanel),
// so a panel's isPanelVisible changes only when its fade completes, after these calls return.
//
// History: Menu is its root. Opening Menu with history resets it to [Menu]; any other identifier
// opened with history is appended, repeats included. The back key shows the entry below the top
// without hiding the top one.
class GUISystem : public engine::Behaviour {
public:
    // The live system (the first one created), or nullptr when there is none.
    static GUISystem* instance() { return _instance.get(); }

    // The registry in registration order; scene data may list panels before they start. Never
    // shrinks; a destroyed panel stays as an empty handle and is skipped.
    std::vector<engine::Ref<GUIPanel>> allGuiPanels;
    // The panel opened last; after a close, what GetLastFromHistory gave then. Nothing reads it.
    PanelNameID currentPanel = PanelNameID::Menu;
    // Oldest entry first.
    std::vector<PanelNameID> panelHistory;

    // Registers a panel once, logging "NewPanelReported: <name>"; a second report is ignored.
    void ReportNewPanel(GUIPanel& panel);

    // Shows every registered panel with this identifier; then, per panel, hides the others that are
    // on screen (closeOtherPanels) and records the identifier (addToHistory).
    void OpenPanel(PanelNameID _openPanel, bool addToHistory, bool closeOtherPanels);
    // For controls bound in scene data; numbers outside 0..5 match no panel.
    void OpenPanel(std::int32_t panelID) { OpenPanel(static_cast<PanelNameID>(panelID), true, false); }
    void OpenPopup(std::int32_t panelID) { OpenPanel(static_cast<PanelNameID>(panelID), false, true); }
    void OpenPopup(PanelNameID panelID) { OpenPanel(panelID, false, true); }

    // Hides every registered panel with this identifier, logging "Close <name>" for each; with
    // removeFromHistory, drops the last history entry if (and only if) it is this identifier.
    void ClosePanel(PanelNameID _closePanel, bool removeFromHistory);
    void ClosePanelSafe(PanelNameID _closePanel, bool removeFromHistory) {
        ClosePanel(_closePanel, removeFromHistory);
    }
    void ClosePanel(std::int32_t panelID) { ClosePanel(static_cast<PanelNameID>(panelID), true); }
    void ClosePopup(std::int32_t panelID) { ClosePanel(static_cast<PanelNameID>(panelID), false); }
    void ClosePopup(PanelNameID panelID) { ClosePanelSafe(panelID, false); }

    // Back navigation: shows the entry below the top and drops the top (or shows Menu and empties
    // a one-entry history). Hides nothing and leaves the game state alone.
    void OpenLastPanel();
    // The entry below the top; the only entry of a one-entry history; Menu when it is empty.
    PanelNameID GetLastFromHistory() const;
    // True when a panel with this identifier is on screen or on its way in.
    bool IsOnScreen(PanelNameID id) const;
    // Hides every panel on screen but those of the two identifiers (as an open that closes the
    // others does), for a screen that keeps one panel of the last one a moment longer.
    void ClosePanelsBut(PanelNameID kept, PanelNameID alsoKept);

protected:
    void on_create() override;
    void on_update() override;

private:
    void ClosePanelBut(PanelNameID panelID);
    void AddToHistory(PanelNameID openPanel);
    void RemoveFromHistory(PanelNameID closePanel);

    // Taken at creation: later changes of the setting do not reach the system.
    bool physicalBackButtonEnable = true;

    static inline engine::Ref<GUISystem> _instance;
};
