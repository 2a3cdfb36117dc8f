// The world and the frame order.
#include "engine/run/world.h"

#include "engine/anim/tweens.h"
#include "engine/headless/recording_analytics.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_haptics.h"
#include "engine/io/asset_loader.h"
#include "engine/io/data_folder.h"
#include "engine/io/preference_store.h"
#include "engine/physics/physics.h"
#include "engine/run/delayed_calls.h"
#include "engine/run/input.h"
#include "engine/run/invariant.h"
#include "engine/run/log.h"
#include "engine/run/random.h"
#include "engine/run/routine_scheduler.h"
#include "engine/run/time.h"
#include "engine/scene/scene.h"
#include "engine/services/camera_rig.h"
#include "engine/ui/ui_event_system.h"

namespace engine {
Log& log() {
    // Lines written with no world (start-up, command line) still reach a log.
    static Log process_log;
    return World::current() ? World::current()->log() : process_log;
}

World::World(WorldSettings settings)
    : settings_(std::move(settings)),
      screen_(settings_.screen),
      log_(std::make_unique<Log>()),
      time_(std::make_unique<Time>()),
      random_(std::make_unique<Random>(settings_.seed)),
      input_(std::make_unique<Input>()),
      data_folder_(std::make_unique<DataFolder>(
          settings_.data_dir.value_or(DataFolder::default_root(settings_.app_name)))),
      audio_(std::make_unique<RecordingAudio>()),
      haptics_(std::make_unique<RecordingHaptics>()),
      analytics_(std::make_unique<RecordingAnalytics>()),
      physics_(std::make_unique<Physics>()),
      tweens_(std::make_unique<Tweens>()),
      assets_(std::make_unique<AssetLoader>()),
      ui_events_(std::make_unique<UIEventSystem>()),
      routines_(std::make_unique<RoutineScheduler>(*time_)),
      delayed_calls_(std::make_unique<DelayedCalls>(*time_)),
      previous_(current_) {
    time_->set_fixed_delta(settings_.fixed_delta);
    current_ = this;
    // Made once this world is current, so a warning about a damaged store reaches its log.
    preferences_ = std::make_unique<PreferenceStore>(*data_folder_);
    scene_ = std::make_unique<Scene>("Main");
}

World::~World() {
    // The scene goes first, while every service its components may call still exists.
    scene_->unload(false);
    scene_.reset();
    current_ = previous_;
}

World& world() {
    World* const current = World::current();
    ENGINE_INVARIANT(current != nullptr,
                     "engine::world() was called with no world: make an engine::World first");
    return *current;
}

Scene& scene() {
    return world().scene();
}
Time& time() {
    return world().time();
}
Random& random() {
    return world().random();
}
Input& input() {
    return world().input();
}

void World::set_audio(std::unique_ptr<AudioPort> port) {
    audio_ = std::move(port);
}
void World::set_haptics(std::unique_ptr<HapticsPort> port) {
    haptics_ = std::move(port);
}
void World::set_analytics(std::unique_ptr<AnalyticsPort> port) {
    analytics_ = std::move(port);
}
std::unique_ptr<HapticsPort> World::take_haptics() {
    return std::move(haptics_);
}
std::unique_ptr<AnalyticsPort> World::take_analytics() {
    return std::move(analytics_);
}
std::unique_ptr<AudioPort> World::take_audio() {
    return std::move(audio_);
}

void World::run_frame(float real_dt) {
    // Its components reach their world through world(): run while another is current, they would
    // find that one's scene, singletons and bus.
    ENGINE_INVARIANT(current_ == this, "a world's frame runs only while it is the current world");
    // 1. Input and clocks.
    input_->latch();
    time_->begin_frame(real_dt);

    // 2. Fixed steps for rigid bodies, on scaled time.
    const float fixed = time_->fixed_delta();
    if (fixed > 0.0f) {
        fixed_accumulator_ += time_->delta();
        int steps = 0;
        while (fixed_accumulator_ >= fixed && steps < 8) {
            physics_->step(fixed);
            fixed_accumulator_ -= fixed;
            ++steps;
        }
        if (steps == 8)
            fixed_accumulator_ = 0.0; // drop a backlog rather than spiral
    }

    // 3. Start, 4. update (the UI hears this frame's presses first).
    scene_->run_starts();
    ui_events_->process(*input_);
    scene_->run_updates(time_->delta());

    // 5. Tweens.
    tweens_->advance(time_->delta(), time_->unscaled_delta());

    // 6. Routines, delayed calls, finished loads.
    routines_->resume_due();
    delayed_calls_->run_due();
    assets_->deliver_completed();

    // 7. Late update.
    scene_->run_late_updates();

    // 8. Render: cameras take their rigs' poses, then the frontend draws.
    place_cameras();
    if (render_hook_)
        render_hook_(render_user_);

    // 9. End of frame.
    routines_->resume_end_of_frame();

    // 10. Deferred destruction.
    scene_->flush_destroys();
}

void World::notify_pause(bool paused) {
    scene_->notify_pause(paused);
}

void World::notify_quit() {
    scene_->notify_quit();
}

} // namespace engine
