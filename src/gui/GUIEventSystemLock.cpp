// GUIEventSystemLock: the short input lock after a press.
#include "gui/GUIEventSystemLock.h"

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
    if (locked) return;
    Lock();
    invoke_after("Unlock", lockTimer, [this] { Unlock(); });
}

void GUIEventSystemLock::Unlock() {
    locked = false;
    if (es) es->set_enabled(true);
}

void GUIEventSystemLock::Lock() {
    locked = true;
    if (es) es->set_enabled(false);
}
