// Input as the game reads it: the one finger (primary pointer) and keys, latched once per frame.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

enum class Key { escape, up, down, left, right, w, a, s, d, space, enter, u, backspace };

class Input {
public:
    // Game side. Positions are screen pixels with the origin at the bottom-left.
    bool pointer_went_down() const { return went_down_; }
    bool pointer_went_up() const { return went_up_; }
    // True on every frame the pointer is down, the frame it went down included.
    bool pointer_held() const { return held_; }
    Vector2 pointer_position() const { return position_; }
    // Presses so far, the one down now included: a press is told apart from the one before it even
    // by a reader that first looks while it is already held.
    std::uint64_t pointer_presses() const { return presses_; }
    // Where the latest press went down.
    Vector2 pointer_press_position() const { return press_position_; }
    bool key_went_down(Key key) const;
    // The device's back key (Escape on a desktop).
    bool back_went_down() const { return key_went_down(Key::escape); }

    // Backend side, between frames. Events queue up; each frame takes at most one press and one
    // release, in order, so a tap shorter than a frame still gives a press frame and a release frame.
    // A press frame takes nothing after the press: its position is where the finger went down.
    void feed_pointer_down(Vector2 position);
    void feed_pointer_move(Vector2 position);
    void feed_pointer_up(Vector2 position);
    // Each press of a key counts once, however soon it is released: a frame takes one press of
    // each key, and further presses of the same key go to the frames after it, one a frame.
    void feed_key_down(Key key);

    // Start of the frame: takes this frame's share of the queued events.
    void latch();

private:
    enum class EventKind { down, move, up };
    struct Event {
        EventKind kind;
        Vector2 position;
    };

    std::deque<Event> events_;
    std::vector<Key> queued_keys_;
    std::vector<Key> keys_this_frame_;
    Vector2 position_{};
    Vector2 press_position_{};
    std::uint64_t presses_ = 0;
    bool held_ = false;
    bool went_down_ = false;
    bool went_up_ = false;
};

} // namespace engine
