// `frame`: picks each level's CameraSize and CameraPos from the goals `check` holds the camera to,
// and writes those two lines.
#include "LevelTool.h"

#include "level/CameraFit.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace {

// Fits a camera to each named level and rewrites the file only when the fitted values change its
// text. One function takes a file from reading to its printed result, and the command's action has
// RunEachFile apply it to the parsed paths. A file can be written and still count as failed, when
// even the best fit leaves problems.
struct FrameOptions {
    std::vector<std::string> Files;
    bool DryRun = false;
};

bool FrameFile(const std::string& path, const FrameOptions& options) {
    const std::optional<LevelFileContents> file = ReadOrReport(path);
    if (!file)
        return false;
    const std::string& text = file->Text;
    const CameraFitResult fit = FitCamera(file->Level);
    const std::string framed = WriteCameraHeaders(text, fit);
    // Comparing the whole text leaves a file that already has the fitted values untouched. In the
    // test below, the write comes last, so an unchanged file or a dry run never reaches it, and a
    // failed write returns before the result line is printed.
    const bool changed = framed != text;
    if (changed && !options.DryRun && !WriteFileAtomically(path, framed)) {
        ReportProblem({path, 0, 0, "cannot write the file"});
        return false;
    }
    std::cout << path << ": " << DescribeCameraFit(fit)
              << (changed ? (options.DryRun ? " (not written)" : "") : " (as before)") << std::endl;
    // What no framing reaches: the board itself must change (narrower, or taller on the screen).
    for (const std::string& miss : fit.Problems)
        ReportProblem(
            {path, 0, 0, "the best framing, " + DescribeCameraFit(fit) + ", still misses: " + miss});
    return fit.Problems.empty();
}

} // namespace

ToolCommand AddFrameCommand(CLI::App& app) {
    // Shared with the returned action, which reads the paths and the flag only after parsing has
    // filled them in.
    auto options = std::make_shared<FrameOptions>();
    CLI::App* command = app.add_subcommand(
        "frame", "Pick each level's CameraSize and CameraPos so that the board meets check's camera goals "
                 "on every screen, and rewrite those two lines only (added when missing).");
    AddLevelFilesOption(*command, options->Files);
    command->add_flag("--dry-run", options->DryRun, "Print the values without writing");
    return {command, [options] {
                return RunEachFile(options->Files,
                                   [&](const std::string& file) { return FrameFile(file, *options); });
            }};
}
