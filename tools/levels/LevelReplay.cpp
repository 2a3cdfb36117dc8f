// Replaying a level's swipes through the whole game and the grid model side by side.
#include "LevelReplay.h"

#include <cstdint>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "core/Configuration.h"
#include "core/GameTrace.h"
#include "engine/io/temporary_folder.h"
#include "engine/run/log.h"
#include "engine/run/runner.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "level/LevelGridModel.h"
#include "presentation/AudioConfiguration.h"

namespace {

// Any fixed seed will do: the seed only draws chest coins and looks, never where the ball goes,
// but a fixed one makes a failing replay the same on every run.
constexpr std::uint64_t ReplaySeed = 1;

// Where the moving ball is in the game, as the last `slide_end` told.
struct GameBall {
    int X = 0;
    int Z = 0;
    int Value = 0;
    std::string Outcome; // of the last slide: merge, wall, switch or obstacle
};

// What the trace reported since the current swipe began.
struct SwipeWatch {
    std::vector<std::string> SwipeActions; // the board's answer to each swipe it saw: move, queued, dropped
    std::optional<GameBall> LastEnd;
};

ScriptAction Action(ScriptAction::Kind kind) {
    ScriptAction action;
    action.kind = kind;
    return action;
}

ScriptAction Frames(int count) {
    ScriptAction action = Action(ScriptAction::Kind::frames);
    action.count = count;
    return action;
}

ScriptAction Wait(float seconds) {
    ScriptAction action = Action(ScriptAction::Kind::wait);
    action.seconds = seconds;
    return action;
}

ScriptAction Swipe(LevelDirection direction) {
    ScriptAction action = Action(ScriptAction::Kind::swipe);
    switch (direction) {
        case LevelDirection::Up:
            action.direction = ScriptAction::Direction::up;
            break;
        case LevelDirection::Down:
            action.direction = ScriptAction::Direction::down;
            break;
        case LevelDirection::Left:
            action.direction = ScriptAction::Direction::left;
            break;
        case LevelDirection::Right:
            action.direction = ScriptAction::Direction::right;
            break;
    }
    return action;
}

// "line 7, column 4" of the level file, for the person who has to fix it.
std::string Place(const LevelData& level, int x, int z) {
    const LevelCell cell = level.CellAt(x, z);
    if (!level.Inside(cell))
        return "x " + std::to_string(x) + ", z " + std::to_string(z) + " (off the board)";
    return "line " + std::to_string(level.FileLine(cell)) + ", column " +
           std::to_string(level.FileColumn(cell));
}

const char* GameOutcomeWords(std::string_view outcome) {
    if (outcome == "merge")
        return "a merge";
    if (outcome == "wall")
        return "a stop";
    if (outcome == "switch")
        return "a turn";
    if (outcome == "obstacle")
        return "breaking on an obstacle";
    return "an unknown end";
}

// The state the game should be in after a slide that ends this way.
GameState ExpectedState(SlideEnd end) {
    switch (end) {
        case SlideEnd::Win:
            return GameState::GameOverWin;
        case SlideEnd::Lose:
            return GameState::GameOverLose;
        case SlideEnd::Abandoned:
        case SlideEnd::Rest:
        case SlideEnd::Merge:
        case SlideEnd::Loop:
            break;
    }
    return GameState::Gameplay;
}

const char* ModelOutcomeWords(SlideEnd end) {
    switch (end) {
        case SlideEnd::Rest:
            return "a stop";
        case SlideEnd::Merge:
            return "a merge";
        case SlideEnd::Win:
            return "a winning merge";
        case SlideEnd::Lose:
            return "breaking on an obstacle";
        case SlideEnd::Abandoned:
            return "nothing met within reach";
        case SlideEnd::Loop:
            return "a switch loop";
    }
    return "an unknown end";
}

std::string DescribeGame(const LevelData& level, const SwipeWatch& watch, const GameBall& ball,
                         GameState state) {
    std::string text;
    if (watch.SwipeActions.empty())
        text = "never saw the swipe, ";
    else if (watch.SwipeActions.back() != "move")
        text = "answered the swipe with '" + watch.SwipeActions.back() + "', ";
    if (watch.LastEnd)
        text += "ended the slide at " + Place(level, ball.X, ball.Z) + " with value " +
                std::to_string(ball.Value) + " after " + GameOutcomeWords(ball.Outcome);
    else
        text += "did not move the ball from " + Place(level, ball.X, ball.Z) + " (value " +
                std::to_string(ball.Value) + ")";
    return text + ", in " + GameStateName(state);
}

std::string DescribeModel(const LevelData& level, const LevelGridModel& model, const SlideResult& slide) {
    const engine::Vector3 at = level.WorldPosition(model.CellOf(slide.State.Cell));
    const int x = static_cast<int>(at.x);
    const int z = static_cast<int>(at.z);
    std::string text;
    if (slide.End == SlideEnd::Abandoned)
        text = "the ball to stay at " + Place(level, x, z) + " (value " + std::to_string(slide.State.Value) +
               "), nothing being met within reach";
    else
        text = "the slide to end at " + Place(level, x, z) + " with value " +
               std::to_string(slide.State.Value) + " after " + ModelOutcomeWords(slide.End);
    return text + ", in " + GameStateName(ExpectedState(slide.End));
}

GameOptions ReplayGameOptions(const LevelData& level, const std::filesystem::path& dataDir) {
    GameOptions options;
    options.headless = true;
    options.levels = {level.SourceFile};
    options.dataDir = dataDir;
    options.seed = ReplaySeed;
    return options;
}

// One replay's game: its world, the trace and log it hears, the script player that swipes, and the
// grid model it is compared with. A step that goes wrong writes the result's Problem and answers
// false; the replay stops there.
class ReplayGame {
public:
    ReplayGame(const LevelData& level, const GameOptions& options, const std::filesystem::path& assetsDir,
               ReplayResult& result)
        : level_(level),
          result_(result),
          runner_(MakeWorldSettings(options, assetsDir)),
          player_(runner_),
          model_(level),
          expected_(model_.Start()) {
        // The trace sink is the world's and goes with it, still hearing the world's teardown.
        GameTrace::SetSink(
            [this](std::string_view event, const GameTrace::Fields& fields) { Hear(event, fields); });
        const engine::Vector3 start = level.WorldPosition(level.MovingBall.Cell);
        ball_ = {static_cast<int>(start.x), static_cast<int>(start.z), level.MovingBall.Value, {}};
    }

