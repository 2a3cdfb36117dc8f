// ColliderIndex: the colliders of one scene that take part in queries, with their world shapes
// kept between queries and a bounding volume tree over them, so a cast visits what lies along its
// path instead of every collider.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/aabb.h"
#include "engine/physics/layers.h"
#include "engine/physics/shape_sweeps.h"
#include "engine/physics/world_shape.h"

namespace engine {

class Collider;
class Scene;

// A collider joins its scene's index when it is enabled on an active object and leaves it when it
// is disabled, deactivated or destroyed. Its world shape and bounds are measured when it joins and
// again, lazily before the next query, after its transform, an ancestor's or a shape setting
// changed. The tree is rebuilt when colliders join or leave, and refitted when they move.
//
// Queries give the same answers as testing every collider in creation order with "strictly nearer
// wins": candidates come in the tree's order, and an equal distance goes to the older collider.
class ColliderIndex {
public:
    // The index of `scene`, made on first use and held by the scene until it goes.
    static ColliderIndex& of(Scene& scene);
    // The index of `scene`, or null when no collider of it takes part.
    static ColliderIndex* find(const Scene& scene);
    // Takes `collider` out of the index it is in (nothing when none).
    static void remove(Collider& collider);

    ColliderIndex() = default;
    ColliderIndex(const ColliderIndex&) = delete;
    ColliderIndex& operator=(const ColliderIndex&) = delete;

    void add(Collider& collider);
    // The collider at `slot` moved or changed shape.
    void mark_moved(uint32_t slot);

    struct Hit {
        ShapeHit shape;
        Collider* collider = nullptr;
    };
    // The first collider in `mask` met by a sphere of `radius` (>= 0) from `origin` along the unit
    // vector `unit`, within `max_distance`; colliders the sphere overlaps at its start are passed over.
    std::optional<Hit> sphere_cast(Vector3 origin, float radius, Vector3 unit, float max_distance,
                                   LayerMask mask);
    // Every collider in `mask` that the sphere overlaps, in creation order.
    std::vector<Collider*> overlap_sphere(Vector3 center, float radius, LayerMask mask);

    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Collider* collider = nullptr;
        uint64_t order = 0; // the collider's creation order, which settles ties
        WorldShape shape;
        Aabb bounds;         // around the shape, grown by a little for rounding
        bool bounded = true; // false when the shape has no finite bounds: then every query tests it
        bool moved = false;  // waiting in moved_ to be measured again
    };
    // A node of the tree: a leaf holds `count` entries from items_[first]; an inner node (count 0)
    // has its first child right after it and its second at `first`.
    struct Node {
        Aabb box;
        uint32_t first = 0;
        uint32_t count = 0;
        uint32_t parent = 0;
    };

    void measure(Entry& entry);
    // Brings shapes, bounds and the tree up to date before a query.
    void refresh();
    void rebuild();
    uint32_t build(uint32_t begin, uint32_t end, uint32_t parent);
    void refit(uint32_t node);
    bool passes(const Entry& entry, LayerMask mask) const;
    // Hands `visit` each entry whose bounds the cast `probe` enters within `limit`, the nearer of two
    // boxes first. `visit` may shrink `limit` (a nearer hit found), and what then lies beyond it is
    // passed over.
    template <class Probe, class Visit>
    void walk_along(const Probe& probe, const float& limit, const Visit& visit) const;

    std::vector<Entry> entries_;
    std::vector<uint32_t> moved_;     // slots to measure again
    std::vector<Node> nodes_;         // nodes_[0] is the root when there is a tree
    std::vector<uint32_t> items_;     // slots of the bounded entries, in leaf order
    std::vector<uint32_t> leaf_of_;   // per slot: the leaf holding it
    std::vector<uint32_t> unbounded_; // slots of the entries every query tests
    std::vector<Vector3> hull_;       // scratch for measuring
    bool stale_tree_ = true;          // entries joined or left since the tree was built
    size_t refits_ = 0;               // moves refitted into the tree since it was built
};

} // namespace engine
