// WorldInstance<T>: a class's cached instance, kept in the world it was found in.
#pragma once

#include "engine/run/world.h"
#include "engine/scene/ref.h"

// Stands where a class keeps `static Ref<T> _instance`: the handle lives in a slot of the current
// world, so a lookup in one world can never answer with another live world's component, and a new
// world starts with none (nothing has to be reset between runs or tests). The slot of the last
// world asked is remembered, so a lookup costs one comparison, as the bus's does.
//
// Reads with no world answer none; setting needs a world, as the component being set has one.
template <class T>
class WorldInstance {
public:
    WorldInstance() = default;
    WorldInstance(const WorldInstance&) = delete;
    WorldInstance& operator=(const WorldInstance&) = delete;

    // The current world's instance, or nullptr (none set, destroyed, or no world).
    T* get() const {
        engine::World* const current = engine::World::current();
        return current == nullptr ? nullptr : Handle(*current).get();
    }
    explicit operator bool() const { return get() != nullptr; }

    WorldInstance& operator=(T* target) {
        Handle(engine::world()) = target;
        return *this;
    }

private:
    struct Slot {
        Slot() = default;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        // A world that ends takes its slot with it; the remembered one must not outlive it.
        ~Slot() {
            if (last_.slot == this)
                last_ = {};
        }
        engine::Ref<T> handle;
    };
    struct Last {
        engine::World* world = nullptr;
        Slot* slot = nullptr;
    };

    static engine::Ref<T>& Handle(engine::World& current) {
        if (last_.world != &current || last_.slot == nullptr)
            last_ = {&current, &current.template ensure_slot<Slot>()};
        return last_.slot->handle;
    }

    static inline Last last_;
};
