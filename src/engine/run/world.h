// World: everything one run of the game owns (scene, clocks, input, services), and the frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

#include "engine/render/screen.h"

namespace engine {

class Scene;
class Time;
class Random;
class Log;
class Input;
class RoutineScheduler;
class DelayedCalls;
class Physics;
class Tweens;
class AssetLoader;
class UIEventSystem;
class DataFolder;
class PreferenceStore;
class AudioPort;
class HapticsPort;
class AnalyticsPort;

struct WorldSettings {
    // Where the save file and preferences live; the XDG data folder when not set.
    std::optional<std::filesystem::path> data_dir;
    // Root of the shipped assets (configuration, levels).
    std::filesystem::path assets_dir = "assets";
    uint64_t seed = 1;
    Screen screen{};
    float fixed_delta = 0.02f;
};

// One world exists at a time and is reached through `world()`. Tests make a fresh world per test,
// so nothing (singleton caches included) leaks from one test to the next.
class World {
public:
    explicit World(WorldSettings settings = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    static bool exists() { return current_ != nullptr; }
    // The world that exists, or null: one load, for paths that run many times a frame.
    static World* current() { return current_; }

    // One frame of `real_dt` seconds, in the fixed order of docs/ARCHITECTURE.md.
    void run_frame(float real_dt);
    // Application pause (true) and resume (false), and quit: every live component hears them.
    void notify_pause(bool paused);
    void notify_quit();

    Scene& scene() { return *scene_; }
    Time& time() { return *time_; }
    Random& random() { return *random_; }
    Log& log() { return *log_; }
    Input& input() { return *input_; }
    Screen& screen() { return screen_; }
    RoutineScheduler& routines() { return *routines_; }
    DelayedCalls& delayed_calls() { return *delayed_calls_; }
    Physics& physics() { return *physics_; }
    Tweens& tweens() { return *tweens_; }
    AssetLoader& assets() { return *assets_; }
    UIEventSystem& ui_events() { return *ui_events_; }
    DataFolder& data_folder() { return *data_folder_; }
    PreferenceStore& preferences() { return *preferences_; }
    const std::filesystem::path& assets_dir() const { return settings_.assets_dir; }

    AudioPort& audio() { return *audio_; }
    HapticsPort& haptics() { return *haptics_; }
    AnalyticsPort& analytics() { return *analytics_; }
    // Frontends plug in their own ports; the defaults record and play nothing.
    void set_audio(std::unique_ptr<AudioPort> port);
    void set_haptics(std::unique_ptr<HapticsPort> port);
    void set_analytics(std::unique_ptr<AnalyticsPort> port);
    // Hand the current port over (to wrap it); the world is left without one until a set_ call.
    std::unique_ptr<HapticsPort> take_haptics();
    std::unique_ptr<AnalyticsPort> take_analytics();
    std::unique_ptr<AudioPort> take_audio();

    // Per-world storage for caches that must not outlive the world (configuration assets, for one).
    template <class T>
    std::shared_ptr<T> slot() const {
        const auto it = slots_.find(std::type_index(typeid(T)));
        return it == slots_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    void set_slot(std::shared_ptr<T> value) {
        slots_[std::type_index(typeid(T))] = std::move(value);
    }
    // The world's T, default-made the first time it is asked for; one lookup, no reference count.
    template <class T>
    T& ensure_slot() {
        std::shared_ptr<void>& entry = slots_[std::type_index(typeid(T))];
        if (!entry)
            entry = std::make_shared<T>();
        return *static_cast<T*>(entry.get());
    }

    // A hook the frontend runs as the render phase of each frame.
    using RenderHook = void (*)(void* user);
    void set_render_hook(RenderHook hook, void* user) {
        render_hook_ = hook;
        render_user_ = user;
    }

    // What the platform does with a back press the game has nowhere to take (its first screen): a
    // browser page leaves, as the browser's own back would; a window does nothing (its close
    // button quits), and neither does a run without one.
    using BackOutHook = void (*)(void* user);
    void set_back_out_hook(BackOutHook hook, void* user) {
        back_out_hook_ = hook;
        back_out_user_ = user;
    }
    void back_out() {
        if (back_out_hook_)
            back_out_hook_(back_out_user_);
    }

private:
    static inline World* current_ = nullptr;
    WorldSettings settings_;
    Screen screen_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<DataFolder> data_folder_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<AudioPort> audio_;
    std::unique_ptr<HapticsPort> haptics_;
    std::unique_ptr<AnalyticsPort> analytics_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<AssetLoader> assets_;
    std::unique_ptr<UIEventSystem> ui_events_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<DelayedCalls> delayed_calls_;
    std::unique_ptr<Scene> scene_;
    RenderHook render_hook_ = nullptr;
    void* render_user_ = nullptr;
    BackOutHook back_out_hook_ = nullptr;
    void* back_out_user_ = nullptr;
    std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
    World* previous_ = nullptr;
    double fixed_accumulator_ = 0.0;
};

// The current world. Only valid while one exists.
World& world();

// Shorthands for the pieces game code reaches most.
Scene& scene();
Time& time();
Random& random();
Input& input();

} // namespace engine
