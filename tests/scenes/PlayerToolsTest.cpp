// The player's tools in the whole game: undo on every shipped level's solution, the dead-end warning,
// hints paid for with coins, and levels played again from the Levels screen with their stars kept.
#include "scenes/GameRunFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/BoardState.h"
#include "board/LevelManager.h"
#include "core/Encryptor.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelStars.h"
#include "core/PlayerProgress.h"
#include "engine/io/preference_store.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/GameManager.h"
#include "game/PlayerTools.h"
#include "gui/GUIToolsHud.h"
#include "gui/GuiMenuPanel.h"
#include "level/LevelFormat.h"
#include "level/LevelGridModel.h"
#include "level/LevelSolver.h"

namespace {

std::filesystem::path ShippedLevel(int number) {
    return ShippedLevelFiles().at(static_cast<size_t>(number - 1));
}

LevelData Read(const std::filesystem::path& file) {
    LevelParseResult parsed = LoadLevelFile(file.string());
    EXPECT_TRUE(parsed) << parsed.Error->ToString();
    return parsed.Level.value_or(LevelData{});
}

const char* Swipe(LevelDirection direction) {
    switch (direction) {
        case LevelDirection::Up:
            return "swipe up\nidle\n";
        case LevelDirection::Down:
            return "swipe down\nidle\n";
        case LevelDirection::Left:
            return "swipe left\nidle\n";
        case LevelDirection::Right:
            return "swipe right\nidle\n";
    }
    return "";
}

// The trace's word for a swipe, as `move` writes it.
std::string TraceWord(LevelDirection direction) {
    switch (direction) {
        case LevelDirection::Up:
            return "forward";
        case LevelDirection::Down:
            return "back";
        default:
            return DirectionWord(direction);
    }
}

// The fewest swipes that leave the level lost (the last of them the slip), found on the level model:
// every board before the last one can still be won.
std::vector<LevelDirection> FirstLosingLine(const LevelData& level) {
    const LevelGridModel model(level);
    struct Step {
        GridState State;
        size_t Parent = 0;
        LevelDirection Move = LevelDirection::Up;
    };
    std::vector<Step> steps{{model.Start(), 0, LevelDirection::Up}};
    for (size_t at = 0; at < steps.size(); ++at) {
        for (const LevelDirection direction : AllLevelDirections) {
            const SlideResult slide = model.Slide(steps[at].State, direction);
            if (slide.End != SlideEnd::Rest && slide.End != SlideEnd::Merge)
                continue;
            if (std::any_of(steps.begin(), steps.end(),
                            [&](const Step& s) { return s.State == slide.State; }))
                continue;
            steps.push_back({slide.State, at, direction});
            if (SolveLevelFrom(level, slide.State).Outcome != SolveOutcome::Unsolvable)
                continue;
            std::vector<LevelDirection> line;
            for (size_t i = steps.size() - 1; i != 0; i = steps[i].Parent)
                line.insert(line.begin(), steps[i].Move);
            return line;
        }
    }
    return {};
}

class ToolsRun : public GameRun {
protected:
    // The shipped files as the whole level list, with a save of this record.
    void StartShipped(const std::vector<std::filesystem::path>& files, const PlayerProgress& record = {},
                      int width = 1080, int height = 1920) {
        TearDown();
        ScratchFolder::write(scratch.path() / "data" / "qxpp", Encryptor::EncryptBase64(record.ToJson()));
        Launch(files, width, height);
    }
    // Ends the run as closing the game does and starts the same list again on the same folder.
    void RestartGame(const std::vector<std::filesystem::path>& files) {
        runner->world().notify_quit();
        TearDown();
        Launch(files);
    }
    void Launch(const std::vector<std::filesystem::path>& files, int width = 1080, int height = 1920) {
        options = GameOptions();
        for (const auto& file : files)
            options.levels.push_back(file.string());
        options.dataDir = scratch.path() / "data";
        options.seed = 7;
        options.screenWidth = width;
        options.screenHeight = height;
        traceText.str("");
        runner = std::make_unique<engine::Runner>(MakeWorldSettings(options, ShippedAssets()));
        trace = std::make_unique<TraceWriter>(traceText);
        trace->Install(runner->world());
        ASSERT_EQ(PrepareGame(runner->world(), options), "");
        player = std::make_unique<ScriptPlayer>(*runner);
        player->SetNotes(&std::cerr);
    }
    static BoardAtRest Board() {
        LevelManager* level = GameManager::instance().CurrentLevel();
        EXPECT_NE(level, nullptr);
        const std::optional<BoardAtRest> board = level ? BoardState::Take(*level) : std::nullopt;
        EXPECT_TRUE(board);
        return board.value_or(BoardAtRest{});
    }
    std::vector<std::string> TextsOf(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& e : Events("text"))
            if (e["name"] == name)
                out.push_back(e["text"]);
        return out;
    }
    // What the text shows now, as the trace last told it; "(never shown)" when it never did.
    std::string LastText(const std::string& name) const {
        const std::vector<std::string> texts = TextsOf(name);
        return texts.empty() ? "(never shown)" : texts.back();
    }
};

