// Runner: frames on the world, and the finger and keys queued for them.
#include "engine/run/runner.h"

#include "engine/headless/recording_analytics.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_haptics.h"
#include "engine/run/time.h"

namespace engine {

// Steps a world it owns by a set frame time and feeds it pointer and key events. Events only wait
// in the input queue until the next frame latches them, so the gestures run a frame after each
// event to let the game see it. The last finger position is kept here because a release takes
// none.
Runner::Runner(WorldSettings settings, float dt)
    : world_(std::make_unique<World>(std::move(settings))), dt_(dt) {}

void Runner::run_frame() {
    world_->run_frame(dt_);
}

void Runner::run_frames(int count) {
    for (int i = 0; i < count; ++i)
        run_frame();
}

bool Runner::run_until(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (done())
            return true;
        run_frame();
    }
    // Asked once more, as the last frame may have fulfilled it; with max_frames 0 this is the only
    // check.
    return done();
}

void Runner::run_seconds(float seconds) {
    Time& t = world_->time();
    const double start = t.time();
    const double start_real = t.unscaled_time();
    // Half a step of slack so float steps of 1/60 s land on the frame that reaches the time.
    const double target = seconds - dt_ * 0.5;
    while (t.time() - start < target) {
        // Game time stands still at scale 0, so the unscaled time since the call began ends the
        // loop instead. At a step of 1/60, 0.1 seconds gives a target near 0.0917: five frames
        // fall short and the sixth reaches it.
        if (t.time_scale() == 0.0f && t.unscaled_time() - start_real >= target)
            break;
        run_frame();
    }
}

void Runner::press(Vector2 position) {
    finger_ = position;
    down_ = true;
    world_->input().feed_pointer_down(position);
}

void Runner::move(Vector2 position) {
    finger_ = position;
    world_->input().feed_pointer_move(position);
}

void Runner::release() {
    down_ = false;
    // Goes up where the finger was last pressed or moved to.
    world_->input().feed_pointer_up(finger_);
}

void Runner::key(Key k) {
    world_->input().feed_key_down(k);
}

void Runner::tap(Vector2 position) {
    press(position);
    run_frame();
    release();
    run_frame();
}

void Runner::drag(Vector2 from, Vector2 to, int steps) {
    press(from);
    run_frame();
    for (int i = 1; i <= steps; ++i) {
        // From 0 to 100 in 4 steps this gives 25, 50, 75 and 100. With steps 0 the loop is
        // skipped, and the drag becomes a tap at `from`.
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        run_frame();
    }
    release();
    run_frame();
}

RecordingAudio* Runner::audio() {
    return dynamic_cast<RecordingAudio*>(&world_->audio());
}
RecordingHaptics* Runner::haptics() {
    return dynamic_cast<RecordingHaptics*>(&world_->haptics());
}
RecordingAnalytics* Runner::analytics() {
    return dynamic_cast<RecordingAnalytics*>(&world_->analytics());
}

} // namespace engine
