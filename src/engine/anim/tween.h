// Tween: a handle to one running tween, and the builder calls that shape it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/curve.h"
#include "engine/math/ease.h"

namespace engine {

struct TweenState;
struct LifeToken;

// A handle reads as not running once its tween has ended, been killed or lost its target; every
// call on such a handle does nothing. Shape a tween in the statement that makes it: settings
// changed after it has begun moving take effect from the next frame on.
//
//   world().tweens().move_to(piece.transform(), above, 0.2f).eased(Ease::out_circ).then([&] { ... });
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    // The ease over normalised time (out-quad unless told otherwise).
    Tween eased(Ease ease) const;
    // A keyframed curve over normalised time 0..1 in place of an ease: at time t the value has
    // moved the fraction curve(t) of the way (a curve that returns to 0 ends where it began).
    Tween eased(Curve curve) const;
    // Runs on unscaled time, so it goes on while the time scale is 0. Scaled time is the default.
    Tween unscaled(bool on_unscaled_time = true) const;
    Tween named(std::string id) const;
    // Waits this many seconds (on the tween's clock) before it begins moving.
    Tween after(float seconds) const;
    // Runs once, in the tween phase, when the tween reaches its end (after the final value is
    // written). Not run when the tween is killed or loses its target.
    Tween then(std::function<void()> action) const;
    // Runs after every value the tween writes.
    Tween each_step(std::function<void()> callback) const;
    // Ties the tween's life to `target` (anything with a life token: a scene object, a component,
    // a transform): once that is destroyed the tween ends quietly, calling nothing.
    template <class T>
    Tween bound_to(const T& target) const {
        return bound_to_token(target.life_token());
    }

    bool running() const;
    // Ends the tween where it stands, without its completion action.
    void kill() const;
    // Jumps to the end: writes the final value, then runs the completion action.
    void complete() const;

private:
    Tween bound_to_token(const std::shared_ptr<LifeToken>& token) const;

    std::weak_ptr<TweenState> state_;
};

} // namespace engine
