// DesktopApp: the game in a window — SDL2 events, OpenGL drawing, sound and rumble.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct GameOptions;

namespace engine {
class World;
}

// What the window runs: the game's Main scene, or a scene of a developer's own.
struct DesktopScene {
    // Builds the scene in the world; answers an empty text, or the one line why it cannot start.
    std::function<std::string(engine::World&)> prepare;
    // How far (pixels) a swipe played from the keys travels; asked once the scene is built.
    std::function<float()> swipe_reach;
    // Runs when the window's run ends, before the world goes (the trace's last line).
    std::function<void()> finish;
    // Asked after `finish`: true when the run's last save could not be written, which the exit
    // code then says (kExitNotSaved).
    std::function<bool()> unsaved;
};

// Opens the window (options.windowWidth x windowHeight, or full screen), runs the scene until the
// window closes and answers the process's exit code. The game sees the window's drawable size as
// its screen. With options.script the script plays first through the headless script player on
// the window's frames, then the person at the window carries on; with options.screenshot the
// frames run at a fixed 1/60 s, the last one is saved as a PNG and the program ends.
int RunDesktop(const GameOptions& options, const std::filesystem::path& assetsDir, const DesktopScene& scene);

// The game itself.
int RunDesktop(const GameOptions& options, const std::filesystem::path& assetsDir);
