// The inside of one tween: its clocks, shape, target and callbacks; shared by the runner and its handles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/curve.h"
#include "engine/math/ease.h"
#include "engine/scene/ref.h"

namespace engine {

class Tweens;

// What a tween moves. `begin` reads the starting value when the tween begins moving; `apply`
// writes the value at eased fraction f of the way (0: the start, 1: exactly the end value).
class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    virtual void begin() {}
    virtual void apply(float fraction) = 0;
};

struct TweenState {
    Tweens* owner = nullptr;
    std::unique_ptr<TweenTrack> track; // none for a delayed call
    std::string id;
    // The tween's life is bound to this target's; `has_target` tells "no target" from "target gone".
    std::weak_ptr<LifeToken> target;
    bool has_target = false;

    bool unscaled = false;
    float delay = 0.0f;
    float duration = 0.0f;
    Ease ease = default_ease;
    std::optional<Curve> curve;

    std::function<void()> on_step;
    std::function<void()> on_done;

    // Readings of both clocks when the tween was made, so the clock can be chosen after creation.
    double made_at_scaled = 0.0;
    double made_at_unscaled = 0.0;
    uint64_t made_in_frame = 0;
    bool begun = false;
    bool ended = false;

    bool target_alive() const {
        if (!has_target)
            return true;
        const auto token = target.lock();
        return token && token->alive;
    }
    bool live() const { return !ended && target_alive(); }
};

} // namespace engine
