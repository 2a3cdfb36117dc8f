// SceneObject: a named node of the scene graph carrying a transform, components and children.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    const std::shared_ptr<LifeToken>& life_token() const { return token_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    // Kept until an object's active flag or parent changes anywhere in the scene.
    bool active_in_hierarchy() const;
    // Activating runs on_create (the first time) and on_enable on the subtree's components;
    // deactivating runs on_disable and ends their routines.
    void set_active(bool active);

    // Destruction has been requested (deferred destruction takes effect at the end of the frame).
    bool destroyed() const { return !token_->alive; }
    bool survives_scene_loads() const { return survives_scene_loads_; }
    void set_survives_scene_loads(bool survives) { survives_scene_loads_ = survives; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

    // Adds a component. On an active object outside instantiation, on_create and on_enable run
    // before this returns.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }

    // The first component of type T on this object, or nullptr. Destroyed components are skipped.
    template <class T>
    T* find_component() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_components() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())
                out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first in sibling order. Inactive objects are
    // skipped (with their subtrees) unless `include_inactive`.
    template <class T>
    T* find_component_in_children(bool include_inactive = false) const {
        T* found = nullptr;
        visit_subtree(include_inactive, [&](const SceneObject& o) {
            if (!found)
                found = o.find_component<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> find_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        visit_subtree(include_inactive, [&](const SceneObject& o) {
            for (T* t : o.find_components<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then each ancestor up to the root.
    template <class T>
    T* find_component_in_parents() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->find_component<T>())
                return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Depth-first pre-order walk; `visit` returns false to stop the whole walk.
    template <class F>
    bool visit_subtree(bool include_inactive, F&& visit) const {
        if (!include_inactive && !active_self_)
            return true;
        if (!visit(*this))
            return false;
        for (const auto& child : children_)
            if (!child->visit_subtree(include_inactive, visit))
                return false;
        return true;
    }

private:
    friend class Scene;
    friend class Transform;

    void attach(std::unique_ptr<Component> component);
    void on_hierarchy_activated();
    void on_hierarchy_deactivated();
    void mark_destroyed();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    mutable bool active_in_hierarchy_ = true;
    bool survives_scene_loads_ = false;
    mutable uint64_t active_revision_ = 0; // the scene's hierarchy revision active_in_hierarchy_ is for
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::find_component() const {
    return object_->find_component<T>();
}

} // namespace engine
