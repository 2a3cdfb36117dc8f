// The desktop run: window events in, frames of the world out, at the pace of the screen.
#include "app/desktop/DesktopApp.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/FrontendStart.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "app/desktop/ControllerHaptics.h"
#include "app/desktop/FrameTimes.h"
#include "app/desktop/GameWindow.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/SdlAudio.h"
#include "app/input/PointerInput.h"
#include "app/render_gl/FrameRenderer.h"
#include "app/render_gl/GlApi.h"
#include "core/GameplayConfiguration.h"
#include "core/PlayerProgressHelper.h"
#include "engine/run/log.h"
#include "engine/run/runner.h"
#include "engine/run/time.h"
#include "engine/run/world.h"

namespace {

using namespace desktop;

constexpr float fixed_step = 1.0f / 60.0f;
constexpr int default_screenshot_frames = 120;

// SDL turns SIGINT and SIGTERM into its quit event; a closed terminal (SIGHUP) is the same stop from
// outside, so it too ends the run through the quit path, which writes the save.
std::atomic<bool> g_hangup{false};

extern "C" void HearHangup(int) {
    g_hangup = true;
}

std::string no_window_advice() {
    const char* display = std::getenv("DISPLAY");
    const std::string problem = display && *display
                                    ? "the display " + std::string(display) + " cannot be opened"
                                    : "there is no display to open a window on";
    return "doubleroll: " + problem +
           "; run under a virtual display with 'xvfb-run scripts/play', or without a "
           "window with 'scripts/play --headless'";
}

std::optional<engine::Key> key_for(SDL_Scancode code) {
    // Scancodes are places on the keyboard, so W, A, S, D sit under the left hand on any layout.
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return engine::Key::escape;
        case SDL_SCANCODE_UP:
            return engine::Key::up;
        case SDL_SCANCODE_DOWN:
            return engine::Key::down;
        case SDL_SCANCODE_LEFT:
            return engine::Key::left;
        case SDL_SCANCODE_RIGHT:
            return engine::Key::right;
        case SDL_SCANCODE_W:
            return engine::Key::w;
        case SDL_SCANCODE_A:
            return engine::Key::a;
        case SDL_SCANCODE_S:
            return engine::Key::s;
        case SDL_SCANCODE_D:
            return engine::Key::d;
        case SDL_SCANCODE_SPACE:
            return engine::Key::space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return engine::Key::enter;
        // Undo.
        case SDL_SCANCODE_U:
            return engine::Key::u;
        case SDL_SCANCODE_BACKSPACE:
            return engine::Key::backspace;
        default:
            return std::nullopt;
    }
}

// The drawable's pixels per reference pixel (160 to the inch), from the DPI of the display the
// window is on; a display that tells none is taken at the window's own pixels per point.
float display_density(SDL_Window* window, int pixel_width, int window_width) {
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    float dpi = 0.0f;
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        return dpi / 160.0f;
    return pixel_width > 0 && window_width > 0
               ? static_cast<float>(pixel_width) / static_cast<float>(window_width)
               : 1.0f;
}

