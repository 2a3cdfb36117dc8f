// The doubleroll program: the game in a window, or headless for scripts, tests and traces.
#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Soak.h"
#include "core/GameplayConfiguration.h"
#include "engine/io/data_folder.h"
#include "engine/run/log.h"
#include "engine/run/world.h"
#include "presentation/AudioConfiguration.h"

#ifdef DOUBLEROLL_HAS_DESKTOP
#include "app/MainScene.h"
#include "app/desktop/DesktopApp.h"
#endif

namespace {

int ClearData(const GameOptions& options, const std::filesystem::path& assetsDir) {
    engine::World world(MakeWorldSettings(options, assetsDir));
    world.log().add_sink([](const engine::LogLine& line) { std::cout << line.text << '\n'; });
    // A data folder that is a file holds none of the game's files, yet nothing in it can be
    // deleted either: say so, rather than report it cleared.
    const std::filesystem::path& root = world.data_folder().root();
    std::error_code ec;
    if (std::filesystem::exists(root, ec) && !std::filesystem::is_directory(root, ec)) {
        std::cerr << "doubleroll: cannot clear the data: " << root.string() << " is not a folder\n";
        return 1;
    }
    // Files another game is using would come back at its next save: clear them once it is closed.
    if (const engine::DataFolder::LockResult locked = world.data_folder().lock();
        locked.outcome == engine::DataFolder::LockOutcome::in_use) {
        std::cerr << "doubleroll: cannot clear the data: " << locked.message << "\n";
        return 1;
    }
    return GameplayConfiguration::ClearAllGameFiles() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    GameOptions options;
    if (const CommandLineResult parsed = ParseCommandLine(argc, argv, options); parsed.exitNow)
        return parsed.exitCode;
    const std::filesystem::path assetsDir = FindAssetsDir(argc > 0 ? argv[0] : nullptr);

    if (options.clearData)
        return ClearData(options, assetsDir);
    if (options.exportSounds)
        return ExportSounds(assetsDir, *options.exportSounds);
    if (options.bot)
        return RunSoak(options, assetsDir, std::cout);
#ifdef DOUBLEROLL_HAS_DESKTOP
    if (!options.headless)
        return RunDesktop(options, assetsDir);
#endif
    return RunHeadless(options, assetsDir);
}
