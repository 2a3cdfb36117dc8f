// Clocks: game time (scaled), unscaled time, the frame step, the time scale and the fixed step.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of this frame, scaled by the time scale.
    float delta() const { return delta_; }
    float unscaled_delta() const { return unscaled_delta_; }
    // Seconds since the world began: game time advances at the time scale, unscaled time does not.
    double time() const { return time_; }
    double unscaled_time() const { return unscaled_time_; }
    float time_f() const { return static_cast<float>(time_); }
    float unscaled_time_f() const { return static_cast<float>(unscaled_time_); }

    float time_scale() const { return time_scale_; }
    // Negative scales are clamped to 0 (which holds scaled waits and tweens).
    void set_time_scale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }

    float fixed_delta() const { return fixed_delta_; }
    void set_fixed_delta(float seconds) { fixed_delta_ = seconds; }

    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

    // A frame step longer than this is cut to it, so a stall never moves the game in one big jump.
    float maximum_delta() const { return maximum_delta_; }
    void set_maximum_delta(float seconds) { maximum_delta_ = seconds; }

    // Frames begun so far; the first frame has number 0.
    uint64_t frame_count() const { return frame_count_; }
    // How many frames have begun: 0 before the first, 1 during it. Waits compare against this so
    // that something started before the first frame is due in that frame.
    uint64_t frames_begun() const { return frames_begun_; }

    // The world's frame begins here.
    void begin_frame(float real_dt);

private:
    float delta_ = 0.0f;
    float unscaled_delta_ = 0.0f;
    double time_ = 0.0;
    double unscaled_time_ = 0.0;
    float time_scale_ = 1.0f;
    float fixed_delta_ = 0.02f;
    int target_frame_rate_ = -1;
    float maximum_delta_ = 1.0f / 20.0f;
    uint64_t frame_count_ = 0;
    uint64_t frames_begun_ = 0;
    bool started_ = false;
};

} // namespace engine