    // Builds the game and starts the level as a player would. `sounds` are the clips made by an
    // earlier replay, or none yet: then this one makes them.
    bool Start(const GameOptions& options, std::shared_ptr<AudioConfiguration>& sounds) {
        engine::World& world = runner_.world();
        if (!sounds) {
            // A broken file is left for PrepareGame to load again and report in the game's own words.
            try {
                sounds = Configuration::Load<AudioConfiguration>();
            } catch (const ConfigurationError&) {}
        }
        if (sounds)
            AudioConfiguration::set_instance(sounds);
        world.log().add_sink([this](const engine::LogLine& line) { Note(line); });
        if (const std::string error = PrepareGame(world, options); !error.empty()) {
            result_.Problem = "the game cannot start: " + error;
            return false;
        }

        player_.SetNotes(&playerNotes_);
        // As a player would: the menu appears, the board has arrived, a tap starts the level.
        for (const ScriptAction& action : {Frames(2), Wait(0.5f), Action(ScriptAction::Kind::tap), Frames(2)})
            player_.Perform(action);

        game_ = &GameManager::instance();
        if (game_->GameState() != GameState::Gameplay) {
            result_.Problem =
                "the level did not start: after the tap the game is in " + GameStateName(game_->GameState());
            return false;
        }
        levelBefore_ = game_->Progress.Level;
        return true;
    }

    bool PlaySwipes(const std::vector<LevelDirection>& moves) {
        const int total = static_cast<int>(moves.size());
        for (const LevelDirection direction : moves)
            if (!SwipeAndCompare(result_.Swipes + 1, total, direction))
                return false;
        return true;
    }

    // After the last swipe: won, the player's level raised by one, and no error logged on the way.
    void CheckWin(int total) {
        if (game_->GameState() != GameState::GameOverWin) {
            const std::string when = total == 0 ? "without a swipe"
                                                : "after the last swipe (" + std::to_string(total) + " of " +
                                                      std::to_string(total) + ")";
            result_.Problem = "the level is not won " + when + ": the game is in " +
                              GameStateName(game_->GameState()) + " with the ball at " +
                              Place(level_, ball_.X, ball_.Z) + " (value " + std::to_string(ball_.Value) +
                              ", the target is " + std::to_string(model_.Target()) + ")";
            return;
        }
        if (game_->Progress.Level != levelBefore_ + 1) {
            result_.Problem = "won, but the player's level went from " + std::to_string(levelBefore_) +
                              " to " + std::to_string(game_->Progress.Level) + " instead of " +
                              std::to_string(levelBefore_ + 1);
            return;
        }
        if (loggedError_) {
            result_.Problem = "won, but the game logged an error: " + *loggedError_;
            return;
        }
        result_.Won = true;
    }

private:
    void Hear(std::string_view event, const GameTrace::Fields& fields) {
        if (event == "swipe") {
            watch_.SwipeActions.push_back(fields.value("action", std::string{}));
        } else if (event == "move") {
            ++result_.Moves;
        } else if (event == "slide_end") {
            const GameTrace::Fields& cell = fields.at("cell");
            watch_.LastEnd = GameBall{cell.at(0).get<int>(), cell.at(1).get<int>(),
                                      fields.at("value").get<int>(), fields.at("outcome").get<std::string>()};
        }
    }

