// The game state machine: the double broadcast, level outcomes, coins, and saving the record.
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CalendarTime.h"
#include "core/GameTrace.h"
#include "core/Listener.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "core/PlayerProgressHelper.h"
#include "engine/headless/recording_analytics.h"
#include "engine/io/asset_loader.h"
#include "engine/io/data_folder.h"
#include "engine/run/log.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/services/analytics.h"
#include "gui/GUIGameplayPanel.h"
#include "support/TestSupport.h"

namespace {

// Drives a GameManager inside a test world and checks what it tells the rest of the game:
// broadcasts, log lines, sounds, analytics reports, the coin counter and the saved record. The
// fixture gives each test a fresh world on a scratch folder, with empty boards and a sink that
// collects sound names. Creating the manager reads or creates the saved record, and the first
// frame then starts it and enters Menu, so tests of later changes begin from StartedManager.
// Helper listeners register for the state messages while they live, to record, chain or break a
// change.
constexpr float kFrame = 1.0f / 60.0f;

// One broadcast as a listener heard it, with the state GameManager reported at that moment.
struct Heard {
    std::string event;
    GameState newState;
    GameState oldState;
    // Asked of the manager during the callback, which shows whether the state had already been
    // switched when the message went out.
    GameState readsAs;

    bool operator==(const Heard&) const = default;
};

// GoogleTest finds this through the argument's namespace and uses it to print a failed comparison
// in readable state names.
void PrintTo(const Heard& h, std::ostream* out) {
    *out << h.event << "(" << GameStateName(h.newState) << ", " << GameStateName(h.oldState) << ") reading "
         << GameStateName(h.readsAs);
}

// Records both broadcasts in the order they arrive. Registration lasts as long as the object, so a
// test picks the changes it hears by where it declares the listener.
class StateListener {
public:
    StateListener() {
        Messenger<GameState, GameState>::AddListener(Message::PreGameStateChange,
                                                     Listener(this, &StateListener::OnPre));
        Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                     Listener(this, &StateListener::OnPost));
    }
    // Removal builds new Listener values from the same object and method, so these must match the
    // ones given to AddListener.
    ~StateListener() {
        Messenger<GameState, GameState>::RemoveListener(Message::PreGameStateChange,
                                                        Listener(this, &StateListener::OnPre));
        Messenger<GameState, GameState>::RemoveListener(Message::PostGameStateChange,
                                                        Listener(this, &StateListener::OnPost));
    }
    // Listeners are bound to this address. A copy would not be registered, yet its destructor
    // would still ask for a removal.
    StateListener(const StateListener&) = delete;
    StateListener& operator=(const StateListener&) = delete;

    std::vector<Heard> heard;

private:
    void OnPre(GameState newState, GameState oldState) {
        heard.push_back({"Pre", newState, oldState, GameManager::instance().GameState()});
    }
    void OnPost(GameState newState, GameState oldState) {
        heard.push_back({"Post", newState, oldState, GameManager::instance().GameState()});
    }
};