constexpr const char* kPlay = "frames 2\nwait 0.6\ntap\nwait 1\n";

// After every swipe of every shipped level's solution, undo gives back exactly the board before it
// (the balls, coins, chests, switches, the ball's cell and value, and the try's coins, the counter
// included); then the swipe is made again and play goes on to the win, whose card counts every swipe.
TEST_F(ToolsRun, UndoAfterEverySwipeOfEveryShippedSolutionPutsBackTheBoardBeforeIt) {
    for (const std::filesystem::path& file : ShippedLevelFiles()) {
        const std::string name = file.filename().string();
        const SolveResult solved = SolveLevel(Read(file));
        ASSERT_EQ(solved.Outcome, SolveOutcome::Solved) << name;
        StartShipped({file});
        Play(kPlay);
        const std::int32_t coinsAtStart = GameManager::instance().Progress.coins;
        for (size_t m = 0; m + 1 < solved.Moves.size(); ++m) {
            const BoardAtRest before = Board();
            Play(Swipe(solved.Moves[m]));
            const BoardAtRest after = Board();
            ASSERT_NE(after, before) << name << " swipe " << m + 1 << " moved nothing";
            PlayerTools::instance().Undo();
            Play("frames 2");
            ASSERT_EQ(Board(), before) << name << " swipe " << m + 1;
            EXPECT_EQ(GameManager::instance().Progress.coins, coinsAtStart + before.CoinsThisTry)
                << name << " swipe " << m + 1;
            Play(Swipe(solved.Moves[m]));
            BoardAtRest again = Board();
            // A chest's coins are a random count each time it bursts.
            again.CoinsThisTry = after.CoinsThisTry;
            ASSERT_EQ(again, after) << name << " swipe " << m + 1 << " made again";
        }
        Play(std::string(Swipe(solved.Moves.back())) + "wait 1");
        ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin) << name;
        const auto cards = Events("win_card");
        ASSERT_EQ(cards.size(), 1u) << name;
        EXPECT_EQ(cards[0]["swipes"], 2 * solved.Moves.size() - 1) << name << ": swipes undone still count";
        EXPECT_EQ(Events("undo").size(), solved.Moves.size() - 1) << name;
        EXPECT_TRUE(Events("dead_end").empty()) << name << ": the solution never leaves a lost board";
    }
}

TEST_F(ToolsRun, TheUndoButtonAndKeyGoBackOneSwipeAtATimeAndTakeBackTheCoinsOfIt) {
    // The first level whose shortest win rolls over a loose coin before its last swipe.
    for (const std::filesystem::path& file : ShippedLevelFiles()) {
        const LevelData level = Read(file);
        const SolveResult solved = SolveLevel(level);
        if (solved.CoinsCollected == 0 || solved.Moves.size() < 3)
            continue;
        StartShipped({file});
        Play(kPlay);
        std::vector<BoardAtRest> boards{Board()};
        for (size_t m = 0; m + 1 < solved.Moves.size(); ++m) {
            Play(std::string(Swipe(solved.Moves[m])) + "wait 1\n");
            boards.push_back(Board());
        }
        const std::int32_t coins = GameManager::instance().Progress.coins;
        if (coins == 0)
            continue; // its coins lie on the winning swipe
        const size_t states = Events("state").size();
        const size_t loads = Events("level_loaded").size();
        const std::string save = ScratchFolder::read(scratch.path() / "data" / "qxpp");
        Play("button Undo\nwait 1");
        EXPECT_EQ(Board(), boards[boards.size() - 2]) << file.filename();
        // Put back in place: no state change, no load, no save.
        EXPECT_EQ(Events("state").size(), states);
        EXPECT_EQ(Events("level_loaded").size(), loads);
        EXPECT_EQ(ScratchFolder::read(scratch.path() / "data" / "qxpp"), save);
        // The keyboard's U, once for every swipe left, back to the start: every coin goes back.
        for (size_t m = 1; m + 1 < boards.size(); ++m) {
            runner->key(engine::Key::u);
            Play("frames 2");
        }
        EXPECT_EQ(Board(), boards.front()) << file.filename();
        EXPECT_EQ(GameManager::instance().Progress.coins, 0) << "undo cannot farm coins";
        const auto undos = Events("undo");
        ASSERT_EQ(undos.size(), boards.size() - 1);
        EXPECT_EQ(undos.back()["swipes"], solved.Moves.size() - 1) << "swipes undone still count";
        EXPECT_EQ(undos.back()["value"], boards.front().Ball.Value);
        Play("button Undo\nwait 1");
        EXPECT_EQ(Events("undo").size(), boards.size() - 1) << "nothing left to undo";
        return;
    }
    FAIL() << "no shipped level rolls over a coin before its last swipe";
}

