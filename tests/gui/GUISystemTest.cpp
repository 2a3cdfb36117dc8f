// The panel system: registration, opening and closing by identifier, the history and the back key.
#include "gui/GUISystem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "engine/run/input.h"

namespace {

using History = std::vector<PanelNameID>;
using Strings = std::vector<std::string>;
using enum PanelNameID;

// Turns a history into text such as [Menu, Gameplay], so a failed comparison shows names; an empty
// history gives [].
std::string Describe(const History& history) {
    std::string out = "[";
    for (size_t i = 0; i < history.size(); ++i)
        out += (i ? ", " : "") + PanelNameIDName(history[i]);
    return out + "]";
}

class GUISystemTest : public GuiFixture {
protected:
    // A system with a panel for each identifier but Settings, registered by their start.
    GUISystem& SystemWithPanels() {
        // The system exists before the panels start and register. With no Settings panel, tests
        // can also ask for an identifier that no panel has.
        GUISystem& system = MakeSystem();
        for (const PanelNameID id : {Menu, Gameplay, GameoverWin, GameoverLose, Pause})
            panels.push_back(&MakePanel(id));
        RunFrames(1);
        return system;
    }
    // Searches by identifier, because with Settings left out a panel's position is not its number:
    // Gameplay is at index 1 but has number 2. Asking for Settings throws.
    GUIPanel& PanelOf(PanelNameID id) {
        for (GUIPanel* panel : panels)
            if (panel->nameID == id)
                return *panel;
        throw std::logic_error("no such panel");
    }
    // Escape serves as the back key; the system reacts to it in the frame that follows.
    void PressBack() {
        world->input().feed_key_down(engine::Key::escape);
        RunFrames(1);
    }

    std::vector<GUIPanel*> panels;
};

TEST_F(GUISystemTest, PanelsRegisterWhenTheyStartAndOnlyOnce) {
    GUISystem& system = SystemWithPanels();
    EXPECT_EQ(InfoTexts(), (Strings{"NewPanelReported: Menu", "NewPanelReported: Gameplay",
                                    "NewPanelReported: GameoverWin", "NewPanelReported: GameoverLose",
                                    "NewPanelReported: Pause"}));
    // Reporting a known panel again adds neither a list entry nor a log line.
    system.ReportNewPanel(PanelOf(Gameplay));
    EXPECT_EQ(system.allGuiPanels.size(), 5u);
    EXPECT_EQ(InfoTexts().size(), 5u);
}

TEST_F(GUISystemTest, OpeningAndClosingKeepTheHistoryByTheirFlags) {
    // One call on the system; a close step does not use the second flag.
    struct Step {
        enum Kind { open, close } kind;
        PanelNameID id;
        bool first;  // addToHistory / removeFromHistory
        bool second; // closeOtherPanels
    };
    struct Case {
        const char* name;
        History start;
        std::vector<Step> steps;
        History history;
        PanelNameID current;
    };
    // After a close, currentPanel is the entry below the top of the history as it stood before the
    // removal. Closing GameoverWin on [Menu, Gameplay, GameoverWin] gives Gameplay, and closing
    // Pause on [Menu, Gameplay] gives Menu, even though Gameplay stays on top.
    const std::vector<Case> cases = {
        {"a typical game",
         {},
         {{Step::open, Menu, true, true},
          {Step::open, Gameplay, true, true},
          {Step::open, GameoverWin, true, true},
          {Step::open, Gameplay, true, true}},
         {Menu, Gameplay, GameoverWin, Gameplay},
         Gameplay},
        {"opening Menu with history resets it",
         {Menu, Gameplay, GameoverLose, Gameplay},
         {{Step::open, Menu, true, true}},
         {Menu},
         Menu},
        {"the same identifier twice is appended twice",
         {Menu},
         {{Step::open, Gameplay, true, false}, {Step::open, Gameplay, true, false}},
         {Menu, Gameplay, Gameplay},
         Gameplay},
        {"without history nothing is recorded",
         {Menu, Gameplay},
         {{Step::open, Pause, false, true}},
         {Menu, Gameplay},
         Pause},
        {"closing the top entry removes it",
         {Menu, Gameplay, GameoverWin},
         {{Step::close, GameoverWin, true, false}},
         {Menu, Gameplay},
         Gameplay},
        {"closing another identifier leaves the history",
         {Menu, Gameplay},
         {{Step::close, GameoverWin, true, false}},
         {Menu, Gameplay},
         Menu},
        {"closing Pause names the entry below the top",
         {Menu, Gameplay},
         {{Step::close, Pause, false, false}},
         {Menu, Gameplay},
         Menu},
        {"an identifier without a panel does nothing",
         {Menu, Gameplay},
         {{Step::open, Settings, true, true}, {Step::close, Settings, true, false}},
         {Menu, Gameplay},
         GameoverLose},
    };
    GUISystem& system = SystemWithPanels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one system and its panels, so the history and the current panel are
        // planted afresh. GameoverLose is a marker: it is still there at the end only if no step
        // changed the current panel, as in the last case.
        system.panelHistory = c.start;
        system.currentPanel = GameoverLose;
        for (const Step& step : c.steps) {
            if (step.kind == Step::open)
                system.OpenPanel(step.id, step.first, step.second);
            else
                system.ClosePanel(step.id, step.first);
        }
        EXPECT_EQ(Describe(system.panelHistory), Describe(c.history));
        EXPECT_EQ(PanelNameIDName(system.currentPanel), PanelNameIDName(c.current));
    }
}

