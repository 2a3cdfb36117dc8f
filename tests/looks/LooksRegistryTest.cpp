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

// GoogleTest builds a new fixture for each test, so every test here starts with a world of its own
// and nothing set on a renderer or image carries over to the next.
class LooksRegistry : public ::testing::Test {
protected:
    // Each call creates another object, so a loop that calls it once a pass puts each component on
    // a fresh object, and a look left from the pass before cannot be read back by mistake.
    engine::SceneObject& object() { return world.scene().create_object("Object"); }
    engine::World world;
};

TEST_F(LooksRegistry, EveryMeshLookSetOnARendererReadsBack) {
    for (const MeshLook look : {MeshLook::coin, MeshLook::chest_piece, MeshLook::chest, MeshLook::arrow,
                                MeshLook::ball_piece, MeshLook::spikes}) {
        auto& renderer = object().add_component<engine::MeshRenderer>();
        looks::use_mesh(renderer, look);
        // Setting a look has to switch the shape to named as well. A renderer on a built-in shape
        // such as the sphere reads back no look at all, as the next test checks.
        EXPECT_EQ(renderer.mesh(), engine::MeshShape::named);
        EXPECT_EQ(looks::mesh_look_of(renderer), look) << static_cast<int>(look);
    }
}

TEST_F(LooksRegistry, BuiltInShapesAndUnknownMeshesHaveNoMeshLook) {
    // One renderer goes through all the steps, so each setter must also replace what the step
    // before left: the sphere gives way to a name, and one name to the next.
    auto& renderer = object().add_component<engine::MeshRenderer>();
    renderer.set_mesh(engine::MeshShape::sphere);
    EXPECT_EQ(looks::mesh_look_of(renderer), std::nullopt);
    // A name that matches no look is accepted by the setter here; it is the lookup that answers
    // with an empty optional.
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
        // Moves the image off its initial sprite first, so that reading back the plain look shows
        // use_sprite wrote it and not that a new image happened to start that way.
        image.set_sprite("something else");
        looks::use_sprite(image, look);
        EXPECT_EQ(looks::sprite_look_of(image), look) << static_cast<int>(look);
    }
    auto& image = object().add_component<engine::UIImage>();
    // Several names lead to one look, so a look cannot be turned back into the name it came from:
    // both panel and button read back as rounded_rect.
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
    // Particle settings carry their look as a bare number. One that stands for no look, like 99,
    // reads back as dot, where an unknown mesh name gives nothing.
    engine::ParticleSettings unknown;
    unknown.look = 99;
    EXPECT_EQ(looks::particle_look_of(unknown), ParticleLook::dot);
    // The one-shot looks end by themselves; the steady ones loop.
    EXPECT_FALSE(looks::particle_settings(ParticleLook::chest_burst).looping);
    // Without looping, the burst is what has to bring the particles out, so its count must be
    // above zero.
    EXPECT_GT(looks::particle_settings(ParticleLook::chest_burst).burst_count, 0);
    EXPECT_TRUE(looks::particle_settings(ParticleLook::background).looping);
}

// A use is a variant of one look: it must draw with that look, and the ones played from a ball
// wear its colour (born in it, fading to clear) while the others keep their own.
TEST(ParticleLooks, EachUseDrawsWithItsLookAndTheBallsColourWhereItComesFromOne) {
    using looks::ParticleUse;
    // The channels rise from red to blue so the order can be tested below. Lightened halfway to
    // white this becomes 0.6, 0.7, 0.8: the order holds and red stays under 1. Uses that keep
    // their own colour must fail that same test, either by another order or by a red of 1.
    const engine::Color ball{0.2f, 0.4f, 0.6f, 1.0f};
    const struct {
        ParticleUse use;
        ParticleLook look;
        bool ballColoured;
    } uses[] = {{ParticleUse::merge_ring, ParticleLook::merge, true},
                {ParticleUse::merge_flash, ParticleLook::dot, true},
                {ParticleUse::merge_sparks, ParticleLook::splash, true},
                {ParticleUse::shatter_chips, ParticleLook::splash, true},
                {ParticleUse::shatter_dust, ParticleLook::dot, false},
                {ParticleUse::confetti_left, ParticleLook::confetti, false},
                {ParticleUse::confetti_right, ParticleLook::confetti, false}};
    for (const auto& [use, look, ballColoured] : uses) {
        // Adds the number of the use to any failure in this pass, since the checks below do not
        // print it themselves.
        SCOPED_TRACE(static_cast<int>(use));
        const engine::ParticleSettings s = looks::particle_settings(use, {.color = ball, .strength = 0.5f});
        EXPECT_EQ(looks::particle_look_of(s), look);
        // Pins the end alpha to zero only for uses in the ball's colour. The others are compared
        // with themselves, which leaves their end alpha open.
        EXPECT_EQ(s.end_color.a, ballColoured ? 0.0f : s.end_color.a);
        // Lightened towards white at most, never another hue: blue stays the strongest.
        EXPECT_EQ(s.start_color.b >= s.start_color.g && s.start_color.g >= s.start_color.r &&
                      s.start_color.r < 1.0f,
                  ballColoured);
    }
    // The two fountains rain pieces of their own.
    EXPECT_NE(looks::particle_settings(ParticleUse::confetti_left).seed,
              looks::particle_settings(ParticleUse::confetti_right).seed);
}

