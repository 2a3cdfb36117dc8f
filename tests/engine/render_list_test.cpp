// What the frontend is handed to draw: only drawn things, outlines inherited from above,
// transparent meshes far to near, labels turned to the camera.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_list.h"
#include "engine/render/text_label.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Builds small scenes and checks what collect_render_list() gathers from the living world into
// opaque meshes, transparent meshes, labels and effects. The fixture's camera looks straight down
// from a height of ten, so a mesh at height h has a depth of 10 - h. Meshes are sorted into the
// two lists by their material's transparent flag. The last test uses a world of its own, because
// the fixture always has a camera.
class RenderListTest : public ::testing::Test {
protected:
    RenderListTest() {
        SceneObject& eye = world.scene().create_object("Camera");
        eye.set_tag("MainCamera");
        eye.transform().set_position({0, 10, 0});
        eye.transform().set_euler_angles({90, 0, 0});
        eye.add_component<Camera>();
    }
    MeshRenderer& mesh(const char* name, float height, MaterialPtr material, Transform* parent = nullptr) {
        SceneObject& o = world.scene().create_object(name, parent);
        // Set after parenting and as a world position, so height means the same with or without a
        // parent.
        o.transform().set_position({0, height, 0});
        MeshRenderer& r = o.add_component<MeshRenderer>();
        r.set_shared_material(std::move(material));
        return r;
    }
    World world;
};

TEST_F(RenderListTest, OnlyDrawnMeshesWithTransparentOnesFarToNear) {
    const MaterialPtr solid = make_material("Solid");
    const MaterialPtr glass = make_material("Glass");
    glass->set_transparent(true);
    mesh("Floor", 0, solid);
    // The nearer glass is created first on purpose: creation order would give the wrong result,
    // and only sorting by depth, 9 before 5, puts FarGlass in front.
    mesh("NearGlass", 5, glass);
    mesh("FarGlass", 1, glass);
    mesh("Hidden", 0, solid).set_visible(false);

    const RenderList list = collect_render_list();
    ASSERT_NE(list.camera, nullptr);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].renderer->object().name(), "Floor");
    ASSERT_EQ(list.transparent.size(), 2u);
    EXPECT_EQ(list.transparent[0].renderer->object().name(), "FarGlass");
    EXPECT_NEAR(list.transparent[0].depth, 9.0f, 1e-4f);
    EXPECT_EQ(list.transparent[1].renderer->object().name(), "NearGlass");
}

TEST_F(RenderListTest, AnOutlineColoursTheMeshesOfItsObjectAndChildren) {
    SceneObject& ball = world.scene().create_object("Ball");
    Outline& outline = ball.add_component<Outline>();
    outline.set_color({1, 0.5f, 0, 1});
    mesh("Body", 0, make_material("Ball"), &ball.transform());
    // The outline sits on Ball, which has no mesh, and must reach the child Body. Using at(0)
    // throws on an empty list instead of reading past its end.
    EXPECT_EQ(collect_render_list().opaque.at(0).outline, (Color{1, 0.5f, 0, 1}));
    outline.set_color(Color::clear()); // the look of "no outline"
    EXPECT_EQ(collect_render_list().opaque.at(0).outline, Color::clear());
}

TEST_F(RenderListTest, LabelsFacingTheCameraTakeItsRotationAndEffectsAreListedWhileAlive) {
    SceneObject& o = world.scene().create_object("Label");
    o.transform().set_position({1, 0, 1});
    TextLabel& label = o.add_component<TextLabel>();
    label.set_text("+1");
    label.set_faces_camera(true);
    // This label has no text, so it must be left out: one label is expected below, not two.
    world.scene().create_object("Empty").add_component<TextLabel>();

    ParticleEffect& splash = world.scene().create_object("Splash").add_component<ParticleEffect>();
    ParticleSettings burst;
    // With no steady rate, the 24 particles of the burst are all there is, so the effect can run
    // out by itself.
    burst.rate = 0;
    burst.burst_count = 24;
    splash.set_settings(burst);
    splash.play();

    const RenderList list = collect_render_list();
    ASSERT_EQ(list.labels.size(), 1u);
    // The label's +z (its back) points where the camera looks: straight down.
    const Vector3 back = list.labels[0].model.transform_direction({0, 0, 1});
    EXPECT_NEAR(back.y, -1.0f, 1e-5f);
    EXPECT_EQ(list.effects.size(), 1u);

    // 120 frames of 1/60 second are two seconds, enough for the burst to die out and the effect to
    // leave the list.
    for (int i = 0; i < 120; ++i)
        world.run_frame(1.0f / 60);
    EXPECT_TRUE(collect_render_list().effects.empty());
}

TEST(RenderList, NothingIsDrawnWithoutACamera) {
    World world;
    // A renderer is present, so the empty list below comes from the missing camera and not from an
    // empty scene.
    world.scene().create_object("Cube").add_component<MeshRenderer>();
    const RenderList list = collect_render_list();
    EXPECT_EQ(list.camera, nullptr);
    EXPECT_TRUE(list.opaque.empty());
}

} // namespace
