// The level tool's subcommands: each adds itself to the command line and says what to run when chosen.
#pragma once

#include "level/LevelFormat.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Validator;
} // namespace CLI

// Exit codes: 0 every file is fine, 1 some file failed, 2 the command line was wrong.
inline constexpr int ToolOk = 0;
inline constexpr int ToolFailed = 1;
inline constexpr int ToolUsage = 2;

// The check of a --limit: a whole number of board states, 1 or more, in digits (read as an unsigned
// count, "-1" would otherwise wrap round to the largest one).
CLI::Validator StateLimitValidator();

// A subcommand and what it runs, after parsing, when chosen; the run returns the exit code.
struct ToolCommand {
    CLI::App* Command = nullptr;
    std::function<int()> Run;
};

// One function per subcommand; a new subcommand is one more file, listed with the tool's library in
// CMakeLists.txt, and one more line in main.cpp.
ToolCommand AddCheckCommand(CLI::App& app);
ToolCommand AddSolveCommand(CLI::App& app);
ToolCommand AddStarsCommand(CLI::App& app);
ToolCommand AddFrameCommand(CLI::App& app);
ToolCommand AddRenderCommand(CLI::App& app);
ToolCommand AddGenerateCommand(CLI::App& app);
ToolCommand AddRateCommand(CLI::App& app);
// The one command that plays the whole game, and so the only one built with it (ReplayCommand.cpp).
ToolCommand AddReplayCommand(CLI::App& app);

// The level files a subcommand is given (at least one), and its --limit of the board states the solver
// may search.
void AddLevelFilesOption(CLI::App& command, std::vector<std::string>& files);
void AddStateLimitOption(CLI::App& command, std::size_t& limit);

// Runs `each` on every file, going on past a failure so that every file's problems are told:
// ToolOk when each one answered true, else ToolFailed.
int RunEachFile(const std::vector<std::string>& files, const std::function<bool(const std::string&)>& each);

// Reads and parses a level, printing the error to stderr when it cannot.
std::optional<LevelData> LoadOrReport(const std::string& path);

// A level file's text and the level it reads as, for a command that rewrites some of its lines.
struct LevelFileContents {
    std::string Text;
    LevelData Level;
};
// The same as LoadOrReport, keeping the text.
std::optional<LevelFileContents> ReadOrReport(const std::string& path);

// The level files a levels configuration lists, in play order, as paths; prints why not when it cannot.
std::optional<std::vector<std::string>> ListedLevelFiles(const std::string& configurationPath);

// Replaces a file by writing beside it and renaming over it, so an interrupted run leaves the old
// file whole; false when either step fails (nothing is left beside it then).
bool WriteFileAtomically(const std::string& path, const std::string& text);

// Prints a problem the way compilers do, so editors can jump to it.
void ReportProblem(const LevelFormatError& problem);

// Colour for terminals: "auto" colours only when stdout is a terminal.
enum class ColourMode { Auto, Always, Never };
bool UseColour(ColourMode mode);
