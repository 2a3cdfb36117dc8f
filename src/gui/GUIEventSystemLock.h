// GUIEventSystemLock: switches the UI's input off for a moment after a button press, so one tap
// cannot act twice.
#pragma once

#include "core/WorldInstance.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class UIEventSystem;
}

// The world's UI event system is the one it switches. A press during a lock neither extends nor
// restarts it: input returns `lockTimer` seconds of unscaled time after the first press, so a
// press that pauses the game does not lock the interface until time runs again.
class GUIEventSystemLock : public engine::Behaviour {
public:
    // The live lock (the first one created), or nullptr when there is none.
    static GUIEventSystemLock* instance() { return _instance.get(); }

    float lockTimer = 0.2f;
    // Input is switched off by this component.
    bool locked = false;

    void LockForTime();
    void Unlock();
    // Locks with no unlock scheduled.
    void Lock();

protected:
    void on_create() override;

private:
    engine::UIEventSystem* es = nullptr;

    static inline WorldInstance<GUIEventSystemLock> _instance;
};
