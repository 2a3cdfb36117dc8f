// Scene: creation, instantiation, the per-frame walks and deferred destruction.
#include "engine/scene/scene.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "engine/scene/template.h"

namespace engine {

// Owns the tree of scene objects and drives their components through creation, start, update, late
// update and destruction. Each registered component is appended to several raw-pointer lists; the
// walks go over these by index and step over nulls, since freeing a component leaves a hole that
// `compact` closes later. `destroy` stops routines at once and queues the target, and
// `flush_destroys` runs the hooks and frees it. Components can also sleep out of the update walk:
// `sleep`, `wake` and `rebuild_update_walk` keep the walk in creation order, while
// `record_update_step` remembers the steps that counting sleepers miss.
Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // After an earlier `unload(false)`, as in the world's destructor, no roots are left and this
    // does nothing more.
    unload(false);
}

SceneObject& Scene::create_object(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    // Taken before the move below: the object stays at its address when its owning pointer moves
    // into a list.
    SceneObject& ref = *object;
    if (parent) {
        ref.parent_ = &parent->object();
        parent->object().children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return ref;
}

SceneObject& Scene::instantiate(const Template& source, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    // Counts nested instantiations, so that only the outermost runs hooks. If building one
    // template instantiates another, the depth goes 1, 2, and back to 1 when the inner one ends;
    // being above 0, that one returns with its components still queued.
    ++build_depth_;
    SceneObject& root = create_object(source.name(), parent);
    root.transform().set_position(position);
    root.transform().set_rotation(rotation);
    source.build(root);
    if (--build_depth_ > 0)
        return root; // an outer instantiation runs the hooks

    // Creation hooks run once the whole tree exists, in the order the components were added.
    std::vector<Ref<Component>> created;
    // Held as Refs because a creation hook may destroy a component whose turn has not come; its
    // Ref then reads as none.
    created.reserve(awaiting_creation_.size());
    for (Component* c : awaiting_creation_)
        created.emplace_back(c);
    // Emptied before any hook runs, so a hook that instantiates something drains a queue of its
    // own and does not create these components twice.
    awaiting_creation_.clear();
    for (auto& r : created) {
        Component* c = r.get();
        if (!c || !c->object_->active_in_hierarchy())
            continue;
        c->run_create();
        // Checked again because `run_create` may have destroyed the component or deactivated its
        // object.
        if (!c->destroyed() && c->object_->active_in_hierarchy())
            c->run_enable();
    }
    return root;
}

size_t Scene::next_registry_slot() {
    // One counter for the whole process, so a slot number means the same registry in every scene;
    // atomic, so two callers never get the same number.
    static std::atomic<size_t> next{0};
    return next++;
}

const std::vector<Component*>& Scene::make_registry(size_t slot, bool (*matches)(const Component&)) const {
    // Growing to a high slot leaves the ones below unfilled: asking for slot 3 first makes 0 to 3,
    // with 0 to 2 having no `matches`. This is why other methods test `matches` before calling it.
    if (slot >= registries_.size())
        registries_.resize(slot + 1);
    TypeRegistry& registry = registries_[slot];
    registry.matches = matches;
    registry.members.clear();
    for (Component* c : components_)
        if (c && matches(*c))
            registry.members.push_back(c);
    return registry.members;
}

// Calls `matches` on the component itself, so it must run while the component is still whole.
void Scene::forget_in_registries(const Component& component) {
    for (TypeRegistry& registry : registries_)
        if (registry.matches && registry.matches(component))
            std::erase(registry.members, &component);
}

// Compares pointers only and calls no `matches`, which suits dropping a whole subtree in one pass.
template <class Gone>
void Scene::forget_in_registries_if(Gone&& gone) {
    for (TypeRegistry& registry : registries_)
        std::erase_if(registry.members, gone);
}

void Scene::register_component(Component& component) {
    component.creation_order_ = next_creation_order_++;
    components_.push_back(&component);
    to_start_.push_back(&component);
    updaters_.push_back(&component);
    component.listed_ = true;
    late_updaters_.push_back(&component);
    // Creation order only grows, so appending keeps every registry in creation order.
    for (TypeRegistry& registry : registries_)
        if (registry.matches && registry.matches(component))
            registry.members.push_back(&component);
    if (component.shapes_ui_)
        note_ui_change();
}

void Scene::creation_pending(Component& component) {
    awaiting_creation_.push_back(&component);
}

// Stops routines and ends sleep before the object is marked destroyed; destroy hooks are left to
// the callers.
void Scene::stop_subtree(SceneObject& object) {
    object.visit_subtree(true, [this](const SceneObject& o) {
        for (const auto& c : o.components_) {
            forget_sleeper(*c);
            c->on_stopped_internal(true);
        }
        return true;
    });
    object.mark_destroyed();
}

void Scene::destroy(SceneObject& object) {
    if (object.destroyed())
        return;
    // Its routines stop now; its destroy hooks run at the end of the frame.
    stop_subtree(object);
    pending_destroy_raw_.push_back(&object);
    note_ui_change();
}

void Scene::destroy(Component& component) {
    if (component.destroyed())
        return;
    forget_sleeper(component);
    component.on_stopped_internal(true);
    // From here every Ref to the component reads as none, though its memory stays until
    // `flush_destroys`.
    component.token_->alive = false;
    pending_destroy_components_.push_back(&component);
    if (component.shapes_ui_)
        note_ui_change();
}

void Scene::destroy_immediate(SceneObject& object) {
    if (!object.destroyed())
        stop_subtree(object);
    // An object already queued by `destroy` must leave the queue, or `flush_destroys` would later
    // reach freed memory.
    std::erase(pending_destroy_raw_, &object);
    detach_and_free(object);
}

void Scene::unload(bool keep_survivors) {
    // Collected first, because each `destroy_immediate` erases from `roots_` and would upset a
    // loop over it.
    std::vector<SceneObject*> doomed;
    for (const auto& r : roots_)
        if (!keep_survivors || !r->survives_scene_loads_)
            doomed.push_back(r.get());
    for (SceneObject* o : doomed)
        destroy_immediate(*o);
    if (!keep_survivors) {
        pending_destroy_raw_.clear();
        pending_destroy_components_.clear();
    }
    compact();
}

// Answers the first match, taking roots in order, or null when there is none.
SceneObject* Scene::find_object(std::string_view name) const {
    SceneObject* found = nullptr;
    for (const auto& r : roots_) {
        r->visit_subtree(true, [&](const SceneObject& o) {
            if (o.name() == name)
                found = const_cast<SceneObject*>(&o);
            return found == nullptr;
        });
        if (found)
            break;
    }
    return found;
}

void Scene::run_starts() {
    // Components added during this walk start next frame.
    bool any_started = false;
    // By index and with the count taken first: `on_start` may add components, which can move the
    // list's storage. One that is not yet created or active stays listed and is tried again next
    // frame.
    for (size_t i = 0, n = to_start_.size(); i < n; ++i) {
        Component* c = to_start_[i];
        if (!c || c->started_ || !c->created_ || !c->active_and_enabled())
            continue;
        // Set before the hook, so that `on_start` can already put the component to sleep; `sleep`
        // refuses one that has not started.
        c->started_ = true;
        any_started = true;
        c->on_start();
    }
    if (any_started)
        std::erase_if(to_start_, [](const Component* c) { return c && c->started_; });
}

void Scene::run_updates(float step) {
    // Recorded before the walk, so `walks()` already counts the walk under way; `walks_had` relies
    // on this.
    record_update_step(step);
    if (walk_dirty_)
        rebuild_update_walk();
    walking_ = true;
    walk_cursor_ = 0;
    // Components registered during the walk get this order or higher, so they never count as
    // having a turn to come in it.
    walk_limit_ = next_creation_order_;
    bool any_skip = false;
    // The position and the end are members: a sleeper woken before its turn joins the walk.
    for (walk_at_ = 0, walk_end_ = updaters_.size(); walk_at_ < walk_end_; ++walk_at_) {
        Component* c = updaters_[walk_at_];
        if (c && !c->asleep_ && c->started_ && c->active_and_enabled()) {
            walk_cursor_ = c->creation_order_;
            c->on_update();
            any_skip = any_skip || c->skips_update_;
        }
    }
    walking_ = false;
    // The default `on_update` has marked its component as skipping; the next rebuild drops it.
    if (any_skip)
        walk_dirty_ = true;
}

// Merges the woken components into the update list by creation order, dropping holes, sleepers and
// skippers. With 2, 5, 9 listed, 5 asleep and 4, 7 woken, the result is 2, 4, 7, 9.
void Scene::rebuild_update_walk() {
    walk_dirty_ = false;
    const auto stays = [](Component* c) {
        if (!c)
            return false;
        // Testing also updates `listed_`, so `wake` knows whether a component has to be put back.
        // A woken one may have gone back to sleep since, so it is tested too.
        c->listed_ = !c->asleep_ && !c->skips_update_;
        return c->listed_;
    };
    const auto earlier = [](const Component* a, const Component* b) {
        return a->creation_order_ < b->creation_order_;
    };
    std::sort(woken_.begin(), woken_.end(), earlier);
    walk_scratch_.clear();
    walk_scratch_.reserve(updaters_.size() + woken_.size());
    auto back = woken_.begin();
    for (Component* c : updaters_) {
        if (!stays(c))
            continue;
        for (; back != woken_.end() && earlier(*back, c); ++back)
            if (stays(*back))
                walk_scratch_.push_back(*back);
        walk_scratch_.push_back(c);
    }
    for (; back != woken_.end(); ++back)
        if (stays(*back))
            walk_scratch_.push_back(*back);
    woken_.clear();
    updaters_.swap(walk_scratch_);
}

// With the cursor at 5 and the limit at 10, component 7 is still to come; 5 is having its turn,
// and 10 was made during this walk.
bool Scene::turn_to_come(const Component& component) const {
    return walking_ && component.creation_order_ > walk_cursor_ && component.creation_order_ < walk_limit_;
}

uint64_t Scene::walks_had(const Component& component) const {
    // The walk under way is counted in `walks()` but not yet had by a component still to come:
    // with 12 walks recorded, it has had 11.
    return update_steps_.walks() - (turn_to_come(component) ? 1 : 0);
}

void Scene::sleep(Component& component, bool count_missed) {
    if (component.asleep_ || component.skips_update_ || !component.started_ ||
        !component.active_and_enabled())
        return;
    component.asleep_ = true;
    component.counts_missed_ = count_missed;
    // The entry stays in the list until the next rebuild; the walk under way passes over it by its
    // `asleep_` flag.
    walk_dirty_ = true;
    if (count_missed) {
        // With 12 walks recorded, one sleeping from its own `on_update` misses from 12 on; one put
        // to sleep before its turn misses from 11, the walk under way.
        component.asleep_from_ = walks_had(component);
        link_sleeper(component);
    }
}

void Scene::wake(Component& component) {
    if (!component.asleep_)
        return;
    const bool to_come = turn_to_come(component);
    const uint64_t had = walks_had(component);
    component.asleep_ = false;
    // A component that fell asleep since the last rebuild still has its entry, and adding another
    // would update it twice per walk.
    if (!component.listed_) {
        component.listed_ = true;
        if (to_come) {
            // Into the walk under way, after the cursor: nothing there is older than the cursor.
            size_t at = walk_at_ + 1;
            while (at < walk_end_ &&
                   (!updaters_[at] || updaters_[at]->creation_order_ < component.creation_order_))
                ++at;
            updaters_.insert(updaters_.begin() + static_cast<std::ptrdiff_t>(at), &component);
            // The end moves with the insertion, or the last component of this walk would lose its
            // update.
            ++walk_end_;
        } else {
            woken_.push_back(&component);
            walk_dirty_ = true;
        }
    }
    if (component.counts_missed_) {
        component.counts_missed_ = false;
        unlink_sleeper(component);
        // Handed over last, when the component is awake, listed and unlinked, so the hook may put
        // it to sleep again.
        component.on_missed_updates(MissedUpdates(update_steps_, component.asleep_from_, had));
    }
}

MissedUpdates Scene::missed_updates(const Component& component) const {
    if (!component.asleep_ || !component.counts_missed_)
        return {};
    return {update_steps_, component.asleep_from_, walks_had(component)};
}

// Sleepers join at the newest end, missing walks from the one under way or the next: each misses
// from at most one walk before any sleeper ahead of it, so the oldest's first walk less one
// bounds what the record of steps must keep.
void Scene::link_sleeper(Component& component) {
    component.older_sleeper_ = newest_sleeper_;
    component.newer_sleeper_ = nullptr;
    (newest_sleeper_ ? newest_sleeper_->newer_sleeper_ : oldest_sleeper_) = &component;
    newest_sleeper_ = &component;
}

// Only for a linked component: a missing neighbour is read as being at that end of the list, so
// unlinking a stranger would overwrite both ends.
void Scene::unlink_sleeper(Component& component) {
    (component.older_sleeper_ ? component.older_sleeper_->newer_sleeper_ : oldest_sleeper_) =
        component.newer_sleeper_;
    (component.newer_sleeper_ ? component.newer_sleeper_->older_sleeper_ : newest_sleeper_) =
        component.older_sleeper_;
    component.older_sleeper_ = component.newer_sleeper_ = nullptr;
}

namespace {
// A window's clock gives each frame a step of its own, one run each. Past this many runs the
// oldest sleepers are handed what they missed, a few in each walk, so the record stays short and
// no frame pays for them all at once.
constexpr size_t kMostStepRuns = 4096;
constexpr int kCatchUpsPerWalk = 2;
} // namespace

void Scene::record_update_step(float step) {
    for (int n = 0; n < kCatchUpsPerWalk && update_steps_.runs() > kMostStepRuns; ++n) {
        Component* oldest = oldest_sleeper_;
        // The oldest has missed nothing yet, and those behind it have nothing worth handing over
        // either.
        if (!oldest || oldest->asleep_from_ >= update_steps_.walks())
            break;
        const MissedUpdates missed(update_steps_, oldest->asleep_from_, update_steps_.walks());
        unlink_sleeper(*oldest);
        // Joins the newest end again with a fresh start, so the list stays oldest first and the
        // next pass reaches another sleeper.
        oldest->asleep_from_ = update_steps_.walks();
        link_sleeper(*oldest);
        oldest->on_missed_updates(missed);
    }
    update_steps_.record(step);
    const uint64_t needed = oldest_sleeper_ ? oldest_sleeper_->asleep_from_ : update_steps_.walks();
    // Keeps one walk more than the oldest sleeper needs. With no sleepers and 41 walks recorded,
    // walk 40 stays, for a component put to sleep before its turn in it. The test for 0 stops the
    // unsigned value wrapping.
    update_steps_.forget_before(needed > 0 ? needed - 1 : 0);
}

void Scene::run_late_updates() {
    bool any_skip = false;
    // Sleep is not consulted here: it covers `on_update` only, and a sleeping component still gets
    // its late update.
    for (size_t i = 0, n = late_updaters_.size(); i < n; ++i) {
        Component* c = late_updaters_[i];
        if (c && c->started_ && c->active_and_enabled()) {
            c->on_late_update();
            any_skip = any_skip || c->skips_late_update_;
        }
    }
    if (any_skip)
        std::erase_if(late_updaters_, [](const Component* c) { return c && c->skips_late_update_; });
}

void Scene::notify_pause(bool paused) {
    // Components on inactive objects hear this too, provided they were created; any added by a
    // hook meanwhile do not.
    for (size_t i = 0, n = components_.size(); i < n; ++i)
        if (Component* c = components_[i]; c && c->created_ && !c->destroyed())
            c->on_application_pause(paused);
}

void Scene::notify_quit() {
    for (size_t i = 0, n = components_.size(); i < n; ++i)
        if (Component* c = components_[i]; c && c->created_ && !c->destroyed())
            c->on_application_quit();
}

void Scene::flush_destroys() {
    // Destroy hooks may destroy more; keep going until nothing is pending.
    while (!pending_destroy_raw_.empty() || !pending_destroy_components_.empty()) {
        // Taken out of the member, so that what hooks destroy meanwhile lands in a fresh list for
        // the next round.
        auto components = std::move(pending_destroy_components_);
        pending_destroy_components_.clear();
        for (Component* c : components) {
            c->run_disable(true);
            // A component can be destroyed alone and again with its object; the flag keeps
            // `on_destroy` to one call. One that never had `on_create` gets none.
            if (!c->destroy_ran_) {
                c->destroy_ran_ = true;
                if (c->created_)
                    c->on_destroy();
            }
            SceneObject& owner = *c->object_;
            auto& list = owner.components_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
                forget_in_walks(*c);
                // Must come before the erase below, which frees the component that `matches`
                // inspects.
                forget_in_registries(*c);
                if (c->shapes_ui_)
                    note_ui_change();
                needs_compact_ = true;
                list.erase(it);
            }
        }

        auto objects = std::move(pending_destroy_raw_);
        pending_destroy_raw_.clear();
        // Only the top-most of the pending objects: freeing a parent frees its children.
        const std::unordered_set<SceneObject*> pending(objects.begin(), objects.end());
        std::vector<SceneObject*> tops;
        for (SceneObject* o : objects) {
            bool covered = false;
            // Looks through all ancestors, not just the parent: if A and its grandchild C are
            // pending, only A is kept, since freeing A already frees C.
            for (SceneObject* p = o->parent_; p && !covered; p = p->parent_)
                covered = pending.count(p) > 0;
            if (!covered)
                tops.push_back(o);
        }
        for (SceneObject* o : tops)
            detach_and_free(*o);
    }
    if (needs_compact_)
        compact();
}

