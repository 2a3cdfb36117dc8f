// A scene of the desktop frontend's own: every kind of thing the renderer draws, without the game.
#include <iostream>
#include <memory>
#include <utility>

#include "app/CommandLine.h"
#include "app/desktop/DesktopApp.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_effect.h"
#include "engine/render/text_label.h"
#include "engine/run/log.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "looks/MeshLooks.h"
#include "looks/ParticleLooks.h"
#include "looks/SpriteLooks.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Scrolls a material's texture, as a direction switch does.
class Scroller : public engine::Behaviour {
public:
    // The owner must set this before the first update, because on_update dereferences it without a
    // check.
    engine::MaterialPtr material;

protected:
    void on_update() override {
        // The offset is computed from the running time rather than added up frame by frame, so the
        // scroll speed does not depend on the frame rate: at 10 seconds it is 8. The write goes to
        // the shared material itself, so whatever else draws with that material scrolls too.
        material->set_main_texture_offset({0.0f, engine::world().time().time_f() * 0.8f});
    }
};

// Creates the object in the current scene, under the parent if one is given and at the top level
// otherwise. The position is local, so for a child it counts from its parent. Names may repeat, as
// "Tile" and "Ball" do.
engine::SceneObject& object(const char* name, Vector3 at, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = engine::scene().create_object(name, parent ? &parent->transform() : nullptr);
    o.transform().set_local_position(at);
    return o;
}

// Gives an object a renderer with a single material. The material is shared, not made per object,
// so one pointer can be handed to many renderers. The renderer is returned so that a caller can go
// on to pick a look for it.
engine::MeshRenderer& mesh(engine::SceneObject& o, engine::MeshShape shape, engine::MaterialPtr material) {
    auto& r = o.add_component<engine::MeshRenderer>();
    r.set_mesh(shape);
    r.set_shared_material(std::move(material));
    return r;
}

