// Transform arithmetic and the scene hierarchy moves.
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/run/invariant.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

const std::shared_ptr<LifeToken>& Transform::life_token() const {
    return owner_->life_token();
}

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

// Recurses up through the parent's transform_point, which asks that parent for its own position,
// rotation and scale. No world value is kept, so deep hierarchies cost more on each call.
Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transform_point(local_position_) : local_position_;
}

void Transform::note_ui_change() const {
    owner_->scene().note_ui_change();
}

void Transform::set_position(Vector3 world_position) {
    const Transform* p = parent();
    set_local_position(p ? p->inverse_transform_point(world_position) : world_position);
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * local_rotation_).normalized() : local_rotation_;
}

// World rotation is parent times local, so the local one is the parent's inverse times the wanted
// world rotation.
void Transform::set_rotation(Quaternion world_rotation) {
    const Transform* p = parent();
    local_rotation_ =
        p ? (p->rotation().inverse() * world_rotation).normalized() : world_rotation.normalized();
    pose_changed();
}

// Multiplies axis by axis and ignores rotation: a parent at (2, 1, 1) and a local (3, 1, 1) give
// (6, 1, 1).
Vector3 Transform::world_scale() const {
    const Transform* p = parent();
    return p ? Vector3::scale(p->world_scale(), local_scale_) : local_scale_;
}

void Transform::look_at(Vector3 target, Vector3 world_up) {
    set_rotation(Quaternion::look_rotation(target - position(), world_up));
}

// Scales, then rotates, then moves: at position (10, 0, 0) with scale 2 and no rotation, (1, 0, 0)
// becomes (12, 0, 0).
Vector3 Transform::transform_point(Vector3 local_point) const {
    return position() + rotation() * Vector3::scale(world_scale(), local_point);
}

// Undoes transform_point in reverse order. An axis with zero scale has no inverse and yields 0
// instead of dividing by zero.
Vector3 Transform::inverse_transform_point(Vector3 world_point) const {
    const Vector3 s = world_scale();
    const Vector3 unrotated = rotation().inverse() * (world_point - position());
    return {s.x != 0 ? unrotated.x / s.x : 0.0f, s.y != 0 ? unrotated.y / s.y : 0.0f,
            s.z != 0 ? unrotated.z / s.z : 0.0f};
}

void Transform::set_parent(Transform* new_parent, bool keep_world) {
    SceneObject& self = *owner_;
    SceneObject* target = new_parent ? &new_parent->object() : nullptr;
    if (self.parent_ == target)
        return;
    // Starts at the target itself, so parenting an object to itself is caught too, before anything
    // has moved.
    for (SceneObject* p = target; p; p = p->parent_)
        ENGINE_INVARIANT(p != &self, "an object cannot become its own descendant");

    // All four depend on the current parent chain, so they are read before it changes.
    const bool was_active = self.active_in_hierarchy();
    const Vector3 world_pos = position();
    const Quaternion world_rot = rotation();
    const Vector3 world_s = world_scale();

    Scene& scene = self.scene();
    auto& from = self.parent_ ? self.parent_->children_ : scene.roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& c) { return c.get() == &self; });
    ENGINE_INVARIANT(it != from.end(), "an object is missing from its parent's children");
    // Keeps the object alive between the two lists; erasing its slot while it still owned the
    // object would destroy it.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    auto& to = target ? target->children_ : scene.roots_;
    // The count covers the whole moved subtree. It leaves the old ancestors while parent() still
    // finds them, and joins the new ones once parent_ is switched.
    const int watched = watched_below_;
    if (Transform* old_parent = parent(); old_parent && watched > 0)
        old_parent->count_watchers(-watched);
    to.push_back(std::move(owned));
    self.parent_ = target;
    // Makes the kept active_in_hierarchy results stale, so the second reading below sees the new
    // parent.
    ++scene.hierarchy_revision_;
    scene.note_ui_change();
    if (Transform* now_parent = parent(); now_parent && watched > 0)
        now_parent->count_watchers(watched);

    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        // World scale 6 under a parent at 2 gives local 3. On an axis where the parent's scale is
        // zero, the world value itself becomes the local one.
        const Vector3 ps = new_parent ? new_parent->world_scale() : Vector3::one();
        local_scale_ = {ps.x != 0 ? world_s.x / ps.x : world_s.x, ps.y != 0 ? world_s.y / ps.y : world_s.y,
                        ps.z != 0 ? world_s.z / ps.z : world_s.z};
    }
    // Needed even without keep_world: the local values stay, but the new parent can move the
    // object in the world.
    pose_changed();

    // Hooks run last, when links, counts and pose are final, and only if the move changed the
    // active state.
    const bool now_active = self.active_in_hierarchy();
    if (was_active && !now_active)
        self.on_hierarchy_deactivated();
    if (!was_active && now_active)
        self.on_hierarchy_activated();
}

size_t Transform::child_count() const {
    return owner_->children_.size();
}

// An index out of range throws std::out_of_range.
Transform& Transform::child(size_t index) const {
    return owner_->children_.at(index)->transform_;
}

std::vector<Transform*> Transform::children() const {
    std::vector<Transform*> out;
    out.reserve(owner_->children_.size());
    for (const auto& c : owner_->children_)
        out.push_back(&c->transform_);
    return out;
}

size_t Transform::sibling_index() const {
    const auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene().roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_)
            return i;
    return 0;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return *t;
}

// Looks at direct children only; with duplicate names the first sibling wins.
Transform* Transform::find_child(std::string_view name) const {
    for (const auto& c : owner_->children_)
        if (c->name() == name)
            return &c->transform_;
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::is_child_of(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor)
            return true;
    return false;
}

// The link lives in the watcher, so it must not already be on a list, and must stay alive until
// removed.
void Transform::add_watcher(TransformWatcher& watcher) {
    watcher.next_watcher_ = watchers_;
    watchers_ = &watcher;
    count_watchers(1);
}

void Transform::remove_watcher(TransformWatcher& watcher) {
    // Walks the links rather than the watchers, so the head needs no special case. An unknown
    // watcher changes no count.
    for (TransformWatcher** link = &watchers_; *link; link = &(*link)->next_watcher_)
        if (*link == &watcher) {
            *link = watcher.next_watcher_;
            watcher.next_watcher_ = nullptr;
            count_watchers(-1);
            return;
        }
}

// Keeps watched_below_ equal to the watchers on a transform plus those on its descendants: one
// added to a grandchild raises three counts.
void Transform::count_watchers(int delta) {
    for (Transform* t = this; t; t = t->parent())
        t->watched_below_ += delta;
}

void Transform::tell_watchers() {
    // The next link is read after the call, so a watcher must not remove itself during it.
    for (TransformWatcher* w = watchers_; w; w = w->next_watcher_)
        w->world_pose_changed();
    // Subtrees with no watchers are skipped whole.
    for (const auto& c : owner_->children_)
        if (c->transform_.watched_below_ > 0)
            c->transform_.tell_watchers();
}

} // namespace engine