void Scene::detach_and_free(SceneObject& object) {
    // Hooks, children first: disable everything, then destroy everything.
    std::vector<Component*> subtree;
    object.visit_subtree(true, [&](const SceneObject& o) {
        for (const auto& c : o.components_)
            subtree.push_back(c.get());
        return true;
    });
    // Two passes, so everything in the subtree is disabled before the first `on_destroy` runs.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        (*it)->run_disable(true);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        Component* c = *it;
        if (!c->destroy_ran_) {
            c->destroy_ran_ = true;
            if (c->created_)
                c->on_destroy();
        }
    }
    // Walks the subtree to learn which pointers to drop, so it has to run before the erase that
    // frees it.
    free_subtree(object);
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != list.end())
        list.erase(it); // frees the object and its subtree
}

void Scene::free_subtree(SceneObject& object) {
    // Drop every reference the scene keeps to what is about to be freed.
    std::unordered_set<const Component*> gone;
    std::unordered_set<const SceneObject*> gone_objects;
    object.visit_subtree(true, [&](const SceneObject& o) {
        gone_objects.insert(&o);
        for (const auto& c : o.components_) {
            gone.insert(c.get());
            forget_sleeper(*c);
        }
        return true;
    });
    // Holes rather than erasures, so that positions in these lists hold for a walk going through
    // them by index.
    for (auto* list : {&components_, &to_start_, &updaters_, &late_updaters_})
        for (auto& c : *list)
            if (c && gone.count(c))
                c = nullptr;
    forget_in_registries_if([&](const Component* c) { return gone.count(c) > 0; });
    std::erase_if(woken_, [&](Component* c) { return gone.count(c) > 0; });
    std::erase_if(awaiting_creation_, [&](Component* c) { return gone.count(c) > 0; });
    std::erase_if(pending_destroy_components_, [&](Component* c) { return gone.count(c) > 0; });
    // The object itself is left to the callers: `destroy_immediate` erased it beforehand and
    // `flush_destroys` has taken the list away.
    std::erase_if(pending_destroy_raw_,
                  [&](SceneObject* o) { return gone_objects.count(o) > 0 && o != &object; });
    needs_compact_ = true;
    note_ui_change();
}

// The single-component counterpart of `free_subtree`; the caller clears `components_` and the
// registries itself.
void Scene::forget_in_walks(Component& component) {
    forget_sleeper(component);
    for (auto* list : {&to_start_, &updaters_, &late_updaters_})
        std::replace_if(
            list->begin(), list->end(), [&](const Component* c) { return c == &component; }, nullptr);
    std::erase(woken_, &component);
}

void Scene::forget_sleeper(Component& component) {
    // Nothing updates it again: the walks it missed are of no use to anyone.
    if (component.counts_missed_)
        unlink_sleeper(component);
    // Cleared for non-counting sleepers too, so a later `wake_updates` does nothing.
    component.asleep_ = component.counts_missed_ = false;
}

// Closing the holes shifts later entries, so no index into these lists stays good across this
// call.
void Scene::compact() {
    for (auto* list : {&components_, &to_start_, &updaters_, &late_updaters_})
        std::erase(*list, nullptr);
    needs_compact_ = false;
}

} // namespace engine
