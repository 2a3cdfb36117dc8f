// BoardTemplates: the object trees of the ball, broken ball, coin, chest, chest burst and background.
#include "board/BoardTemplates.h"

#include <memory>
#include <optional>
#include <utility>

#include "board/AssetsConfiguration.h"
#include "board/Ball.h"
#include "board/BallAnimator.h"
#include "board/CoinController.h"
#include "board/CrushBall.h"
#include "board/DestroyableObstacle.h"
#include "board/MaterialAnimator.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "engine/anim/animator.h"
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
#include "level/BoardView.h"
#include "looks/MeshLooks.h"
#include "looks/ParticleLooks.h"
#include "presentation/DestroyGO.h"

namespace {

// The template is given the builder, not a finished tree, so what the builder captures must stay
// valid for as long as the template lives.
engine::TemplatePtr MakeTemplate(std::string name, engine::Template::Builder build) {
    return std::make_shared<const engine::Template>(std::move(name), std::move(build));
}

// The child is made in its parent's own scene and placed after it is attached, so position and
// scale are relative to the parent.
engine::SceneObject& MakeChild(engine::SceneObject& parent, std::string name, engine::Vector3 localPosition,
                               engine::Vector3 localScale = engine::Vector3::one()) {
    engine::SceneObject& child = parent.scene().create_object(std::move(name), &parent.transform());
    child.transform().set_local_position(localPosition);
    child.transform().set_local_scale(localScale);
    return child;
}

// The material may be null, as it is for the ball's body, and is then left for others to set. It
// is shared, so a change to the material itself shows on everything drawn with it.
engine::MeshRenderer& AddMesh(engine::SceneObject& object, engine::MeshShape shape,
                              engine::MaterialPtr material) {
    auto& renderer = object.add_component<engine::MeshRenderer>();
    renderer.set_mesh(shape);
    renderer.set_shared_material(std::move(material));
    return renderer;
}

// Ball: root (collider on "Ball", the Ball) > Visual (squash, counter-turn) > Model (animator)
// > Body (mesh, outline) and Label (the number); Splash sprays away from the wall it meets.
void BuildBall(engine::SceneObject& root, const BoardTemplateLooks& looks) {
    root.set_layer(Layers::BALL_INT);
    // The collider sits on the root, above Visual, so squashing or turning the body does not
    // change the shape that casts meet.
    root.add_component<engine::SphereCollider>().radius = BoardPieces::BallRadius;
    auto& ball = root.add_component<Ball>();

    // Visual is the Ball's to squash and turn, while the animator sits on Model below it, so
    // neither overwrites the other. The Ball has to stay above Model, because the animator's
    // callbacks look for it upwards through the parents.
    engine::SceneObject& visual = MakeChild(root, "Visual", {});
    engine::SceneObject& model = MakeChild(visual, "Model", {});
    engine::SceneObject& body = MakeChild(model, "Body", {});
    auto& renderer = AddMesh(body, engine::MeshShape::sphere, nullptr);
    auto& outline = body.add_component<engine::Outline>();
    outline.set_color(looks.MovingBallOutlineColor);
    outline.set_width(BoardLook::RingWidth);
    // The label is beside Body under Model, so it follows the squash and the animation but has no
    // part in the outline.
    engine::SceneObject& labelObject = MakeChild(model, "Label", {0.0f, BoardLook::NumberLift, 0.0f});
    auto& label = labelObject.add_component<engine::TextLabel>();
    label.set_color(looks.MovingBallLabelColor);
    label.set_size(BoardLook::NumberLineHeight);
    label.set_bold(true);
    label.set_faces_camera(true);

    // Splash hangs from the root, not from Visual, so the body's squash does not distort the
    // spray. The effect itself is one level further down, where the wall-hit callback finds it by
    // searching the children.
    engine::SceneObject& splash = MakeChild(root, "Splash", {});
    // The effect sprays around its own up axis: turned to lie along the Splash's forward axis.
    engine::SceneObject& emitter = MakeChild(splash, "Emitter", {0.0f, 0.0f, 0.45f});
    // A quarter turn about x carries the up axis (0, 1, 0) onto forward (0, 0, 1), so turning
    // Splash is enough to aim the spray.
    emitter.transform().set_local_euler_angles({90.0f, 0.0f, 0.0f});
    auto& effect = emitter.add_component<engine::ParticleEffect>();
    effect.set_settings(looks::particle_settings(looks::ParticleLook::splash));
    // The splash must wait for the wall-hit state to play it, or it would go off as soon as a ball
    // appears.
    effect.set_play_on_enable(false);

    // These references point into the tree just built, so each ball drives its own label, body and
    // animator. A part that is moved or replaced in the tree has to be wired again here.
    ball.ValueText = &label;
    ball.Visual = &visual.transform();
    ball.Renderer = &renderer;
    ball.Outline = &outline;
    ball.Animator = &AddBallAnimator(model);
    ball.SplashParticle = &splash.transform();
}

// The broken ball: its eight eighths, which drop and roll on in the direction the ball travelled.
void BuildCrushBall(engine::SceneObject& root, const BoardTemplateLooks& looks) {
    auto& crush = root.add_component<CrushBall>();
    crush.Force = looks.CrushBallForce;
    int n = 0;
    // The piece mesh fills the (+x, +y, +z) eighth; turns about y and a roll onto its back give the rest.
    for (const float roll : {0.0f, 180.0f})
        for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            // Pieces 1 to 4 have no roll and fill the upper half; 5 to 8 are rolled by 180
            // degrees, which turns +y to -y, and fill the lower half. The four yaws spread each
            // set around the vertical axis.
            engine::SceneObject& piece = MakeChild(root, "Piece " + std::to_string(++n), {});
            piece.transform().set_local_euler_angles({0.0f, yaw, roll});
            piece.set_layer(Layers::PROPS_INT);
            auto& renderer = piece.add_component<engine::MeshRenderer>();
            looks::use_mesh(renderer, looks::MeshLook::ball_piece);
            renderer.set_shared_material(looks.CrushBallMaterial);
            auto& collider = piece.add_component<engine::BoxCollider>();
            // In the piece's own axes the box runs from 0.25 - 0.25 = 0 to 0.25 + 0.25 = 0.5 each
            // way. The eight boxes therefore meet at the centre without overlapping, and do not
            // push each other apart at the start.
            collider.center = {0.25f, 0.25f, 0.25f};
            collider.size = {0.5f, 0.5f, 0.5f};
            piece.add_component<engine::Rigidbody>().mass = BoardPieces::CrushPieceMass;
        }
    // Called after the loop, when all eight pieces have their bodies.
    crush.GetRBs();
}

