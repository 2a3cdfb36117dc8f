// Building the Main scene.
#include "app/MainScene.h"

#include <memory>

#include "board/AssetsConfiguration.h"
#include "board/MaterialAnimator.h"
#include "core/Layers.h"
#include "core/Scenes.h"
#include "core/Tags.h"
#include "core/TimeManager.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/services/camera_rig.h"
#include "game/GameManager.h"
#include "game/PlayerTools.h"
#include "gui/Interface.h"
#include "level/BoardView.h"
#include "presentation/CameraManager.h"
#include "presentation/Presentation.h"

namespace {

// Assembles the Main scene as a tree of objects under one root, with the shared Managers object
// carrying the components that steer the others. BuildMainScene wraps the steps in a template and
// instantiates it. The camera and background steps each add a component to Managers and give it
// plain pointers to components made in the same step, so the objects pointed to must stay alive as
// long as the managers use them.
engine::SceneObject& Child(engine::SceneObject& parent, const char* name) {
    // The object is made in the engine's current scene, not in one passed in, so the world being
    // built has to be the current one.
    return engine::scene().create_object(name, &parent.transform());
}

// Three parties are tied together here: the camera, the rig that is given the camera, and the
// CameraManager that is given both. The camera object and the rig object are siblings, so the link
// between them is set_camera and not the hierarchy.
void BuildCamera(engine::SceneObject& root, engine::SceneObject& managers) {
    engine::SceneObject& cameraObject = Child(root, "Main Camera");
    cameraObject.set_tag(Tags::MAIN_CAMERA);
    auto& camera = cameraObject.add_component<engine::Camera>();
    camera.set_field_of_view(CameraStart::FieldOfView);
    camera.set_background(engine::Color{0.09f, 0.10f, 0.16f, 1.0f});

    engine::SceneObject& rigObject = Child(root, "CameraRig");
    // The rig starts where the framing works from (see CameraStart), looking at the world origin.
    rigObject.transform().set_position(CameraStart::Position());
    rigObject.transform().set_rotation(CameraStart::Rotation());
    auto& rig = rigObject.add_component<engine::CameraRig>();
    rig.set_camera(&cameraObject);
    // As a child of the rig object it follows the rig's pose, and any local offset put on it comes
    // on top. The rig takes its pose from this transform and not from its own object.
    engine::SceneObject& shake = Child(rigObject, "CameraShake");
    rig.set_pose_source(&shake.transform());

    auto& framing = managers.add_component<CameraManager>();
    framing.Camera = &camera;
    framing.GameplayCamera = &rig;
    framing.MaxCameraZoomOut = 12.4f;

    // The presentation gets the same transform the rig reads its pose from, so what it does to
    // that transform reaches the camera without touching the rig's own position.
    AddPresentation(managers, shake.transform());
}

void BuildLight(engine::SceneObject& root) {
    engine::SceneObject& lightObject = Child(root, "Directional Light");
    lightObject.transform().set_rotation(engine::Quaternion::from_euler(55.0f, -30.0f, 0.0f));
    auto& light = lightObject.add_component<engine::Light>();
    light.set_intensity(1.05f);
    // The ambient colour leans slightly to blue, 0.52 against 0.45 for red and green.
    light.set_ambient(engine::Color{0.45f, 0.45f, 0.52f, 1.0f});
}

// Builds the visible plane and the invisible coin floor, two separate objects at different
// heights: the plane at y -6 and the floor at y -0.55.
void BuildBackground(engine::SceneObject& root, engine::SceneObject& managers) {
    // A wide plane well below the board takes the theme's background colour.
    engine::SceneObject& plane = Child(root, "Background");
    plane.transform().set_position({0.0f, -6.0f, 0.0f});
    plane.transform().set_local_scale({80.0f, 1.0f, 80.0f});
    auto& renderer = plane.add_component<engine::MeshRenderer>();
    renderer.set_mesh(engine::MeshShape::plane);
    // The plane gets a new material of its own, so recolouring it changes no other object.
    renderer.set_shared_material(std::make_shared<engine::Material>("Background"));
    renderer.set_cast_shadows(false);
    auto& animator = managers.add_component<MaterialAnimator>();
    // The animator sits on Managers, not on the plane, and reaches the plane through this pointer.
    animator.BackgroundPlaneMR = &renderer;
    // The direction switches' arrows scroll the way they send the ball.
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    animator.DirectionSwitchAnimator = assets.DirectionSwitchMaterial;
    animator.Speed = assets.DirectionSwitchScrollSpeed;

    // Coins fly to the floor point under the HUD's coin icon; the icon sits beyond the board's own
    // floor, so a wide invisible floor at the boards' floor height catches that ray.
    engine::SceneObject& coinFloor = Child(root, "CoinTargetFloor");
    coinFloor.set_layer(Layers::FLOOR_INT);
    coinFloor.transform().set_position({0.0f, -0.55f, 0.0f});
    auto& collider = coinFloor.add_component<engine::BoxCollider>();
    // Centred on y -0.55 and 0.1 high, the box reaches from -0.60 to -0.50. It has a collider and
    // no renderer, which is why it cannot be seen.
    collider.size = {200.0f, 0.1f, 200.0f};
}

} // namespace

void BuildMainScene(engine::World& world) {
    const engine::Template scene(Scenes::MAIN, [](engine::SceneObject& root) {
        Child(root, "GameManager").add_component<GameManager>();
        engine::SceneObject& managers = Child(root, "Managers");
        managers.add_component<TimeManager>();
        // Before any board, so it looks at each frame's board before the board moves its ball.
        managers.add_component<PlayerTools>();
        BuildCamera(root, managers);
        BuildLight(root);
        BuildBackground(root, managers);
        BuildInterface(&Child(root, "Interface").transform());
    });
    world.scene().instantiate(scene);
}
