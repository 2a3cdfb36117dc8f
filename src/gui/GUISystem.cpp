// GUISystem: registration, opening and closing by identifier, history and the back key.
#include "gui/GUISystem.h"

#include <algorithm>
#include <string>

#include "core/GUIConfiguration.h"
#include "engine/run/input.h"
#include "engine/run/log.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "gui/GUIManager.h"
#include "gui/GUIPanel.h"

// Turns open and close requests by identifier into the panels' own ShowPanel and HidePanel by
// walking one registry. Panels join it through ReportNewPanel as they start, so until then a
// request finds only those scene data listed. The back key is polled on each update and goes to
// GUIManager; the history walk of OpenLastPanel answers it when there is no manager.
void GUISystem::on_create() {
    if (!_instance)
        _instance = this;
    else
        scene().destroy(object());
    // Only the history is emptied: allGuiPanels may already hold the panels scene data listed.
    panelHistory.clear();
    physicalBackButtonEnable = GUIConfiguration::instance().physicalBackButtonEnable;
}

void GUISystem::on_update() {
    if (!physicalBackButtonEnable || !engine::input().back_went_down())
        return;
    // The screen flow knows what the game is doing under the panels, which the history alone does
    // not: it answers the key as the screen's own button would.
    if (GUIManager* manager = GUIManager::instance())
        manager->OnBackKey();
    else
        OpenLastPanel();
}

// One match is enough when several panels share the identifier. A shown panel that is fading out
// still counts, since isPanelVisible stays true until its hide completes.
bool GUISystem::IsOnScreen(PanelNameID id) const {
    return std::any_of(allGuiPanels.begin(), allGuiPanels.end(), [&](const engine::Ref<GUIPanel>& p) {
        return p.get() && p->nameID == id && p->IsOnScreenOrShowing();
    });
}

void GUISystem::ReportNewPanel(GUIPanel& panel) {
    const bool known = std::any_of(allGuiPanels.begin(), allGuiPanels.end(),
                                   [&](const engine::Ref<GUIPanel>& p) { return p.get() == &panel; });
    // A panel listed by scene data also reports itself when it starts. A second entry would make
    // each walk act on it twice, so one open could add two history entries.
    if (known)
        return;
    allGuiPanels.emplace_back(&panel);
    engine::log_info("NewPanelReported: " + PanelNameIDName(panel.nameID));
}

// The walks go by index and re-read the size: a panel's event lists may register further panels.
void GUISystem::OpenPanel(PanelNameID _openPanel, bool addToHistory, bool closeOtherPanels) {
    for (size_t i = 0; i < allGuiPanels.size(); ++i) {
        GUIPanel* panel = allGuiPanels[i].get();
        if (!panel || panel->nameID != _openPanel)
            continue;
        // An identifier that matches no panel gets no further than the check above: nothing is
        // closed or recorded. A panel already fully shown ignores this call, but the others are
        // still closed and the history still grows.
        panel->ShowPanel();
        currentPanel = _openPanel;
        if (closeOtherPanels)
            ClosePanelBut(_openPanel);
        if (addToHistory)
            AddToHistory(_openPanel);
    }
}

void GUISystem::ClosePanel(PanelNameID _closePanel, bool removeFromHistory) {
    for (size_t i = 0; i < allGuiPanels.size(); ++i) {
        GUIPanel* panel = allGuiPanels[i].get();
        if (!panel || panel->nameID != _closePanel)
            continue;
        engine::log_info("Close " + PanelNameIDName(_closePanel));
        panel->HidePanel();
        // Read before the removal, while the closing panel is still on top: with [Menu, Gameplay,
        // GameoverWin], closing GameoverWin gives Gameplay; after the removal it would give Menu.
        currentPanel = GetLastFromHistory();
        if (removeFromHistory)
            RemoveFromHistory(_closePanel);
    }
}

void GUISystem::ClosePanelBut(PanelNameID panelID) {
    for (size_t i = 0; i < allGuiPanels.size(); ++i) {
        GUIPanel* panel = allGuiPanels[i].get();
        // The on-screen check matters for a panel whose view stays active at alpha 0: HidePanel
        // would not take it as hidden and would raise its hide events again.
        if (panel && panel->nameID != panelID && panel->IsOnScreenOrShowing())
            panel->HidePanel();
    }
}

void GUISystem::ClosePanelsBut(PanelNameID kept, PanelNameID alsoKept) {
    for (size_t i = 0; i < allGuiPanels.size(); ++i) {
        GUIPanel* panel = allGuiPanels[i].get();
        if (panel && panel->nameID != kept && panel->nameID != alsoKept && panel->IsOnScreenOrShowing())
            panel->HidePanel();
    }
}

void GUISystem::AddToHistory(PanelNameID openPanel) {
    if (openPanel == PanelNameID::Menu)
        panelHistory.clear();
    panelHistory.push_back(openPanel);
}

void GUISystem::RemoveFromHistory(PanelNameID closePanel) {
    if (!panelHistory.empty() && panelHistory.back() == closePanel)
        panelHistory.pop_back();
}

PanelNameID GUISystem::GetLastFromHistory() const {
    const size_t n = panelHistory.size();
    if (n >= 2)
        return panelHistory[n - 2];
    if (n == 1)
        return panelHistory[0];
    return PanelNameID::Menu;
}

void GUISystem::OpenLastPanel() {
    const size_t n = panelHistory.size();
    if (n >= 2) {
        const PanelNameID previous = panelHistory[n - 2];
        panelHistory.pop_back();
        // The previous entry is now the top, so it is opened without being recorded again: [Menu,
        // Gameplay, GameoverWin] shows Gameplay and leaves [Menu, Gameplay].
        OpenPanel(previous, false, false);
    } else if (n == 1) {
        OpenPanel(PanelNameID::Menu, false, false);
        panelHistory.clear();
    } else {
        OpenPanel(PanelNameID::Menu, false, false);
    }
}
