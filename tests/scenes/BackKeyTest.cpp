// The back key in a whole game: on every screen one press does what that screen's own button does
// (play: Pause; the pause card: Resume; settings: Close; the win card: Next; the lose card: Menu;
// the Levels grid: Close), and on the title it leaves through the platform, here counted.
#include "scenes/GameRunFixture.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/GUIPanel.h"
#include "gui/GUISystem.h"
#include "gui/GuiLevelsPanel.h"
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

// Counts the platform's way out, as the page's leaving would be.
class BackKeyRun : public GameRun {
protected:
    void StartCounting(const std::vector<std::string>& levels) {
        Start(levels);
        runner->world().set_back_out_hook([](void* self) { ++static_cast<BackKeyRun*>(self)->backOuts; },
                                          this);
    }
    // The state, panel and level lines written from `from` on.
    std::vector<std::string> RoadFrom(size_t from) const {
        const std::vector<std::string> all = Road({"state", "panel", "level_loaded"});
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    size_t RoadLength() const { return Road({"state", "panel", "level_loaded"}).size(); }

    int backOuts = 0;
};

struct BackCase {
    const char* name;
    const char* level;
    // Up to the screen the key is pressed on.
    const char* before;
    // The one press and what follows it.
    const char* after;
    GameState state;
    Names panels;
    Names history;
    float timeScale;
    // What the press set off: state, panel and level lines from the press on.
    std::vector<std::string> road;
    int backOuts;
};

void PrintTo(const BackCase& c, std::ostream* out) {
    *out << c.name;
}

class BackKey : public BackKeyRun, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKey, DoesWhatTheScreensOwnButtonDoes) {
    const BackCase& c = GetParam();
    StartCounting({c.level});
    Play(c.before);
    const size_t from = RoadLength();
    Play(c.after);
    EXPECT_EQ(GameManager::instance().GameState(), c.state);
    EXPECT_EQ(PanelsOnScreen(), c.panels);
    EXPECT_EQ(History(), c.history);
    EXPECT_EQ(engine::time().time_scale(), c.timeScale);
    EXPECT_EQ(RoadFrom(from), c.road);
    EXPECT_EQ(backOuts, c.backOuts);
}

const char* const InPlay = "frames 2\nwait 0.6\ntap\nwait 1";

const BackCase backCases[] = {
    // Three swipes into a level, one press keeps them all: the game waits under the pause card.
    {"InPlayOpensThePauseCard",
     "two_steps.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle",
     "back\nwait 1",
     GameState::Gameplay,
     {"Pause"},
     {"Menu", "Gameplay"},
     0.0f,
     {"panel Pause+", "panel Gameplay-"},
     0},
    {"UnderThePauseCardResumes",
     "one_merge.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nbutton Pause\nwait 0.5",
     "back\nwait 1",
     GameState::Gameplay,
     {"Gameplay"},
     {"Menu", "Gameplay", "Gameplay"},
     1.0f,
     {"panel Pause-", "panel Gameplay+"},
     0},
    {"InTheSettingsClosesThem",
     "one_merge.level",
     "frames 2\nwait 1\nbutton Settings\nwait 1",
     "back\nwait 1",
     GameState::Menu,
     {"Menu"},
     {"Menu"},
     1.0f,
     // As the Close button: the menu's opening begins the settings' fade once more.
     {"panel Settings-", "panel Menu+", "panel Settings-"},
     0},
    // The first press is not swallowed: it is Next, at once.
    {"OnTheWinCardIsNext",
     "one_merge.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 1",
     "back\nwait 1",
     GameState::Menu,
     {"Menu"},
     {"Menu"},
     1.0f,
     {"state GameOverWin>Menu", "panel Menu+", "panel GameoverWin-", "level_loaded 0"},
     0},
    {"OnTheLoseCardIsMenu",
     "obstacle.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nswipe up\nidle\nwait 3",
     "back\nwait 1",
     GameState::Menu,
     {"Menu"},
     {"Menu"},
     1.0f,
     {"state GameOverLose>Menu", "panel Menu+", "panel GameoverLose-", "level_loaded 0"},
     0},
    // Nowhere further back in the game: the platform's way out, and nothing else.
    {"OnTheTitleLeavesThroughThePlatform",
     "one_merge.level",
     "frames 2\nwait 0.6",
     "back\nwait 1",
     GameState::Menu,
     {"Menu"},
     {"Menu"},
     1.0f,
     {},
     1},
    // Play just after a retry: the lose card fading out is not what back answers.
    {"InPlayRightAfterARetryOpensThePauseCard",
     "obstacle.level",
     "frames 2\nwait 0.6\ntap\nwait 1\nswipe up\nidle\nwait 3\nbutton Retry\nframes 3",
     "back\nwait 1",
     GameState::Gameplay,
     {"Pause"},
     {"Menu", "Gameplay", "GameoverLose", "Gameplay"},
     0.0f,
     // The card's fade is begun again by the pause card's opening, as by any panel's.
     {"panel Pause+", "panel Gameplay-", "panel GameoverLose-"},
     0},
};