void build_world() {
    engine::SceneObject& camera = object("Main Camera", {0.0f, 11.6f, -4.7f});
    camera.set_tag(engine::Camera::main_tag);
    // The tilt, height and z belong together: looking 68 degrees down from height 11.6, the view
    // meets y = 0 about 11.6 / tan(68°) = 4.69 further along z, and -4.7 + 4.69 is almost 0, the
    // middle of the board. Changing one alone moves the board off centre.
    camera.transform().set_rotation(engine::Quaternion::from_euler(68.0f, 0.0f, 0.0f));
    camera.add_component<engine::Camera>().set_background(Color{0.09f, 0.10f, 0.16f, 1.0f});
    engine::SceneObject& light = object("Light", {});
    light.transform().set_rotation(engine::Quaternion::from_euler(55.0f, -30.0f, 0.0f));
    light.add_component<engine::Light>();

    // The colour is taken out of from_hex's result with no check, here and below, so each literal
    // has to be a hex colour that parses.
    const auto floor = engine::make_material("Floor", *Color::from_hex("#e9e3d5"));
    floor->set_main_texture("grid");
    const auto wall = engine::make_material("Wall", *Color::from_hex("#5a6fd6"));
    const auto background = engine::make_material("Background", *Color::from_hex("#1d2440"));
    object("Background", {0, -6, 0}).transform().set_local_scale({40, 1, 40});
    // The object is looked up by the name it was given just above, so the two strings must match
    // and no other object may use that name.
    mesh(*engine::scene().find_object("Background"), engine::MeshShape::plane, background);

    // A board of 7 by 9 tiles, 63 in all: the 28 on the rim are walls and the 5 by 7 inside are
    // floor.
    for (int x = -3; x <= 3; ++x)
        for (int z = -4; z <= 4; ++z) {
            const bool edge = x == -3 || x == 3 || z == -4 || z == 4;
            engine::SceneObject& tile =
                object("Tile", {static_cast<float>(x), edge ? 0.0f : -0.6f, static_cast<float>(z)});
            // With a unit cube centred on its object, a wall reaches from -0.6 to 0.6 and a floor
            // tile from -0.7 to -0.5. Height and position have to change together, or the floor no
            // longer lies at the foot of the walls.
            tile.transform().set_local_scale({1.0f, edge ? 1.2f : 0.2f, 1.0f});
            mesh(tile, engine::MeshShape::cube, edge ? wall : floor);
        }

    const char* colors[] = {"#f2c14e", "#f78154", "#4d9078", "#b4436c"};
    for (int i = 0; i < 4; ++i) {
        // The balls stand in a zigzag: x runs -1.5, -0.5, 0.5, 1.5 while z alternates between 1
        // and -1.
        engine::SceneObject& ball =
            object("Ball", {-1.5f + static_cast<float>(i), 0.0f, 1.0f - static_cast<float>(i % 2) * 2.0f});
        ball.transform().set_local_scale({0.9f, 0.9f, 0.9f});
        // Unlike the tiles, each ball gets a material of its own, since the colours differ. The
        // colour table therefore needs an entry for every ball the loop makes.
        mesh(ball, engine::MeshShape::sphere, engine::make_material("Ball", *Color::from_hex(colors[i])));
        auto& outline = ball.add_component<engine::Outline>();
        // Only the first ball shows an outline. The others still carry the component, with a clear
        // colour, so the renderer meets both cases.
        outline.set_color(i == 0 ? Color::white() : Color::clear());
        outline.set_width(10.0f);
        auto& label = ball.add_component<engine::TextLabel>();
        // The shift gives 2, 16, 128 and 1024 for i from 0 to 3, so the labels cover widths of one
        // to four digits.
        label.set_text(std::to_string(2 << (i * 3)));
        label.set_size(0.45f);
        label.set_faces_camera(true);
    }

    engine::SceneObject& coin = object("Coin", {1.0f, 0.1f, -2.5f});
    coin.transform().set_local_scale({0.6f, 0.6f, 0.6f});
    engine::MaterialPtr gold = engine::make_material("Coin", *Color::from_hex("#ffc83d"));
    gold->set_emission(Color{0.15f, 0.1f, 0.0f, 1.0f});
    // The helper sets the shape to "named" and the material; use_mesh then chooses the coin on the
    // renderer it returns.
    auto& coin_mesh = mesh(coin, engine::MeshShape::named, gold);
    looks::use_mesh(coin_mesh, looks::MeshLook::coin);

    engine::SceneObject& arrow = object("Switch", {-1.0f, -0.48f, -2.5f});
    const auto pad = engine::make_material("Pad", *Color::from_hex("#39405e"));
    const auto stripes = engine::make_material("Arrow", *Color::from_hex("#7cf0c5"));
    stripes->set_main_texture("arrows");
    // The renderer is added by hand because the mesh helper sets only one material, and this
    // object needs two.
    auto& arrow_mesh = arrow.add_component<engine::MeshRenderer>();
    looks::use_mesh(arrow_mesh, looks::MeshLook::arrow);
    arrow_mesh.set_shared_materials({pad, stripes});
    // The scroller holds the same pointer the renderer was given, so the stripes move while the
    // pad, a separate material, stays still.
    arrow.add_component<Scroller>().material = stripes;

    engine::SceneObject& chest = object("Chest", {0.0f, 0.0f, 3.0f});
    auto& chest_mesh = chest.add_component<engine::MeshRenderer>();
    looks::use_mesh(chest_mesh, looks::MeshLook::chest);
    chest_mesh.set_shared_materials({engine::make_material("Wood", *Color::from_hex("#a0663a")),
                                     engine::make_material("Trim", *Color::from_hex("#e8c547"))});

    engine::SceneObject& spikes = object("Obstacle", {2.0f, -0.1f, -1.0f});
    spikes.transform().set_local_scale({0.8f, 0.8f, 0.8f});
    mesh(spikes, engine::MeshShape::rounded_cube,
         engine::make_material("Spikes", *Color::from_hex("#e5484d")));

    // The text only names the scene object; the look beside it selects the particle settings.
    const std::pair<const char*, looks::ParticleLook> effects[] = {
        {"confetti", looks::ParticleLook::confetti},
        {"background", looks::ParticleLook::background},
        {"splash", looks::ParticleLook::splash},
        {"chest_burst", looks::ParticleLook::chest_burst}};
    for (const auto& [name, look] : effects) {
        engine::SceneObject& fx = object(name, {0.0f, 0.5f, 0.0f});
        auto& effect = fx.add_component<engine::ParticleEffect>();
        engine::ParticleSettings s = looks::particle_settings(look);
        // Looping is switched on in a local copy of the settings, so that short bursts also keep
        // playing for as long as the scene is open. It has to be set before the settings are
        // handed over.
        s.looping = true;
        effect.set_settings(s);
        effect.play();
    }
}

