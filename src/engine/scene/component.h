// Component: a piece of behaviour or data attached to a scene object, with the lifecycle hooks.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/ref.h"

namespace engine {

class MissedUpdates;
class SceneObject;
class Scene;
class Transform;

// Lifecycle, in the order the engine calls it (see docs/ARCHITECTURE.md, "The frame"):
//   on_create   once, when the component first exists on an active object (inside instantiation)
//   on_enable   each time it becomes enabled on an active object (right after on_create the first time)
//   on_start    once, in the start phase before its first on_update
//   on_update, on_late_update   every frame while enabled on an active object (overridable, though
//                                the defaults are private: see below)
//   on_disable  each time it stops being enabled-and-active (and before on_destroy)
//   on_destroy  once, when its destruction takes effect
//   on_application_pause(bool), on_application_quit   on every live component
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool active_and_enabled() const;
    // Destruction has been requested (it takes effect at the end of the frame).
    bool destroyed() const { return !token_->alive; }

    const std::shared_ptr<LifeToken>& life_token() const { return token_; }
    uint64_t creation_order() const { return creation_order_; }
    // Out of the update walk until woken (see sleep_updates).
    bool updates_asleep() const { return asleep_; }

    // Components of the owning object, for convenience in game code.
    template <class T>
    T* find_component() const;

protected:
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_application_quit() {}

    // For the UI's own components (canvases, rect transforms, groups, images, texts, buttons):
    // attaching, enabling, disabling or destroying one changes the UI's layout, and the object's
    // transform becomes part of it. Called from the constructor.
    void set_shapes_ui() { shapes_ui_ = true; }
    // A UI setting changed: the scene's UI revision moves on (nothing happens while unattached).
    void note_ui_change() const;

    // Called when the component stops being enabled-and-active, after on_disable; behaviours stop
    // their routines and delayed calls here.
    virtual void on_stopped_internal(bool /*object_deactivated*/) {}

    // For a component with nothing to do in its updates until something changes: it leaves the
    // update walk, so the frames that follow cost nothing for it, until wake_updates() puts it
    // back in its creation-order place. Both only mark it; the update list is mended once, before
    // the next walk (one woken in the walk before its turn is slotted into the walk under way), so
    // the others keep their order. Put to sleep before its turn in this frame's walk, it misses
    // this frame's update; woken before its turn, it has it. Whatever could change what its update
    // would do must wake it; the engine wakes it when it stops being enabled on an active object
    // (before on_disable), and ends its sleep when it is destroyed (without handing it what it
    // missed: nothing updates it again). No effect unless it has started and is enabled on an
    // active object.
    // With `count_missed`, the game-time step of every walk it misses is kept and handed to
    // on_missed_updates when it wakes (on a long sleep, in parts before that: the record of steps
    // is kept short), so that one that sums time can come back to the same sum.
    void sleep_updates(bool count_missed = false);
    void wake_updates() {
        if (asleep_)
            wake_from_sleep();
    }
    // While asleep and counting: the walks missed so far that on_missed_updates has not been
    // given. Empty otherwise.
    MissedUpdates missed_updates() const;
    virtual void on_missed_updates(const MissedUpdates& /*missed*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;

    // A class that keeps one of these defaults takes no part in that phase: the first call notes it
    // and the scene's walks leave the component out from then on, so a frame costs what updates,
    // not every component there is. Private, so that no override can call the default and be left
    // out by mistake.
    virtual void on_update() { skips_update_ = true; }
    virtual void on_late_update() { skips_late_update_ = true; }

    void wake_from_sleep();
    void run_create();
    void run_enable();
    void run_disable(bool object_deactivated);

    SceneObject* object_ = nullptr;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    uint64_t creation_order_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enable_in_effect_ = false; // on_enable ran and on_disable has not yet
    bool destroy_ran_ = false;
    bool shapes_ui_ = false;
    bool skips_update_ = false;
    bool skips_late_update_ = false;
    // Sleeping (see sleep_updates): `listed_` while the scene's update list (or its list of those
    // to put back in it) holds this component; counting sleepers are linked oldest first, each
    // missing the walks from `asleep_from_` on.
    bool asleep_ = false;
    bool counts_missed_ = false;
    bool listed_ = false;
    uint64_t asleep_from_ = 0;
    Component* older_sleeper_ = nullptr;
    Component* newer_sleeper_ = nullptr;
};

} // namespace engine
