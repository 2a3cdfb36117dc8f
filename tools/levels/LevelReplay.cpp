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

// The trace sink is process-wide; it is ours only for the length of a replay.
class TraceSinkGuard {
public:
    explicit TraceSinkGuard(GameTrace::Sink sink) { GameTrace::SetSink(std::move(sink)); }
    ~TraceSinkGuard() { GameTrace::ClearSink(); }
    TraceSinkGuard(const TraceSinkGuard&) = delete;
    TraceSinkGuard& operator=(const TraceSinkGuard&) = delete;
};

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

    GameOptions options;
    options.headless = true;
    options.levels = {level.SourceFile};
    options.dataDir = data.path();
    options.seed = ReplaySeed;

    SwipeWatch watch;
    const TraceSinkGuard sink([&watch, &result](std::string_view event, const GameTrace::Fields& fields) {
        if (event == "swipe") {
            watch.SwipeActions.push_back(fields.value("action", std::string{}));
        } else if (event == "move") {
            ++result.Moves;
        } else if (event == "slide_end") {
            const GameTrace::Fields& cell = fields.at("cell");
            watch.LastEnd = GameBall{cell.at(0).get<int>(), cell.at(1).get<int>(),
                                     fields.at("value").get<int>(), fields.at("outcome").get<std::string>()};
        }
    });

    // Declared before the world: its teardown may still log.
    std::optional<std::string> loggedError;
    engine::Runner runner(MakeWorldSettings(options, assetsDir_));
    engine::World& world = runner.world();
    if (!sounds_) {
        // A broken file is left for PrepareGame to load again and report in the game's own words.
        try {
            sounds_ = Configuration::Load<AudioConfiguration>();
        } catch (const ConfigurationError&) {}
    }
    if (sounds_)
        AudioConfiguration::set_instance(sounds_);
    world.log().add_sink([&result, &loggedError](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::info)
            return;
        result.Notes.push_back(std::string(engine::log_level_name(line.level)) + ": " + line.text);
        if (line.level == engine::LogLevel::error && !loggedError)
            loggedError = line.text;
    });
    if (const std::string error = PrepareGame(world, options); !error.empty()) {
        result.Problem = "the game cannot start: " + error;
        return result;
    }

    std::ostringstream playerNotes;
    ScriptPlayer player(runner);
    player.SetNotes(&playerNotes);
    // As a player would: the menu appears, the board has arrived, a tap starts the level.
    for (const ScriptAction& action : {Frames(2), Wait(0.5f), Action(ScriptAction::Kind::tap), Frames(2)})
        player.Perform(action);

    GameManager& game = GameManager::instance();
    if (game.GameState() != GameState::Gameplay) {
        result.Problem =
            "the level did not start: after the tap the game is in " + GameStateName(game.GameState());
        return result;
    }
    const int levelBefore = game.Progress.Level;

    const LevelGridModel model(level);
    GridState expected = model.Start();
    const engine::Vector3 start = level.WorldPosition(level.MovingBall.Cell);
    GameBall ball{static_cast<int>(start.x), static_cast<int>(start.z), level.MovingBall.Value, {}};
    const int total = static_cast<int>(moves.size());

    for (const LevelDirection direction : moves) {
        const int number = result.Swipes + 1;
        const std::string step = "swipe " + std::to_string(number) + " of " + std::to_string(total) + " (" +
                                 DirectionWord(direction) + ")";
        const SlideResult slide = model.Slide(expected, direction);
        if (slide.End == SlideEnd::Loop) {
            // The game has no way out of a loop; `check` refuses such boards, so there is nothing to compare.
            result.Problem =
                step + ": the grid model says direction switches send the ball round a loop here";
            return result;
        }

        watch = {};
        player.Perform(Swipe(direction));
        player.Perform(Action(ScriptAction::Kind::idle));
        result.Swipes = number;
        if (watch.LastEnd)
            ball = *watch.LastEnd;
        const GameState state = game.GameState();

        if (!playerNotes.str().empty()) {
            std::string note = playerNotes.str();
            if (!note.empty() && note.back() == '\n')
                note.pop_back();
            result.Problem = step + ": " + note;
            return result;
        }

        const engine::Vector3 at = level.WorldPosition(model.CellOf(slide.State.Cell));
        const bool moved = slide.End != SlideEnd::Abandoned;
        const bool agree = state == ExpectedState(slide.End) && moved == watch.LastEnd.has_value() &&
                           ball.X == static_cast<int>(at.x) && ball.Z == static_cast<int>(at.z) &&
                           ball.Value == slide.State.Value &&
                           (!moved || (!watch.SwipeActions.empty() && watch.SwipeActions.back() == "move"));
        if (!agree) {
            result.Problem = step + ": the game " + DescribeGame(level, watch, ball, state) +
                             "; the grid model expected " + DescribeModel(level, model, slide);
            return result;
        }
        expected = slide.State;

        // The game and the model agree; now the swipes themselves must be a win in exactly this many.
        if (state == GameState::GameOverWin && number < total) {
            result.Problem = step + ": the level was won already, " + std::to_string(total - number) +
                             (total - number == 1 ? " swipe" : " swipes") + " before the end of the solution";
            return result;
        }
        if (state == GameState::GameOverLose) {
            result.Problem = step + ": the level was lost, the ball broke in front of an obstacle at " +
                             Place(level, ball.X, ball.Z);
            return result;
        }
    }

    if (game.GameState() != GameState::GameOverWin) {
        const std::string when = total == 0 ? "without a swipe"
                                            : "after the last swipe (" + std::to_string(total) + " of " +
                                                  std::to_string(total) + ")";
        result.Problem = "the level is not won " + when + ": the game is in " +
                         GameStateName(game.GameState()) + " with the ball at " +
                         Place(level, ball.X, ball.Z) + " (value " + std::to_string(ball.Value) +
                         ", the target is " + std::to_string(model.Target()) + ")";
        return result;
    }
    if (game.Progress.Level != levelBefore + 1) {
        result.Problem = "won, but the player's level went from " + std::to_string(levelBefore) + " to " +
                         std::to_string(game.Progress.Level) + " instead of " +
                         std::to_string(levelBefore + 1);
        return result;
    }
    if (loggedError) {
        result.Problem = "won, but the game logged an error: " + *loggedError;
        return result;
    }
    result.Won = true;
    return result;
}
