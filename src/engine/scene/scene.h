// Scene: owns the root scene objects, runs the per-frame walks, and defers destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/update_steps.h"

namespace engine {

class ColliderIndex;
class Template;

class Scene {
public:
    explicit Scene(std::string name = "Main");
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }

    // A new, active, empty object at the origin, at the root or under `parent`.
    SceneObject& create_object(std::string name, Transform* parent = nullptr);
    // A fresh tree from `source` at a world position and rotation, optionally under `parent`.
    SceneObject& instantiate(const Template& source, Vector3 position = {},
                             Quaternion rotation = Quaternion::identity(), Transform* parent = nullptr);

    // Deferred: handles read as none at once, but the object stays in place (and enumerable in its
    // parent's children) until the end of the frame, when on_disable and on_destroy run.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // Takes effect before returning. Avoid inside a walk of the same subtree.
    void destroy_immediate(SceneObject& object);

    // Ends the scene: everything not marked to survive scene loads is destroyed at once.
    void unload(bool keep_survivors = true);

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    // The first component of type T, in creation order, that is enabled on an active object.
    template <class T>
    T* find_first() const {
        for (Component* c : registry_of<T>())
            if (c->active_and_enabled())
                return cast_to<T>(c);
        return nullptr;
    }
    // Every component of type T in creation order: the enabled ones on active objects, or every
    // one not destroyed with `include_inactive`. Costs the number of T in the scene, not the
    // number of components.
    template <class T>
    std::vector<T*> find_all(bool include_inactive = false) const {
        std::vector<T*> out;
        for (Component* c : registry_of<T>())
            if (!c->destroyed() && (include_inactive || c->active_and_enabled()))
                out.push_back(cast_to<T>(c));
        return out;
    }
    // The first object with this name, depth first over the roots; nullptr when none.
    SceneObject* find_object(std::string_view name) const;

    // Frame walks, called by the world in its fixed order. `step`: the frame's game-time step,
    // kept for the components asleep in the update walk.
    void run_starts();
    void run_updates(float step);
    void run_late_updates();
    void flush_destroys();
    void notify_pause(bool paused);
    void notify_quit();

    // Every component ever attached and not yet freed, in creation order (entries may be null).
    const std::vector<Component*>& components() const { return components_; }

    // Moves on whenever something the UI's layout is built from changes (an object activated or
    // moved in the hierarchy, a UI component added, enabled, disabled or destroyed, a UI element's
    // transform, anchors, size or alpha): the UI keeps its layout until this number changes.
    uint64_t ui_revision() const { return ui_revision_; }
    void note_ui_change() { ++ui_revision_; }
    // Moves on whenever an object's own active flag or its parent changes: objects keep whether
    // they are active in the hierarchy until then.
    uint64_t hierarchy_revision() const { return hierarchy_revision_; }

    // The physics' index of this scene's colliders, made by the physics with the first collider
    // that joins; the scene only holds it, and it outlives every object of the scene.
    std::shared_ptr<ColliderIndex>& collider_index() { return collider_index_; }
    ColliderIndex* collider_index() const { return collider_index_.get(); }

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;

    // The live components of one type, in creation order: a subsequence of `components_`, made
    // on the first search for the type and kept as components are attached and freed.
    struct TypeRegistry {
        bool (*matches)(const Component&) = nullptr;
        std::vector<Component*> members;
    };
    template <class T>
    static bool is_a(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    template <class T>
    static T* cast_to(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    template <class T>
    const std::vector<Component*>& registry_of() const {
        static const size_t slot = next_registry_slot();
        if (slot < registries_.size() && registries_[slot].matches)
            return registries_[slot].members;
        return make_registry(slot, &is_a<T>);
    }
    static size_t next_registry_slot();
    const std::vector<Component*>& make_registry(size_t slot, bool (*matches)(const Component&)) const;
    void forget_in_registries(const Component& component);
    template <class Gone>
    void forget_in_registries_if(Gone&& gone);

    void register_component(Component& component);
    void creation_pending(Component& component);
    bool building() const { return build_depth_ > 0; }
    void free_subtree(SceneObject& object);
    void detach_and_free(SceneObject& object);
    void compact();
    void forget_in_walks(Component& component);
    void forget_sleeper(Component& component);
    // Ends the routines, delayed calls and sleeps of `object` and its descendants now, and marks
    // them destroyed.
    void stop_subtree(SceneObject& object);

    // Sleeping in the update walk (Component::sleep_updates).
    void sleep(Component& component, bool count_missed);
    void wake(Component& component);
    MissedUpdates missed_updates(const Component& component) const;
    // The component's turn in the walk under way has not come yet.
    bool turn_to_come(const Component& component) const;
    // The walks the component has had (been updated in or missed) so far.
    uint64_t walks_had(const Component& component) const;
    void link_sleeper(Component& component);
    void unlink_sleeper(Component& component);
    void record_update_step(float step);
    // Takes sleepers out of the update list and puts woken ones back, in creation order.
    void rebuild_update_walk();

    std::string name_;
    // Before the objects, so it is freed after them: a collider leaves the index as it goes.
    std::shared_ptr<ColliderIndex> collider_index_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;
    // What each frame walk visits, each in creation order (a subsequence of `components_`, entries
    // null once freed): the components not started yet, and those whose class updates (late).
    std::vector<Component*> to_start_;
    std::vector<Component*> updaters_;
    std::vector<Component*> late_updaters_;
    // Woken components to put back in `updaters_` before the next walk (one woken in the walk
    // before its turn goes straight into it).
    std::vector<Component*> woken_;
    std::vector<Component*> walk_scratch_;
    bool walk_dirty_ = false;
    bool walking_ = false;
    size_t walk_at_ = 0;  // the walk's position in `updaters_`
    size_t walk_end_ = 0; // and its end
    // The creation order of the component being updated: code runs in the walk only inside an
    // update, so every component older than it has had its turn and every younger one has not.
    uint64_t walk_cursor_ = 0;
    uint64_t walk_limit_ = 0; // components created from here on are not in the walk under way
    UpdateSteps update_steps_;
    // The sleepers that count their missed walks, oldest first (see link_sleeper).
    Component* oldest_sleeper_ = nullptr;
    Component* newest_sleeper_ = nullptr;
    std::vector<Component*> awaiting_creation_; // added during instantiation
    std::vector<SceneObject*> pending_destroy_raw_;
    std::vector<Component*> pending_destroy_components_;
    // Indexed by a slot per searched type; a slot with no `matches` is a type never searched here.
    mutable std::vector<TypeRegistry> registries_;
    uint64_t next_creation_order_ = 1;
    uint64_t ui_revision_ = 1;
    uint64_t hierarchy_revision_ = 1;
    int build_depth_ = 0;
    bool needs_compact_ = false;
};

} // namespace engine