INSTANTIATE_TEST_SUITE_P(Screens, BackKey, ::testing::ValuesIn(backCases),
                         [](const ::testing::TestParamInfo<BackCase>& info) {
                             return std::string(info.param.name);
                         });

// The Levels grid over the title is closed by back, as by its Close button; the next press is the
// title's.
TEST_F(BackKeyRun, OnTheLevelsGridClosesItAndOnlyThenLeaves) {
    StartCounting({"one_merge.level"});
    Play("frames 2\nwait 1\nbutton Levels\nwait 1");
    const GuiLevelsPanel* grid = runner->world().scene().find_first<GuiLevelsPanel>();
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->IsOpen());
    Play("back\nwait 1");
    EXPECT_FALSE(grid->IsOpen());
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Menu);
    EXPECT_EQ(backOuts, 0);
    Play("back\nwait 1");
    EXPECT_EQ(backOuts, 1);
}

TEST_F(BackKeyRun, TheBackKeyBeforeTheLoseCardLeavesForTheMenuAndTheCardNeverComes) {
    StartCounting({"obstacle.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe up\nwait 0.6");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverLose);
    ASSERT_EQ(PanelsOnScreen(), Names{"Gameplay"}) << "the card waits its delay";
    Play("back\nwait 3");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Menu);
    EXPECT_EQ(PanelsOnScreen(), Names{"Menu"});
    EXPECT_EQ(History(), Names{"Menu"});
}

TEST_F(BackKeyRun, BackTwiceInPlayPausesAndResumesAndTheBoardPlaysOnWhereItWas) {
    StartCounting({"two_steps.level"});
    Play(std::string(InPlay) + "\nswipe right\nidle\nback\nwait 0.5\nback\nwait 0.5");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_EQ(Events("level_loaded").size(), 1u) << "the board was not reloaded";
    // The swipe made before the pause still counts: one more wins.
    Play("swipe down\nidle");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
}

// Two presses on the win card, one frame apart: Next, then, on the title once it is there, out.
TEST_F(BackKeyRun, ASecondPressWhileNextIsUnderWayIsTheTitlesOnceItComes) {
    StartCounting({"one_merge.level"});
    Play(std::string(InPlay) + "\nswipe right\nidle\nwait 1");
    const size_t from = RoadLength();
    Play("back\nback\nwait 1");
    EXPECT_EQ(RoadFrom(from), (std::vector<std::string>{"state GameOverWin>Menu", "panel Menu+",
                                                        "panel GameoverWin-", "level_loaded 0"}));
    EXPECT_EQ(backOuts, 1);
}

// A press in the frame between the tap that starts the level and play is for play: the pause card.
TEST_F(BackKeyRun, APressWhileTheLevelStartsPausesItOncePlayBegins) {
    StartCounting({"one_merge.level"});
    Play("frames 2\nwait 0.6\npress 540 900\nback\nrelease\nwait 1");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_EQ(PanelsOnScreen(), Names{"Pause"});
    EXPECT_EQ(backOuts, 0);
}

} // namespace
