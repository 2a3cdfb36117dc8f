// The typed looks: what the game sets on a renderer is what a frontend reads back, and the names
// configurations and older code use still find their looks.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "looks/MeshLooks.h"
#include "looks/ParticleLooks.h"
#include "looks/ProceduralTexture.h"
#include "looks/SpriteLooks.h"

namespace {

using looks::MeshLook;
using looks::ParticleLook;
using looks::SpriteLook;

// GoogleTest builds a new fixture for every TEST_F, so each test starts with its own world and
// nothing set in one test can be read back in another.
class LooksRegistry : public ::testing::Test {
protected:
    // Makes a new object on every call, so a loop that calls this puts each look's component on an
    // object of its own. The returned reference belongs to the world's scene and must not outlive
    // the fixture.
    engine::SceneObject& object() { return world.scene().create_object("Object"); }
    engine::World world;
};

TEST_F(LooksRegistry, EveryMeshLookSetOnARendererReadsBack) {
    for (const MeshLook look : {MeshLook::coin, MeshLook::chest_piece, MeshLook::chest, MeshLook::arrow,
                                MeshLook::ball_piece, MeshLook::spikes}) {
        auto& renderer = object().add_component<engine::MeshRenderer>();
        looks::use_mesh(renderer, look);
        // A look travels as a named mesh rather than a built-in shape. mesh_look_of depends on
        // that: the next test shows a sphere giving no look at all.
        EXPECT_EQ(renderer.mesh(), engine::MeshShape::named);
        EXPECT_EQ(looks::mesh_look_of(renderer), look) << static_cast<int>(look);
    }
}

// One renderer is reused throughout, so each setter also has to replace what the one before it
// left behind. A mesh without a look gives nullopt, not a default look, so callers must check
// before using the result.
TEST_F(LooksRegistry, BuiltInShapesAndUnknownMeshesHaveNoMeshLook) {
    auto& renderer = object().add_component<engine::MeshRenderer>();
    renderer.set_mesh(engine::MeshShape::sphere);
    EXPECT_EQ(looks::mesh_look_of(renderer), std::nullopt);
    renderer.set_named_mesh("no such mesh");
    EXPECT_EQ(looks::mesh_look_of(renderer), std::nullopt);
    // Level boards still name their switches and obstacles.
    renderer.set_named_mesh("arrow");
    EXPECT_EQ(looks::mesh_look_of(renderer), MeshLook::arrow);
    renderer.set_named_mesh("spikes");
    EXPECT_EQ(looks::mesh_look_of(renderer), MeshLook::spikes);
}

TEST_F(LooksRegistry, EverySpriteLookSetOnAnImageReadsBackAndOlderNamesStillShow) {
    for (const SpriteLook look :
         {SpriteLook::plain, SpriteLook::rounded_rect, SpriteLook::circle, SpriteLook::coin, SpriteLook::hand,
          SpriteLook::star, SpriteLook::check, SpriteLook::backdrop}) {
        auto& image = object().add_component<engine::UIImage>();
        // Gives the image an earlier sprite name, so the read-back covers use_sprite replacing an
        // existing sprite and not just filling in a fresh image.
        image.set_sprite("something else");
        looks::use_sprite(image, look);
        EXPECT_EQ(looks::sprite_look_of(image), look) << static_cast<int>(look);
    }
    auto& image = object().add_component<engine::UIImage>();
    // Several names may share one look: "panel" and "button" both read as rounded_rect. A name
    // therefore cannot be recovered from its look. The empty name is valid here and means plain.
    const std::pair<const char*, SpriteLook> names[] = {{"panel", SpriteLook::rounded_rect},
                                                        {"button", SpriteLook::rounded_rect},
                                                        {"dot", SpriteLook::circle},
                                                        {"", SpriteLook::plain},
                                                        {"blackout", SpriteLook::plain}};
    for (const auto& [name, look] : names) {
        image.set_sprite(name);
        EXPECT_EQ(looks::sprite_look_of(image), look) << name;
    }
}

TEST(ParticleLooks, EachLooksSettingsDrawWithThatLook) {
    for (const ParticleLook look : {ParticleLook::dot, ParticleLook::splash, ParticleLook::chest_burst,
                                    ParticleLook::confetti, ParticleLook::background, ParticleLook::merge})
        EXPECT_EQ(looks::particle_look_of(looks::particle_settings(look)), look) << static_cast<int>(look);
    engine::ParticleSettings unknown;
    // The settings hold the look as a plain number, so it can be out of range. Such a number falls
    // back to dot, where an unknown mesh name gives nullopt.
    unknown.look = 99;
    EXPECT_EQ(looks::particle_look_of(unknown), ParticleLook::dot);
    // The one-shot looks end by themselves; the steady ones loop.
    EXPECT_FALSE(looks::particle_settings(ParticleLook::chest_burst).looping);
    // With looping off, the particles are expected to come from a burst, so the count must be
    // above zero.
    EXPECT_GT(looks::particle_settings(ParticleLook::chest_burst).burst_count, 0);
    EXPECT_TRUE(looks::particle_settings(ParticleLook::background).looping);
}

TEST(ParticleLooks, ConfigurationsNameThem) {
    const std::pair<const char*, ParticleLook> names[] = {{"splash", ParticleLook::splash},
                                                          {"chest_burst", ParticleLook::chest_burst},
                                                          {"confetti", ParticleLook::confetti},
                                                          {"background", ParticleLook::background},
                                                          {"merge", ParticleLook::merge}};
    for (const auto& [name, look] : names)
        EXPECT_EQ(looks::particle_look_named(name), look) << name;
    // Names match by exact case: "background" is found and "Background" is not. An empty name
    // gives nullopt here, unlike an empty sprite name, which reads as plain.
    EXPECT_EQ(looks::particle_look_named("Background"), std::nullopt);
    EXPECT_EQ(looks::particle_look_named(""), std::nullopt);
}

TEST(ProceduralTexture, EveryNameAMaterialMayGiveMakesAWholeOpaqueImage) {
    for (const char* name :
         {"stripes", "arrows", "chevrons", "checker", "dots", "grid", "tile", "noise", "wood"}) {
        const std::optional<looks::TextureLook> look = looks::texture_look_named(name);
        // This has to stop the test, because the next statement dereferences the optional, which
        // is undefined when it is empty.
        ASSERT_TRUE(look.has_value()) << name;
        const looks::TextureImage image = looks::make_texture(*look);
        ASSERT_GT(image.width, 0) << name;
        // Fixes the layout at four bytes a pixel with no row padding. A 2 by 2 image must hold 16
        // bytes, and the alpha loop below then reads bytes 3, 7, 11 and 15.
        ASSERT_EQ(image.rgba.size(), static_cast<size_t>(image.width * image.height * 4)) << name;
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            ASSERT_EQ(image.rgba[i], 255) << name;
    }
    EXPECT_EQ(looks::texture_look_named("Stripes"), std::nullopt);
    EXPECT_EQ(looks::texture_look_named(""), std::nullopt);
}

} // namespace
