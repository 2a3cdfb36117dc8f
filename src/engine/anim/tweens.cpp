// The tween runner: making tweens, advancing them on the world's clocks, and ending them.
#include "engine/anim/tweens.h"

#include <algorithm>
#include <utility>

#include "engine/anim/tween_state.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"

namespace engine {
namespace {

// The end values are written exactly, not as a + (b − a) · 1, so a tween lands on its target.
float blend(float a, float b, float f) {
    if (f == 1.0f)
        return b;
    if (f == 0.0f)
        return a;
    // Fractions outside 0..1 extrapolate, so an overshooting curve passes the target: from 10 to
    // 20 at 1.2 gives 22.
    return a + (b - a) * f;
}

Vector3 blend(Vector3 a, Vector3 b, float f) {
    if (f == 1.0f)
        return b;
    if (f == 0.0f)
        return a;
    return Vector3::lerp_unclamped(a, b, f);
}

// Durations and delays that are negative (or not numbers) count as none.
float at_least_zero(float seconds) {
    return seconds > 0.0f ? seconds : 0.0f;
}

// Has no begin() of its own: the start is the value given at creation, not one read when the tween
// begins moving.
class FloatTrack final : public TweenTrack {
public:
    FloatTrack(float from, float to, std::function<void(float)> setter)
        : from_(from), to_(to), setter_(std::move(setter)) {}
    void apply(float f) override {
        if (setter_)
            setter_(blend(from_, to_, f));
    }

private:
    float from_;
    float to_;
    std::function<void(float)> setter_;
};

class PositionTrack final : public TweenTrack {
public:
    PositionTrack(Transform& transform, Vector3 to, bool local)
        : transform_(transform), to_(to), local_(local) {}
    void begin() override {
        if (Transform* t = transform_.get())
            from_ = local_ ? t->local_position() : t->position();
    }
    void apply(float f) override {
        Transform* t = transform_.get();
        if (!t)
            return;
        // Writes in the same space begin() read from; mixing the two would make a parented
        // transform jump.
        if (local_)
            t->set_local_position(blend(from_, to_, f));
        else
            t->set_position(blend(from_, to_, f));
    }

private:
    Ref<Transform> transform_;
    Vector3 from_{};
    Vector3 to_;
    bool local_;
};

class ScaleTrack final : public TweenTrack {
public:
    // One number serves all three axes, but the start is read per axis, so a non-uniform scale
    // evens out: (2, 1, 1) going to 3 is (2.5, 2, 2) at half way.
    ScaleTrack(Transform& transform, float to) : transform_(transform), to_(to, to, to) {}
    void begin() override {
        if (Transform* t = transform_.get())
            from_ = t->local_scale();
    }
    void apply(float f) override {
        if (Transform* t = transform_.get())
            t->set_local_scale(blend(from_, to_, f));
    }

private:
    Ref<Transform> transform_;
    Vector3 from_{1, 1, 1};
    Vector3 to_;
};

class AlphaTrack final : public TweenTrack {
public:
    AlphaTrack(CanvasGroup& group, float to) : group_(group), to_(to) {}
    void begin() override {
        if (CanvasGroup* g = group_.get())
            from_ = g->alpha();
    }
    void apply(float f) override {
        if (CanvasGroup* g = group_.get())
            g->set_alpha(blend(from_, to_, f));
    }

private:
    Ref<CanvasGroup> group_;
    float from_ = 1.0f;
    float to_;
};

} // namespace

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tween Tweens::add(std::unique_ptr<TweenTrack> track, float duration,
                  const std::shared_ptr<LifeToken>& target) {
    auto state = std::make_shared<TweenState>();
    state->owner = this;
    state->track = std::move(track);
    state->duration = at_least_zero(duration);
    // Without a token has_target stays false, and the tween counts as alive until it ends or is
    // killed.
    if (target) {
        state->target = target;
        state->has_target = true;
    }
    const Time& clocks = world().time();
    state->made_at_scaled = clocks.time();
    state->made_at_unscaled = clocks.unscaled_time();
    state->made_in_frame = clocks.frames_begun();
    // The list owns the state and the returned handle only refers to it weakly, so dropping the
    // handle does not stop the tween.
    tweens_.push_back(state);
    return Tween(state);
}

Tween Tweens::tween_float(float from, float to, float duration, std::function<void(float)> setter) {
    return add(std::make_unique<FloatTrack>(from, to, std::move(setter)), duration, nullptr);
}

Tween Tweens::move_to(Transform& transform, Vector3 to, float duration) {
    return add(std::make_unique<PositionTrack>(transform, to, false), duration, transform.life_token());
}

Tween Tweens::move_local_to(Transform& transform, Vector3 to, float duration) {
    return add(std::make_unique<PositionTrack>(transform, to, true), duration, transform.life_token());
}

Tween Tweens::scale_to(Transform& transform, float scale, float duration) {
    return add(std::make_unique<ScaleTrack>(transform, scale), duration, transform.life_token());
}

Tween Tweens::fade_to(CanvasGroup& group, float alpha, float duration) {
    return add(std::make_unique<AlphaTrack>(group, alpha), duration, group.life_token());
}

Tween Tweens::delayed_call(float seconds, std::function<void()> action, bool unscaled) {
    // The wait is stored as the duration, not the delay, so reaching the end is what runs the
    // action. Zero seconds still waits for the next frame, as a tween is not stepped in the frame
    // it is made.
    return add(nullptr, seconds, nullptr).unscaled(unscaled).then(std::move(action));
}

size_t Tweens::kill(std::string_view id) {
    // Unnamed tweens have an empty id, so without this check an empty argument would match all of
    // them.
    if (id.empty())
        return 0;
    size_t killed = 0;
    for (const auto& state : tweens_)
        if (state->live() && state->id == id) {
            kill_state(*state);
            ++killed;
        }
    sweep();
    return killed;
}

size_t Tweens::kill_bound_to(const std::shared_ptr<LifeToken>& token) {
    if (!token)
        return 0;
    size_t killed = 0;
    for (const auto& state : tweens_)
        if (state->live() && state->has_target && state->target.lock() == token) {
            kill_state(*state);
            ++killed;
        }
    sweep();
    return killed;
}

size_t Tweens::complete(std::string_view id) {
    if (id.empty())
        return 0;
    size_t completed = 0;
    {
        // Completion actions may make or end tweens: the list is walked by index and re-read.
        const Walking walking(*this);
        // The size is read again on each pass, so a tween with this id made by a completion action
        // is completed in the same call too.
        for (size_t i = 0; i < tweens_.size(); ++i) {
            const std::shared_ptr<TweenState> state = tweens_[i];
            if (state->live() && state->id == id) {
                complete_state(*state);
                ++completed;
            }
        }
    }
    // Has to come after the guard's scope closes, because sweep() returns at once while walking_
    // is set.
    sweep();
    return completed;
}

void Tweens::complete_one(TweenState& state) {
    {
        // The reference stays valid through the callbacks because the calling handle holds a
        // shared pointer to the state.
        const Walking walking(*this);
        complete_state(state);
    }
    sweep();
}

bool Tweens::is_running(std::string_view id) const {
    if (id.empty())
        return false;
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& state) { return state->live() && state->id == id; });
}

