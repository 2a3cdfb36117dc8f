// FollowGO: the offset at start and the per-frame follow.
#include "presentation/FollowGO.h"

#include "engine/math/damping.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/transform.h"

// Takes the offset once, replacing any moveOffset set before start if there is a target, then
// reapplies it each frame: a follower at x 5 and a target at 2 give 3, so a target at 10 puts it
// at 13.
void FollowGO::on_start() {
    if (const engine::Transform* target = followGO.get())
        moveOffset = transform().position() - target->position();
}

void FollowGO::on_update() {
    if (!follow)
        return;
    const engine::Transform* target = followGO.get();
    if (!target)
        return;
    targetPosition = target->position() + moveOffset;
    if (smooth) {
        transform().set_position(engine::damp_towards(transform().position(), targetPosition, velocity, damp,
                                                      engine::time().delta()));
    } else {
        transform().set_position(targetPosition);
    }
}