TEST_F(GUISystemTest, TheLastFromHistoryIsTheEntryBelowTheTop) {
    GUISystem& system = MakeSystem();
    // With two or more entries the result is the second from the end; a single entry stands for
    // itself, and an empty history falls back to Menu.
    const std::vector<std::pair<History, PanelNameID>> cases = {{{}, Menu},
                                                                {{GameoverWin}, GameoverWin},
                                                                {{Menu, Gameplay}, Menu},
                                                                {{Menu, Gameplay, GameoverWin}, Gameplay}};
    for (const auto& [history, expected] : cases) {
        system.panelHistory = history;
        EXPECT_EQ(PanelNameIDName(system.GetLastFromHistory()), PanelNameIDName(expected))
            << Describe(history);
    }
}

TEST_F(GUISystemTest, ClosingLogsEachPanelItHides) {
    GUISystem& system = SystemWithPanels();
    // Drops the lines logged at registration. Opening logs nothing, and Settings has no panel to
    // hide, so one line remains.
    world->log().clear_captured();
    system.OpenPanel(Gameplay, true, false);
    system.ClosePanel(Gameplay, true);
    system.ClosePanel(Settings, true);
    EXPECT_EQ(InfoTexts(), Strings{"Close Gameplay"});
}

TEST_F(GUISystemTest, TheBackKeyShowsThePreviousPanelWithoutHidingTheTopOne) {
    GUISystem& system = SystemWithPanels();
    system.OpenPanel(Menu, true, true);
    RunSeconds(0.8f);
    system.OpenPanel(Gameplay, true, true);
    RunSeconds(0.8f);
    ASSERT_EQ(Describe(system.panelHistory), Describe({Menu, Gameplay}));
    trace.clear();

    struct Press {
        History history;
        Strings traced;
    };
    // A press takes the top entry off and shows the one below it: [Menu, Gameplay] shows Menu and
    // leaves [Menu]. A lone Menu is its own predecessor, and an empty history falls back to Menu,
    // so going back past the start stays there.
    const Press presses[] = {
        {{Menu}, {"Menu+"}},
        // Menu is fully shown by now: showing it again changes nothing on screen.
        {{}, {}},
        {{}, {}},
    };
    for (const Press& press : presses) {
        PressBack();
        RunSeconds(0.8f);
        EXPECT_EQ(Describe(system.panelHistory), Describe(press.history));
        EXPECT_EQ(trace, press.traced);
        EXPECT_TRUE(PanelOf(Menu).IsPanelActiveAndVIsible());
        EXPECT_TRUE(PanelOf(Gameplay).IsPanelActiveAndVIsible());
        trace.clear();
    }
}

