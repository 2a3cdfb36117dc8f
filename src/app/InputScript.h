// InputScript: the text language of scripted play (`swipe left`, `tap`, `button Retry` …), parsed.
#pragma once

#include <cstddef>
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

// The bounds of a script, as a level file has its own: a file larger than kScriptMaxBytes, or a line
// longer than kScriptMaxLineBytes, is refused with its place. A script is typed or written by a tool;
// what lies past these is a mistake (a device, a binary) that would otherwise fill the memory.
inline constexpr std::size_t kScriptMaxBytes = std::size_t{1} << 20;
inline constexpr std::size_t kScriptMaxLineBytes = 4096;

struct ScriptError {
    int line = 0;
    std::string reason;

    // "SOURCE:LINE: reason", with every byte that is not UTF-8 written as \xHH.
    std::string Describe(const std::string& source) const;
};

// Reads a script one action at a time, so standard input can be played as it arrives (a pipe that
// never ends, `yes tap |`, keeps only the line being read). Every line is bounded; with `bounded`,
// so is the whole text (a file read before its play).
class ScriptReader {
public:
    ScriptReader(std::istream& in, bool bounded) : in_(in), bounded_(bounded) {}

    // The next action; none at the end, or at a bad line, which sets `error`.
    std::optional<ScriptAction> Next(std::optional<ScriptError>& error);

private:
    // The next line without its break; false at the end. A line past its bound sets `error`.
    bool ReadLine(std::string& line, std::optional<ScriptError>& error);

    std::istream& in_;
    bool bounded_;
    int number_ = 0;
    std::size_t bytes_ = 0;
};

struct InputScript {
    std::vector<ScriptAction> actions;

    // Stops at the first bad line.
    static InputScript Parse(std::istream& in, std::optional<ScriptError>& error);
    static InputScript Parse(const std::string& text, std::optional<ScriptError>& error);
    // Reads the script at `source` (a regular file, or "-" for standard input) whole, within
    // kScriptMaxBytes; on failure returns nothing and sets `error` to the one line to show
    // ("FILE:LINE: reason"). A FIFO, a device or a folder is refused before it is opened.
    static std::optional<InputScript> Read(const std::string& source, std::string& error);
};

const char* ScriptDirectionName(ScriptAction::Direction direction);

// The line that parses back to `action` (its kind and arguments; not its line number), so a run made
// of actions in code can be written down as a script and played again with --script.
std::string ScriptActionText(const ScriptAction& action);
