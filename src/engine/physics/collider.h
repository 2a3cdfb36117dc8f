// Collider: the shape of a scene object as physics queries and rigid bodies see it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/aabb.h"
#include "engine/physics/shape_sweeps.h"
#include "engine/physics/world_shape.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Rigidbody;
class ColliderIndex;

// A collider takes part while the component itself is enabled (`set_enabled`) on an active
// object and not destroyed; there is no second switch. It follows its object's world position,
// rotation and scale, and sits on its object's layer.
//
// While it takes part, the scene's collider index keeps its world shape, measured again only when
// its transform (or an ancestor's) or one of its shape settings changes, so queries do not walk
// the transform chain of every collider.
class Collider : public Component, private TransformWatcher {
public:
    Collider() = default;
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;
    ~Collider() override;

    // Data only: queries meet trigger colliders like any other, and nothing else reads the flag.
    bool is_trigger = false;

    int layer() const;
    // The world-space box around the shape.
    Aabb world_bounds() const;
    // The rigid body that moves this collider: one on its object or the nearest ancestor; null
    // when none.
    Rigidbody* attached_body() const;

    // The shape as it stands in the world now, worked out from the transform.
    virtual WorldShape world_shape() const = 0;

    // A sphere of `radius` (0 for a ray) swept from `origin` along the unit vector `direction`
    // for at most `max_distance`; the first contact with this shape, if any. The caller has
    // already passed over shapes that overlap the start.
    std::optional<ShapeHit> sweep(Vector3 origin, Vector3 direction, float radius, float max_distance) const;
    // Negative inside the shape, zero on its surface, positive outside.
    float signed_distance(Vector3 point) const;
    // World points whose spread bounds the shape and which include its lowest point (box
    // corners; a sphere's poles along the world axes). Appended to `out`.
    void hull_points(std::vector<Vector3>& out) const;

    // A shape setting changed: the index measures the shape again before the next query.
    void shape_changed();

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class ColliderIndex;

    void world_pose_changed() override;
    void leave_index();

    ColliderIndex* index_ = nullptr; // set while the collider takes part
    uint32_t slot_ = 0;              // its entry in the index
};

// A value of a collider's shape (a centre, a size, a radius): reads as the value, and assigning it
// tells the collider, so the cached world shape never lags behind it.
template <class T>
class ShapeSetting {
public:
    ShapeSetting(Collider& owner, T value) : owner_(&owner), value_(value) {}
    ShapeSetting(const ShapeSetting&) = delete;
    ShapeSetting(ShapeSetting&&) = delete;
    ~ShapeSetting() = default;
    ShapeSetting& operator=(const ShapeSetting& other) {
        if (this != &other)
            *this = other.value_;
        return *this;
    }
    ShapeSetting& operator=(ShapeSetting&&) = delete;
    ShapeSetting& operator=(T value) {
        value_ = value;
        owner_->shape_changed();
        return *this;
    }

    operator T() const { return value_; } // NOLINT(google-explicit-constructor): reads as its value
    T value() const { return value_; }

    friend bool operator==(const ShapeSetting& a, const ShapeSetting& b) { return a.value_ == b.value_; }
    friend bool operator==(const ShapeSetting& a, const T& b) { return a.value_ == b; }

private:
    Collider* owner_;
    T value_;
};

} // namespace engine
