// Input latching.
#include "engine/run/input.h"

#include <algorithm>

namespace engine {

bool Input::key_went_down(Key key) const {
    return std::find(keys_this_frame_.begin(), keys_this_frame_.end(), key) != keys_this_frame_.end();
}

void Input::feed_pointer_down(Vector2 position) {
    events_.push_back({EventKind::down, position});
}
void Input::feed_pointer_move(Vector2 position) {
    events_.push_back({EventKind::move, position});
}
void Input::feed_pointer_up(Vector2 position) {
    events_.push_back({EventKind::up, position});
}
void Input::feed_key_down(Key key) {
    queued_keys_.push_back(key);
}

void Input::latch() {
    went_down_ = false;
    went_up_ = false;
    while (!events_.empty()) {
        const Event e = events_.front();
        // The press frame reads where the finger went down: moves that came in after it belong to
        // the next frame, or a swipe would begin where the finger already is.
        if (went_down_)
            break;
        if (e.kind == EventKind::down) {
            if (went_up_)
                break; // the next press belongs to a later frame
            if (!held_) {
                went_down_ = true;
                ++presses_;
                press_position_ = e.position;
            }
            held_ = true;
        } else if (e.kind == EventKind::up) {
            if (went_up_ || went_down_)
                break; // a press is held for at least its own frame
            if (held_)
                went_up_ = true;
            held_ = false;
        }
        position_ = e.position;
        events_.pop_front();
    }
    keys_this_frame_.clear();
    std::vector<Key> later;
    for (const Key key : queued_keys_) {
        if (std::find(keys_this_frame_.begin(), keys_this_frame_.end(), key) == keys_this_frame_.end())
            keys_this_frame_.push_back(key);
        else
            later.push_back(key);
    }
    queued_keys_ = std::move(later);
}

} // namespace engine
