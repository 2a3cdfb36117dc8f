// SceneObject: activation and component attachment.
#include "engine/scene/scene_object.h"

#include "engine/scene/scene.h"

namespace engine {

// Keeps the lifecycle hooks of components in step with whether their object is active in the
// hierarchy. Attaching a component, or a change in that effective state, leads to create, enable
// or disable calls, while a scene that is building holds the creation hooks back. The effective
// state is cached against the scene's hierarchy revision, so a new flag or parent must move the
// revision before the state is read again.
SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    token_->alive = false;
}

bool SceneObject::active_in_hierarchy() const {
    const uint64_t revision = scene_->hierarchy_revision_;
    if (active_revision_ != revision) {
        active_in_hierarchy_ = active_self_ && (!parent_ || parent_->active_in_hierarchy());
        active_revision_ = revision;
    }
    return active_in_hierarchy_;
}

void SceneObject::set_active(bool active) {
    if (active_self_ == active)
        return;
    // Read before the flag flips. Switching on a child of an inactive parent gives false both
    // times, so no hook runs.
    const bool was = active_in_hierarchy();
    active_self_ = active;
    ++scene_->hierarchy_revision_;
    scene_->note_ui_change();
    const bool now = active_in_hierarchy();
    if (was && !now)
        on_hierarchy_deactivated();
    if (!was && now)
        on_hierarchy_activated();
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    if (c.shapes_ui_)
        transform_.watched_by_ui_ = true;
    scene_->register_component(c);
    if (scene_->building()) {
        scene_->creation_pending(c);
        return;
    }
    if (active_in_hierarchy() && !destroyed()) {
        c.run_create();
        // The create hook may have destroyed the component or deactivated the object, so both are
        // checked again.
        if (!c.destroyed() && active_in_hierarchy())
            c.run_enable();
    }
}

void SceneObject::on_hierarchy_activated() {
    if (scene_->building())
        return; // instantiation runs the creation hooks when it finishes
    // Collect first: hooks may change the tree.
    std::vector<Ref<Component>> list;
    visit_subtree(false, [&](const SceneObject& o) {
        for (const auto& c : o.components_)
            list.emplace_back(c.get());
        return true;
    });
    // Two passes, so every create hook in the subtree has run before the first enable hook.
    for (auto& r : list)
        if (Component* c = r.get(); c && c->object_->active_in_hierarchy())
            c->run_create();
    for (auto& r : list)
        if (Component* c = r.get(); c && c->object_->active_in_hierarchy())
            c->run_enable();
}

void SceneObject::on_hierarchy_deactivated() {
    std::vector<Ref<Component>> list;
    // Includes inactive objects because this object's own flag may already be off, which would end
    // the walk at once.
    visit_subtree(true, [&](const SceneObject& o) {
        for (const auto& c : o.components_)
            list.emplace_back(c.get());
        return true;
    });
    for (auto& r : list)
        if (Component* c = r.get())
            c->run_disable(true);
}

void SceneObject::mark_destroyed() {
    token_->alive = false;
    for (auto& c : components_)
        c->token_->alive = false;
    for (auto& child : children_)
        child->mark_destroyed();
}

} // namespace engine
