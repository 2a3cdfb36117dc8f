// Camera framing: the rig moved along its start-up direction by the board's size and the screen.
#include "presentation/CameraManager.h"

#include "core/GameTrace.h"
#include "engine/render/screen.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/services/camera_rig.h"
#include "level/CameraFraming.h"

// Takes the rig's pose before any framing moves it. SetCameraSize works from these stored values,
// not the rig's current position, so framings don't build on each other. A rig at (0, 3, 4) gives
// distance 5 and direction (0, 0.6, 0.8).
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
    // While tracing is off this point isn't reached and `_tracedScreen` stays old, so a resize
    // made meanwhile is told once tracing is on.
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
    // Read back from the rig, so the line tells where it really stands.
    const engine::Vector3 p = rig->transform().position();
    const engine::Vector3 r = rig->transform().euler_angles();
    GameTrace::Emit("camera", {{"size", _effectiveSize},
                               {"position", GameTrace::Fields::array({p.x, p.y, p.z})},
                               {"rotation", GameTrace::Fields::array({r.x, r.y, r.z})}});
}

void CameraManager::SetCameraSize(float size, engine::Vector3 cameraPos) {
    const engine::Screen& screen = engine::world().screen();
    if (engine::CameraRig* rig = GameplayCamera.get())
        rig->transform().set_position(CameraFraming::FramedCameraPosition(
            size, cameraPos, screen.width, screen.height, _cameraDir, _defaultCameraDistance));
    // Set before TraceCamera, which emits it; a nonzero size also lets on_update start watching
    // the screen.
    _effectiveSize = size;
    // Keeps on_update from telling this same framing again.
    _tracedScreen = screen;
    TraceCamera();
}
