// BoardTemplates: the object trees of the ball, broken ball, coin, chest, chest burst and background.
#include "board/BoardTemplates.h"

#include <memory>
#include <utility>

#include "board/AssetsConfiguration.h"
#include "board/Ball.h"
#include "board/BallAnimator.h"
#include "board/CoinController.h"
#include "board/CrushBall.h"
#include "board/DestroyableObstacle.h"
#include "board/MaterialAnimator.h"
#include "engine/anim/animator.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_effect.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "presentation/DestroyGO.h"

namespace {

engine::TemplatePtr MakeTemplate(std::string name, engine::Template::Builder build) {
    return std::make_shared<const engine::Template>(std::move(name), std::move(build));
}

engine::SceneObject& MakeChild(engine::SceneObject& parent, std::string name, engine::Vector3 localPosition,
                               engine::Vector3 localScale = engine::Vector3::one()) {
    engine::SceneObject& child = parent.scene().create_object(std::move(name), &parent.transform());
    child.transform().set_local_position(localPosition);
    child.transform().set_local_scale(localScale);
    return child;
}

engine::MeshRenderer& AddMesh(engine::SceneObject& object, engine::MeshShape shape, engine::MaterialPtr material) {
    auto& renderer = object.add_component<engine::MeshRenderer>();
    renderer.set_mesh(shape);
    renderer.set_shared_material(std::move(material));
    return renderer;
}

// Ball: root (collider on "Ball", the Ball) > Visual (squash, counter-turn) > Model (animator)
// > Body (mesh, outline) and Label (the number); Splash sprays away from the wall it meets.
void BuildBall(engine::SceneObject& root, const BoardTemplateLooks& looks) {
    root.set_layer(Layers::BALL_INT);
    root.add_component<engine::SphereCollider>().radius = 0.5f;
    auto& ball = root.add_component<Ball>();

    engine::SceneObject& visual = MakeChild(root, "Visual", {});
    engine::SceneObject& model = MakeChild(visual, "Model", {});
    engine::SceneObject& body = MakeChild(model, "Body", {});
    auto& renderer = AddMesh(body, engine::MeshShape::sphere, nullptr);
    auto& outline = body.add_component<engine::Outline>();
    outline.set_color(looks.MovingBallOutlineColor);
    engine::SceneObject& labelObject = MakeChild(model, "Label", {0.0f, 0.51f, 0.0f});
    auto& label = labelObject.add_component<engine::TextLabel>();
    label.set_color(looks.MovingBallLabelColor);
    label.set_size(0.42f);
    label.set_bold(true);
    label.set_faces_camera(true);

    engine::SceneObject& splash = MakeChild(root, "Splash", {});
    // The effect sprays around its own up axis: turned to lie along the Splash's forward axis.
    engine::SceneObject& emitter = MakeChild(splash, "Emitter", {0.0f, 0.0f, 0.45f});
    emitter.transform().set_local_euler_angles({90.0f, 0.0f, 0.0f});
    auto& effect = emitter.add_component<engine::ParticleEffect>();
    effect.apply_preset("splash");
    effect.set_play_on_enable(false);

    ball.ValueText = &label;
    ball.Visual = &visual.transform();
    ball.Renderer = &renderer;
    ball.Outline = &outline;
    ball.Animator = &AddBallAnimator(model);
    ball.SplashParticle = &splash.transform();
}

// The broken ball: eight chunks that drop and roll on in the direction the ball travelled.
void BuildCrushBall(engine::SceneObject& root, const BoardTemplateLooks& looks) {
    auto& crush = root.add_component<CrushBall>();
    crush.Force = looks.CrushBallForce;
    int n = 0;
    for (const float x : {-0.2f, 0.2f})
        for (const float y : {-0.2f, 0.2f})
            for (const float z : {-0.2f, 0.2f}) {
                engine::SceneObject& piece = MakeChild(root, "Piece " + std::to_string(++n), {x, y, z},
                                                       {0.42f, 0.42f, 0.42f});
                piece.set_layer(Layers::PROPS_INT);
                AddMesh(piece, engine::MeshShape::sphere, looks.CrushBallMaterial);
                piece.add_component<engine::BoxCollider>();
                piece.add_component<engine::Rigidbody>().mass = BoardPieces::CrushPieceMass;
            }
    crush.GetRBs();
}

void BuildCoin(engine::SceneObject& root, const BoardTemplateLooks& looks) {
    root.set_tag(Tags::COIN);
    root.set_layer(Layers::PROPS_INT);
    root.add_component<CoinController>();
    engine::SceneObject& visual = MakeChild(root, "Visual", {0.0f, -0.3f, 0.0f}, {0.55f, 0.07f, 0.55f});
    visual.set_layer(Layers::PROPS_INT);
    AddMesh(visual, engine::MeshShape::cylinder, looks.CoinMaterial);
}

// A chest of five loose pieces: kinematic, their colliders off, until it bursts.
void BuildChest(engine::SceneObject& root, const BoardTemplateLooks& looks) {
    auto& chest = root.add_component<DestroyableObstacle>();
    struct Piece {
        const char* name;
        engine::Vector3 position;
        engine::Vector3 scale;
        bool trim;
    };
    const Piece pieces[] = {
        {"BaseLeft", {-0.18f, -0.33f, 0.0f}, {0.36f, 0.34f, 0.52f}, false},
        {"BaseRight", {0.18f, -0.33f, 0.0f}, {0.36f, 0.34f, 0.52f}, false},
        {"Lid", {0.0f, -0.07f, 0.0f}, {0.74f, 0.16f, 0.54f}, false},
        {"Band", {0.0f, -0.17f, 0.0f}, {0.76f, 0.05f, 0.56f}, true},
        {"Lock", {0.0f, -0.21f, -0.29f}, {0.13f, 0.15f, 0.05f}, true},
    };
    for (const Piece& p : pieces) {
        engine::SceneObject& piece = MakeChild(root, p.name, p.position, p.scale);
        piece.set_layer(Layers::PROPS_INT);
        AddMesh(piece, engine::MeshShape::cube, p.trim ? looks.ChestTrimMaterial : looks.ChestMaterial);
        piece.add_component<engine::MeshCollider>().set_enabled(false);
        auto& body = piece.add_component<engine::Rigidbody>();
        body.kinematic = true;
        body.mass = BoardPieces::ChestPieceMass;
    }
    chest.GetRigidbodies();
}

void BuildChestBurst(engine::SceneObject& root) {
    root.add_component<engine::ParticleEffect>().apply_preset("chest_burst");
    root.add_component<DestroyGO>().time = BoardPieces::ChestBurstLifetime;
}

// The scene's background: a wide plane under every board, and the animator that themes it.
void BuildBackground(engine::SceneObject& root, const BoardTemplateLooks& looks) {
    engine::SceneObject& plane = MakeChild(root, "BackgroundPlane", {0.0f, -3.0f, 0.0f}, {80.0f, 1.0f, 80.0f});
    auto& renderer = AddMesh(plane, engine::MeshShape::plane, looks.BackgroundMaterial);
    renderer.set_cast_shadows(false);
    auto& animator = root.add_component<MaterialAnimator>();
    animator.DirectionSwitchAnimator = looks.DirectionSwitchMaterial;
    animator.Speed = looks.DirectionSwitchScrollSpeed;
    animator.BackgroundPlaneMR = &renderer;
}

}  // namespace

