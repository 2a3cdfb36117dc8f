// GUIEventSystemLock: the short input lock after a press.
#include "gui/GUIEventSystemLock.h"

#include "engine/anim/tweens.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_event_system.h"

void GUIEventSystemLock::on_create() {
    if (!_instance)
        _instance = this;
    else
        scene().destroy(object());
    es = &engine::world().ui_events();
}

void GUIEventSystemLock::LockForTime() {
    if (locked)
        return;
    Lock();
    // Unscaled: the press may be the one that pauses the game (time scale 0), and the UI must
    // come back for the press that resumes it.
    const engine::Ref<GUIEventSystemLock> self(this);
    engine::world()
        .tweens()
        .delayed_call(
            lockTimer,
            [self] {
                if (GUIEventSystemLock* lock = self.get())
                    lock->Unlock();
            },
            true)
        .named("Unlock")
        .bound_to(*this);
}

void GUIEventSystemLock::Unlock() {
    locked = false;
    if (es)
        es->set_enabled(true);
}

void GUIEventSystemLock::Lock() {
    locked = true;
    if (es)
        es->set_enabled(false);
}
