// ColliderIndex: joining and leaving, measuring, the tree, and the queries over it.
#include "engine/physics/collider_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Shapes closer than this to a cast's start, or to an overlap query's sphere, only touch it: float
// rounding must not decide whether a ball standing against a wall overlaps it.
constexpr float kTouchingTolerance = 1e-5f;
// Bounds and query reach are grown by this much, plus this share of the coordinates' size, so the
// tree never passes over a shape that the exact sweep, with its own rounding, would meet.
constexpr float kBoundsSlack = 1e-4f;
// For a coordinate of 1000 this share adds 0.01, on top of the fixed 0.0001.
constexpr float kRelativeSlack = 1e-5f;
// A leaf holds up to this many entries.
constexpr uint32_t kLeafSize = 2;
// Deep enough for any tree the split near the median builds: no side holds much less than a quarter
// of its node's entries, so the depth stays near log base 4/3 of their number (about 77 for 2^32).
constexpr size_t kStackDepth = 96;

float axis(const Vector3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

float largest_magnitude(Vector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// One infinite or NaN corner would spoil the merged boxes and the ordering of centres, so entries
// that fail this test stay out of the tree.
bool finite(const Aabb& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
           std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
}

Aabb grown(const Aabb& box, float by) {
    const Vector3 g{by, by, by};
    return {box.min - g, box.max + g};
}

Aabb merged(const Aabb& a, const Aabb& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

// Touching faces count as overlapping, so borderline boxes are visited and the exact distance test
// decides.
bool overlaps(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
           a.min.z <= b.max.z && a.max.z >= b.min.z;
}

// A ray against boxes grown by `pad`: the distance at which it enters one, within `limit`.
class RayProbe {
public:
    // Works out the per-axis values once per cast, leaving each box test with only subtractions,
    // multiplications and comparisons.
    RayProbe(Vector3 origin, Vector3 unit, float pad) {
        for (int i = 0; i < 3; ++i) {
            const float o = axis(origin, i);
            const float d = axis(unit, i);
            // A component this small moves the ray across no box of finite size within finite reach.
            flat_[i] = std::fabs(d) < 1e-30f;
            // The 0 for a flat axis is a filler that slab() does not read.
            inverse_[i] = flat_[i] ? 0.0f : 1.0f / d;
            // Growing the box by pad is moving the origin the other way, once per cast.
            below_[i] = o + pad;
            above_[i] = o - pad;
            // Which face the ray meets first along this axis.
            negative_[i] = d < 0.0f;
        }
    }

    // Narrows the stretch from 0 to `limit` by each axis in turn and reports a hit if something
    // remains. `t` is written only on a hit, and is 0 when the ray starts inside the grown box.
    bool enters(const Aabb& box, float limit, float& t) const {
        float t0 = 0.0f;
        float t1 = limit;
        if (!slab(box.min.x, box.max.x, 0, t0, t1) || !slab(box.min.y, box.max.y, 1, t0, t1) ||
            !slab(box.min.z, box.max.z, 2, t0, t1))
            return false;
        t = t0;
        return true;
    }

private:
    bool slab(float lo, float hi, int i, float& t0, float& t1) const {
        // A ray parallel to these faces has no entry or exit distance: it runs between them all
        // the way or misses.
        if (flat_[i])
            return lo <= below_[i] && hi >= above_[i];
        // For a box from 4 to 6, origin 0, pad 1 and direction +1, below_ is 1 and above_ is -1,
        // so the ray enters at 3 and leaves at 7. For a negative direction the two swap roles.
        const float a = (lo - below_[i]) * inverse_[i];
        const float b = (hi - above_[i]) * inverse_[i];
        t0 = std::max(t0, negative_[i] ? b : a);
        t1 = std::min(t1, negative_[i] ? a : b);
        return t0 <= t1;
    }

    std::array<float, 3> inverse_{};
    std::array<float, 3> below_{};
    std::array<float, 3> above_{};
    std::array<bool, 3> flat_{};
    std::array<bool, 3> negative_{};
};

} // namespace

// Creates the index on first use and stores it through the scene's own reference, so later calls
// for that scene find the same one.
ColliderIndex& ColliderIndex::of(Scene& scene) {
    std::shared_ptr<ColliderIndex>& index = scene.collider_index();
    if (!index)
        index = std::make_shared<ColliderIndex>();
    return *index;
}

ColliderIndex* ColliderIndex::find(const Scene& scene) {
    return scene.collider_index();
}

// Keeps entries_ dense by moving the last entry into the freed slot: removing slot 1 of four
// brings slot 3 down to 1. Everything that names the moved entry has to follow, namely its
// collider's slot_ and its place in moved_.
void ColliderIndex::remove(Collider& collider) {
    ColliderIndex* index = collider.index_;
    if (!index)
        return;
    const uint32_t slot = collider.slot_;
    std::vector<Entry>& entries = index->entries_;
    // This has to come before the renaming below. A leftover mark could otherwise point past the
    // end of entries_ or list the same slot twice.
    if (entries[slot].moved)
        std::erase(index->moved_, slot);
    const uint32_t last = static_cast<uint32_t>(entries.size() - 1);
    if (slot != last) {
        if (entries[last].moved)
            std::replace(index->moved_.begin(), index->moved_.end(), last, slot);
        entries[slot] = entries[last];
        entries[slot].collider->slot_ = slot;
    }
    entries.pop_back();
    // items_ and leaf_of_ still hold the old slot numbers, so the tree may not be walked until it
    // is rebuilt.
    index->stale_tree_ = true;
    collider.index_ = nullptr;
    collider.slot_ = 0;
}

void ColliderIndex::add(Collider& collider) {
    const auto slot = static_cast<uint32_t>(entries_.size());
    Entry entry;
    entry.collider = &collider;
    // Slots change when other colliders leave, so ties between hits and the order of overlap
    // results rest on this number instead.
    entry.order = collider.creation_order();
    entries_.push_back(entry);
    collider.index_ = this;
    collider.slot_ = slot;
    // Measured before the next query, so shape settings given right after the collider is added
    // count without a second measure.
    mark_moved(slot);
    stale_tree_ = true;
}

// The flag keeps a slot in moved_ at most once, so an object moved many times between two queries
// is measured once.
void ColliderIndex::mark_moved(uint32_t slot) {
    Entry& entry = entries_[slot];
    if (entry.moved)
        return;
    entry.moved = true;
    moved_.push_back(slot);
}

// Brings one entry's cached shape, box and flags up to date. The tree is left alone, and refresh()
// decides whether to refit or rebuild it.
void ColliderIndex::measure(Entry& entry) {
    entry.shape = entry.collider->world_shape();
    // hull_ is a member so that its storage is reused from one measure to the next.
    hull_.clear();
    append_hull_points(entry.shape, hull_);
    Aabb box = Aabb::around(hull_.empty() ? entry.shape.a : hull_.front());
    for (const Vector3& p : hull_)
        box.include(p);
    // Tested before growing, so the slack is worked out from finite coordinates only.
    entry.bounded = finite(box);
    if (entry.bounded)
        box = grown(box, kBoundsSlack + kRelativeSlack *
                                            std::max(largest_magnitude(box.min), largest_magnitude(box.max)));
    entry.bounds = box;
    entry.moved = false;
}

// Both queries call this first, so they see current shapes and a tree that matches entries_. It
// measures what moved, then either rebuilds the tree or refits the paths above the moved leaves.
// When nothing has changed it returns at once.
void ColliderIndex::refresh() {
    if (moved_.empty() && !stale_tree_)
        return;
    bool rebuild_needed = stale_tree_;
    for (const uint32_t slot : moved_) {
        Entry& entry = entries_[slot];
        const bool was_bounded = entry.bounded;
        measure(entry);
        // Such an entry has to switch between items_ and unbounded_, and only rebuild() sorts
        // entries into those lists.
        if (entry.bounded != was_bounded)
            rebuild_needed = true;
    }
    // A tree refitted many times over may have grown loose boxes: build it afresh now and then.
    refits_ += moved_.size();
    // With 10 entries the limit is 36, so the 37th refit since the last rebuild triggers a new
    // one. The constant keeps very small scenes from rebuilding all the time.
    if (refits_ > 2 * entries_.size() + 16)
        rebuild_needed = true;
    if (rebuild_needed) {
        moved_.clear();
        rebuild();
        return;
    }
    // leaf_of_ can be trusted here because a stale tree has already taken the branch above.
    // Unbounded entries have no leaf to refit.
    for (const uint32_t slot : moved_)
        if (entries_[slot].bounded)
            refit(leaf_of_[slot]);
    moved_.clear();
}

// Sorts the slots into those the tree can hold and those it cannot, then builds the tree. It reads
// the cached bounds, so moved entries must have been measured beforehand, as refresh() does.
void ColliderIndex::rebuild() {
    nodes_.clear();
    items_.clear();
    unbounded_.clear();
    leaf_of_.assign(entries_.size(), 0);
    for (uint32_t slot = 0; slot < entries_.size(); ++slot)
        (entries_[slot].bounded ? items_ : unbounded_).push_back(slot);
    // build() reads its first item and so needs at least one. With none, nodes_ stays empty and
    // the queries skip the walk.
    if (!items_.empty()) {
        nodes_.reserve(2 * items_.size());
        build(0, static_cast<uint32_t>(items_.size()), 0);
    }
    stale_tree_ = false;
    refits_ = 0;
}

uint32_t ColliderIndex::build(uint32_t begin, uint32_t end, uint32_t parent) {
    const auto index = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back({});
    Aabb box = entries_[items_[begin]].bounds;
    Aabb centres = Aabb::around(box.center());
    for (uint32_t i = begin; i < end; ++i) {
        const Aabb& b = entries_[items_[i]].bounds;
        box = merged(box, b);
        centres.include(b.center());
    }
    nodes_[index].box = box;
    nodes_[index].parent = parent;
    if (end - begin <= kLeafSize) {
        nodes_[index].first = begin;
        nodes_[index].count = end - begin;
        for (uint32_t i = begin; i < end; ++i)
            leaf_of_[items_[i]] = index;
        return index;
    }
    // Split near the median along the longest spread of the centres: a balanced tree whatever the
    // layout. The entries whose centres tie with the median's along that axis go to one side when
    // the edge of their run is within a quarter of the range, so that on a grid the two halves do
    // not share a row, which a cast along that row would walk twice.
    const Vector3 spread = centres.size();
    const int split = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const auto centre = [&](uint32_t slot) { return axis(entries_[slot].bounds.center(), split); };
    const auto first = items_.begin() + begin;
    const auto last = items_.begin() + end;
    const auto median = first + (end - begin) / 2;
    std::nth_element(first, median, last, [&](uint32_t a, uint32_t b) {
        const float ca = centre(a);
        const float cb = centre(b);
        return ca < cb || (ca == cb && a < b);
    });
    const float tie = centre(*median);
    // The run of ties, gathered around the median: [run_begin, run_end).
    const auto run_begin = std::partition(first, median, [&](uint32_t slot) { return centre(slot) < tie; });
    const auto run_end = std::partition(median, last, [&](uint32_t slot) { return centre(slot) == tie; });
    const std::ptrdiff_t quarter = (end - begin) / 4;
    auto middle = static_cast<uint32_t>(median - items_.begin());
    if (median - run_begin <= quarter && median - run_begin <= run_end - median)
        middle = static_cast<uint32_t>(run_begin - items_.begin());
    else if (run_end - median <= quarter)
        middle = static_cast<uint32_t>(run_end - items_.begin());
    build(begin, middle, index);
    const uint32_t second = build(middle, end, index);
    nodes_[index].first = second;
    nodes_[index].count = 0;
    return index;
}

// Recomputes a leaf's box from its entries, then each ancestor's from its two children up to the
// root. Boxes can shrink as well as grow, but the grouping of entries stays as built.
void ColliderIndex::refit(uint32_t node) {
    for (;;) {
        Node& n = nodes_[node];
        if (n.count > 0) {
            Aabb box = entries_[items_[n.first]].bounds;
            for (uint32_t i = n.first + 1; i < n.first + n.count; ++i)
                box = merged(box, entries_[items_[i]].bounds);
            n.box = box;
        } else {
            n.box = merged(nodes_[node + 1].box, nodes_[n.first].box);
        }
        // The root is stored with parent 0, itself, so the climb has to stop on the index.
        if (node == 0)
            return;
        node = n.parent;
    }
}

// Layer and enabled state are read from the collider at query time rather than cached, so changing
// a layer needs no mark_moved().
bool ColliderIndex::passes(const Entry& entry, LayerMask mask) const {
    const Collider& c = *entry.collider;
    return mask.contains(c.layer()) && c.active_and_enabled();
}

template <class Probe, class Visit>
void ColliderIndex::walk_along(const Probe& probe, const float& limit, const Visit& visit) const {
    // The nodes still to visit, and the distance at which the cast enters each one's box; not
    // zeroed first, as nothing is read above the top. Two arrays rather than one of pairs: a
    // pair written as two values and read back as one cannot be forwarded from the pending
    // writes, and the read waits until both reach the cache, on every node the walk takes.
    std::array<uint32_t, kStackDepth> stack;
    std::array<float, kStackDepth> stack_t;
    size_t depth = 0;
    auto push = [&](uint32_t node, float t) {
        stack[depth] = node;
        stack_t[depth] = t;
        ++depth;
    };
    float t = 0.0f;
    if (probe.enters(nodes_[0].box, limit, t))
        push(0u, t);
    while (depth > 0) {
        --depth;
        const uint32_t node_index = stack[depth];
        const float entry_t = stack_t[depth];
        if (entry_t > limit)
            continue;
        const Node& node = nodes_[node_index];
        if (node.count == 1) {
            visit(entries_[items_[node.first]]); // the leaf's box is the entry's
            continue;
        }
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                const Entry& entry = entries_[items_[i]];
                float te = 0.0f;
                if (probe.enters(entry.bounds, limit, te))
                    visit(entry);
            }
            continue;
        }
        // Nearer child last, so it is taken first.
        const uint32_t a = node_index + 1;
        const uint32_t b = node.first;
        float ta = 0.0f;
        float tb = 0.0f;
        const bool in_a = probe.enters(nodes_[a].box, limit, ta);
        const bool in_b = probe.enters(nodes_[b].box, limit, tb);
        if (in_a && in_b) {
            if (ta <= tb) {
                push(b, tb);
                push(a, ta);
            } else {
                push(a, ta);
                push(b, tb);
            }
        } else if (in_a) {
            push(a, ta);
        } else if (in_b) {
            push(b, tb);
        }
    }
}

