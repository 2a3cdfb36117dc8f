// Scene: owns the root scene objects, runs the per-frame walks, and defers destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/scene_object.h"

namespace engine {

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
        for (Component* c : components_)
            if (c && c->active_and_enabled())
                if (auto* t = dynamic_cast<T*>(c))
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_all(bool include_inactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && !c->destroyed() && (include_inactive || c->active_and_enabled()))
                if (auto* t = dynamic_cast<T*>(c))
                    out.push_back(t);
        return out;
    }
    // The first object with this name, depth first over the roots; nullptr when none.
    SceneObject* find_object(std::string_view name) const;

    // Frame walks, called by the world in its fixed order.
    void run_starts();
    void run_updates();
    void run_late_updates();
    void flush_destroys();
    void notify_pause(bool paused);
    void notify_quit();

    // Every component ever attached and not yet freed, in creation order (entries may be null).
    const std::vector<Component*>& components() const { return components_; }

private:
    friend class SceneObject;
    friend class Transform;

    void register_component(Component& component);
    void creation_pending(Component& component);
    bool building() const { return build_depth_ > 0; }
    void free_subtree(SceneObject& object);
    void detach_and_free(SceneObject& object);
    void compact();

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;
    std::vector<Component*> awaiting_creation_; // added during instantiation
    std::vector<SceneObject*> pending_destroy_raw_;
    std::vector<Component*> pending_destroy_components_;
    uint64_t next_creation_order_ = 1;
    int build_depth_ = 0;
    bool needs_compact_ = false;
};

} // namespace engine
