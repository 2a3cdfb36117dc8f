// SingletonBehaviour<T>: the one scene component of a type, found on demand or made in an emergency.
#pragma once

#include <string>

#include "core/Emergencies.h"
#include "core/TypeName.h"
#include "core/WorldInstance.h"
#include "engine/run/world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"

// Managers and a few panels derive from this (`class GameManager : public SingletonBehaviour<GameManager>`)
// and are reached through `T::instance()`. The cached handle belongs to the current world and reads
// as none once its component is destroyed, so the next access searches again; a lookup never answers
// with another world's component, and a fresh world in each test starts clean.
template <class T>
class SingletonBehaviour : public engine::Behaviour {
public:
    // Never fails: with no active T in the scene, a new object "<T>_EMERGENCY_SINGLETON" carrying a
    // default-constructed T is made and used, and noted in the world's Emergencies.
    static T& instance() {
        if (T* const cached = _instance.get())
            return *cached;
        T* found = engine::scene().template find_first<T>();
        if (found == nullptr) {
            const std::string name = TypeName<T>::Get() + "_EMERGENCY_SINGLETON";
            found = &engine::scene().create_object(name).template add_component<T>();
            Emergencies::Record(name);
        }
        _instance = found;
        return *found;
    }

private:
    static inline WorldInstance<T> _instance;
};