// SDL is started once and shut down when the run ends, whichever way it ends.
struct SdlSession {
    bool ok = false;
    SdlSession() {
        // Touches arrive as touches and the mouse as the mouse; neither is dressed up as the other.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // Focus loss is the game's pause, not a reason to leave full screen.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        // Controllers only add rumble; a machine where they cannot start plays on without.
        if (ok)
            SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (ok)
            std::signal(SIGHUP, HearHangup);
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

class DesktopRun {
public:
    DesktopRun(const GameOptions& options, GameWindow& window, render_gl::FrameRenderer& renderer,
               engine::Runner& runner, ControllerHaptics& haptics)
        : options_(options),
          window_(window),
          renderer_(renderer),
          runner_(runner),
          world_(runner.world()),
          haptics_(haptics),
          input_(world_.input()),
          fixed_step_(options.screenshot.has_value()) {
        if (options.frameTimes)
            frame_times_.emplace();
    }

    void set_swipe_reach(float pixels) { input_.set_swipe_reach(pixels); }

    // Answers the exit code.
    int run(const std::optional<InputScript>& script) {
        sync_screen();
        world_.set_render_hook(&DesktopRun::render_hook, this);
        last_counter_ = SDL_GetPerformanceCounter();
        if (frame_times_)
            frame_times_->start();
        if (script)
            play(*script);
        // The person's first frame starts now, not when the script began.
        last_counter_ = SDL_GetPerformanceCounter();
        if (!quit_requested_)
            loop();
        world_.set_render_hook(nullptr, nullptr);
        if (quit_requested_ && !quit_notified_)
            world_.notify_quit();
        if (frame_times_)
            if (const std::string error = frame_times_->write(*options_.frameTimes); !error.empty()) {
                std::cerr << "doubleroll: frame times: " << error << '\n';
                return 1;
            }
        if (options_.screenshot && !screenshot_written_ && !screenshot_failed_) {
            std::cerr << "doubleroll: the run ended before the frame of the screenshot; nothing was saved\n";
            return 1;
        }
        return screenshot_failed_ ? 1 : 0;
    }

private:
    static void render_hook(void* self) { static_cast<DesktopRun*>(self)->present(); }

    // Frames the run still has before it ends on its own (screenshot, --frames), or none.
    std::optional<int> frame_budget() const {
        if (options_.screenshot)
            return options_.frames > 0 ? options_.frames : default_screenshot_frames;
        if (options_.frames > 0)
            return options_.frames;
        return std::nullopt;
    }

    void play(const InputScript& script) {
        scripting_ = true;
        ScriptPlayer player(runner_);
        player.SetNotes(&std::cerr);
        for (const ScriptAction& action : script.actions) {
            if (quit_requested_)
                break;
            player.Perform(action);
            if (player.Quit()) {
                quit_requested_ = true;
                quit_notified_ = true;
                break;
            }
        }
        scripting_ = false;
    }

    void loop() {
        const std::optional<int> budget = frame_budget();
        int frames = 0;
        while (!quit_requested_) {
            pump_events();
            if (quit_requested_)
                break;
            if (minimized_ && !budget) {
                // Hidden: nothing to draw and, as on a phone in the background, nothing runs.
                SDL_WaitEventTimeout(nullptr, 100);
                last_counter_ = SDL_GetPerformanceCounter();
                continue;
            }
            input_.before_frame();
            sync_screen();
            if (budget && frames + 1 >= *budget && options_.screenshot)
                capture_next_ = *options_.screenshot;
            world_.run_frame(frame_delta());
            ++frames;
            if (budget && frames >= *budget)
                break;
            WorkAhead();
        }
    }

    float frame_delta() {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds =
            static_cast<double>(now - last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_counter_ = now;
        if (fixed_step_)
            return fixed_step;
        // The engine cuts long frames short; a frame of no time at all is given a sliver.
        return seconds > 0.0 ? static_cast<float>(seconds) : 1e-4f;
    }

    void sync_screen() {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        window_.window_size(ww, wh);
        window_.pixel_size(pw, ph);
        input_.set_geometry(ww, wh, pw, ph);
        const float density = display_density(window_.sdl(), pw, ww);
        input_.set_density(density);
        if (pw > 0 && ph > 0)
            world_.screen() = engine::Screen{pw, ph, density};
    }

    void set_paused(bool paused) {
        if (paused == paused_)
            return;
        paused_ = paused;
        if (paused)
            input_.cancel_pointer();
        engine::log_info(paused ? "desktop: the window was left: application pause"
                                : "desktop: back in the window: application resume");
        world_.notify_pause(paused);
    }

    void pump_events() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
        if (g_hangup)
            quit_requested_ = true;
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit_requested_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                set_paused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                set_paused(false);
                break;
            case SDL_WINDOWEVENT:
                handle_window(e.window);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                haptics_.controller_added(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                haptics_.controller_removed(e.cdevice.which);
                break;
            default:
                break;
        }
        // While a script plays it is the finger; the window's input waits for it to end.
        if (!scripting_)
            handle_input(e);
    }

    // The mouse, touches and keys: the finger and the keys of the game, and F12 for a screenshot.
    void handle_input(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    SDL_CaptureMouse(SDL_TRUE);
                    input_.mouse_down(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input_.mouse_move(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    SDL_CaptureMouse(SDL_FALSE);
                    input_.mouse_up(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                }
                break;
            case SDL_FINGERDOWN:
                input_.finger_down(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                break;
            case SDL_FINGERMOTION:
                input_.finger_move(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                break;
            case SDL_FINGERUP:
                input_.finger_up(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.scancode == SDL_SCANCODE_F12 && !e.key.repeat) {
                    capture_next_ = "doubleroll-" + std::to_string(std::time(nullptr)) + ".png";
                } else if (const std::optional<engine::Key> key = key_for(e.key.keysym.scancode)) {
                    input_.key_down(*key, e.key.repeat != 0);
                }
                break;
            default:
                break;
        }
    }

    void handle_window(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                set_paused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                set_paused(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                set_paused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                minimized_ = false;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                quit_requested_ = true;
                break;
            default:
                break;
        }
    }

    // The render phase of each frame: draw, maybe keep a copy, show, and wait for the frame's time.
    void present() {
        if (scripting_) {
            pump_events();
            sync_screen();
            // Closing the window mid-script lets the running action finish at full speed, unseen.
            if (quit_requested_)
                return;
        }
        int pw = 0, ph = 0;
        window_.pixel_size(pw, ph);
        const engine::Screen screen{pw, ph};
        renderer_.draw(screen, world_.time().unscaled_time());
        // A driver that refuses something is said once, in the log, rather than every frame. A
        // release build asks after the first frame only (the targets and programs are made then):
        // asking makes some drivers wait for the GPU to catch up.
#ifdef NDEBUG
        const bool ask = !gl_error_reported_ && !gl_asked_;
#else
        const bool ask = !gl_error_reported_;
#endif
        gl_asked_ = true;
        if (ask) {
            if (const std::string error = render_gl::take_gl_error(); !error.empty()) {
                engine::log_warning("desktop: the OpenGL driver reported " + error + " while drawing");
                gl_error_reported_ = true;
            }
        }
        if (capture_next_) {
            if (const std::string error = write_png(*capture_next_, read_back_buffer(pw, ph));
                !error.empty()) {
                std::cerr << "doubleroll: screenshot: " << error << '\n';
                screenshot_failed_ =
                    screenshot_failed_ || (options_.screenshot && *capture_next_ == *options_.screenshot);
            } else if (options_.screenshot && *capture_next_ == *options_.screenshot) {
                screenshot_written_ = true;
            } else {
                std::cerr << "doubleroll: screenshot saved as " << capture_next_->string() << '\n';
            }
            capture_next_.reset();
        }
        window_.swap();
        if (frame_times_)
            frame_times_->frame_presented(world_.time().frame_count());
        else if (!fixed_step_)
            pace();
    }

    // Holds each frame to the game's frame-rate target (60 by default) when vsync has not already:
    // a frame that vsync kept to within two milliseconds of the target is not held further, so the
    // two never fight and miss a refresh.
    void pace() {
        const int target = world_.time().target_frame_rate() > 0 ? world_.time().target_frame_rate() : 60;
        const double frame = 1.0 / target;
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const auto spent = [&] {
            return static_cast<double>(SDL_GetPerformanceCounter() - pace_mark_) / frequency;
        };
        if (frame - spent() > 0.002) {
            // Sleep most of the wait, then spin the last part for an even beat.
            if (const double left = frame - spent(); left > 0.0015)
                SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000.0));
            while (spent() < frame) {}
        }
        pace_mark_ = SDL_GetPerformanceCounter();
    }

    const GameOptions& options_;
    GameWindow& window_;
    render_gl::FrameRenderer& renderer_;
    engine::Runner& runner_;
    engine::World& world_;
    ControllerHaptics& haptics_;
    frontend::PointerInput input_;
    bool fixed_step_;
    bool scripting_ = false;
    bool quit_requested_ = false;
    bool quit_notified_ = false;
    bool minimized_ = false;
    bool paused_ = false;
    bool screenshot_failed_ = false;
    bool screenshot_written_ = false;
    bool gl_error_reported_ = false;
    bool gl_asked_ = false;
    std::optional<std::filesystem::path> capture_next_;
    // Kept when the frames are timed (--frame-times), which also leaves them unpaced.
    std::optional<FrameTimes> frame_times_;
    Uint64 last_counter_ = 0;
    Uint64 pace_mark_ = 0;
};

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Someone who wants another video driver (a console's kmsdrm, say) names it in SDL_VIDEODRIVER.
bool video_driver_chosen() {
    return env_set("SDL_VIDEODRIVER");
}

// With no display SDL would fall back to drawing off screen, a window no one can see.
bool display_to_open() {
    return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY") || video_driver_chosen();
}

// Answers whether SDL's video runs on a real display; says why not when it does not.
bool video_started(const SdlSession& sdl) {
    if (!sdl.ok) {
        PrintProblem(std::string("cannot start SDL's video: ") + SDL_GetError());
        return false;
    }
    if (const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        !video_driver_chosen() && (driver == "offscreen" || driver == "dummy")) {
        std::cerr << no_window_advice() << '\n';
        return false;
    }
    return true;
}

std::unique_ptr<GameWindow> open_window(const GameOptions& options) {
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::open(
        {"doubleroll", options.windowWidth, options.windowHeight, options.fullscreen}, error);
    if (!window) {
        PrintProblem(error);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->sdl(), 180, 320);
    return window;
}

std::unique_ptr<render_gl::FrameRenderer> make_renderer(const GameWindow& window,
                                                        std::future<render_gl::FontAtlases>& fonts) {
    try {
        return std::make_unique<render_gl::FrameRenderer>(window.flavour(), fonts.get());
    } catch (const std::exception& e) {
        PrintProblem(e.what());
        return nullptr;
    }
}

// The world starts with the window's drawable size as its screen, so the first frame lays out right.
engine::WorldSettings window_world_settings(const GameOptions& options,
                                            const std::filesystem::path& assetsDir,
                                            const GameWindow& window) {
    engine::WorldSettings settings = MakeWorldSettings(options, assetsDir);
    window.pixel_size(settings.screen.width, settings.screen.height);
    return settings;
}

// Gives the world the machine's sound and the controllers' rumble; answers the rumble, which hears
// of controllers coming and going through the window's events.
ControllerHaptics& connect_devices(engine::World& world) {
    AudioOpening audio = open_sdl_audio();
    if (!audio.notice.empty())
        std::cerr << audio.notice << '\n';
    world.set_audio(std::move(audio.port));
    auto haptics = std::make_unique<ControllerHaptics>(world.take_haptics());
    ControllerHaptics& rumble = *haptics;
    world.set_haptics(std::move(haptics));
    return rumble;
}

void log_window(const GameWindow& window, render_gl::FrameRenderer& renderer, const engine::Screen& screen) {
    engine::log_info("desktop: " + window.describe() +
                     (renderer.multisampled(screen.width, screen.height) ? ", 4x anti-aliasing" : "") +
                     (window.vsync() ? ", vsync" : ""));
}

// The scene in the open window, from its preparation to its last frame; answers the exit code.
int run_scene(const GameOptions& options, const std::optional<InputScript>& script, const DesktopScene& scene,
              GameWindow& window, render_gl::FrameRenderer& renderer, engine::Runner& runner) {
    engine::World& world = runner.world();
    ControllerHaptics& rumble = connect_devices(world);
    // Each trace line goes out as it happens, so a tool watching the trace of a live window sees it.
    const RunMessages messages(world, options, RunMessages::Flush::every_line);
    log_window(window, renderer, world.screen());
    if (const std::string problem = scene.prepare ? scene.prepare(world) : std::string(); !problem.empty()) {
        PrintProblem(problem);
        return kExitCannotStart;
    }

    DesktopRun run(options, window, renderer, runner, rumble);
    if (scene.swipe_reach)
        run.set_swipe_reach(scene.swipe_reach());
    const int code = run.run(script);
    if (scene.finish)
        scene.finish();
    std::cout.flush();
    if (code == 0 && scene.unsaved && scene.unsaved())
        return kExitNotSaved;
    return code;
}

} // namespace

int RunDesktop(const GameOptions& options, const std::filesystem::path& assetsDir,
               const DesktopScene& scene) {
    std::optional<InputScript> script;
    if (!ReadOptionsScript(options, script))
        return kExitScriptUnreadable;
    if (!display_to_open()) {
        std::cerr << no_window_advice() << '\n';
        return kExitCannotStart;
    }
#ifdef __GLIBC__
    // The game's own threads are a short-lived loader and the driver's rasterisers, which allocate
    // little: one malloc arena lets what the loader frees serve the rest of the start-up instead
    // of idling in an arena of its own (3 MiB of the peak).
    mallopt(M_ARENA_MAX, 1);
#endif
    // The fonts are read while SDL, the window and the driver start: neither needs the other,
    // and the window's half of it is mostly waiting on the display server and the driver.
    std::future<render_gl::FontAtlases> fonts = std::async(std::launch::async, render_gl::load_font_atlases);
    const SdlSession sdl;
    if (!video_started(sdl))
        return kExitCannotStart;
    const std::unique_ptr<GameWindow> window = open_window(options);
    if (!window)
        return kExitCannotStart;
    const std::unique_ptr<render_gl::FrameRenderer> renderer = make_renderer(*window, fonts);
    if (!renderer)
        return kExitCannotStart;
    engine::Runner runner(window_world_settings(options, assetsDir, *window), fixed_step);
    return run_scene(options, script, scene, *window, *renderer, runner);
}

int RunDesktop(const GameOptions& options, const std::filesystem::path& assetsDir) {
    DesktopScene game;
    game.prepare = [&options](engine::World& world) { return PrepareGame(world, options); };
    // Three times the distance the board takes for a swipe, as the script player swipes.
    game.swipe_reach = [] { return 3.0f * GameplayConfiguration::instance().SwipeMinDistance; };
    game.finish = [] { TraceEnd(); };
    game.unsaved = [] { return PlayerProgressHelper::SaveIsFailing(); };
    return RunDesktop(options, assetsDir, game);
}
