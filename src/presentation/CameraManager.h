// CameraManager: places the gameplay camera rig so the board of the level just loaded fits the screen.
#pragma once

#include "core/SingletonBehaviour.h"
#include "engine/math/vector.h"
#include "engine/render/screen.h"
#include "engine/scene/ref.h"

namespace engine {
class Camera;
class CameraRig;
} // namespace engine

// Framing only moves the rig along the line from the world origin to its start-up position, from
// the board's anchor: farther for larger sizes and farther again on screens narrower than 0.56
// (CameraFraming, the same function the level tool checks boards with). The rig never turns and
// the field of view is never changed; the start pose is the scene's (CameraStart).
class CameraManager : public SingletonBehaviour<CameraManager> {
public:
    engine::Ref<engine::Camera> Camera;
    engine::Ref<engine::CameraRig> GameplayCamera;
    float MaxCameraZoomOut = 0.0f;

    void SetCameraSize(float size, engine::Vector3 cameraPos);

    // The start-up placement the framing works from.
    engine::Vector3 DefaultCameraPos() const { return _defaultCameraPos; }
    float DefaultCameraDistance() const { return _defaultCameraDistance; }

protected:
    void on_create() override;
    // Tells the trace the camera again when the screen's size changes (framing is not redone).
    void on_update() override;

private:
    // The "camera" trace line: the last framing's size and the rig's pose.
    void TraceCamera() const;

    engine::Vector3 _defaultCameraPos{};
    engine::Vector3 _cameraDir{};
    float _defaultCameraDistance = 0.0f;
    // For the trace only: the last framing's size (0 before the first one) and the screen
    // the camera was last told for.
    float _effectiveSize = 0.0f;
    engine::Screen _tracedScreen{};
};
