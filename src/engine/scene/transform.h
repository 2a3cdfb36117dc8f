// Transform: a scene object's place in its parent's space, and the hierarchy of scene objects.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/ref.h"

namespace engine {

class SceneObject;

// Something that keeps a value derived from a transform's world pose (a collider's world shape) and
// must hear when that pose may have changed: the transform's own values, an ancestor's, or its
// parent. Told at once, inside the change; it must not change transforms from there.
class TransformWatcher {
public:
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;
    virtual void world_pose_changed() = 0;

protected:
    TransformWatcher() = default;
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* next_watcher_ = nullptr;
};

// Position, rotation and scale relative to the parent (or the world for a root). World values are
// derived on each read; scenes are shallow, so no cache is kept. Scale is assumed free of shear.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    const std::shared_ptr<LifeToken>& life_token() const;

    Vector3 local_position() const { return local_position_; }
    void set_local_position(Vector3 p) {
        if (watched_by_ui_ && !same_bits(p, local_position_))
            note_ui_change();
        local_position_ = p;
        pose_changed();
    }
    Quaternion local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quaternion q) {
        local_rotation_ = q.normalized();
        pose_changed();
    }
    Vector3 local_scale() const { return local_scale_; }
    void set_local_scale(Vector3 s) {
        if (watched_by_ui_ && !same_bits(s, local_scale_))
            note_ui_change();
        local_scale_ = s;
        pose_changed();
    }
    Vector3 local_euler_angles() const { return local_rotation_.euler_angles(); }
    void set_local_euler_angles(Vector3 degrees) {
        local_rotation_ = Quaternion::from_euler(degrees);
        pose_changed();
    }

    Vector3 position() const;
    void set_position(Vector3 world_position);
    Quaternion rotation() const;
    void set_rotation(Quaternion world_rotation);
    Vector3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vector3 degrees) { set_rotation(Quaternion::from_euler(degrees)); }
    // The product of the scales up the hierarchy.
    Vector3 world_scale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Turns so the forward axis points at `target`.
    void look_at(Vector3 target, Vector3 world_up = Vector3::up());

    Vector3 transform_point(Vector3 local_point) const;
    Vector3 inverse_transform_point(Vector3 world_point) const;
    Vector3 transform_direction(Vector3 local_direction) const { return rotation() * local_direction; }

    // Hierarchy. Children are kept in sibling order.
    Transform* parent() const;
    // Moves this object under `new_parent` (nullptr: to the scene root). With `keep_world` the
    // world pose is kept; otherwise the local values are kept.
    void set_parent(Transform* new_parent, bool keep_world = true);
    size_t child_count() const;
    Transform& child(size_t index) const;
    std::vector<Transform*> children() const;
    size_t sibling_index() const;
    Transform& root();
    // The first direct child with this name, or nullptr.
    Transform* find_child(std::string_view name) const;
    bool is_child_of(const Transform& ancestor) const;

    // Watchers of this transform's world pose. A watcher is removed before it or the transform goes.
    void add_watcher(TransformWatcher& watcher);
    void remove_watcher(TransformWatcher& watcher);

private:
    friend class SceneObject;

    void note_ui_change() const;
    // Bitwise, so a move from 0 to -0 still counts as a change.
    static bool same_bits(float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    }
    static bool same_bits(const Vector3& a, const Vector3& b) {
        return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z);
    }

    // Tells the watchers of this transform and of every transform below it.
    void pose_changed() {
        if (watched_below_ > 0)
            tell_watchers();
    }
    void tell_watchers();
    // Adds `delta` to the count of watchers at and below this transform and every ancestor.
    void count_watchers(int delta);

    SceneObject* owner_;
    TransformWatcher* watchers_ = nullptr;
    int watched_below_ = 0; // watchers on this transform and its descendants, so a move visits only those

    Vector3 local_position_{};
    Quaternion local_rotation_{};
    Vector3 local_scale_{1, 1, 1};
    // The object carries a UI component, so its local position and scale are part of the UI's
    // layout (see Scene::ui_revision).
    bool watched_by_ui_ = false;
};

} // namespace engine
