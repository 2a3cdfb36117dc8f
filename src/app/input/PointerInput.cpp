// Turning window input into the game's finger and keys.
#include "app/input/PointerInput.h"

#include <algorithm>

namespace frontend {
namespace {

// Two swipes may wait behind the one playing, as the board queues two moves; more keys are dropped.
constexpr size_t max_queued_steps = 15;

} // namespace

void PointerInput::set_geometry(int window_width, int window_height, int pixel_width, int pixel_height) {
    window_width_ = static_cast<float>(std::max(1, window_width));
    window_height_ = static_cast<float>(std::max(1, window_height));
    pixel_width_ = static_cast<float>(std::max(1, pixel_width));
    pixel_height_ = static_cast<float>(std::max(1, pixel_height));
}

engine::Vector2 PointerInput::to_pixels(float x, float y) const {
    const float px = x * pixel_width_ / window_width_;
    const float py = y * pixel_height_ / window_height_;
    return {px, pixel_height_ - py};
}

engine::Vector2 PointerInput::touch_to_pixels(float x, float y) const {
    return {x * pixel_width_, (1.0f - y) * pixel_height_};
}

void PointerInput::mouse_down(float x, float y) {
    if (owner_ != Owner::none)
        return;
    owner_ = Owner::mouse;
    last_ = to_pixels(x, y);
    queue(StepKind::down, last_);
}

void PointerInput::mouse_move(float x, float y) {
    if (owner_ != Owner::mouse)
        return;
    last_ = to_pixels(x, y);
    queue(StepKind::move, last_);
}

void PointerInput::mouse_up(float x, float y) {
    if (owner_ != Owner::mouse)
        return;
    owner_ = Owner::none;
    last_ = to_pixels(x, y);
    queue(StepKind::up, last_);
}

void PointerInput::finger_down(int64_t finger, float x, float y) {
    if (owner_ != Owner::none)
        return;
    owner_ = Owner::touch;
    finger_ = finger;
    last_ = touch_to_pixels(x, y);
    queue(StepKind::down, last_);
}

void PointerInput::finger_move(int64_t finger, float x, float y) {
    if (owner_ != Owner::touch || finger != finger_)
        return;
    last_ = touch_to_pixels(x, y);
    queue(StepKind::move, last_);
}

void PointerInput::finger_up(int64_t finger, float x, float y) {
    if (owner_ != Owner::touch || finger != finger_)
        return;
    owner_ = Owner::none;
    last_ = touch_to_pixels(x, y);
    queue(StepKind::up, last_);
}

void PointerInput::cancel_pointer() {
    if (owner_ == Owner::mouse || owner_ == Owner::touch) {
        owner_ = Owner::none;
        queue(StepKind::up, last_);
    }
}

void PointerInput::key_down(engine::Key key, bool repeat) {
    if (repeat)
        return;
    input_.feed_key_down(key);
    switch (key) {
        case engine::Key::up:
        case engine::Key::w:
            queue_swipe({0, 1});
            break;
        case engine::Key::down:
        case engine::Key::s:
            queue_swipe({0, -1});
            break;
        case engine::Key::left:
        case engine::Key::a:
            queue_swipe({-1, 0});
            break;
        case engine::Key::right:
        case engine::Key::d:
            queue_swipe({1, 0});
            break;
        default:
            break;
    }
}

void PointerInput::queue_swipe(engine::Vector2 direction) {
    // A finger on the screen has the pointer; the key gives way rather than tear its press apart.
    if (owner_ == Owner::mouse || owner_ == Owner::touch)
        return;
    if (steps_.size() + 5 > max_queued_steps)
        return;
    const engine::Vector2 centre{pixel_width_ * 0.5f, pixel_height_ * 0.5f};
    const float reach = swipe_reach_ * density_;
    steps_.push_back({StepKind::down, centre});
    for (int i = 1; i <= 3; ++i)
        steps_.push_back({StepKind::move, centre + direction * (reach * static_cast<float>(i) / 3.0f)});
    steps_.push_back({StepKind::up, centre + direction * reach});
}

void PointerInput::queue(StepKind kind, engine::Vector2 position) {
    // Moves between two frames come to one: only where the finger is now counts.
    if (kind == StepKind::move && !pending_.empty() && pending_.back().kind == StepKind::move) {
        pending_.back().position = position;
        return;
    }
    pending_.push_back({kind, position});
}

void PointerInput::feed(engine::Input& input, const Step& step) {
    switch (step.kind) {
        case StepKind::down:
            input.feed_pointer_down(step.position);
            break;
        case StepKind::move:
            input.feed_pointer_move(step.position);
            break;
        case StepKind::up:
            input.feed_pointer_up(step.position);
            break;
    }
}

void PointerInput::before_frame() {
    if (!pending_.empty()) {
        feed(input_, pending_.front());
        pending_.pop_front();
        return;
    }
    if (steps_.empty())
        return;
    // The mouse or a touch came down between two queued swipes: it wins, and the swipes still
    // waiting are dropped. (While a key swipe holds the pointer, the mouse waits its five frames.)
    if (owner_ == Owner::mouse || owner_ == Owner::touch) {
        steps_.clear();
        return;
    }
    const Step step = steps_.front();
    steps_.pop_front();
    if (step.kind == StepKind::down)
        owner_ = Owner::keys;
    if (step.kind == StepKind::up)
        owner_ = Owner::none;
    feed(input_, step);
}

} // namespace frontend
