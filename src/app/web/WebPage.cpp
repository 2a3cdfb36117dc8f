// The page's run: the browser's events in, frames of the world out, at the pace of the display.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/FrontendStart.h"
#include "app/GameSession.h"
#include "app/input/PointerInput.h"
#include "app/render_gl/FrameRenderer.h"
#include "app/render_gl/GlApi.h"
#include "app/web/WebAudio.h"
#include "app/web/WebHaptics.h"
#include "app/web/WebOptions.h"
#include "core/GameplayConfiguration.h"
#include "engine/run/log.h"
#include "engine/run/runner.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/ui/button.h"

namespace web {
namespace {

constexpr const char* canvas_id = "#canvas";
constexpr float first_step = 1.0f / 60.0f;
// Where the page keeps the data folder (mirrored in the browser's storage) and the packed assets.
constexpr const char* data_root = "/data";
constexpr const char* assets_root = "/assets";

std::optional<engine::Key> key_for(std::string_view code) {
    // Codes are places on the keyboard, so W, A, S, D sit under the left hand on any layout.
    if (code == "Escape")
        return engine::Key::escape;
    if (code == "ArrowUp")
        return engine::Key::up;
    if (code == "ArrowDown")
        return engine::Key::down;
    if (code == "ArrowLeft")
        return engine::Key::left;
    if (code == "ArrowRight")
        return engine::Key::right;
    if (code == "KeyW")
        return engine::Key::w;
    if (code == "KeyA")
        return engine::Key::a;
    if (code == "KeyS")
        return engine::Key::s;
    if (code == "KeyD")
        return engine::Key::d;
    if (code == "Space")
        return engine::Key::space;
    if (code == "Enter" || code == "NumpadEnter")
        return engine::Key::enter;
    // Undo.
    if (code == "KeyU")
        return engine::Key::u;
    if (code == "Backspace")
        return engine::Key::backspace;
    return std::nullopt;
}

// Every file the game changed in the data folder goes to the browser's storage; `now` writes them
// all whether or not they look changed (the page is being left and may not get another frame).
void persist_data(bool now) {
    EM_ASM({ doublerollPage.persist($0 != 0); }, now ? 1 : 0);
}

class WebRun {
public:
    explicit WebRun(GameOptions options) : options_(std::move(options)) {}
    WebRun(const WebRun&) = delete;
    WebRun& operator=(const WebRun&) = delete;

    // Answers an empty text, or the one line why the game cannot start.
    std::string start() {
        if (std::string problem = open_context(); !problem.empty())
            return problem;
        size_canvas();
        try {
            renderer_ = std::make_unique<render_gl::FrameRenderer>(render_gl::GlFlavour::es30);
        } catch (const std::exception& e) {
            return e.what();
        }
        engine::WorldSettings settings = MakeWorldSettings(options_, assets_root);
        settings.screen = {pixel_width_, pixel_height_};
        runner_ = std::make_unique<engine::Runner>(settings, first_step);
        engine::World& world = runner_->world();
        world.set_audio(std::make_unique<WebAudio>());
        world.set_haptics(std::make_unique<WebHaptics>(world.take_haptics()));
        // Each trace line goes to the console as it happens, so a test watching the page sees it.
        messages_ = std::make_unique<RunMessages>(world, options_, RunMessages::Flush::every_line);
        engine::log_info("web: " + describe_context());
        if (std::string problem = PrepareGame(world, options_); !problem.empty())
            return problem;
        input_ = std::make_unique<frontend::PointerInput>(world.input());
        // Three times the distance the board takes for a swipe, as the script player swipes.
        input_->set_swipe_reach(3.0f * GameplayConfiguration::instance().SwipeMinDistance);
        sync_screen();
        listen();
        world.set_render_hook(&WebRun::render_hook, this);
        // Back on the title leaves the page, as the browser's own back would.
        world.set_back_out_hook([](void*) { EM_ASM({ doublerollPage.leave(); }); }, nullptr);
        return {};
    }

    void frame() {
        if (quit_)
            return;
        const double began = emscripten_get_now();
        const float dt =
            last_frame_ms_ > 0.0 ? static_cast<float>((began - last_frame_ms_) / 1000.0) : first_step;
        last_frame_ms_ = began;
        input_->before_frame();
        sync_screen();
        // The engine cuts long frames short; a frame of no time at all is given a sliver.
        runner_->world().run_frame(dt > 0.0f ? dt : 1e-4f);
        persist_data(false);
        EM_ASM({ doublerollPage.frameDone($0, $1); }, emscripten_get_now() - began, render_ms_);
        WorkAhead();
    }

    // The browser's back gesture, as the device's back key.
    void back_key() {
        if (input_ && !quit_)
            input_->key_down(engine::Key::escape, false);
    }

    // The page is being left: the game quits as when its window closes, and the save is written.
    void page_hide() {
        if (quit_ || !runner_)
            return;
        quit_ = true;
        runner_->world().notify_quit();
        TraceEnd();
        persist_data(true);
        emscripten_cancel_main_loop();
    }

