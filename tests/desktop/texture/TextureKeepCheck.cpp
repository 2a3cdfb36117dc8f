// A material's texture that no frame drew for a while is let go, and made again when a board
// shows it again: the picture must then be the same, byte for byte. One textured block and one
// plain one are drawn in a window of their own; the textured one is hidden for longer than the
// renderer keeps an undrawn texture and then shown again. Exit 0 when the pictures agree, 1 with
// what went wrong otherwise.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../WindowCheck.h"
#include "app/desktop/GameWindow.h"
#include "app/render_gl/FontTextures.h"
#include "app/render_gl/GlObjects.h"
#include "app/render_gl/SceneRenderer.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_list.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace render_gl {
namespace {

using engine::Color;

engine::SceneObject& block(const char* name, engine::Vector3 at, const std::string& texture) {
    engine::SceneObject& o = engine::scene().create_object(name, nullptr);
    o.transform().set_local_position(at);
    o.transform().set_local_scale({1.6f, 1.6f, 1.6f});
    auto& mesh = o.add_component<engine::MeshRenderer>();
    mesh.set_mesh(engine::MeshShape::cube);
    const engine::MaterialPtr material = engine::make_material(name, Color{0.9f, 0.55f, 0.3f, 1.0f});
    material->set_main_texture(texture);
    material->set_main_texture_scale({2.0f, 2.0f});
    mesh.set_shared_material(material);
    return o;
}

class Check {
public:
    Check(desktop::GameWindow& window, engine::World& world)
        : world_(world), fonts_(upload_font_textures(load_font_atlases())), scene_(window.flavour(), fonts_) {
        window.pixel_size(screen_.width, screen_.height);
    }

    // One frame of the world drawn into the window, its pixels read back.
    std::vector<uint8_t> frame() {
        world_.run_frame(1.0f / 60.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scene_.draw(engine::collect_render_list(), screen_, 0.0);
        std::vector<uint8_t> pixels(static_cast<size_t>(screen_.width) * static_cast<size_t>(screen_.height) *
                                    4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, screen_.width, screen_.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    size_t textures_kept() const { return scene_.textures_kept(); }

private:
    engine::World& world_;
    FontTextures fonts_;
    SceneRenderer scene_;
    engine::Screen screen_{};
};

int fail(const char* what) {
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}

int check(desktop::GameWindow& window) {
    engine::World world;
    engine::SceneObject& camera = engine::scene().create_object("Main Camera", nullptr);
    camera.set_tag(engine::Camera::main_tag);
    camera.transform().set_local_position({0.0f, 6.0f, -6.0f});
    camera.transform().set_rotation(engine::Quaternion::from_euler(45.0f, 0.0f, 0.0f));
    camera.add_component<engine::Camera>().set_background(Color{0.1f, 0.1f, 0.15f, 1.0f});
    engine::SceneObject& light = engine::scene().create_object("Light", nullptr);
    light.transform().set_rotation(engine::Quaternion::from_euler(55.0f, -30.0f, 0.0f));
    light.add_component<engine::Light>();
    engine::SceneObject& textured = block("Checker", {-1.2f, 0.0f, 0.0f}, "checker");
    block("Plain", {1.2f, 0.0f, 0.0f}, "");

    Check check(window, world);
    const std::vector<uint8_t> before = check.frame();
    if (check.textures_kept() != 1)
        return fail("the first frame's texture was not kept");
    textured.set_active(false);
    const std::vector<uint8_t> hidden = check.frame();
    if (hidden == before)
        return fail("the textured block does not show in the picture");
    for (std::uint64_t i = 0; i < SceneRenderer::texture_keep_frames; ++i)
        (void)check.frame();
    if (check.textures_kept() != 0)
        return fail("the checker texture was kept though no frame drew it");
    textured.set_active(true);
    const std::vector<uint8_t> after = check.frame();
    if (check.textures_kept() != 1)
        return fail("the checker texture was not made again");
    if (const std::string gl_error = take_gl_error(); !gl_error.empty()) {
        std::fprintf(stderr, "FAIL: %s while drawing\n", gl_error.c_str());
        return 1;
    }
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            const size_t pixel = i / 4;
            std::fprintf(stderr, "FAIL: pixel %zu differs once the texture is made again: %u, now %u\n",
                         pixel, before[i], after[i]);
            return 1;
        }
    std::printf("PASS: the texture let go and made again draws the same %zu bytes\n", before.size());
    return 0;
}

} // namespace
} // namespace render_gl

int main() {
    return run_window_check("doubleroll texture check", render_gl::check);
}
