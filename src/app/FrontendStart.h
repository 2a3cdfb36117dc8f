// FrontendStart: the start-up every frontend shares (headless, the window, a page): the options'
// input script, where the run's messages go, and how a start that fails is told.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "app/InputScript.h"

struct GameOptions;
class TraceWriter;

namespace engine {
class World;
}

// The process's exit codes: the options name a script that cannot be read; the game cannot start
// (a broken configuration or level file, no window to draw in); the game played, but its last save
// could not be written (the warning said why), so what was played since the last save that worked
// is lost.
inline constexpr int kExitScriptUnreadable = 2;
inline constexpr int kExitCannotStart = 1;
inline constexpr int kExitNotSaved = 3;

// Prints "doubleroll: " and `line` on standard error, the one line that says why the run cannot
// start or what the person at it should know.
void PrintProblem(std::string_view line);

// Reads the script the options name into `script` (left empty when they name none). When it cannot
// be read, prints the one line why and answers false: the run ends with kExitScriptUnreadable, before
// anything else starts.
bool ReadOptionsScript(const GameOptions& options, std::optional<InputScript>& script);

// Where a run's messages go for as long as it lives: with --trace, the trace on standard output (the
// log goes into it); without, warnings and errors on standard error, so they still reach the person
// running the game. Made once the world is, and gone before it.
class RunMessages {
public:
    enum class Flush {
        when_full,  // a run read when it has ended
        every_line, // a live run, whose trace a tool may watch as it grows
    };

    RunMessages(engine::World& world, const GameOptions& options, Flush flush);
    ~RunMessages();
    RunMessages(const RunMessages&) = delete;
    RunMessages& operator=(const RunMessages&) = delete;

private:
    std::unique_ptr<TraceWriter> trace_;
};
