// InputScript: the text language of scripted play (`swipe left`, `tap`, `button Retry` …), parsed.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

// One action a line; `#` starts a comment, blank lines are skipped. The spelling is a contract: the
// level tool's solver writes it and tests and players' scripts read it.
struct ScriptAction {
    enum class Kind {
        tap,
        swipe,
        press,
        move,
        release,
        wait,
        frames,
        idle,
        button,
        back,
        pause,
        resume,
        quit
    };
    enum class Direction { up, down, left, right };

    Kind kind = Kind::tap;
    Direction direction = Direction::up;
    float x = 0.0f;
    float y = 0.0f;
    float seconds = 0.0f;
    int count = 0;
    std::string label;
    int line = 0;
};

// The longest `wait` and `frames` a script may ask for: an hour of game time, at 60 Hz for frames.
// Anything past it is a typo or a hostile file, which would keep a headless run busy for ever; a run
// that waits for a stop from outside waits within the hour.
inline constexpr float kScriptMaxWaitSeconds = 3600.0f;
inline constexpr int kScriptMaxFrames = 216000;

struct ScriptError {
    int line = 0;
    std::string reason;

    std::string Describe(const std::string& source) const;
};

struct InputScript {
    std::vector<ScriptAction> actions;

    // Stops at the first bad line.
    static InputScript Parse(std::istream& in, std::optional<ScriptError>& error);
    static InputScript Parse(const std::string& text, std::optional<ScriptError>& error);
    // Reads the script at `source` (a file, or "-" for standard input); on failure returns nothing
    // and sets `error` to the one line to show ("FILE:LINE: reason").
    static std::optional<InputScript> Read(const std::string& source, std::string& error);
};

const char* ScriptDirectionName(ScriptAction::Direction direction);

// The line that parses back to `action` (its kind and arguments; not its line number), so a run made
// of actions in code can be written down as a script and played again with --script.
std::string ScriptActionText(const ScriptAction& action);
