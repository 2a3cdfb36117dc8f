// ScriptPlayer: plays an input script against the running game in the headless backend.
#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>

#include "app/InputScript.h"

namespace engine {
class Runner;
}

// Each action runs the frames it needs: a press, move or release is one frame; a tap two; a swipe
// five (press, three moves of SwipeMinDistance times the screen's density each, release); `idle`
// runs until the moving ball rests and no level routine is pending, at most 30 seconds of game
// time and at most the frames of 60 seconds at the run's step (3600 at 60 Hz), so an idle under
// the pause card, whose game time stands still, still ends.
class ScriptPlayer {
public:
    explicit ScriptPlayer(engine::Runner& runner) : runner_(runner) {}

    // Notes (an absent button, an idle that timed out) go to `notes`; nothing is fatal.
    void SetNotes(std::ostream* notes) { notes_ = notes; }
    // Checked before every frame: when it reads true the script stops where it is (an interrupt).
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    bool Stopped() const { return stop_ && stop_->load(); }

    // Plays every action in order; stops early after `quit`. Answers whether the script quit.
    bool Play(const InputScript& script);
    // Plays each action as `reader` reads it (standard input, streamed); stops as Play does, or at a
    // bad line, which sets `error`.
    bool Play(ScriptReader& reader, std::optional<ScriptError>& error);
    void Perform(const ScriptAction& action);
    bool Quit() const { return quit_; }

    // True when nothing the game is doing would change without input.
    static bool GameIsIdle();

private:
    // Runs frames until `seconds` of game time have passed (of real time while the game is paused).
    void Wait(float seconds);
    // Runs frames until the game is idle or the idle's bounds are met; a bound met is noted.
    void Idle(const ScriptAction& action);
    void Swipe(ScriptAction::Direction direction);
    void PressButton(const ScriptAction& action);
    void Note(const ScriptAction& action, const std::string& text);
    // Runs frames while `more()` holds and no stop is asked for.
    template <class More>
    void RunWhile(More more);

    engine::Runner& runner_;
    std::ostream* notes_ = nullptr;
    const std::atomic<bool>* stop_ = nullptr;
    bool quit_ = false;
};
