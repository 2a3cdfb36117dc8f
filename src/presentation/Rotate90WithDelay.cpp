// Rotate90WithDelay: the repeated quarter turn.
#include "presentation/Rotate90WithDelay.h"

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/transform.h"

void Rotate90WithDelay::on_create() {
    invoke_repeating("Rotate", 0.5f, Delay, [this] { Rotate(); });
}

void Rotate90WithDelay::Rotate() {
    const engine::Vector3 axis = Clockwise ? engine::Vector3::up() : engine::Vector3::down();
    // About the object's own axis: the turn multiplies on the local side.
    transform().set_local_rotation(transform().local_rotation() *
                                   engine::Quaternion::angle_axis(90.0f, axis));
}
