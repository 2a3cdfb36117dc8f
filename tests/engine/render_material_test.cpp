// Materials are shared: renderers hold them, never copies, and slots change as a whole array.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Three tests drive a MeshRenderer inside a fresh World and read its state straight back, without
// running a frame. The first changes a material through the test's own pointer and looks for the
// change through two renderers. The second follows the slot array, which a caller edits as a local
// vector and hands back whole. The third covers the choice of mesh and the conditions for drawing.
TEST(Material, AChangeToASharedMaterialShowsOnEveryRendererUsingIt) {
    World world;
    const MaterialPtr stripes = make_material("DirectionSwitch", Color::white());
    stripes->set_main_texture("stripes");
    MeshRenderer& a = world.scene().create_object("A").add_component<MeshRenderer>();
    MeshRenderer& b = world.scene().create_object("B").add_component<MeshRenderer>();
    a.set_shared_material(stripes);
    // The shared material sits in slot 1 here, so the test also covers a slot that
    // shared_material() does not return.
    b.set_shared_materials({make_material("Floor"), stripes});

    stripes->set_main_texture_offset(stripes->main_texture_offset() + Vector2{0, -0.25f});
    stripes->set_color(Color{1, 0, 0, 1});
    EXPECT_EQ(a.shared_material()->main_texture_offset(), (Vector2{0, -0.25f}));
    EXPECT_EQ(b.shared_materials()[1]->main_texture_offset(), (Vector2{0, -0.25f}));
    EXPECT_EQ(b.shared_materials()[1]->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(a.shared_material().get(), b.shared_materials()[1].get());
}

TEST(MeshRenderer, SlotZeroIsTheSharedMaterialAndOtherSlotsStayWhenItChanges) {
    World world;
    MeshRenderer& r = world.scene().create_object("Tile").add_component<MeshRenderer>();
    EXPECT_EQ(r.shared_material(), nullptr);
    const MaterialPtr wall = make_material("Wall");
    r.set_shared_material(wall);
    ASSERT_EQ(r.material_count(), 1u);

    // Theming: take a copy of the slots, change some, give the copy back.
    const MaterialPtr floor = make_material("Floor");
    const MaterialPtr trim = make_material("Trim");
    std::vector<MaterialPtr> slots = {wall, wall, trim};
    slots[0] = floor;
    r.set_shared_materials(slots);
    // Writes slot 0 and keeps the array's length: {floor, wall, trim} becomes {wall, wall, trim}.
    r.set_shared_material(wall);
    ASSERT_EQ(r.material_count(), 3u);
    EXPECT_EQ(r.shared_materials()[0], wall);
    EXPECT_EQ(r.shared_materials()[1], wall);
    EXPECT_EQ(r.shared_materials()[2], trim);
}

TEST(MeshRenderer, NamedMeshesCarryANameAndBuiltInShapesClearIt) {
    World world;
    SceneObject& o = world.scene().create_object("Coin");
    MeshRenderer& r = o.add_component<MeshRenderer>();
    r.set_named_mesh("coin");
    EXPECT_EQ(r.mesh(), MeshShape::named);
    EXPECT_EQ(r.mesh_name(), "coin");
    // The name belongs to the named shape, so "coin" must not outlive the switch to a sphere.
    r.set_mesh(MeshShape::sphere);
    EXPECT_EQ(r.mesh_name(), "");
    EXPECT_EQ(mesh_shape_name(r.mesh()), "sphere");

    EXPECT_TRUE(r.drawn());
    r.set_visible(false);
    EXPECT_FALSE(r.drawn());
    // Made visible again first, so that the false below comes from the inactive object alone.
    r.set_visible(true);
    o.set_active(false);
    EXPECT_FALSE(r.drawn());
}

} // namespace
