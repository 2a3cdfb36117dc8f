// Playing input scripts.
#include "app/ScriptPlayer.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "board/Ball.h"
#include "board/LevelManager.h"
#include "core/GameplayConfiguration.h"
#include "engine/run/runner.h"
#include "engine/run/time.h"
#include "engine/ui/button.h"
#include "game/GameManager.h"

namespace {

constexpr float kIdleLimitSeconds = 30.0f;

// The frames of twice the time bound at the run's step (3600 at 60 Hz): the bound of an idle whose
// game time stands still, as under the pause card, where the game-time bound never comes. Twice, so
// a game that runs at its normal pace always meets the time bound first.
long IdleFrameLimit(float dt) {
    // A step of zero or less would make the division meaningless, so the bound then falls back to
    // a 60 Hz step. With a step of 0.5 s the result is 2 * 30 / 0.5 = 120 frames; a fraction is
    // rounded up.
    const float step = dt > 0.0f ? dt : 1.0f / 60.0f;
    return static_cast<long>(std::ceil(2.0f * kIdleLimitSeconds / step));
}

} // namespace

bool ScriptPlayer::Play(const InputScript& script) {
    for (const ScriptAction& action : script.actions) {
        // Asked before each action as well as in RunWhile, because taps, drags and single-frame
        // actions go straight to the runner and never pass through that loop.
        if (Stopped())
            break;
        Perform(action);
        if (quit_)
            break;
    }
    return quit_;
}

bool ScriptPlayer::Play(ScriptReader& reader, std::optional<ScriptError>& error) {
    while (!Stopped()) {
        // Earlier actions have already been played when a bad line turns up. An empty result ends
        // the loop both at the end of the text and at an error, so the caller tells the two apart
        // by `error`, not by the returned value.
        const std::optional<ScriptAction> action = reader.Next(error);
        if (!action)
            break;
        Perform(*action);
        if (quit_)
            break;
    }
    return quit_;
}

template <class More>
void ScriptPlayer::RunWhile(More more) {
    // The stop is tested first, so `more` is not called once a stop is asked for. That matters
    // because the callers' lambdas count frames as they are called.
    while (!Stopped() && more())
        runner_.run_frame();
}

bool ScriptPlayer::GameIsIdle() {
    GameManager& game = GameManager::instance();
    if (game.IsLevelLoading() || game.running_routine_count() > 0)
        return false;
    // No level, or a level without a moving ball, counts as idle. A ball that has come to rest
    // still keeps the game busy while it blocks input.
    if (LevelManager* level = LevelManager::instance())
        if (Ball* ball = level->MovingBall.get(); ball && (ball->IsMoving() || ball->BlockInput()))
            return false;
    return true;
}

void ScriptPlayer::Perform(const ScriptAction& action) {
    using K = ScriptAction::Kind;
    engine::World& world = runner_.world();
    switch (action.kind) {
        case K::tap:
            // The action carries no position, so the tap lands wherever the runner's finger is
            // now.
            runner_.tap(runner_.finger());
            break;
        case K::swipe:
            Swipe(action.direction);
            break;
        case K::press:
            // Press, move and release each run a frame of their own, so the game sees them one
            // after another: a script of press, move, release spans three frames.
            runner_.press({action.x, action.y});
            runner_.run_frame();
            break;
        case K::move:
            runner_.move({action.x, action.y});
            runner_.run_frame();
            break;
        case K::release:
            runner_.release();
            runner_.run_frame();
            break;
        case K::wait:
            Wait(action.seconds);
            break;
        case K::frames: {
            int left = action.count;
            // The count is compared before it is lowered: 3 passes as 3, 2 and 1, then fails at 0,
            // giving three frames. Zero runs none.
            RunWhile([&] { return left-- > 0; });
            break;
        }
        case K::idle:
            Idle(action);
            break;
        case K::button:
            PressButton(action);
            break;
        case K::back:
            runner_.key(engine::Key::escape);
            runner_.run_frame();
            break;
        case K::pause:
            world.notify_pause(true);
            runner_.run_frame();
            break;
        case K::resume:
            world.notify_pause(false);
            runner_.run_frame();
            break;
        case K::quit:
            // No frame follows the quit. Setting `quit_` is what makes both Play loops leave the
            // rest of the script unplayed.
            world.notify_quit();
            quit_ = true;
            break;
    }
}