// The coin stands on its rim facing the camera, just above the floor.
void BuildCoin(engine::SceneObject& root, const BoardTemplateLooks& looks) {
    root.set_tag(Tags::COIN);
    root.set_layer(Layers::PROPS_INT);
    root.add_component<CoinController>();
    // Only Visual is lowered and shrunk. The root keeps its place and scale, so the cell read from
    // the coin's position is not affected.
    engine::SceneObject& visual = MakeChild(root, "Visual", {0.0f, -0.2f, 0.0f}, {0.6f, 0.6f, 0.6f});
    visual.set_layer(Layers::PROPS_INT);
    auto& renderer = visual.add_component<engine::MeshRenderer>();
    looks::use_mesh(renderer, looks::MeshLook::coin);
    renderer.set_shared_material(looks.CoinMaterial);
}

// A chest of four loose pieces (two halves of the box, the lid, the lock): kinematic, their
// colliders off, until it bursts.
void BuildChest(engine::SceneObject& root, const BoardTemplateLooks& looks) {
    auto& chest = root.add_component<DestroyableObstacle>();
    struct Piece {
        const char* name;
        engine::Vector3 position;
        engine::Vector3 scale;
        bool banded; // wood with a metal band; otherwise all metal
    };
    // The numbers fit together, taking each mesh as one unit wide. The halves span x from -0.36 to
    // 0 and from 0 to 0.36, and their tops are at -0.33 + 0.17 = -0.16, just where the lid begins
    // (-0.08 - 0.08). The lock covers that seam from -0.275 to -0.125 and stands out at the front,
    // so moving one piece means adjusting its neighbours.
    const Piece pieces[] = {
        {"BoxLeft", {-0.18f, -0.33f, 0.0f}, {0.36f, 0.34f, 0.52f}, true},
        {"BoxRight", {0.18f, -0.33f, 0.0f}, {0.36f, 0.34f, 0.52f}, true},
        {"Lid", {0.0f, -0.08f, 0.0f}, {0.74f, 0.16f, 0.54f}, true},
        {"Lock", {0.0f, -0.2f, -0.28f}, {0.13f, 0.15f, 0.05f}, false},
    };
    for (const Piece& p : pieces) {
        engine::SceneObject& piece = MakeChild(root, p.name, p.position, p.scale);
        piece.set_layer(Layers::PROPS_INT);
        auto& renderer = piece.add_component<engine::MeshRenderer>();
        if (p.banded) {
            looks::use_mesh(renderer, looks::MeshLook::chest_piece);
            // The banded mesh takes two materials, and their order matters: the chest's own first,
            // then the trim. The lock is a plain cube with the trim alone.
            renderer.set_shared_materials({looks.ChestMaterial, looks.ChestTrimMaterial});
        } else {
            renderer.set_mesh(engine::MeshShape::cube);
            renderer.set_shared_material(looks.ChestTrimMaterial);
        }
        // The pieces touch and the lock overlaps the box, so live colliders on free bodies would
        // force them apart at once. Kinematic bodies also stay put under gravity.
        piece.add_component<engine::MeshCollider>().set_enabled(false);
        auto& body = piece.add_component<engine::Rigidbody>();
        body.kinematic = true;
        body.mass = BoardPieces::ChestPieceMass;
    }
    // Like GetRBs on the broken ball, this has to follow the loop that adds the bodies.
    chest.GetRigidbodies();
}