    // Where the button labelled `label` is drawn now, for the page's tests and benchmark to tap it
    // where a finger would: its centre and size in CSS pixels, the centre from the page's top-left
    // corner (as a touch's place is given), into `place` (four floats). Answers 0 when no such button is on
    // screen, 1 when it is but takes no presses yet (a card still fading in), 2 when a tap there presses it.
    int button_place(std::string_view label, float* place) const {
        if (!runner_)
            return 0;
        const engine::Button* button = engine::find_button_by_label(label);
        if (!button)
            return 0;
        // The game's pixels count up from the bottom; the page's CSS pixels down from the top.
        const engine::Rect rect = button->screen_rect();
        const float to_css_x = css_width_ / static_cast<float>(pixel_width_ > 0 ? pixel_width_ : 1);
        const float to_css_y = css_height_ / static_cast<float>(pixel_height_ > 0 ? pixel_height_ : 1);
        const engine::Vector2 centre = rect.center();
        place[0] = canvas_left_ + centre.x * to_css_x;
        place[1] = canvas_top_ + css_height_ - centre.y * to_css_y;
        place[2] = rect.width * to_css_x;
        place[3] = rect.height * to_css_y;
        return button->takes_presses() ? 2 : 1;
    }

private:
    std::string open_context() {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        attributes.alpha = EM_FALSE;
        // The frame's depth and stencil are in the renderer's own target, as in the window: a
        // canvas with its own would have the browser clear them for nothing every frame (at a
        // phone's pixel ratio, 12 MB a frame).
        attributes.depth = EM_FALSE;
        attributes.stencil = EM_FALSE;
        // The renderer draws anti-aliased into its own target and resolves it onto the canvas.
        attributes.antialias = EM_FALSE;
        attributes.premultipliedAlpha = EM_FALSE;
        attributes.failIfMajorPerformanceCaveat = EM_FALSE;
        // The renderer draws with WebGL 2's core alone: turning every extension the browser offers on
        // (the default) only delays the first frame by tens of milliseconds.
        attributes.enableExtensionsByDefault = EM_FALSE;
        context_ = emscripten_webgl_create_context(canvas_id, &attributes);
        if (context_ <= 0)
            return "this browser cannot draw with WebGL 2";
        emscripten_webgl_make_context_current(context_);
        render_gl::load_gl_functions(nullptr);
        return {};
    }

    static std::string describe_context() {
        const auto text = [](GLenum name) {
            const auto* value = reinterpret_cast<const char*>(render_gl::glGetString(name));
            return std::string(value ? value : "?");
        };
        return text(GL_VERSION) + " on " + text(GL_RENDERER);
    }

    // The canvas fills the page; its drawing buffer follows its size at the device-pixel ratio.
    void size_canvas() {
        double css_width = 0.0, css_height = 0.0;
        emscripten_get_element_css_size(canvas_id, &css_width, &css_height);
        const double ratio = emscripten_get_device_pixel_ratio();
        css_width_ = static_cast<float>(css_width > 1.0 ? css_width : 1.0);
        css_height_ = static_cast<float>(css_height > 1.0 ? css_height : 1.0);
        const int width = static_cast<int>(std::lround(css_width_ * ratio));
        const int height = static_cast<int>(std::lround(css_height_ * ratio));
        if (width != pixel_width_ || height != pixel_height_) {
            pixel_width_ = width > 0 ? width : 1;
            pixel_height_ = height > 0 ? height : 1;
            emscripten_set_canvas_element_size(canvas_id, pixel_width_, pixel_height_);
        }
        canvas_left_ = static_cast<float>(EM_ASM_DOUBLE({ return doublerollPage.canvasLeft(); }));
        canvas_top_ = static_cast<float>(EM_ASM_DOUBLE({ return doublerollPage.canvasTop(); }));
    }

    void sync_screen() {
        size_canvas();
        input_->set_geometry(static_cast<int>(std::lround(css_width_)),
                             static_cast<int>(std::lround(css_height_)), pixel_width_, pixel_height_);
        // The device-pixel ratio is the browser's CSS pixels (the reference) to the screen's.
        const auto ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
        const float density = ratio > 0.0f ? ratio : 1.0f;
        input_->set_density(density);
        runner_->world().screen() = engine::Screen{pixel_width_, pixel_height_, density};
    }

    static void render_hook(void* self) { static_cast<WebRun*>(self)->render(); }

    void render() {
        engine::World& world = runner_->world();
        const double began = emscripten_get_now();
        renderer_->draw(world.screen(), world.time().unscaled_time());
        // A driver that refuses something is said in the log. Asking WebGL waits for the browser's
        // GPU process to catch up with every call made so far (a quarter of a second on a software
        // renderer), so it is asked once, after the first frame (the targets and programs are
        // made then), and never in play.
        if (!gl_checked_) {
            gl_checked_ = true;
            if (const std::string error = render_gl::take_gl_error(); !error.empty())
                engine::log_warning("web: WebGL reported " + error + " while drawing");
        }
        render_ms_ = emscripten_get_now() - began;
    }

