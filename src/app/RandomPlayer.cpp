// The random player's gestures.
#include "app/RandomPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_draw_list.h"

namespace {

// The labels of the buttons drawn on screen now, each once, in a fixed order.
std::vector<std::string> ButtonsOnScreen() {
    // A set drops repeated labels and sorts them, so drawn buttons Retry, Menu, Retry give Menu,
    // Retry. The random pick then depends on which labels are shown and not on the order they were
    // drawn in, which keeps a seed repeatable.
    std::set<std::string> labels;
    for (const engine::UIDrawItem& item : engine::ui_draw_list()) {
        // Fully transparent items and those with an empty rectangle are in the draw list but give
        // a finger nothing to press.
        if (!item.button || item.alpha <= 0.0f || item.screen_rect.width <= 0.0f ||
            item.screen_rect.height <= 0.0f)
            continue;
        // A script names a button by its label, so one without a label could not be written down
        // and is left out.
        if (std::string label = item.button->label_text(); !label.empty())
            labels.insert(std::move(label));
    }
    return {labels.begin(), labels.end()};
}

ScriptAction Bare(ScriptAction::Kind kind) {
    ScriptAction action;
    action.kind = kind;
    return action;
}

} // namespace

// `low` must not be above `high`. Each call advances the one shared generator, so adding, removing
// or reordering calls changes all the gestures that follow for the same seed.
int RandomPlayer::Uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

// Whole pixels, so the script's text is short and reads back exactly.
float RandomPlayer::Coordinate(float size) {
    // A width of 1080 gives 0 to 1079. The max keeps the range valid for a screen of size 0, which
    // gives 0.
    return static_cast<float>(Uniform(0, std::max(0, static_cast<int>(size) - 1)));
}

ScriptAction RandomPlayer::At(ScriptAction::Kind kind, float x, float y) const {
    ScriptAction action = Bare(kind);
    action.x = x;
    action.y = y;
    return action;
}

// One draw picks the kind of gesture and further draws fill in its details. The returned actions
// belong together and are to be played in order: a drag, for example, ends with the release of its
// own press.
std::vector<ScriptAction> RandomPlayer::Next(const engine::Screen& screen) {
    using K = ScriptAction::Kind;
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    // The share of each gesture, out of 100.
    enum Gesture { swipe, drag, flick, tap, button, back, pause, frames, idle, wait };
    // Listed in the order of the enum above, since the drawn index is cast straight to a Gesture:
    // index 4, `button`, has weight 22. A new gesture needs an entry in both, at the same place.
    static constexpr std::array<int, 10> weights = {28, 8, 10, 8, 22, 3, 4, 8, 7, 2};
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    switch (static_cast<Gesture>(pick(random_))) {
        case swipe: {
            ScriptAction action = Bare(K::swipe);
            // The cast relies on Direction having exactly four values, numbered 0 to 3.
            action.direction = static_cast<ScriptAction::Direction>(Uniform(0, 3));
            return {action};
        }
        case drag: {
            // From anywhere, any way and any length, a few frames of movement: swipes too short,
            // too slow, diagonal or off the screen's edge.
            float x = Coordinate(width);
            // x and y are drawn in separate statements, which fixes their order; as arguments of
            // one call they could be evaluated in either order and the same seed could give
            // different points.
            float y = Coordinate(height);
            std::vector<ScriptAction> actions = {At(K::press, x, y)};
            const int moves = Uniform(1, 6);
            // Drawn once and repeated for each move, so the drag is a straight line at an even
            // pace. Six moves of 300 go 1800 pixels, well past the edge of many screens, and
            // nothing clamps them.
            const float dx = static_cast<float>(Uniform(-300, 300));
            const float dy = static_cast<float>(Uniform(-300, 300));
            for (int i = 0; i < moves; ++i) {
                x += dx;
                y += dy;
                actions.push_back(At(K::move, x, y));
            }
            actions.push_back(Bare(K::release));
            return actions;
        }
        case flick: {
            const float x = Coordinate(width);
            const float y = Coordinate(height);
            const float length = static_cast<float>(Uniform(20, 500));
            const bool across = Uniform(0, 1) == 0;
            const float sign = Uniform(0, 1) == 0 ? -1.0f : 1.0f;
            const float skew = static_cast<float>(Uniform(-40, 40));
            // The length goes along the chosen axis and the skew along the other. From (500, 800)
            // with length 100, across, sign -1 and skew 10, the flick ends at (400, 810).
            const float tx = across ? x + sign * length : x + skew;
            const float ty = across ? y + skew : y + sign * length;
            return {At(K::press, x, y), At(K::move, tx, ty), Bare(K::release)};
        }
        case tap: {
            const float x = Coordinate(width);
            const float y = Coordinate(height);
            return {At(K::press, x, y), Bare(K::release)};
        }
        case button: {
            const std::vector<std::string> labels = ButtonsOnScreen();
            // Without this return the pick below would ask for a number from 0 to -1, which the
            // distribution does not allow.
            if (labels.empty())
                return {Bare(K::idle)};
            ScriptAction action = Bare(K::button);
            action.label = labels[static_cast<std::size_t>(Uniform(0, static_cast<int>(labels.size()) - 1))];
            return {action};
        }
        case back:
            return {Bare(K::back)};
        case pause:
            // The system pauses the game and resumes it later, never twice in a row.
            paused_ = !paused_;
            // The flag flips when the action is made, not when it is played, so dropping a
            // returned action would put it out of step with the game. It starts false, so the
            // first of these is a pause.
            return {Bare(paused_ ? K::pause : K::resume)};
        case frames: {
            ScriptAction action = Bare(K::frames);
            action.count = Uniform(1, 40);
            return {action};
        }
        case idle:
            return {Bare(K::idle)};
        case wait: {
            ScriptAction action = Bare(K::wait);
            // Drawn in tenths, which gives 0.1 to 3.0 seconds.
            action.seconds = static_cast<float>(Uniform(1, 30)) / 10.0f;
            return {action};
        }
    }
    return {Bare(K::idle)};
}