std::optional<ColliderIndex::Hit> ColliderIndex::sphere_cast(Vector3 origin, float radius, Vector3 unit,
                                                             float max_distance, LayerMask mask) {
    refresh();
    ShapeHit best;
    const Entry* best_entry = nullptr;
    // How far a hit may be and still count: the nearest hit so far, else the cast's reach.
    float limit = max_distance;
    auto consider = [&](const Entry& entry) {
        if (!passes(entry, mask))
            return;
        if (signed_distance_to(entry.shape, origin) < radius - kTouchingTolerance)
            return; // overlapping at the start
        const auto hit = sweep_against(entry.shape, origin, unit, radius, limit);
        if (!hit)
            return;
        if (!best_entry || hit->distance < best.distance ||
            (hit->distance == best.distance && entry.order < best_entry->order)) {
            best = *hit;
            best_entry = &entry;
            limit = hit->distance;
        }
    };

    for (const uint32_t slot : unbounded_)
        consider(entries_[slot]);
    if (!nodes_.empty()) {
        const float pad = radius + kRelativeSlack * (radius + largest_magnitude(origin));
        walk_along(RayProbe(origin, unit, pad), limit, consider);
    }
    if (!best_entry)
        return std::nullopt;
    return Hit{best, best_entry->collider};
}

