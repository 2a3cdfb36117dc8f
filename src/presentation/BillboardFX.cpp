// BillboardFX: following the camera's rotation.
#include "presentation/BillboardFX.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

// Takes the main camera once at start and follows its rotation every frame; a camera that becomes
// the main one later is not picked up.
void BillboardFX::on_start() {
    engine::Camera* camera = engine::main_camera();
    camTransform = camera ? &camera->transform() : nullptr;
    originalRotation = engine::Quaternion::identity();
}

void BillboardFX::on_update() {
    if (const engine::Transform* cam = camTransform.get())
        transform().set_rotation(cam->rotation() * originalRotation);
}
