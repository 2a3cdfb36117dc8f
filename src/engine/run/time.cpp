// The clocks' advance at the start of each frame.
#include "engine/run/time.h"

#include <algorithm>

namespace engine {

void Time::begin_frame(float real_dt) {
    if (started_)
        ++frame_count_;
    started_ = true;
    ++frames_begun_;
    unscaled_delta_ = std::clamp(real_dt, 0.0f, maximum_delta_);
    delta_ = unscaled_delta_ * time_scale_;
    unscaled_time_ += unscaled_delta_;
    time_ += delta_;
}

} // namespace engine
