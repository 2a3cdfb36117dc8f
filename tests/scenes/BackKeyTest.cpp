// The back key in a whole game: whatever screen it is pressed on, the panels left on screen are
// those of the game's state, and no level plays on under the menu.
#include "scenes/GameRunFixture.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/run/time.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/GUIPanel.h"
#include "gui/GUISystem.h"
#include "gui/PanelNameID.h"

namespace {

using Names = std::vector<std::string>;

Names PanelsOnScreen() {
    Names out;
    for (const engine::Ref<GUIPanel>& panel : GUISystem::instance()->allGuiPanels)
        if (panel && panel->IsOnScreenOrShowing())
            out.push_back(PanelNameIDName(panel->nameID));
    return out;
}

Names History() {
    Names out;
    for (PanelNameID id : GUISystem::instance()->panelHistory)
        out.push_back(PanelNameIDName(id));
    return out;
}

struct BackCase {
    const char* name;
    const char* level;
    // Up to the screen the key is pressed on; each "back" is one press.
    const char* script;
    GameState state;
    Names panels;
    Names history;
};

void PrintTo(const BackCase& c, std::ostream* out) {
    *out << c.name;
}

class BackKey : public GameRun, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKey, LeavesThePanelsOfTheGamesState) {
    const BackCase& c = GetParam();
    Start({c.level});
    Play(std::string(c.script) + "\nwait 1");
    EXPECT_EQ(GameManager::instance().GameState(), c.state);
    EXPECT_EQ(PanelsOnScreen(), c.panels);
    EXPECT_EQ(History(), c.history);
    EXPECT_EQ(engine::time().time_scale(), 1.0f);
}

const BackCase backCases[] = {
    {"InPlay",
     "one_merge.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nback",
     GameState::Menu,
     {"Menu"},
     {"Menu"}},
    // Time runs again, as after every other way out of the pause.
    {"UnderThePauseCard",
     "one_merge.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nbutton Pause\nwait 0.5\nback",
     GameState::Menu,
     {"Menu"},
     {"Menu"}},
    // The HUD of the level won is not brought back under the card.
    {"UnderTheWinCard",
     "one_merge.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 1\nback",
     GameState::GameOverWin,
     {"GameoverWin"},
     {"Menu", "Gameplay"}},
    {"TwiceUnderTheWinCard",
     "one_merge.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 1\nback\nwait 0.5\nback",
     GameState::Menu,
     {"Menu"},
     {"Menu"}},
    // The lose card of the first try is not brought back over the second.
    {"InPlayAfterARetry",
     "obstacle.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nswipe up\nidle\nwait 3\nbutton Retry\nwait 1\nback",
     GameState::Gameplay,
     {"Gameplay"},
     {"Menu", "Gameplay", "GameoverLose"}},
    // Nor while it still fades out after the retry (found by the soak player).
    {"InPlayRightAfterARetry",
     "obstacle.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nswipe up\nidle\nwait 3\nbutton Retry\nframes 3\nback",
     GameState::Gameplay,
     {"Gameplay"},
     {"Menu", "Gameplay", "GameoverLose"}},
};

INSTANTIATE_TEST_SUITE_P(Screens, BackKey, ::testing::ValuesIn(backCases),
                         [](const ::testing::TestParamInfo<BackCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GameRun, TheBackKeyBeforeTheLoseCardLeavesForTheMenuAndTheCardNeverComes) {
    Start({"obstacle.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe up\nwait 0.6");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverLose);
    ASSERT_EQ(PanelsOnScreen(), Names{"Gameplay"}) << "the card waits its delay";
    Play("back\nwait 3");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Menu);
    EXPECT_EQ(PanelsOnScreen(), Names{"Menu"});
    EXPECT_EQ(History(), Names{"Menu"});
}

TEST_F(GameRun, AfterTheBackKeyInPlayTheMenuHasAFreshBoardThatPlaysAgain) {
    Start({"two_steps.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nback\nwait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Menu);
    // The go-to-menu road: Menu at once, then the board of the same level anew.
    const std::vector<std::string> road = Road({"state", "level_loaded"});
    ASSERT_GE(road.size(), 2u);
    EXPECT_EQ((std::vector<std::string>(road.end() - 2, road.end())),
              (std::vector<std::string>{"state Gameplay>Menu", "level_loaded 0"}));
    // Still two swipes to win: the half-played board was not kept.
    Play("tap\nwait 1\nswipe right\nidle\nswipe down\nidle");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
}

} // namespace