TEST_F(GUISystemTest, TheBackKeyDoesNothingWhenSwitchedOffAtCreation) {
    auto config = std::make_shared<GUIConfiguration>(GUIConfiguration::instance());
    config->physicalBackButtonEnable = false;
    // The changed copy has to be installed before the system is created, as the switch is read at
    // that time.
    GUIConfiguration::set_instance(config);
    GUISystem& system = SystemWithPanels();
    system.panelHistory = {Menu, Gameplay};
    PressBack();
    RunSeconds(0.8f);
    EXPECT_EQ(Describe(system.panelHistory), Describe({Menu, Gameplay}));
    EXPECT_TRUE(trace.empty());
}

TEST_F(GUISystemTest, OpenShowsEveryPanelWithTheIdentifierAndRecordsItOncePerPanel) {
    GUISystem& system = MakeSystem();
    GUIPanel& first = MakePanel(GameoverWin);
    GUIPanel& second = MakePanel(GameoverWin);
    RunFrames(1);
    system.panelHistory = {Menu};
    system.OpenPanel(GameoverWin, true, false);
    RunSeconds(0.8f);
    EXPECT_TRUE(first.IsPanelActiveAndVIsible());
    EXPECT_TRUE(second.IsPanelActiveAndVIsible());
    // Two panels have the identifier GameoverWin and each adds its own entry, so one call turns
    // [Menu] into [Menu, GameoverWin, GameoverWin].
    EXPECT_EQ(Describe(system.panelHistory), Describe({Menu, GameoverWin, GameoverWin}));
}

TEST_F(GUISystemTest, ClosingTheOthersHidesPanelsOnScreenAndOnTheirWayThere) {
    GUISystem& system = SystemWithPanels();
    system.OpenPanel(Menu, true, false);
    RunSeconds(0.8f);
    system.OpenPanel(Pause, false, false);
    // Leaves Pause inside its fade and not yet marked visible, so a test of the visible flag alone
    // would miss it when the others are closed.
    RunSeconds(0.2f);
    // Pause is still fading in: it goes too, or it would stay on screen over the next panel.
    system.OpenPanel(Gameplay, true, true);
    RunSeconds(0.8f);
    EXPECT_FALSE(PanelOf(Menu).isPanelVisible);
    EXPECT_FALSE(ViewActive(PanelOf(Pause)));
    // A panel that was never shown is left alone, and so it is absent from the trace.
    EXPECT_FALSE(ViewActive(PanelOf(GameoverWin)));
    EXPECT_TRUE(PanelOf(Gameplay).IsPanelActiveAndVIsible());
    // Gameplay starts to show first; the others then hide in the order they registered, Menu
    // before Pause.
    EXPECT_EQ(trace, (Strings{"Menu+", "Pause+", "Gameplay+", "Menu-", "Pause-"}));
}

TEST_F(GUISystemTest, ASecondSystemRemovesItselfAndTheFirstStays) {
    GUISystem& first = MakeSystem();
    GUISystem& second = MakeSystem();
    EXPECT_EQ(GUISystem::instance(), &first);
    // The newcomer gives way: its object is already marked destroyed when MakeSystem returns, with
    // no frame run in this test.
    EXPECT_TRUE(second.object().destroyed());
}

TEST_F(GUISystemTest, TheIntegerFormsTakeTheIdentifiersNumbers) {
    GUISystem& system = SystemWithPanels();
    system.panelHistory = {Menu};
    // 2 is Gameplay, which gets a history entry; 5 is Pause, which the popup forms open and close
    // without one. ClosePanel(2) then removes Gameplay, and 17, which matches no panel, changes
    // nothing.
    system.OpenPanel(2);
    system.OpenPopup(5);
    EXPECT_EQ(Describe(system.panelHistory), Describe({Menu, Gameplay}));
    system.ClosePopup(5);
    system.ClosePanel(2);
    system.OpenPanel(17);
    EXPECT_EQ(Describe(system.panelHistory), Describe({Menu}));
}

} // namespace
