// SingletonBehaviour<T>: the one scene component of a type, found on demand or made in an emergency.
#pragma once

#include <string>

#include "core/TypeName.h"
#include "engine/run/world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"

// Managers and a few panels derive from this (`class GameManager : public SingletonBehaviour<GameManager>`)
// and are reached through `T::instance()`. The cached handle reads as none once its component is
// destroyed, so the next access searches again; a fresh world in each test therefore starts clean.
template <class T>
class SingletonBehaviour : public engine::Behaviour {
public:
    // Never fails: with no active T in the scene, a new object "<T>_EMERGENCY_SINGLETON" carrying a
    // default-constructed T is made and used.
    static T& instance() {
        if (!_instance)
            _instance = engine::scene().template find_first<T>();
        if (!_instance) {
            auto& object = engine::scene().create_object(TypeName<T>::Get() + "_EMERGENCY_SINGLETON");
            _instance = &object.template add_component<T>();
        }
        return *_instance.get();
    }

private:
    static inline engine::Ref<T> _instance;
};