void build_interface() {
    engine::SceneObject& root = object("Canvas", {});
    // A match of 0.5 weighs width and height equally when the canvas scales to the window.
    root.add_component<engine::Canvas>().set_match_width_or_height(0.5f);
    // Builds one interface element under its parent. The anchor is a fraction of the parent, with
    // {0.5, 1} at top middle, and the position is an offset from there. The return type is spelled
    // out because a lambda would otherwise return the object by value instead of by reference.
    const auto element = [](const char* name, engine::SceneObject& parent, Vector2 anchor, Vector2 position,
                            Vector2 size) -> engine::SceneObject& {
        engine::SceneObject& o = object(name, {}, &parent);
        auto& rect = o.add_component<engine::RectTransform>();
        rect.set_anchor(anchor);
        rect.set_anchored_position(position);
        rect.set_size_delta(size);
        return o;
    };
    engine::SceneObject& top = element("Top bar", root, {0.5f, 1.0f}, {0, -110}, {980, 150});
    auto& bar = top.add_component<engine::UIImage>();
    looks::use_sprite(bar, looks::SpriteLook::rounded_rect);
    bar.set_color(Color{0, 0, 0, 0.35f});
    // The coin icon, the count and the level title are children of this object, so the scene has a
    // group alpha over several elements besides the bar's own 0.35.
    top.add_component<engine::CanvasGroup>().set_alpha(0.9f);
    engine::SceneObject& coin = element("Coin icon", top, {1.0f, 0.5f}, {-90, 0}, {90, 90});
    looks::use_sprite(coin.add_component<engine::UIImage>(), looks::SpriteLook::coin);
    // Measured from element centres, the icon covers 45 to 135 units in from the right edge and
    // this text 150 to 370, which leaves a gap of 15. Widening either means moving the other.
    engine::SceneObject& coins = element("Coins", top, {1.0f, 0.5f}, {-260, 0}, {220, 100});
    auto& count = coins.add_component<engine::UIText>();
    count.set_text("1234");
    count.set_bold(true);
    count.set_font_size(72);
    count.set_alignment({engine::HorizontalAlignment::right, engine::VerticalAlignment::middle});
    engine::SceneObject& level = element("Level", top, {0.0f, 0.5f}, {260, 0}, {420, 100});
    auto& title = level.add_component<engine::UIText>();
    title.set_text("Level 12");
    title.set_font_size(72);

    engine::SceneObject& hint = element("Hint", root, {0.5f, 0.0f}, {0, 420}, {900, 100});
    auto& hint_text = hint.add_component<engine::UIText>();
    // The text has a line break and arrows outside ASCII, so it exercises more than plain one-line
    // labels.
    hint_text.set_text("Tap to play\n→ swipe ←");
    hint_text.set_font_size(64);

    engine::SceneObject& hand = element("Hand", root, {0.5f, 0.0f}, {180, 250}, {180, 180});
    looks::use_sprite(hand.add_component<engine::UIImage>(), looks::SpriteLook::hand);

    engine::SceneObject& star = element("Star", root, {0.0f, 0.0f}, {150, 300}, {140, 140});
    looks::use_sprite(star.add_component<engine::UIImage>(), looks::SpriteLook::star);
    // The lookup cannot come back empty here, because the image was added on the line before.
    star.find_component<engine::UIImage>()->set_color(*Color::from_hex("#ffd34d"));

    engine::SceneObject& button = element("Button", root, {0.5f, 0.0f}, {0, 140}, {520, 150});
    auto& image = button.add_component<engine::UIImage>();
    looks::use_sprite(image, looks::SpriteLook::rounded_rect);
    image.set_color(*Color::from_hex("#4cc38a"));
    auto& b = button.add_component<engine::Button>();
    // The callback captures nothing, so it can outlive this function without holding stale
    // references.
    b.add_on_click([] { engine::log_info("sample: button clicked"); });
    // The caption is a child of the button, centred and of equal size, so it follows the button
    // when that moves.
    engine::SceneObject& caption = element("Caption", button, {0.5f, 0.5f}, {0, 0}, {520, 150});
    auto& text = caption.add_component<engine::UIText>();
    text.set_text("Next");
    text.set_bold(true);
    text.set_font_size(80);
}

} // namespace

int main(int argc, char** argv) {
    GameOptions options;
    // When parsing asks for an exit, its code is returned before any scene or window work starts.
    if (const CommandLineResult parsed = ParseCommandLine(argc, argv, options); parsed.exitNow)
        return parsed.exitCode;
    DesktopScene sample;
    // The world argument goes unused: both builders reach the scene through engine::scene(), so
    // the world being prepared must be the current one when this runs.
    sample.prepare = [](engine::World&) {
        build_world();
        build_interface();
        return std::string();
    };
    sample.swipe_reach = [] { return 240.0f; };
    // argc may be 0, in which case there is no program path to pass on.
    return RunDesktop(options, FindAssetsDir(argc > 0 ? argv[0] : nullptr), sample);
}
