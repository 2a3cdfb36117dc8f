// The camera rig: its transform places the rendering camera; impulse sources shake it.
#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class SceneObject;

// Game code moves the rig's transform; just before each render the rendering camera object takes
// the rig's pose plus the sum of the live impulses (a damped wobble along each impulse).
class CameraRig : public Component {
public:
    void set_camera(SceneObject* camera_object) { camera_ = camera_object; }
    SceneObject* camera() const { return camera_.get(); }
    // Where the camera's pose comes from: the rig itself by default, or a transform under it that
    // carries extra layers (a shake) on top of the rig's own placement.
    void set_pose_source(Transform* source) { pose_source_ = source; }

    // Seconds an impulse takes to die away, and its wobble frequency in hertz.
    float impulse_duration = 0.35f;
    float impulse_frequency = 18.0f;

    void add_impulse(Vector3 velocity);
    // The offset the live impulses give at unscaled time `now`.
    Vector3 impulse_offset(double now) const;
    size_t live_impulses() const { return impulses_.size(); }

    // Places the camera (render phase).
    void place_camera();

private:
    struct Impulse {
        Vector3 velocity;
        double start;
    };
    Ref<SceneObject> camera_;
    Ref<Transform> pose_source_;
    std::vector<Impulse> impulses_;
};

// A source of camera impulses, as scene data binds them (a burst, a heavy landing).
class ImpulseSource : public Component {
public:
    Vector3 default_velocity{0.0f, -0.25f, 0.0f};
    float strength = 1.0f;

    // Sends an impulse of `velocity` × strength to every active rig.
    void generate_impulse(Vector3 velocity);
    void generate_impulse() { generate_impulse(default_velocity); }
};

// Places every active rig's camera; the world calls this before rendering.
void place_cameras();

} // namespace engine