    void set_paused(bool paused) {
        if (paused == paused_)
            return;
        paused_ = paused;
        if (paused)
            input_->cancel_pointer();
        engine::log_info(paused ? "web: the page was hidden: application pause"
                                : "web: the page is shown again: application resume");
        runner_->world().notify_pause(paused);
        if (paused)
            persist_data(true);
    }

    // Touches on the canvas, the mouse anywhere on the page once pressed on the canvas, keys, and
    // the page's visibility.
    void listen() {
        emscripten_set_touchstart_callback(canvas_id, this, EM_FALSE, &WebRun::on_touch);
        emscripten_set_touchmove_callback(canvas_id, this, EM_FALSE, &WebRun::on_touch);
        emscripten_set_touchend_callback(canvas_id, this, EM_FALSE, &WebRun::on_touch);
        emscripten_set_touchcancel_callback(canvas_id, this, EM_FALSE, &WebRun::on_touch);
        emscripten_set_mousedown_callback(canvas_id, this, EM_FALSE, &WebRun::on_mouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebRun::on_mouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebRun::on_mouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebRun::on_key);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebRun::on_visibility);
    }

    static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<WebRun*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged)
                continue;
            const float x = static_cast<float>(t.targetX) / self->css_width_;
            const float y = static_cast<float>(t.targetY) / self->css_height_;
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART:
                    self->input_->finger_down(t.identifier, x, y);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE:
                    self->input_->finger_move(t.identifier, x, y);
                    break;
                default:
                    self->input_->finger_up(t.identifier, x, y);
                    break;
            }
        }
        // Handled here: no scrolling, zooming or mouse events made up from the touch.
        return EM_TRUE;
    }

    static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebRun*>(user);
        const float x = static_cast<float>(e->clientX) - self->canvas_left_;
        const float y = static_cast<float>(e->clientY) - self->canvas_top_;
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                if (e->button != 0)
                    return EM_FALSE;
                self->input_->mouse_down(x, y);
                return EM_TRUE;
            case EMSCRIPTEN_EVENT_MOUSEMOVE:
                self->input_->mouse_move(x, y);
                return EM_FALSE;
            default:
                if (e->button != 0)
                    return EM_FALSE;
                self->input_->mouse_up(x, y);
                return EM_FALSE;
        }
    }

    static EM_BOOL on_key(int, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<WebRun*>(user);
        const std::optional<engine::Key> key = key_for(e->code);
        if (!key)
            return EM_FALSE;
        self->input_->key_down(*key, e->repeat != 0);
        // The arrows and the space bar would scroll the page.
        return EM_TRUE;
    }

    static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto* self = static_cast<WebRun*>(user);
        self->set_paused(e->hidden != 0);
        // A hidden page gets no frames; the next one after it returns starts the clock afresh.
        if (!e->hidden)
            self->last_frame_ms_ = 0.0;
        return EM_FALSE;
    }

    GameOptions options_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<render_gl::FrameRenderer> renderer_;
    std::unique_ptr<engine::Runner> runner_;
    std::unique_ptr<RunMessages> messages_;
    std::unique_ptr<frontend::PointerInput> input_;
    float css_width_ = 1.0f;
    float css_height_ = 1.0f;
    float canvas_left_ = 0.0f;
    float canvas_top_ = 0.0f;
    int pixel_width_ = 0;
    int pixel_height_ = 0;
    double last_frame_ms_ = 0.0;
    bool paused_ = false;
    bool quit_ = false;
    bool gl_checked_ = false;
    double render_ms_ = 0.0;
};

// The page's one run; it lives as long as the page.
std::unique_ptr<WebRun> g_run;

void run_frame(void* run) {
    static_cast<WebRun*>(run)->frame();
}

} // namespace
} // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void doubleroll_back_key() {
    if (web::g_run)
        web::g_run->back_key();
}

EMSCRIPTEN_KEEPALIVE void doubleroll_page_hide() {
    if (web::g_run)
        web::g_run->page_hide();
}

EMSCRIPTEN_KEEPALIVE int doubleroll_button_place(const char* label, float* place) {
    return web::g_run && label && place ? web::g_run->button_place(label, place) : 0;
}

} // extern "C"

int main() {
    GameOptions options = web::OptionsFromPage();
    options.dataDir = web::data_root;
    web::g_run = std::make_unique<web::WebRun>(std::move(options));
    if (const std::string problem = web::g_run->start(); !problem.empty()) {
        PrintProblem(problem);
        EM_ASM({ doublerollPage.fail(UTF8ToString($0)); }, problem.c_str());
        return kExitCannotStart;
    }
    // Frames at the display's pace (requestAnimationFrame); main returns and the page runs on.
    emscripten_set_main_loop_arg(&web::run_frame, web::g_run.get(), 0, EM_FALSE);
    return 0;
}
