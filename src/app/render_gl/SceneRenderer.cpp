// Drawing the 3D world.
#include "app/render_gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/render_gl/Shaders.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/text_label.h"
#include "engine/run/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "looks/MeshBuilder.h"
#include "looks/MeshLooks.h"
#include "looks/ParticleLooks.h"
#include "looks/ProceduralTexture.h"

namespace render_gl {
namespace {

using engine::Color;
using engine::Matrix4;
using engine::Vector2;
using engine::Vector3;

constexpr int shadow_map_size = 1024;
// The side of the shadow filter's grid of lookups. It reaches the shader as a uniform on purpose:
// a loop whose length the compiler cannot see stays a loop, so a driver that compiles shaders on
// the CPU as it first draws them compiles one lookup instead of several (a board's first frame
// used to wait a fifth of a second for it), and a GPU runs the loop as fast either way. Two a side:
// four lookups, each filtered by the sampler over its four nearest texels, spaced two texels
// apart, soften an edge over about five texels as the sixteen lookups of a 4x4 grid did; on a
// software renderer those lookups were a fifth of a frame's CPU time.
constexpr int shadow_filter_grid = 2;
// The outline width of the model is in pixels of a 1920-pixel-tall screen.
constexpr float reference_height = 1920.0f;
// What a sub-mesh without a material looks like: a plain light grey.
const engine::Material fallback_material{"(none)", Color{0.78f, 0.78f, 0.8f, 1.0f}};

Vector3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

float fraction(float x) {
    return x - std::floor(x);
}

// The longest of the model's axes: how much a unit of the mesh grows in the world.
float largest_scale(const Matrix4& model) {
    return std::max({model.transform_direction({1, 0, 0}).length(),
                     model.transform_direction({0, 1, 0}).length(),
                     model.transform_direction({0, 0, 1}).length()});
}

struct ParticleInstance {
    float position_size[4];
    float color[4];
    float extra[4];
};

} // namespace

SceneRenderer::SceneRenderer(GlFlavour flavour, const FontTextures& fonts)
    : fonts_(fonts),
      mesh_program_(flavour, "mesh", shaders::mesh_vertex, shaders::mesh_fragment,
                    {"a_position", "a_normal", "a_uv", "a_outline"}),
      label_program_(flavour, "label", shaders::label_vertex, shaders::text_fragment, {"a_position", "a_uv"}),
      particle_program_(flavour, "particle", shaders::particle_vertex, shaders::particle_fragment,
                        {"a_corner", "a_position_size", "a_color", "a_extra"}),
      shadow_program_(flavour, "shadow", shaders::shadow_vertex, shaders::shadow_fragment, {"a_position"}),
      particle_vao_(make_vertex_array()),
      particle_corners_(make_buffer()),
      particle_instances_(make_buffer()) {
    glBindVertexArray(particle_vao_.get());
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, particle_corners_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particle_instances_.get());
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              buffer_offset(static_cast<size_t>(i) * 4 * sizeof(float)));
        glVertexAttribDivisor(1 + i, 1);
    }
    glBindVertexArray(0);

    // A white texture made and sampled like the materials' own (colour, mipmapped, repeating), for
    // the draws whose material has none. The shader does not read it then, but a driver that
    // compiles a variant of the program for each kind of texture bound (Mesa's software renderer
    // does, as it first draws) then sees one kind instead of whatever the last draw left bound,
    // and compiles fewer: each is tens of milliseconds of a frame on the CPU.
    plain_texture_ = make_texture();
    glBindTexture(GL_TEXTURE_2D, plain_texture_.get());
    const unsigned char white[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // The shadow map: a depth texture compared in the lookup. Without it the world is lit unshadowed.
    // Sixteen bits of depth are plenty over a board's few units of light range (a step is far finer
    // than the lookup's bias) and take half the memory of 24, which drivers store in 32.
    shadow_map_ = make_texture();
    glBindTexture(GL_TEXTURE_2D, shadow_map_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadow_map_size, shadow_map_size, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadow_framebuffer_ = make_framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_.get(), 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadows_ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SceneRenderer::render_shadows(const engine::RenderList& list, const View& view, Matrix4& shadow_matrix) {
    if (!shadows_ok_)
        return false;
    // The light's box holds every caster; the wide background plane casts nothing and stays out.
    Vector3 low{1e9f, 1e9f, 1e9f};
    Vector3 high{-1e9f, -1e9f, -1e9f};
    int casters = 0;
    for (const engine::MeshDraw& draw : list.opaque) {
        if (!draw.renderer->cast_shadows())
            continue;
        const Vector3 at = draw.renderer->transform().position();
        const Vector3 scale = draw.renderer->transform().world_scale();
        const float reach = 0.87f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        low = {std::min(low.x, at.x - reach), std::min(low.y, at.y - reach), std::min(low.z, at.z - reach)};
        high = {std::max(high.x, at.x + reach), std::max(high.y, at.y + reach),
                std::max(high.z, at.z + reach)};
        ++casters;
    }
    if (casters == 0)
        return false;
    const Vector3 centre = (low + high) * 0.5f;
    const float radius = std::min(60.0f, std::max(1.0f, (high - low).length() * 0.5f));
    const Vector3 direction =
        view.light_direction.length_squared() > 0.0f ? view.light_direction.normalized() : Vector3{0, -1, 0};
    const Vector3 up = std::fabs(direction.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    const Matrix4 light_view = Matrix4::look_at(centre - direction * (radius + 5.0f), centre, up);
    const Matrix4 light_projection =
        Matrix4::orthographic(-radius, radius, -radius, radius, 0.1f, 2.0f * radius + 10.0f);
    shadow_matrix = light_projection * light_view;

    // Each caster at the detail its size in the map's own texels needs.
    const float shadow_pixels = static_cast<float>(shadow_map_size) / (2.0f * radius);
    // The map is drawn again only when something it shows has changed: a caster moved, turned,
    // grew, took another mesh, came or went, or the light turned. A board at rest (most frames of
    // play, and every frame under a card) keeps the map of the frame it came to rest in.
    std::vector<ShadowCaster> casters_now;
    casters_now.reserve(static_cast<size_t>(casters));
    for (const engine::MeshDraw& draw : list.opaque)
        if (draw.renderer->cast_shadows())
            casters_now.push_back(
                {draw.model, &mesh_for(*draw.renderer, shadow_pixels * largest_scale(draw.model))});
    if (shadow_map_drawn_ && shadow_matrix == shadow_map_matrix_ && casters_now == shadow_casters_)
        return true;
    shadow_casters_ = std::move(casters_now);
    shadow_map_matrix_ = shadow_matrix;
    shadow_map_drawn_ = true;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_.get());
    glViewport(0, 0, shadow_map_size, shadow_map_size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadow_program_.use();
    shadow_program_.set("u_light_view_projection", shadow_matrix);
    for (const ShadowCaster& caster : shadow_casters_) {
        shadow_program_.set("u_model", caster.model);
        caster.mesh->draw_all();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

template <typename Build>
SceneRenderer::MeshLevels SceneRenderer::make_levels(Build build) {
    MeshLevels levels;
    std::optional<looks::MeshData> previous;
    for (int level = 0; level < looks::detail_levels; ++level) {
        looks::MeshData data = build(level);
        levels.errors[level] = data.curve_error;
        if (previous && data.indices.size() == previous->indices.size()) {
            levels.at[level] = levels.at[level - 1];
            continue;
        }
        levels.uploaded.push_back(std::make_unique<GpuMesh>(data));
        levels.at[level] = levels.uploaded.back().get();
        previous = std::move(data);
    }
    return levels;
}

float SceneRenderer::pixels_per_unit(const engine::MeshDraw& draw, const View& view) {
    const float scale = largest_scale(draw.model);
    const Vector3 centre = draw.model.transform_point({0, 0, 0});
    // The unit meshes fit in a ball of this radius about their middle; its side nearest the eye
    // is where the mesh looks largest.
    const float reach = 0.87f * scale;
    const Vector3 toward_eye = view.eye - centre;
    if (toward_eye.length() <= reach)
        return 0.0f;
    const Vector3 nearest = centre + toward_eye.normalized() * reach;
    const auto to_pixels = [&](Vector3 p, Vector2& out) {
        float w = 0.0f;
        const Vector3 clip = view.view_projection.transform_homogeneous(p, 1.0f, w);
        if (w <= 1e-6f)
            return false;
        out = {clip.x / w * 0.5f * view.viewport.x, clip.y / w * 0.5f * view.viewport.y};
        return true;
    };
    Vector2 at;
    Vector2 across;
    Vector2 above;
    if (!to_pixels(nearest, at) || !to_pixels(nearest + view.right * scale, across) ||
        !to_pixels(nearest + view.up * scale, above))
        return 0.0f;
    return std::max(Vector2::distance(at, across), Vector2::distance(at, above));
}

const GpuMesh& SceneRenderer::mesh_for(const engine::MeshRenderer& renderer, float pixels_per_unit) {
    const auto pick = [&](const MeshLevels& levels) -> const GpuMesh& {
        return *levels.at[looks::detail_level_for(levels.errors, pixels_per_unit)];
    };
    if (renderer.mesh() == engine::MeshShape::named) {
        if (const std::optional<looks::MeshLook> look = looks::mesh_look_of(renderer)) {
            auto found = looks_.find(*look);
            if (found == looks_.end())
                found = looks_
                            .emplace(*look,
                                     make_levels([&](int level) { return looks::build_mesh(*look, level); }))
                            .first;
            return pick(found->second);
        }
        // Said once a name; the mesh then draws as a cube so the object is still there to see.
        const std::string& name = renderer.mesh_name();
        if (unknown_names_.insert(name).second)
            engine::log_warning("desktop: no mesh is named \"" + name + "\"; drawn as a cube");
    }
    const engine::MeshShape shape =
        renderer.mesh() == engine::MeshShape::named ? engine::MeshShape::cube : renderer.mesh();
    auto found = shapes_.find(static_cast<int>(shape));
    if (found == shapes_.end())
        found = shapes_
                    .emplace(static_cast<int>(shape),
                             make_levels([&](int level) { return looks::build_shape(shape, level); }))
                    .first;
    return pick(found->second);
}

GLuint SceneRenderer::texture_for(const std::string& name) {
    if (name.empty())
        return 0;
    if (const GlTexture* kept = textures_.find(name))
        return kept->get();
    GlTexture texture;
    if (const std::optional<looks::TextureLook> look = looks::texture_look_named(name)) {
        const looks::TextureImage image = looks::make_texture(*look);
        texture = make_texture();
        glBindTexture(GL_TEXTURE_2D, texture.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    return textures_.keep(name, std::move(texture)).get();
}

void SceneRenderer::set_material(const engine::Material* material) {
    const engine::Material& m = material ? *material : fallback_material;
    mesh_program_.set("u_color", m.color());
    mesh_program_.set("u_emission", m.emission());
    mesh_program_.set("u_unlit", m.unlit() ? 1 : 0);
    const GLuint texture = texture_for(m.main_texture());
    mesh_program_.set("u_textured", texture != 0 ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : plain_texture_.get());
    if (texture != 0) {
        mesh_program_.set("u_texture", 0);
        mesh_program_.set("u_texture_scale", m.main_texture_scale());
        const Vector2 offset = m.main_texture_offset();
        mesh_program_.set("u_texture_offset", Vector2{fraction(offset.x), fraction(offset.y)});
    }
}

void SceneRenderer::draw_mesh(const engine::MeshDraw& draw, const View& view) {
    const GpuMesh& mesh = mesh_for(*draw.renderer, pixels_per_unit(draw, view));
    const std::optional<Matrix4> inverse = draw.model.inverse();
    // A zero scale (something growing in from nothing) has no inverse and shows nothing yet.
    if (!inverse)
        return;
    mesh_program_.set("u_model", draw.model);
    mesh_program_.set("u_normal_matrix", inverse->transposed());
    const auto& materials = draw.renderer->shared_materials();
    for (size_t i = 0; i < mesh.submesh_count(); ++i) {
        set_material(i < materials.size() ? materials[i].get() : nullptr);
        mesh.draw_submesh(i);
    }
}

void SceneRenderer::draw_outline(const engine::MeshDraw& draw, const View& view) {
    const std::optional<Matrix4> inverse = draw.model.inverse();
    if (!inverse)
        return;
    mesh_program_.set("u_model", draw.model);
    mesh_program_.set("u_normal_matrix", inverse->transposed());
    const Vector3 scale = draw.renderer->transform().world_scale();
    mesh_program_.set("u_outline_radius",
                      0.5f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}));
    mesh_program_.set("u_outline_width", draw.outline_width * view.outline_scale);
    mesh_program_.set("u_outline_color", draw.outline);
    // The level the opaque pass drew, so the rim follows the very outline the stencil holds.
    mesh_for(*draw.renderer, pixels_per_unit(draw, view)).draw_all();
}

void SceneRenderer::draw_label(const engine::LabelDraw& draw, const View&) {
    const engine::TextLabel& label = *draw.label;
    const FontFace& face = fonts_.face(label.bold());
    const TextLayout layout =
        face.atlas->layout(label.text(), label.size(), label.alignment(), engine::Rect{});
    if (layout.quads.empty())
        return;
    const Vector3 scale = label.transform().world_scale();
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    label_program_.set("u_model", draw.model);
    // A label on a ball sits at the ball's middle; half a ball of pull and a little more brings
    // it in front of the ball's surface.
    label_program_.set("u_pull", label.faces_camera() ? 0.6f * largest : 0.01f);
    const Color color = label.color();
    label_program_.set("u_color", color);
    label_program_.set("u_outline_color", Color{0.0f, 0.0f, 0.0f, 0.35f * color.a});
    label_program_.set("u_outline", 0.12f);
    labels_.draw(layout, face);
}

void SceneRenderer::draw_particles(const engine::ParticleEffect& effect, const View&, double time) {
    const std::vector<engine::Particle> particles = effect.live_particles();
    if (particles.empty())
        return;
    std::vector<ParticleInstance> instances;
    instances.reserve(particles.size());
    for (const engine::Particle& p : particles) {
        if (p.size <= 0.0f || p.color.a <= 0.0f)
            continue;
        instances.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                             {p.color.r, p.color.g, p.color.b, p.color.a},
                             {p.random, p.life_fraction, 0.0f, 0.0f}});
    }
    if (instances.empty())
        return;
    particle_program_.set("u_kind", static_cast<int>(looks::particle_look_of(effect.settings())));
    particle_program_.set("u_time", static_cast<float>(std::fmod(time, 1000.0)));
    glBindVertexArray(particle_vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particle_instances_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(instances.size()));
}

SceneRenderer::View SceneRenderer::make_view(const engine::RenderList& list, const engine::Screen& screen) {
    View view;
    const engine::Transform& eye = list.camera->transform();
    view.view_projection = list.camera->projection_matrix(screen) * list.camera->view_matrix();
    view.eye = eye.position();
    view.right = eye.right();
    view.up = eye.up();
    if (list.light) {
        view.light_direction = list.light->direction();
        view.light_color = rgb(list.light->color()) * list.light->intensity();
        view.ambient = rgb(list.light->ambient());
    } else {
        view.light_direction =
            (engine::Quaternion::from_euler(50.0f, -30.0f, 0.0f) * Vector3::forward()).normalized();
        view.light_color = {1, 1, 1};
        view.ambient = {0.4f, 0.4f, 0.45f};
    }
    view.viewport = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    view.outline_scale = static_cast<float>(screen.height) / reference_height;
    return view;
}

void SceneRenderer::clear(const engine::RenderList& list, const engine::Screen& screen) {
    const Color background = list.camera ? list.camera->background() : Color{0.1f, 0.1f, 0.12f, 1.0f};
    glViewport(0, 0, screen.width, screen.height);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

bool SceneRenderer::draw_opaque_pass(const engine::RenderList& list, const View& view, bool shadowed,
                                     const Matrix4& shadow_matrix) {
    // The world is left-handed and the view mirrors it into GL's eye space, so faces wound
    // outwards in the world turn clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);

    mesh_program_.use();
    mesh_program_.set("u_view_projection", view.view_projection);
    mesh_program_.set("u_viewport", view.viewport);
    mesh_program_.set("u_eye", view.eye);
    mesh_program_.set("u_light_direction", view.light_direction);
    mesh_program_.set("u_light_color", view.light_color);
    mesh_program_.set("u_ambient", view.ambient);
    mesh_program_.set("u_outline_pass", 0);
    mesh_program_.set("u_outline_width", 0.0f);
    mesh_program_.set("u_shadowed", 0);
    mesh_program_.set("u_shadow_map", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_map_.get());
    glActiveTexture(GL_TEXTURE0);
    if (shadowed) {
        mesh_program_.set("u_shadow_matrix", shadow_matrix);
        mesh_program_.set("u_shadow_texel", 1.0f / static_cast<float>(shadow_map_size));
        mesh_program_.set("u_shadow_grid", shadow_filter_grid);
    }
    // Outlined objects mark their pixels in the stencil as they draw, so their rims can go round
    // them without covering them.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    bool any_outline = false;
    // Near to far, so the depth test throws away hidden fragments before they are shaded.
    std::vector<const engine::MeshDraw*> opaque;
    opaque.reserve(list.opaque.size());
    for (const engine::MeshDraw& draw : list.opaque)
        opaque.push_back(&draw);
    std::stable_sort(opaque.begin(), opaque.end(), [](const engine::MeshDraw* a, const engine::MeshDraw* b) {
        return a->depth < b->depth;
    });
    for (const engine::MeshDraw* pointer : opaque) {
        const engine::MeshDraw& draw = *pointer;
        const bool outlined = draw.outline.a > 0.0f && draw.outline_width > 0.0f;
        any_outline = any_outline || outlined;
        glStencilOp(GL_KEEP, GL_KEEP, outlined ? GL_REPLACE : GL_KEEP);
        mesh_program_.set("u_shadowed", shadowed && draw.renderer->receive_shadows() ? 1 : 0);
        draw_mesh(draw, view);
    }
    return any_outline;
}

void SceneRenderer::draw_outline_pass(const engine::RenderList& list, const View& view) {
    // Each outlined mesh pushed out, drawn only where the stencil is still clear; the stencil is
    // then set there too, so rims that overlap blend once.
    mesh_program_.set("u_outline_pass", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, plain_texture_.get());
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    for (const engine::MeshDraw& draw : list.opaque)
        if (draw.outline.a > 0.0f && draw.outline_width > 0.0f)
            draw_outline(draw, view);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    mesh_program_.set("u_outline_pass", 0);
    mesh_program_.set("u_outline_width", 0.0f);
}

void SceneRenderer::draw_transparent_pass(const engine::RenderList& list, const View& view) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    mesh_program_.set("u_shadowed", 0);
    for (const engine::MeshDraw& draw : list.transparent)
        draw_mesh(draw, view);
}

void SceneRenderer::draw_label_pass(const engine::RenderList& list, const View& view) {
    glDisable(GL_CULL_FACE);
    label_program_.use();
    label_program_.set("u_view_projection", view.view_projection);
    label_program_.set("u_eye", view.eye);
    label_program_.set("u_atlas", 0);
    for (const engine::LabelDraw& draw : list.labels)
        draw_label(draw, view);
}

void SceneRenderer::draw_particle_pass(const engine::RenderList& list, const View& view, double time,
                                       bool over_interface) {
    particle_program_.use();
    particle_program_.set("u_view_projection", view.view_projection);
    particle_program_.set("u_camera_right", view.right);
    particle_program_.set("u_camera_up", view.up);
    for (const engine::ParticleEffect* effect : list.effects)
        if (looks::draws_over_interface(looks::particle_look_of(effect->settings())) == over_interface)
            draw_particles(*effect, view, time);
}

void SceneRenderer::draw_over_interface(const engine::RenderList& list, const engine::Screen& screen,
                                        double time) {
    if (!list.camera)
        return;
    const View view = make_view(list, screen);
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_particle_pass(list, view, time, true);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::draw(const engine::RenderList& list, const engine::Screen& screen, double time) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // Before anything asks for a texture: the theme left behind lets its textures go.
    textures_.next_frame();
    clear(list, screen);
    if (!list.camera)
        return;
    const View view = make_view(list, screen);

    Matrix4 shadow_matrix;
    const bool shadowed = render_shadows(list, view, shadow_matrix);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, screen.width, screen.height);

    if (draw_opaque_pass(list, view, shadowed, shadow_matrix))
        draw_outline_pass(list, view);
    glDisable(GL_STENCIL_TEST);
    // Blended and depth-tested against the opaque world, writing no depth.
    draw_transparent_pass(list, view);
    draw_label_pass(list, view);
    draw_particle_pass(list, view, time, false);

    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

} // namespace render_gl