void ScriptPlayer::Wait(float seconds) {
    // As Runner::run_seconds, a frame at a time so an interrupt can end a long wait.
    const engine::Time& time = runner_.world().time();
    const double start = time.time();
    const double startReal = time.unscaled_time();
    // Half a step is taken off so that rounding in the summed time cannot cost an extra frame.
    // With a step of 0.1 s, a wait of 0.3 s has the target 0.25: it goes on at 0.1 and 0.2 and
    // ends at 0.3, after three frames. A wait of 0 runs none.
    const double target = seconds - runner_.dt() * 0.5;
    RunWhile([&] {
        // The scale is read anew before each frame, so a wait survives a pause that begins or ends
        // inside it. Both clocks are measured from the start of the wait, so real time spent
        // before the pause counts too.
        if (time.time_scale() == 0.0f)
            return time.unscaled_time() - startReal < target;
        return time.time() - start < target;
    });
}

void ScriptPlayer::Idle(const ScriptAction& action) {
    const engine::Time& time = runner_.world().time();
    const double start = time.time();
    const double limit = start + kIdleLimitSeconds;
    const long frameLimit = IdleFrameLimit(runner_.dt());
    // One frame first, so the moves and loads this action follows have begun.
    runner_.run_frame();
    // Starts at 1 for the frame just run, so the total, that frame included, stops at
    // `frameLimit`.
    long frames = 1;
    bool timeUp = false;
    RunWhile([&] {
        // Kept outside the lambda so that the note below can say which of the two bounds ended the
        // wait.
        timeUp = time.time() >= limit;
        if (GameIsIdle() || timeUp || frames >= frameLimit)
            return false;
        ++frames;
        return true;
    });
    // Idleness is asked again because the loop may have ended with the game at rest just as a
    // bound was met. Neither that nor a requested stop deserves a note.
    if (GameIsIdle() || Stopped())
        return;
    char passed[32];
    std::snprintf(passed, sizeof passed, "%.2f", time.time() - start);
    Note(action, timeUp ? std::string("the game was still busy after 30 seconds")
                        : "the game was still busy after " + std::to_string(frames) + " frames, in which " +
                              passed + " s of game time passed (is it paused?)");
}

void ScriptPlayer::Swipe(ScriptAction::Direction direction) {
    const engine::Screen& screen = runner_.world().screen();
    const engine::Vector2 centre{screen.width * 0.5f, screen.height * 0.5f};
    // The drag below covers this distance in three moves, so a single move already spans the
    // minimum. With a minimum of 20 and a density of 2, the reach is 120 and each move is 40.
    const float reach = 3.0f * GameplayConfiguration::instance().SwipeMinDistance * screen.density;
    engine::Vector2 step;
    switch (direction) {
        case ScriptAction::Direction::up:
            step = {0, 1};
            break;
        case ScriptAction::Direction::down:
            step = {0, -1};
            break;
        case ScriptAction::Direction::left:
            step = {-1, 0};
            break;
        case ScriptAction::Direction::right:
            step = {1, 0};
            break;
    }
    runner_.drag(centre, centre + step * reach, 3);
}

void ScriptPlayer::PressButton(const ScriptAction& action) {
    // As a finger would: only a button drawn on screen can be pressed; a hidden one is not there.
    engine::Button* button = engine::find_button_by_label(action.label);
    // An absent button is noted and the script goes on with its next action; no frame is run for
    // it.
    if (!button) {
        Note(action, "no button \"" + action.label + "\" is on screen");
        return;
    }
    // The press is made as a tap at the button's centre, through the runner's input, rather than
    // by calling the button.
    runner_.tap(button->screen_center());
}

void ScriptPlayer::Note(const ScriptAction& action, const std::string& text) {
    // Without a stream the note is dropped. An action built in code keeps the default line number
    // 0.
    if (notes_)
        *notes_ << "script line " << action.line << ": " << text << '\n';
}
