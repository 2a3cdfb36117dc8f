// Runner: the one frame driver every frontend uses: a world, its frame step, and a finger and keys
// that a script, a test or a window's events move.
#pragma once

#include <functional>
#include <memory>

#include "engine/math/vector.h"
#include "engine/run/input.h"
#include "engine/run/world.h"

namespace engine {

class RecordingAudio;
class RecordingHaptics;
class RecordingAnalytics;

// Headless runs keep the step fixed and take no clock of the machine, so the same input gives the same
// frames on every run; a window sets the step from its own clock before each frame.
class Runner {
public:
    explicit Runner(WorldSettings settings = {}, float dt = 1.0f / 60.0f);

    World& world() { return *world_; }
    float dt() const { return dt_; }
    void set_dt(float dt) { dt_ = dt; }

    void run_frame();
    void run_frames(int count);
    // Runs frames until `done()` is true (checked before each frame) or `max_frames` have run;
    // answers whether `done()` became true.
    bool run_until(const std::function<bool()>& done, int max_frames);
    // Runs frames until at least `seconds` of game time have passed (or unscaled time, when the
    // time scale is 0, so a paused game cannot hang a script).
    void run_seconds(float seconds);

    // The finger, in screen pixels from the bottom-left. Each call queues an event for the next frame.
    void press(Vector2 position);
    void move(Vector2 position);
    void release();
    void key(Key key);
    // A press on one frame and a release on the next.
    void tap(Vector2 position);
    // Press at `from`, move to `to` in `steps` equal moves (one frame each), release on the next frame.
    void drag(Vector2 from, Vector2 to, int steps);
    Vector2 finger() const { return finger_; }
    bool finger_down() const { return down_; }

    // The recording doubles the world starts with (nullptr once a frontend has replaced them).
    RecordingAudio* audio();
    RecordingHaptics* haptics();
    RecordingAnalytics* analytics();

private:
    std::unique_ptr<World> world_;
    float dt_;
    Vector2 finger_{};
    bool down_ = false;
};

} // namespace engine