bool Tweens::any_bound_to(const std::shared_ptr<LifeToken>& token) const {
    if (!token)
        return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& state) {
        return state->live() && state->has_target && state->target.lock() == token;
    });
}

size_t Tweens::running_count() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& state) { return state->live(); }));
}

void Tweens::advance(float, float) {
    // The frame's steps are already on the world's clocks; ages are read from there so a tween
    // ends in the same frame as a routine's wait of the same length.
    {
        const Walking walking(*this);
        // A tween on unscaled time made by a callback in this first pass is already listed when
        // the second begins; its frame stamp is what holds it back until the next frame.
        advance_kind(false);
        advance_kind(true);
    }
    sweep();
}

void Tweens::advance_kind(bool unscaled) {
    const Time& clocks = world().time();
    const uint64_t frame = clocks.frames_begun();
    const double now = unscaled ? clocks.unscaled_time() : clocks.time();
    // Tweens made during this walk land past `count` and wait for the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copying the pointer also matters because a callback that makes a tween can reallocate
        // the list.
        const std::shared_ptr<TweenState> state = tweens_[i]; // kept alive through its callbacks
        if (state->ended || state->unscaled != unscaled || state->made_in_frame >= frame)
            continue;
        step(*state, now);
    }
}

void Tweens::step(TweenState& state, double now) {
    if (!state.target_alive()) {
        state.ended = true;
        return;
    }
    const double made = state.unscaled ? state.made_at_unscaled : state.made_at_scaled;
    // Times are absolute clock readings, so no error builds up from summing steps. Made at 5.0
    // with a delay of 0.5 and a duration of 2, a tween begins at 5.5 and ends at 7.5; at 6.5 it is
    // at 0.5.
    const double begins = made + at_least_zero(state.delay);
    if (now < begins)
        return;
    if (!state.begun) {
        state.begun = true;
        if (state.track)
            state.track->begin();
    }
    const double ends = begins + state.duration;
    // With no duration the start and end coincide, so the first step past the delay is already the
    // last.
    const bool at_end = now >= ends;
    // Not at the end means begins <= now < ends, so the duration is above zero here.
    write(state, at_end ? 1.0f : static_cast<float>((now - begins) / state.duration));
    // A setter or step callback run by write() may have killed or completed this tween, and ending
    // it again is then skipped.
    if (at_end && !state.ended)
        end(state);
}