void BuildChestBurst(engine::SceneObject& root) {
    // Play on enable is left at the effect's own default here, unlike the ball's splash, which is
    // held back.
    root.add_component<engine::ParticleEffect>().set_settings(
        looks::particle_settings(looks::ParticleLook::chest_burst));
    root.add_component<DestroyGO>().time = BoardPieces::ChestBurstLifetime;
}

// The scene's background: a wide plane under every board, and the animator that themes it.
void BuildBackground(engine::SceneObject& root, const BoardTemplateLooks& looks) {
    // The plane lies 3 units below the root, and its shadows are turned off both ways below, so
    // the board's shadows do not fall on it.
    engine::SceneObject& plane =
        MakeChild(root, "BackgroundPlane", {0.0f, -3.0f, 0.0f}, {80.0f, 1.0f, 80.0f});
    auto& renderer = AddMesh(plane, engine::MeshShape::plane, looks.BackgroundMaterial);
    renderer.set_cast_shadows(false);
    renderer.set_receive_shadows(false);
    auto& animator = root.add_component<MaterialAnimator>();
    // The one animator is given the switches' material as well as the background's renderer. The
    // material is shared, so what it does to it shows on every switch drawn with it.
    animator.DirectionSwitchAnimator = looks.DirectionSwitchMaterial;
    animator.Speed = looks.DirectionSwitchScrollSpeed;
    animator.BackgroundPlaneMR = &renderer;
}

} // namespace

engine::TemplatePtr MakeBackgroundEffectTemplate(const BackgroundEffectLook& look) {
    // The look is captured by value, because the builder may run long after the caller's reference
    // has gone.
    return MakeTemplate("BackgroundEffect", [look](engine::SceneObject& root) {
        root.transform().set_position(look.Position);
        auto& effect = root.add_component<engine::ParticleEffect>();
        // A name no look goes by draws plain dots.
        const std::optional<looks::ParticleLook> named = looks::particle_look_named(look.Preset);
        engine::ParticleSettings settings =
            named ? looks::particle_settings(*named) : engine::ParticleSettings{};
        // The colours are set after the preset is chosen and replace its own. An unknown preset
        // name thus still gives the wanted colours, on default settings.
        settings.start_color = look.StartColor;
        settings.end_color = look.EndColor;
        effect.set_settings(settings);
    });
}

// Each lambda keeps its own copy of the looks, so changing the caller's looks afterwards does not
// reach these templates; they have to be built again. The fields of assets are overwritten, so a
// second call replaces the earlier templates.
void BuildBoardTemplates(AssetsConfiguration& assets, const BoardTemplateLooks& looks) {
    assets.BallTemplate =
        MakeTemplate("Ball", [looks](engine::SceneObject& root) { BuildBall(root, looks); });
    assets.CrushBallTemplate =
        MakeTemplate("CrushBall", [looks](engine::SceneObject& root) { BuildCrushBall(root, looks); });
    assets.CoinTemplate =
        MakeTemplate("Coin", [looks](engine::SceneObject& root) { BuildCoin(root, looks); });
    assets.ChestTemplate =
        MakeTemplate("Chest", [looks](engine::SceneObject& root) { BuildChest(root, looks); });
    // The burst uses no looks, so its builder is passed as it is, without a lambda.
    assets.ChestDestroyParticle = MakeTemplate("ChestDestroyParticle", BuildChestBurst);
    assets.BackgroundTemplate =
        MakeTemplate("Background", [looks](engine::SceneObject& root) { BuildBackground(root, looks); });
}
