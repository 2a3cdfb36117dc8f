// Camera rig placement and impulses.
#include "engine/services/camera_rig.h"

#include <cmath>
#include <numbers>

#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"

namespace engine {

// Keeps a list of timed impulses on each rig. Placing a camera drops the spent impulses, sums the
// rest into an offset and writes the source's pose plus that offset to the camera object. Impulses
// are stamped and aged on the same unscaled clock, so the two times can be subtracted directly.
void CameraRig::add_impulse(Vector3 velocity) {
    impulses_.push_back({velocity, world().time().unscaled_time()});
}

Vector3 CameraRig::impulse_offset(double now) const {
    Vector3 sum;
    for (const auto& i : impulses_) {
        const float t = static_cast<float>(now - i.start);
        if (t < 0.0f || t >= impulse_duration)
            continue;
        // With the default duration, t = 0.175 gives a fade of 0.5, which squared leaves a quarter
        // of the wobble. At t = 0 the sine is 0, so a shake starts without a jump.
        const float fade = 1.0f - t / impulse_duration;
        const float wobble = std::sin(2.0f * std::numbers::pi_v<float> * impulse_frequency * t);
        sum += i.velocity * (wobble * fade * fade);
    }
    return sum;
}

void CameraRig::place_camera() {
    const double now = world().time().unscaled_time();
    std::erase_if(impulses_, [&](const Impulse& i) { return now - i.start >= impulse_duration; });
    SceneObject* cam = camera_.get();
    if (!cam)
        return;
    const Transform* source = pose_source_ ? pose_source_.get() : &transform();
    cam->transform().set_position(source->position() + impulse_offset(now));
    cam->transform().set_rotation(source->rotation());
}

void ImpulseSource::generate_impulse(Vector3 velocity) {
    for (CameraRig* rig : scene().find_all<CameraRig>())
        rig->add_impulse(velocity * strength);
}

void place_cameras() {
    for (CameraRig* rig : world().scene().find_all<CameraRig>())
        rig->place_camera();
}

} // namespace engine
