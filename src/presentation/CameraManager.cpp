// Camera framing by board size and screen aspect.
#include "presentation/CameraManager.h"

#include "core/GameTrace.h"
#include "engine/render/screen.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/services/camera_rig.h"
#include "util/MathHelper.h"

namespace {

struct SizeEntry {
    float size;
    float maxSize;
    float extraDistance;
    float forwardShift;
};

// Board sizes with a framing of their own; any other size frames as itself.
constexpr SizeEntry kSizes[] = {
    {7.0f, 8.0f, 0.0f, 0.0f},    {8.0f, 8.7f, 4.0f, 0.0f},    {9.0f, 10.0f, 10.0f, 0.0f},
    {10.0f, 11.0f, 15.0f, 1.0f}, {11.0f, 12.4f, 23.0f, 2.0f},
};

const SizeEntry* FindSize(float size) {
    for (const auto& e : kSizes)
        if (e.size == size)
            return &e;
    return nullptr;
}

} // namespace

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

float CameraManager::GetMaxSize(float size) {
    const SizeEntry* e = FindSize(size);
    return e ? e->maxSize : size;
}

float CameraManager::GetExtraDistance(float size, float multiplier) {
    const SizeEntry* e = FindSize(size);
    return (e ? e->extraDistance : 0.0f) * multiplier;
}

void CameraManager::SetCameraSize(float size, engine::Vector3 cameraPos) {
    const engine::Screen& screen = engine::world().screen();
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    const float effective =
        aspect < 0.56f ? MathHelper::Remap(aspect, 0.486f, 0.562f, GetMaxSize(size), size) : size;
    const float m = effective / size;
    engine::Vector3 anchor = cameraPos;
    if (const SizeEntry* e = FindSize(size))
        anchor.z += e->forwardShift;
    const float distance = GetExtraDistance(size, m) + _defaultCameraDistance;
    if (engine::CameraRig* rig = GameplayCamera.get())
        rig->transform().set_position(anchor + _cameraDir * (m * distance));
    _effectiveSize = effective;
    _tracedScreen = screen;
    TraceCamera();
}