TEST(ParticleLooks, AStrongerMergePopsBiggerAndEqualValuesSparkAlike) {
    using looks::ParticleUse;
    // Colour is left at its default, so results differ only through the use, the strength and the
    // value passed in.
    const auto at = [](ParticleUse use, float strength, std::int32_t value) {
        return looks::particle_settings(use, {.strength = strength, .value = value});
    };
    // The value stays at 4 on both sides, so the difference in size can come only from the
    // strength.
    EXPECT_LT(at(ParticleUse::merge_ring, 0.25f, 4).end_size, at(ParticleUse::merge_ring, 1.0f, 4).end_size);
    EXPECT_LT(at(ParticleUse::merge_flash, 0.25f, 4).start_size,
              at(ParticleUse::merge_flash, 1.0f, 4).start_size);
    const engine::ParticleSettings weak = at(ParticleUse::merge_sparks, 0.25f, 4);
    // Strength and value both rise here, so the three comparisons below show their joint effect
    // and not which of the two causes it.
    const engine::ParticleSettings strong = at(ParticleUse::merge_sparks, 1.0f, 2048);
    EXPECT_LT(weak.burst_count, strong.burst_count);
    EXPECT_LT(weak.start_speed, strong.start_speed);
    EXPECT_LT(weak.start_lifetime, strong.start_lifetime);
    // Asking again with the same inputs must give the same seed, while the next check changes only
    // the value, from 4 to 8, and must get another.
    EXPECT_EQ(weak.seed, at(ParticleUse::merge_sparks, 0.25f, 4).seed);
    EXPECT_NE(weak.seed, at(ParticleUse::merge_sparks, 0.25f, 8).seed);
    // A shatter has no strength: its chips are the same for every ball.
    EXPECT_EQ(at(ParticleUse::shatter_chips, 0.0f, 0).burst_count,
              at(ParticleUse::shatter_chips, 0.0f, 64).burst_count);
}

TEST(ParticleLooks, ConfigurationsNameThem) {
    const std::pair<const char*, ParticleLook> names[] = {{"splash", ParticleLook::splash},
                                                          {"chest_burst", ParticleLook::chest_burst},
                                                          {"confetti", ParticleLook::confetti},
                                                          {"background", ParticleLook::background},
                                                          {"merge", ParticleLook::merge}};
    for (const auto& [name, look] : names)
        EXPECT_EQ(looks::particle_look_named(name), look) << name;
    // Names match by exact case: the lower-case spelling in the table above is found, this one is
    // not.
    EXPECT_EQ(looks::particle_look_named("Background"), std::nullopt);
    EXPECT_EQ(looks::particle_look_named(""), std::nullopt);
}

TEST(ProceduralTexture, EveryNameAMaterialMayGiveMakesAWholeOpaqueImage) {
    for (const char* name :
         {"stripes", "arrows", "chevrons", "checker", "dots", "grid", "tile", "noise", "wood"}) {
        const std::optional<looks::TextureLook> look = looks::texture_look_named(name);
        // An assertion that ends the test, because the next line dereferences the optional and
        // must not run on an empty one.
        ASSERT_TRUE(look.has_value()) << name;
        const looks::TextureImage image = looks::make_texture(*look);
        // Checked before the size: with a width of zero an empty buffer would pass the size check,
        // and the alpha loop would have nothing to look at.
        ASSERT_GT(image.width, 0) << name;
        ASSERT_EQ(image.rgba.size(), static_cast<size_t>(image.width * image.height * 4)) << name;
        // Pixels are four bytes with alpha last, so the walk starts at byte 3 and steps by 4: a
        // two-pixel image is checked at bytes 3 and 7. The first byte that is not 255 ends the
        // test, which avoids a failure message for every pixel.
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            ASSERT_EQ(image.rgba[i], 255) << name;
    }
    EXPECT_EQ(looks::texture_look_named("Stripes"), std::nullopt);
    EXPECT_EQ(looks::texture_look_named(""), std::nullopt);
}

} // namespace
