// Camera framing: back along the view axis until the board fits the screen.
#include "presentation/CameraManager.h"

#include "core/GameTrace.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/services/camera_rig.h"
#include "level/BoardView.h"

// Keeps the rig's start position, then moves the rig only when SetCameraSize is called, using a
// distance worked out from board size, anchor, rotation, field of view and screen. SetCameraSize
// traces its own result, while on_update repeats the trace when the screen's width or height
// changes and leaves the rig where it is. Both rely on _effectiveSize, where 0 means nothing has
// been framed yet, and on _tracedScreen.
void CameraManager::on_create() {
    engine::CameraRig* rig = GameplayCamera.get();
    const engine::Vector3 p0 = rig ? rig->transform().position() : engine::Vector3{};
    _defaultCameraPos = p0;
    _defaultCameraDistance = p0.length();
    _cameraDir = p0.normalized();
    _tracedScreen = engine::world().screen();
}

void CameraManager::on_update() {
    // Before the first framing there is no board to frame, so nothing to tell.
    if (!GameTrace::Active() || _effectiveSize == 0.0f)
        return;
    const engine::Screen& screen = engine::world().screen();
    if (screen.width == _tracedScreen.width && screen.height == _tracedScreen.height)
        return;
    _tracedScreen = screen;
    TraceCamera();
}

void CameraManager::TraceCamera() const {
    if (!GameTrace::Active())
        return;
    const engine::CameraRig* rig = GameplayCamera.get();
    if (!rig)
        return;
    const engine::Vector3 p = rig->transform().position();
    const engine::Vector3 r = rig->transform().euler_angles();
    GameTrace::Emit("camera", {{"size", _effectiveSize},
                               {"position", GameTrace::Fields::array({p.x, p.y, p.z})},
                               {"rotation", GameTrace::Fields::array({r.x, r.y, r.z})}});
}

void CameraManager::SetCameraSize(float size, engine::Vector3 cameraPos) {
    const engine::Screen& screen = engine::world().screen();
    engine::CameraRig* rig = GameplayCamera.get();
    if (rig) {
        const engine::Quaternion rotation = rig->transform().rotation();
        const engine::Camera* camera = Camera.get();
        const float fieldOfView = camera ? camera->field_of_view() : CameraStart::FieldOfView;
        const float distance =
            FramingDistance(size, cameraPos, rotation, fieldOfView, screen.width, screen.height);
        // Computed from the anchor, not the rig's last position, so repeated framings do not add
        // up. With no rotation, an anchor at the origin and distance 10, the rig lands at (0, 0,
        // -10).
        rig->transform().set_position(cameraPos - rotation * engine::Vector3{0.0f, 0.0f, distance});
    }
    _effectiveSize = size;
    // Stored before tracing so that the next on_update does not report the same screen a second
    // time.
    _tracedScreen = screen;
    TraceCamera();
}
