// PointerInput: the mouse, touches and keys of the window as the game's one finger and keys.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "engine/math/vector.h"
#include "engine/run/input.h"

namespace frontend {

// Positions arrive in the window's own units (points; SDL mouse coordinates, or touch coordinates
// as fractions of the window) and go to the engine as drawable pixels from the bottom-left, the
// units of the game's Screen, so high-DPI windows line up.
//
// One finger at a time: the left mouse button or the first touch, whichever comes first, owns the
// pointer until it lifts; a second touch or the mouse meanwhile is ignored. An arrow key or W, A,
// S, D plays a swipe as a finger would, over five frames: press at the screen centre, three moves
// of a third of the reach each, release.
//
// Events wait here and go to the engine one a frame (moves in between merged into one): the game
// reads where a swipe began on the frame of the press and sees it only on frames the finger is
// held, so in a slow frame moves must neither overwrite the press nor share the release's frame.
class PointerInput {
public:
    explicit PointerInput(engine::Input& input) : input_(input) {}

    // The window in points and its drawable in pixels.
    void set_geometry(int window_width, int window_height, int pixel_width, int pixel_height);
    // How far a key swipe travels, in reference pixels (the game's swipe distance, with room to
    // spare); on the screen that is times its density (pixels per reference pixel).
    void set_swipe_reach(float pixels) { swipe_reach_ = pixels; }
    void set_density(float density) { density_ = density; }

    void mouse_down(float x, float y);
    void mouse_move(float x, float y);
    void mouse_up(float x, float y);
    // `x`, `y` are fractions of the window, 0..1 from the top-left, as SDL reports touches.
    void finger_down(int64_t finger, float x, float y);
    void finger_move(int64_t finger, float x, float y);
    void finger_up(int64_t finger, float x, float y);
    // The game hears every key; the four directions also swipe. Repeats (a key held down) do not
    // swipe again.
    void key_down(engine::Key key, bool repeat);
    // The window lost the pointer (focus gone, minimised): a finger down is lifted where it is, so
    // the game never waits for a release that will not come.
    void cancel_pointer();

    // Before each frame: feeds the next waiting event, or else the next step of a key swipe.
    void before_frame();

    bool pointer_down() const { return owner_ != Owner::none; }
    bool swiping() const { return !steps_.empty(); }
    // Points to pixels from the bottom-left.
    engine::Vector2 to_pixels(float x, float y) const;

private:
    enum class Owner { none, mouse, touch, keys };
    enum class StepKind { down, move, up };
    struct Step {
        StepKind kind;
        engine::Vector2 position;
    };
    engine::Vector2 touch_to_pixels(float x, float y) const;
    void queue_swipe(engine::Vector2 direction);
    void queue(StepKind kind, engine::Vector2 position);
    static void feed(engine::Input& input, const Step& step);

    engine::Input& input_;
    float window_width_ = 1.0f;
    float window_height_ = 1.0f;
    float pixel_width_ = 1.0f;
    float pixel_height_ = 1.0f;
    float swipe_reach_ = 240.0f;
    float density_ = 1.0f;
    Owner owner_ = Owner::none;
    int64_t finger_ = 0;
    engine::Vector2 last_{};
    std::deque<Step> pending_; // from the mouse and touches
    std::deque<Step> steps_;   // of key swipes, one a frame
};

} // namespace frontend
