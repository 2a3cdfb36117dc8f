// FreeRotateHandle: the held world rotation.
#include "presentation/FreeRotateHandle.h"

#include "engine/scene/transform.h"

void FreeRotateHandle::on_enable() {
    rot = transform().rotation();
}

void FreeRotateHandle::KeepRotation() {
    transform().set_rotation(rot);
}