// Shared world and readers for what the manager leaves behind. Tests that need the manager before
// its first frame create it themselves instead of calling StartedManager.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>(TestWorldSettings(scratch));
        // The state machine is under test, not the boards: every level is an empty board.
        world->assets().set_template_source([](const std::string& key, std::string&) {
            // The template's build function adds nothing to the object, so any key loads without
            // an asset file.
            return std::make_shared<engine::Template>(key, [](engine::SceneObject&) {});
        });
        world->log().start_capture();
        // Sounds are observed through the trace: events of other kinds are dropped, and of a sound
        // just its name is kept, in the order played.
        GameTrace::SetSink([this](std::string_view event, const GameTrace::Fields& fields) {
            if (event == "sound")
                sounds.push_back(fields.at("name").get<std::string>());
        });
    }
    // The world goes while sounds and the scratch folder still exist. Left to member destruction,
    // sounds would go first, because it is declared after the world, and the sink writes to it.
    void TearDown() override { world.reset(); }

    // The manager as the scene holds it, created now and started by one frame.
    GameManager& StartedManager() {
        GameManager& manager = world->scene().create_object("GameManager").add_component<GameManager>();
        world->run_frame(kFrame);
        return manager;
    }

    // Returns what was captured since the last clear_captured, so tests that start the manager
    // first clear the log to leave out the entry into Menu.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : world->log().captured())
            if (line.level == engine::LogLevel::info)
                out.push_back(line.text);
        return out;
    }
    // The reports as analytics.jsonl keeps them.
    std::vector<std::string> Reports() const {
        std::vector<std::string> lines;
        // The cast is to a reference, so a world with another kind of analytics service fails with
        // std::bad_cast instead of giving an empty list.
        for (const engine::AnalyticsReport& report :
             dynamic_cast<engine::RecordingAnalytics&>(world->analytics()).reports())
            lines.push_back(engine::analytics_json_line(report));
        return lines;
    }
    bool SaveFileExists() const { return world->data_folder().exists(PlayerProgressHelper::SaveFileName); }
    // Reads the file again each time, so a comparison with it tests what was written and not what
    // the manager holds in memory.
    PlayerProgress SavedRecord() const {
        return PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(world->data_folder());
    }

    ScratchFolder scratch;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> sounds;
};

TEST_F(GameManagerTest, StartEntersMenuFromMenuWithBothBroadcastsAndOneLogLine) {
    StateListener listener;
    GameManager& manager = world->scene().create_object("GameManager").add_component<GameManager>();
    EXPECT_EQ(manager.GameState(), GameState::SplashScreen);
    EXPECT_TRUE(listener.heard.empty());

    world->run_frame(kFrame);

    // The old state is Menu and not SplashScreen: the manager is already in Menu when the first
    // Pre goes out, so this change runs from Menu to itself and is still broadcast in full.
    const std::vector<Heard> expected = {{"Pre", GameState::Menu, GameState::Menu, GameState::Menu},
                                         {"Post", GameState::Menu, GameState::Menu, GameState::Menu}};
    EXPECT_EQ(listener.heard, expected);
    EXPECT_EQ(manager.GameState(), GameState::Menu);
    EXPECT_EQ(manager.PreviousGameState(), GameState::Menu);
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"GameManager state change from Menu to Menu"});

    // Creation also set the frame-rate target and kept the manager across scene loads.
    EXPECT_EQ(world->time().target_frame_rate(), 60);
    EXPECT_TRUE(manager.object().survives_scene_loads());
    // Unloading the scene would destroy an ordinary object. The manager must still be the same
    // instance afterwards.
    world->scene().unload();
    EXPECT_EQ(&GameManager::instance(), &manager);
}

TEST_F(GameManagerTest, PreSeesTheOldStateAndPostTheNew) {
    GameManager& manager = StartedManager();
    // Created after the manager has started, so the entry into Menu is not among the messages
    // heard.
    StateListener listener;
    world->log().clear_captured();

    manager.OnLevelLose();

    const std::vector<Heard> expected = {
        {"Pre", GameState::GameOverLose, GameState::Menu, GameState::Menu},
        {"Post", GameState::GameOverLose, GameState::Menu, GameState::GameOverLose}};
    EXPECT_EQ(listener.heard, expected);
    EXPECT_EQ(manager.PreviousGameState(), GameState::Menu);
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"GameManager state change from Menu to GameOverLose"});
    // The listener signature prints the state type by its own name.
    EXPECT_EQ(ListenerSignature::Of<void(GameState, GameState)>().Name(), "void(GameState, GameState)");
}

// A listener that moves the game on again while it hears a change.
class ChainingListener {
public:
    explicit ChainingListener(GameManager& manager) : manager_(manager) {
        Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                     Listener(this, &ChainingListener::OnPost));
    }
    ~ChainingListener() {
        Messenger<GameState, GameState>::RemoveListener(Message::PostGameStateChange,
                                                        Listener(this, &ChainingListener::OnPost));
    }
    ChainingListener(const ChainingListener&) = delete;
    ChainingListener& operator=(const ChainingListener&) = delete;