// On levels 30 and 59, the fewest swipes that lose the level: the warning comes once, after the rest
// of the slip and not before, with its words on the HUD; undo takes it away; and with the Settings
// switch off it never comes, though a hint still tells the board is lost.
TEST_F(ToolsRun, TheWarningComesAfterTheFirstLosingMoveOfLevels30And59AndGoesWithUndo) {
    for (const int number : {30, 59}) {
        const std::vector<LevelDirection> line = FirstLosingLine(Read(ShippedLevel(number)));
        ASSERT_FALSE(line.empty()) << number;
        StartShipped({ShippedLevel(number)});
        runner->world().preferences().set_int(PlayerTools::WarningPreference, 1);
        Play(kPlay);
        for (size_t m = 0; m + 1 < line.size(); ++m)
            Play(Swipe(line[m]));
        Play("frames 2");
        EXPECT_TRUE(Events("dead_end").empty()) << number << ": never on a board that can be won";
        Play(std::string(Swipe(line.back())) + "frames 2");
        const auto warned = Events("dead_end");
        ASSERT_EQ(warned.size(), 1u) << number;
        EXPECT_EQ(warned[0]["swipes"], line.size()) << number;
        EXPECT_EQ(TextsOf("DeadEnd/Text"), std::vector<std::string>{"No way to win from here"}) << number;
        Play("wait 1\nbutton Undo\nwait 1");
        EXPECT_EQ(LastText("DeadEnd/Text"), "") << number;

        runner->world().preferences().set_int(PlayerTools::WarningPreference, 0);
        Play(std::string(Swipe(line.back())) + "frames 2");
        EXPECT_EQ(Events("dead_end").size(), 1u) << number << ": the warning is switched off";
        // A hint still tells the truth of the board, and shows the words; the warning stays off.
        Play("wait 1\nbutton Hint\nwait 1");
        ASSERT_FALSE(Events("hint").empty()) << number;
        EXPECT_EQ(Events("hint").back()["kind"], "lost") << number;
        EXPECT_EQ(LastText("DeadEnd/Text"), "No way to win from here") << number;
        EXPECT_EQ(Events("dead_end").size(), 1u) << number;
    }
}

// The warning as it comes up on level 30's first losing swipe, on the small phone and in landscape:
// in a band beside the board, none of it over the board, the HUD's buttons or the screen's edge.
TEST_F(ToolsRun, TheWarningComesUpBesideTheBoardOnASmallPhoneAndInLandscape) {
    const std::vector<LevelDirection> line = FirstLosingLine(Read(ShippedLevel(30)));
    ASSERT_FALSE(line.empty());
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 608}}) {
        const std::string at = std::to_string(width) + "x" + std::to_string(height);
        StartShipped({ShippedLevel(30)}, {}, width, height);
        Play(kPlay);
        for (const LevelDirection direction : line)
            Play(Swipe(direction));
        Play("frames 2");
        ASSERT_EQ(Events("dead_end").size(), 1u) << at;
        const engine::Rect board = GuiMenuPanel::BoardOnScreen();
        const auto rectOf = [](const engine::SceneObject* object) {
            const auto* rect = object ? object->find_component<engine::RectTransform>() : nullptr;
            return rect ? rect->screen_rect() : engine::Rect{};
        };
        const GUIToolsHud* hud = engine::scene().find_first<GUIToolsHud>();
        ASSERT_NE(hud, nullptr);
        const engine::SceneObject* deadEnd = hud->DeadEnd.get();
        ASSERT_TRUE(deadEnd && deadEnd->active_in_hierarchy()) << at;
        const engine::Rect banner = rectOf(deadEnd);
        const bool apart = banner.y >= board.y + board.height || banner.y + banner.height <= board.y ||
                           banner.x >= board.x + board.width || banner.x + banner.width <= board.x;
        EXPECT_TRUE(apart) << at << ": the warning (" << banner.x << ", " << banner.y << ", " << banner.width
                           << " x " << banner.height << ") covers the board (" << board.x << ", " << board.y
                           << ", " << board.width << " x " << board.height << ")";
        EXPECT_TRUE(banner.x >= 0.0f && banner.y >= 0.0f &&
                    banner.x + banner.width <= static_cast<float>(width) &&
                    banner.y + banner.height <= static_cast<float>(height))
            << at;
        // Its Restart is pressable where it is drawn.
        Play("wait 1\nbutton Restart\nwait 1");
        EXPECT_EQ(Road({"state"}).back(), "state PreGameplay>Gameplay") << at;
        EXPECT_EQ(LevelManager::instance()->SwipesMade(), 0) << at;
    }
}

