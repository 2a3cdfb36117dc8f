// Tweens: the world's runner of values animated over a duration, and of delayed calls on its clock.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/math/vector.h"

namespace engine {

class CanvasGroup;
class Transform;
struct LifeToken;
struct TweenState;
class TweenTrack;

// Reached through `world().tweens()`. Timing contract:
// - A tween advances from the frame after the one it is made in, on game time (scaled, the
//   default) or unscaled time, and reads its age off the world's clocks: a tween and a wait of the
//   same length made in the same frame end in the same frame, the tween first.
// - A tween moves from the value its target has when it begins moving (its first frame, or the
//   end of its delay) and, eased, writes exactly its end value at the end (a curve-shaped one
//   ends at the fraction its curve reads at 1).
// - A move, scale or fade is bound to what it moves: once that is destroyed the tween ends
//   quietly. `kill_target` ends the tweens bound to a target (a scene object and its transform
//   count as one target).
// - Completion actions run in the tween phase, scaled tweens before unscaled ones, each kind in
//   the order made. Killing, completing or making tweens from inside a callback is safe.
// - With a time scale of 0 scaled tweens hold and unscaled ones go on.
class Tweens {
public:
    Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;
    ~Tweens();

    // A float from `from` to `to`, handed to `setter` on every step.
    Tween tween_float(float from, float to, float duration, std::function<void(float)> setter);
    // The transform's world position (or its local position) to `to`; bound to the transform.
    Tween move_to(Transform& transform, Vector3 to, float duration);
    Tween move_local_to(Transform& transform, Vector3 to, float duration);
    // The transform's local scale to (scale, scale, scale); bound to the transform.
    Tween scale_to(Transform& transform, float scale, float duration);
    // The canvas group's alpha to `alpha`; bound to the group.
    Tween fade_to(CanvasGroup& group, float alpha, float duration);
    // Runs `action` after `seconds` on the tween clock: a tween with nothing to move.
    Tween delayed_call(float seconds, std::function<void()> action, bool unscaled = false);

    // Ends every tween with this id (or bound to this target) where it stands, running no
    // completion action. Returns how many were running. An empty id names no tween.
    size_t kill(std::string_view id);
    template <class T>
    size_t kill_target(const T& target) {
        return kill_bound_to(target.life_token());
    }
    // Jumps every tween with this id to its end and runs its completion action.
    size_t complete(std::string_view id);

    bool is_running(std::string_view id) const;
    template <class T>
    bool is_running_on(const T& target) const {
        return any_bound_to(target.life_token());
    }
    // Tweens and delayed calls not yet ended.
    size_t running_count() const;

    // Phase 5: scaled tweens, then unscaled ones. The steps are already on the world's clocks,
    // which is where tweens read their ages from.
    void advance(float scaled_dt, float unscaled_dt);

private:
    friend class Tween;

    Tween add(std::unique_ptr<TweenTrack> track, float duration, const std::shared_ptr<LifeToken>& target);
    void advance_kind(bool unscaled);
    void step(TweenState& state, double now);
    void write(TweenState& state, float t);
    void end(TweenState& state);
    void complete_state(TweenState& state);
    void complete_one(TweenState& state);
    void kill_state(TweenState& state);
    void sweep();
    size_t kill_bound_to(const std::shared_ptr<LifeToken>& token);
    bool any_bound_to(const std::shared_ptr<LifeToken>& token) const;

    // Marks a walk over the list (advancing, completing): ended tweens stay in the list until the
    // outermost walk is over, so callbacks may end or make tweens without disturbing it.
    class Walking {
    public:
        explicit Walking(Tweens& tweens) : tweens_(tweens), outer_(!tweens.walking_) {
            tweens_.walking_ = true;
        }
        Walking(const Walking&) = delete;
        Walking& operator=(const Walking&) = delete;
        ~Walking() {
            if (outer_)
                tweens_.walking_ = false;
        }

    private:
        Tweens& tweens_;
        bool outer_;
    };

    std::vector<std::shared_ptr<TweenState>> tweens_;
    bool walking_ = false;
};

} // namespace engine