engine::TemplatePtr MakeBackgroundEffectTemplate(const BackgroundEffectLook& look) {
    return MakeTemplate("BackgroundEffect", [look](engine::SceneObject& root) {
        root.transform().set_position(look.Position);
        auto& effect = root.add_component<engine::ParticleEffect>();
        engine::ParticleSettings settings = engine::particle_preset(look.Preset);
        settings.start_color = look.StartColor;
        settings.end_color = look.EndColor;
        effect.set_settings(std::move(settings));
    });
}

void BuildBoardTemplates(AssetsConfiguration& assets, const BoardTemplateLooks& looks) {
    assets.BallTemplate = MakeTemplate("Ball", [looks](engine::SceneObject& root) { BuildBall(root, looks); });
    assets.CrushBallTemplate =
        MakeTemplate("CrushBall", [looks](engine::SceneObject& root) { BuildCrushBall(root, looks); });
    assets.CoinTemplate = MakeTemplate("Coin", [looks](engine::SceneObject& root) { BuildCoin(root, looks); });
    assets.ChestTemplate = MakeTemplate("Chest", [looks](engine::SceneObject& root) { BuildChest(root, looks); });
    assets.ChestDestroyParticle = MakeTemplate("ChestDestroyParticle", BuildChestBurst);
    assets.BackgroundTemplate =
        MakeTemplate("Background", [looks](engine::SceneObject& root) { BuildBackground(root, looks); });
}