TEST_F(ToolsRun, TheSettingsSwitchTurnsTheWarningOffAndIsKept) {
    StartShipped({ShippedLevel(30)});
    Play("frames 2\nwait 1\nbutton Settings\nwait 1\nbutton Warning\nwait 1");
    EXPECT_FALSE(PlayerTools::instance().WarningOn());
    EXPECT_EQ(LastText("Card/WarningButton/Caption"), "Warning: Off");
    Play("button Close\nwait 1\ntap\nwait 1\nswipe down\nidle\nframes 2");
    EXPECT_TRUE(Events("dead_end").empty());
    RestartGame({ShippedLevel(30)});
    EXPECT_FALSE(PlayerTools::instance().WarningOn());
}

// The first hint tells how many swipes the solver's shortest win takes, each one after shows its next
// swipe; following the arrows wins in exactly the solver's swipes, and each hint costs its price.
TEST_F(ToolsRun, HintsTellTheSolversSwipesAndCostTheirPrice) {
    const std::filesystem::path file = ShippedLevel(59);
    const SolveResult solved = SolveLevel(Read(file));
    ASSERT_EQ(solved.Outcome, SolveOutcome::Solved);
    PlayerProgress rich;
    rich.coins = 500;
    StartShipped({file}, rich);
    const int price = GameplayConfiguration::instance().HintPrice;
    Play(std::string(kPlay) + "button Hint\nwait 1");
    auto hints = Events("hint");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]["kind"], "swipes");
    EXPECT_EQ(hints[0]["swipes"], solved.Moves.size());
    EXPECT_EQ(hints[0]["coins"], 500 - price);
    EXPECT_EQ(LastText("Hint/Text"), "Solvable in " + std::to_string(solved.Moves.size()) + " swipes");
    for (size_t m = 0; m < solved.Moves.size(); ++m) {
        Play("button Hint\nwait 1");
        hints = Events("hint");
        ASSERT_EQ(hints.size(), m + 2);
        EXPECT_EQ(hints.back()["kind"], "arrow");
        ASSERT_EQ(hints.back()["dir"], TraceWord(solved.Moves[m])) << "swipe " << m + 1;
        Play(Swipe(solved.Moves[m]));
    }
    Play("wait 1");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    EXPECT_EQ(Events("win_card").at(0)["swipes"], solved.Moves.size());
    Play("wait 2");
    // Every hint paid for, and every coin rolled over on the way kept.
    EXPECT_EQ(GameManager::instance().Progress.coins, 500 -
                                                          price * static_cast<int>(solved.Moves.size() + 1) +
                                                          GameManager::instance().CoinsThisTry());
}

TEST_F(ToolsRun, AHintOnALostBoardSaysSoForNothingAndOneWithoutCoinsSellsNothing) {
    const std::vector<LevelDirection> line = FirstLosingLine(Read(ShippedLevel(30)));
    ASSERT_FALSE(line.empty());
    PlayerProgress some;
    some.coins = 7;
    StartShipped({ShippedLevel(30)}, some);
    Play(kPlay);
    for (const LevelDirection move : line)
        Play(Swipe(move));
    Play("wait 1");
    const std::int32_t coins = GameManager::instance().Progress.coins;
    Play("button Hint\nwait 1");
    auto hints = Events("hint");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]["kind"], "lost");
    EXPECT_EQ(hints[0]["coins"], coins);
    // Undo is at hand, and after it the coins buy a hint, then no more.
    Play("button Undo\nwait 1\nbutton Hint\nwait 1\nbutton Hint\nwait 1");
    hints = Events("hint");
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[1]["kind"], "swipes");
    EXPECT_EQ(hints[2]["kind"], "price");
    const std::int32_t left = GameManager::instance().Progress.coins;
    EXPECT_LT(left, GameplayConfiguration::instance().HintPrice);
    EXPECT_EQ(hints[2]["coins"], left);
}