private:
    // Acts on GameOverLose alone. The PostGameplay change it sets off comes back to this method,
    // and the test on the new state ends the chain there.
    void OnPost(GameState newState, GameState) {
        if (newState == GameState::GameOverLose)
            manager_.OnPostGameplay();
    }
    // Held by reference, so the manager must outlive this listener.
    GameManager& manager_;
};

TEST_F(GameManagerTest, AChangeMadeByAListenerRunsInsideTheOuterOneWhichThenReadsItsResult) {
    GameManager& manager = StartedManager();
    ChainingListener chain(manager);
    StateListener listener; // registered after the chain, so it hears the nested change first
    world->log().clear_captured();

    manager.OnLevelLose();

    const std::vector<Heard> expected = {
        {"Pre", GameState::GameOverLose, GameState::Menu, GameState::Menu},
        {"Pre", GameState::PostGameplay, GameState::GameOverLose, GameState::GameOverLose},
        {"Post", GameState::PostGameplay, GameState::GameOverLose, GameState::PostGameplay},
        // The outer broadcast's arguments were taken before its listeners ran.
        {"Post", GameState::GameOverLose, GameState::Menu, GameState::PostGameplay}};
    EXPECT_EQ(listener.heard, expected);
    EXPECT_EQ(manager.GameState(), GameState::PostGameplay);
    // Both lines read the same because the log line is made after the broadcasts, from the
    // manager's current fields. By the time the outer change logs, the nested one has set them to
    // GameOverLose and PostGameplay.
    EXPECT_EQ(InfoLines(),
              (std::vector<std::string>{"GameManager state change from GameOverLose to PostGameplay",
                                        "GameManager state change from GameOverLose to PostGameplay"}));
}

// Throws on whichever of the two broadcasts it was given, to stop a state change halfway.
class ThrowingListener {
public:
    explicit ThrowingListener(std::string_view event) : event_(event) {
        Messenger<GameState, GameState>::AddListener(event_, Listener(this, &ThrowingListener::OnChange));
    }
    ~ThrowingListener() {
        Messenger<GameState, GameState>::RemoveListener(event_, Listener(this, &ThrowingListener::OnChange));
    }
    ThrowingListener(const ThrowingListener&) = delete;
    ThrowingListener& operator=(const ThrowingListener&) = delete;

private:
    void OnChange(GameState, GameState) { throw std::runtime_error("listener failed"); }
    // A view and not a copy: the text must stay valid until the destructor has used it to remove
    // the listener.
    std::string_view event_;
};

TEST_F(GameManagerTest, AListenerExceptionReachesTheCallerWithTheStateAsFarAsItGot) {
    GameManager& manager = StartedManager();
    {
        // Pre goes out before the state is assigned, so the exception leaves the manager in Menu.
        // The block then removes the listener, so that the next attempt gets past this broadcast.
        ThrowingListener pre(Message::PreGameStateChange);
        EXPECT_THROW(manager.OnLevelLose(), std::runtime_error);
        EXPECT_EQ(manager.GameState(), GameState::Menu);
    }
    {
        // Post goes out after the assignment, so the new state stays although the caller gets the
        // exception; nothing is rolled back.
        ThrowingListener post(Message::PostGameStateChange);
        EXPECT_THROW(manager.OnLevelLose(), std::runtime_error);
        EXPECT_EQ(manager.GameState(), GameState::GameOverLose);
    }
}

// One way for a level to end, with everything it should leave behind. The report is the whole JSON
// line, so a change in field order or format fails the test too.
struct OutcomeCase {
    const char* name;
    bool win;
    GameState state;
    const char* sound;
    const char* report;
    int levelAfter;
};

// Adds a parameter to the shared fixture, so the win and the loss run through the same test body,
// each in its own world.
class LevelOutcomeTest : public GameManagerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(LevelOutcomeTest, ReportsTheLevelPlayedAndMovesOnOnlyOnAWin) {
    const OutcomeCase& c = GetParam();
    GameManager& manager = StartedManager();
    // The report names the level just played, counted from one: 4 becomes "5" for a win and a loss
    // alike. Taken after a win had moved Level on to 5, it would say "6".
    manager.Progress.Level = 4;