    void Note(const engine::LogLine& line) {
        if (line.level == engine::LogLevel::info)
            return;
        result_.Notes.push_back(std::string(engine::log_level_name(line.level)) + ": " + line.text);
        if (line.level == engine::LogLevel::error && !loggedError_)
            loggedError_ = line.text;
    }

    // Plays swipe `number` of `total` and compares where the game left the ball with the grid
    // model's slide; the game must not have won before the last swipe nor lost at all.
    bool SwipeAndCompare(int number, int total, LevelDirection direction) {
        const std::string step = "swipe " + std::to_string(number) + " of " + std::to_string(total) + " (" +
                                 DirectionWord(direction) + ")";
        const SlideResult slide = model_.Slide(expected_, direction);
        if (slide.End == SlideEnd::Loop) {
            // The game has no way out of a loop; `check` refuses such boards, so there is nothing to compare.
            result_.Problem =
                step + ": the grid model says direction switches send the ball round a loop here";
            return false;
        }

        const GameState state = PlaySwipe(number, direction);
        if (!playerNotes_.str().empty()) {
            std::string note = playerNotes_.str();
            if (!note.empty() && note.back() == '\n')
                note.pop_back();
            result_.Problem = std::string(step).append(": ").append(note);
            return false;
        }
        if (!Agrees(slide, state)) {
            result_.Problem = step + ": the game " + DescribeGame(level_, watch_, ball_, state) +
                              "; the grid model expected " + DescribeModel(level_, model_, slide);
            return false;
        }
        expected_ = slide.State;

        // The game and the model agree; now the swipes themselves must be a win in exactly this many.
        if (state == GameState::GameOverWin && number < total) {
            result_.Problem = step + ": the level was won already, " + std::to_string(total - number) +
                              (total - number == 1 ? " swipe" : " swipes") +
                              " before the end of the solution";
            return false;
        }
        if (state == GameState::GameOverLose) {
            result_.Problem = step + ": the level was lost, the ball broke in front of an obstacle at " +
                              Place(level_, ball_.X, ball_.Z);
            return false;
        }
        return true;
    }

    // Swipes as a player would and waits for the board to rest; answers the game's state then.
    GameState PlaySwipe(int number, LevelDirection direction) {
        watch_ = {};
        player_.Perform(Swipe(direction));
        player_.Perform(Action(ScriptAction::Kind::idle));
        result_.Swipes = number;
        if (watch_.LastEnd)
            ball_ = *watch_.LastEnd;
        return game_->GameState();
    }

    // The game ended the swipe as the model's slide does: same state, same resting cell and value,
    // and a move the board took (rather than queued or dropped) whenever the ball should have moved.
    bool Agrees(const SlideResult& slide, GameState state) const {
        const engine::Vector3 at = level_.WorldPosition(model_.CellOf(slide.State.Cell));
        const bool moved = slide.End != SlideEnd::Abandoned;
        return state == ExpectedState(slide.End) && moved == watch_.LastEnd.has_value() &&
               ball_.X == static_cast<int>(at.x) && ball_.Z == static_cast<int>(at.z) &&
               ball_.Value == slide.State.Value &&
               (!moved || (!watch_.SwipeActions.empty() && watch_.SwipeActions.back() == "move"));
    }

    const LevelData& level_;
    ReplayResult& result_;
    SwipeWatch watch_;
    // Before the world: its teardown may still log.
    std::optional<std::string> loggedError_;
    engine::Runner runner_;
    std::ostringstream playerNotes_;
    ScriptPlayer player_;
    GameManager* game_ = nullptr;
    int levelBefore_ = 0;
    const LevelGridModel model_;
    GridState expected_;
    GameBall ball_;
};

} // namespace

LevelReplayer::LevelReplayer(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

LevelReplayer::~LevelReplayer() = default;

ReplayResult LevelReplayer::Replay(const LevelData& level, const std::vector<LevelDirection>& moves) {
    ReplayResult result;
    // The save file and preferences of a replay live here and go with it, so a replay never
    // touches a player's real save and never starts from one.
    const engine::TemporaryFolder data("doubleroll-replay");
    if (!data.made()) {
        result.Problem = "cannot make a temporary folder for the game's save";
        return result;
    }
    const GameOptions options = ReplayGameOptions(level, data.path());
    {
        ReplayGame game(level, options, assetsDir_, result);
        if (game.Start(options, sounds_) && game.PlaySwipes(moves))
            game.CheckWin(static_cast<int>(moves.size()));
    } // the world's teardown may still log: those notes are this replay's too
    return result;
}