// A level won earlier is played again from the Levels screen: the win rates it and keeps its best
// stars in the stars file, Progress.Level never moves, Next goes back to the player's own level, and
// the stars are there after the game is started again.
TEST_F(ToolsRun, ALevelPlayedAgainFromTheLevelsScreenKeepsItsStarsAndNeverMovesTheLevel) {
    std::vector<std::filesystem::path> files = ShippedLevelFiles();
    files.resize(6);
    PlayerProgress record;
    record.Level = 4;
    StartShipped(files, record);
    const SolveResult solved = SolveLevel(Read(files[1]));
    Play("frames 2\nwait 1\nbutton Levels\nwait 1");
    EXPECT_EQ(LastText("Levels/Card/Grid/Level2/Stars"), "\u2606\u2606\u2606");
    Play("button Level 6\nwait 1");
    EXPECT_TRUE(Events("level_select").empty()) << "level 6 is not reached yet";
    Play("button Level 2\nwait 1");
    ASSERT_EQ(Events("level_select").size(), 1u);
    EXPECT_EQ(Events("level_select")[0]["level"], 2);
    EXPECT_EQ(Events("level_loaded").back()["index"], 1);
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    std::string moves;
    for (const LevelDirection move : solved.Moves)
        moves += Swipe(move);
    Play(moves + "wait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    EXPECT_EQ(Events("win_card").back()["level"], 2);
    EXPECT_EQ(GameManager::instance().Progress.Level, 4);
    EXPECT_EQ(PlayerTools::instance().Stars().Best(2), (LevelBest{3, static_cast<int>(solved.Moves.size())}));
    Play("wait 2\nbutton Next\nwait 1");
    EXPECT_EQ(Events("level_loaded").back()["index"], 4);
    EXPECT_EQ(GameManager::instance().Progress.Level, 4);

    RestartGame(files);
    Play("frames 2\nwait 1\nbutton Levels\nwait 1");
    EXPECT_EQ(LastText("Levels/Card/Grid/Level2/Stars"), "\u2605\u2605\u2605");
    EXPECT_EQ(LastText("Levels/Card/Grid/Level2/Swipes"),
              std::to_string(solved.Moves.size()) + (solved.Moves.size() == 1 ? " swipe" : " swipes"));
    EXPECT_EQ(GameManager::instance().Progress.Level, 4);
}

// The player's own level played from the grid is simply played: its win moves the player on.
TEST_F(ToolsRun, ThePlayersOwnLevelFromTheGridCountsItsWin) {
    std::vector<std::filesystem::path> files = ShippedLevelFiles();
    files.resize(3);
    PlayerProgress record;
    record.Level = 1;
    StartShipped(files, record);
    const SolveResult solved = SolveLevel(Read(files[1]));
    Play("frames 2\nwait 1\nbutton Levels\nwait 1\nbutton Level 2\nwait 1");
    std::string moves;
    for (const LevelDirection move : solved.Moves)
        moves += Swipe(move);
    Play(moves + "wait 1");
    EXPECT_EQ(GameManager::instance().Progress.Level, 2);
}

TEST_F(ToolsRun, AnUnreadableStarsFileIsKeptAsideAndTheSaveIsUntouched) {
    PlayerProgress record;
    record.Level = 3;
    record.coins = 12;
    ScratchFolder::write(scratch.path() / "data" / "stars", "{\"format\":1,\"lev");
    StartShipped({ShippedLevel(1)}, record);
    EXPECT_EQ(GameManager::instance().Progress.Level, 3);
    EXPECT_EQ(GameManager::instance().Progress.coins, 12);
    bool kept = false;
    for (const std::string& name : scratch.names("data"))
        kept = kept || (name.starts_with("stars.unreadable-") &&
                        ScratchFolder::read(scratch.path() / "data" / name) == "{\"format\":1,\"lev");
    EXPECT_TRUE(kept);
    Play(std::string(kPlay) + "swipe right\nidle\nwait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    EXPECT_TRUE(StarsRecord::FromJson(ScratchFolder::read(scratch.path() / "data" / "stars")));
}

} // namespace
