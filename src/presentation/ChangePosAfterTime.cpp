// ChangePosAfterTime: the delayed jump to the new pose.
#include "presentation/ChangePosAfterTime.h"

#include "engine/scene/transform.h"

void ChangePosAfterTime::on_create() {
    invoke_after("ChangePos", Time, [this] { ChangePos(); });
}

void ChangePosAfterTime::ChangePos() {
    transform().set_local_position(NewLocalPos);
    transform().set_local_euler_angles(NewLocalEulerAngles);
}