void Tweens::write(TweenState& state, float t) {
    // Without a curve, t = 1 leaves this at exactly 1 and skips the ease, which lets blend()
    // return the end value untouched. A curve is evaluated even at 1 and may finish elsewhere.
    float fraction = 1.0f;
    if (state.curve)
        fraction = state.curve->evaluate(t);
    else if (t < 1.0f)
        fraction = evaluate_ease(state.ease, t);
    if (state.track)
        state.track->apply(fraction);
    // Checked after apply(), since the setter it calls can end the tween.
    if (state.on_step && !state.ended) {
        const auto callback = state.on_step; // the callback may replace itself
        callback();
    }
}

void Tweens::end(TweenState& state) {
    // Set before the action runs, so handle calls made from inside it find the tween ended and do
    // nothing.
    state.ended = true;
    // Moving the action out keeps it alive while it runs and releases what it captured on return.
    const auto action = std::move(state.on_done);
    state.on_done = nullptr;
    if (action)
        action();
}

void Tweens::complete_state(TweenState& state) {
    if (state.ended)
        return;
    if (!state.target_alive()) {
        state.ended = true;
        return;
    }
    // Completing during the delay still reads the start value first; a curve that returns to 0
    // would otherwise write the track's default start.
    if (!state.begun) {
        state.begun = true;
        if (state.track)
            state.track->begin();
    }
    write(state, 1.0f);
    if (!state.ended)
        end(state);
}

void Tweens::kill_state(TweenState& state) {
    // Callbacks are dropped at once, as the state may stay listed until a walk ends. A step
    // callback that kills its own tween keeps running, because write() calls a copy.
    state.ended = true;
    state.on_done = nullptr;
    state.on_step = nullptr;
}

void Tweens::sweep() {
    // Erasing mid-walk would shift later tweens to lower indices and make the loop skip some.
    // Whoever started the outermost walk sweeps once it is over.
    if (walking_)
        return;
    // Testing live() rather than `ended` also clears tweens whose target is gone but which no step
    // has marked yet.
    std::erase_if(tweens_, [](const auto& state) { return !state->live(); });
}

} // namespace engine
