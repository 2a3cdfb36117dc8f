// doubleroll-levels: checks, solves, rates, draws and makes level files.
#include "LevelTool.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"doubleroll-levels: check, solve, rate, draw and make the game's level files.",
                 "doubleroll-levels"};
    app.set_version_flag("--version", std::string{"doubleroll-levels "} + DOUBLEROLL_VERSION);
    app.require_subcommand(1);

    const std::vector<ToolCommand> commands = {
        AddCheckCommand(app),    AddSolveCommand(app), AddStarsCommand(app),  AddRenderCommand(app),
        AddGenerateCommand(app), AddRateCommand(app),  AddReplayCommand(app),
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well; any other mistake on the command line is a usage error.
        return app.exit(e) == 0 ? 0 : 2;
    }

    for (const ToolCommand& command : commands)
        if (command.Command->parsed())
            return command.Run();
    return ToolFailed;
}