    if (c.win)
        manager.OnLevelWin();
    else
        manager.OnLevelLose();

    EXPECT_EQ(manager.GameState(), c.state);
    EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
    EXPECT_EQ(Reports(), std::vector<std::string>{c.report});
    EXPECT_EQ(manager.Progress.Level, c.levelAfter);
    // The outcome is on disk at once, so a game killed before it is paused keeps it.
    EXPECT_EQ(SavedRecord().Level, c.levelAfter);
}

// The last argument names the instances Win and Lose in place of their index. GoogleTest needs
// these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LevelOutcomeTest,
    ::testing::Values(OutcomeCase{"Win", true, GameState::GameOverWin, "Win",
                                  R"({"kind":"game_finished","completed":true,"score":1,"level":"5"})", 5},
                      OutcomeCase{"Lose", false, GameState::GameOverLose, "Lose",
                                  R"({"kind":"game_finished","completed":false,"score":0,"level":"5"})", 4}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, CollectedCoinsCountForThePlayerAndTheLevelAndTheCounterFollows) {
    GameManager& manager = StartedManager();
    manager.Progress.coins = 10;
    for (int i = 0; i < 3; ++i)
        manager.AddCoins(1);
    // The coins go to the player's total, 10 + 3, and also to the level's own count of 3, which
    // the bonus below is worked out from.
    EXPECT_EQ(manager.Progress.coins, 13);
    EXPECT_EQ(GUIGameplayPanel::instance().CoinsCountText(), "13");

    manager.AddBonusCoins(0.5f); // 1.5 rounds up
    EXPECT_EQ(manager.Progress.coins, 15);
    EXPECT_EQ(GUIGameplayPanel::instance().CoinsCountText(), "15");
    manager.AddBonusCoins(0.5f); // the level's count was cleared
    EXPECT_EQ(manager.Progress.coins, 15);
}

TEST_F(GameManagerTest, BonusCoinsAreTheLevelsCoinsTimesTheMultiplierRoundedUp) {
    struct Case {
        int collected;
        float multiplier;
        int added;
    };
    // Any fraction rounds up, so 5 coins times 0.1, or 0.5, add 1, while 4 times 0.25 is exactly 1
    // and stays 1. With no coins or a multiplier of zero nothing is added.
    for (const Case c : {Case{3, 0.5f, 2}, Case{3, 1.0f, 3}, Case{5, 0.1f, 1}, Case{4, 0.25f, 1},
                         Case{0, 2.0f, 0}, Case{7, 0.0f, 0}}) {
        SCOPED_TRACE(std::to_string(c.collected) + " coins times " + std::to_string(c.multiplier));
        // The test creates no manager and runs no frame, so instance() has to supply one. The
        // cases can share it because each bonus clears the level's count for the next.
        GameManager& manager = GameManager::instance();
        manager.AddCoins(c.collected);
        // Read after the level's coins were added, so the difference measured below is the bonus
        // alone.
        const int before = manager.Progress.coins;
        manager.AddBonusCoins(c.multiplier);
        EXPECT_EQ(manager.Progress.coins - before, c.added);
    }
}

TEST_F(GameManagerTest, CoinTotalsStopAtTheEndOfTheirRange) {
    GameManager& manager = StartedManager();
    manager.Progress.coins = 2147483600;
    // The sum would be 2147483700, which is 53 more than a 32-bit int can hold. The total stops at
    // the maximum instead of wrapping to a negative number.
    manager.AddCoins(100);
    EXPECT_EQ(manager.Progress.coins, 2147483647);
    // The product itself is far outside the range of int, so it must be limited before it is
    // converted; limiting just the final sum would come too late.
    manager.AddBonusCoins(1e30f);
    EXPECT_EQ(manager.Progress.coins, 2147483647);
}

TEST_F(GameManagerTest, SpendingSucceedsUpToTheLastCoinAndNotBeyond) {
    GameManager& manager = StartedManager();
    manager.Progress.coins = 7;

    // A refused purchase takes nothing, not even the part the player could pay.
    EXPECT_FALSE(manager.SpendCoins(8));
    EXPECT_EQ(manager.Progress.coins, 7);

    EXPECT_TRUE(manager.SpendCoins(7));
    EXPECT_EQ(manager.Progress.coins, 0);
    EXPECT_EQ(GUIGameplayPanel::instance().CoinsCountText(), "0");
}