// Collects the colliders that reach into the sphere by more than the touching tolerance. A box
// around the sphere filters the tree, and the signed distance to the cached shape makes the final
// choice.
std::vector<Collider*> ColliderIndex::overlap_sphere(Vector3 center, float radius, LayerMask mask) {
    refresh();
    std::vector<const Entry*> found;
    auto consider = [&](const Entry& entry) {
        if (passes(entry, mask) && signed_distance_to(entry.shape, center) < radius - kTouchingTolerance)
            found.push_back(&entry);
    };
    for (const uint32_t slot : unbounded_)
        consider(entries_[slot]);
    if (!nodes_.empty()) {
        // The max keeps a negative radius from turning the reach box inside out, and fabs keeps
        // the slack from going negative with it.
        const float pad =
            std::max(radius, 0.0f) + kRelativeSlack * (std::fabs(radius) + largest_magnitude(center));
        const Aabb reach = grown(Aabb::around(center), pad);
        std::array<uint32_t, kStackDepth> stack{};
        size_t depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const uint32_t node_index = stack[--depth];
            const Node& node = nodes_[node_index];
            if (!overlaps(node.box, reach))
                continue;
            if (node.count > 0) {
                for (uint32_t i = node.first; i < node.first + node.count; ++i)
                    if (overlaps(entries_[items_[i]].bounds, reach))
                        consider(entries_[items_[i]]);
                continue;
            }
            // Children are pushed untested and checked when popped. An inner node gives up one
            // place and takes two, so the stack grows by at most one per level.
            stack[depth++] = node.first;
            stack[depth++] = node_index + 1;
        }
    }
    // The walk's order follows the tree, which changes with each rebuild; sorting makes the result
    // repeatable.
    std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (const Entry* e : found)
        out.push_back(e->collider);
    return out;
}

} // namespace engine