TEST_F(GameManagerTest, AFreshStartCreatesAndSavesAFreshRecord) {
    ASSERT_FALSE(SaveFileExists());
    // No frame is run here: the record is created and written while the component is being added,
    // before the manager starts.
    GameManager& manager = world->scene().create_object("GameManager").add_component<GameManager>();
    EXPECT_EQ(manager.Progress, PlayerProgress{});
    ASSERT_TRUE(SaveFileExists());
    EXPECT_EQ(SavedRecord(), PlayerProgress{});
}

TEST_F(GameManagerTest, CreationReadsTheSavedRecordAndTheTimeOfLeaving) {
    PlayerProgress saved;
    saved.Level = 3;
    saved.coins = 42;
    // The time is stored as minutes in a double. The part below a minute has to survive the
    // conversion, the file and the way back, since the date is compared exactly below.
    saved.appQuitTime = CalendarTime::ToMinutes(CalendarTime::FromCalendar(2024, 5, 17, 21, 30, 15, 250));
    // Written before the manager exists, because the record is read at creation.
    ASSERT_TRUE(PlayerProgressHelper::SavePlayerProgress(saved, world->data_folder()));

    GameManager& manager = world->scene().create_object("GameManager").add_component<GameManager>();
    EXPECT_EQ(manager.Progress.Level, 3);
    EXPECT_EQ(manager.Progress.coins, 42);
    // This field was not set on the saved record; loading derives it from the stored minutes.
    EXPECT_EQ(manager.Progress.appQuitDateTime, CalendarTime::FromCalendar(2024, 5, 17, 21, 30, 15, 250));
}

TEST_F(GameManagerTest, PausingAndQuittingSaveWithTheTimeOfLeavingResumingWritesNothing) {
    GameManager& manager = StartedManager();
    manager.Progress.coins = 9;

    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "pause");
        // Removing the file first means that its presence afterwards proves a new save. The first
        // pass removes the one written at creation, the second the one written by the pause.
        ASSERT_TRUE(world->data_folder().remove(PlayerProgressHelper::SaveFileName));
        // The clock is read on both sides of the call, so the saved time can be checked against a
        // range without knowing the exact moment.
        const double before = CalendarTime::ToMinutes(CalendarTime::Now());
        if (quit)
            world->notify_quit();
        else
            world->notify_pause(true);
        const double after = CalendarTime::ToMinutes(CalendarTime::Now());

        ASSERT_TRUE(SaveFileExists());
        const PlayerProgress saved = SavedRecord();
        EXPECT_EQ(saved.coins, 9);
        EXPECT_GE(saved.appQuitTime, before);
        EXPECT_LE(saved.appQuitTime, after);
        // The stored number must equal the one in memory exactly, so writing it to the file may
        // not round it.
        EXPECT_EQ(saved.appQuitTime, manager.Progress.appQuitTime);
    }

    ASSERT_TRUE(world->data_folder().remove(PlayerProgressHelper::SaveFileName));
    // The file was just removed, so a save made on resuming would bring it back.
    world->notify_pause(false);
    EXPECT_FALSE(SaveFileExists());
}

TEST_F(GameManagerTest, ASecondManagerGivesWayToTheFirst) {
    GameManager& first = StartedManager();
    GameManager& second = world->scene().create_object("GameManager (2)").add_component<GameManager>();
    // The newcomer is marked destroyed while it is being added, but its object can still be asked
    // about it before the next frame runs.
    EXPECT_TRUE(second.object().destroyed());
    EXPECT_EQ(&GameManager::instance(), &first);
    // Gives the second manager the chance to start; had it done so, another state change would be
    // in the log.
    world->run_frame(kFrame);
    // Only the first one started: a single Menu entry was logged.
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"GameManager state change from Menu to Menu"});
}

} // namespace
