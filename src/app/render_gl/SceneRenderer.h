// SceneRenderer: draws the render list — meshes, outlines, world labels and particles.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/render_gl/FontTextures.h"
#include "app/render_gl/GpuMesh.h"
#include "app/render_gl/KeptWhileDrawn.h"
#include "app/render_gl/ShaderProgram.h"
#include "engine/render/render_list.h"
#include "engine/render/screen.h"
#include "looks/MeshBuilder.h"
#include "looks/MeshLooks.h"

namespace engine {
class Material;
class MeshRenderer;
class TextLabel;
class ParticleEffect;
} // namespace engine

namespace render_gl {

class SceneRenderer {
public:
    SceneRenderer(GlFlavour flavour, const FontTextures& fonts);

    // Into the bound framebuffer, whose size is the screen's. Clears it to the camera's background
    // (a dark grey when there is no camera).
    void draw(const engine::RenderList& list, const engine::Screen& screen, double time);
    // Within the interface, above its backdrop: the particles whose looks draw over it (the win's
    // confetti), so they fall in front of a card's dimmed backdrop instead of behind it.
    void draw_over_interface(const engine::RenderList& list, const engine::Screen& screen, double time);
    // The materials' textures made and not yet let go (for the tests of what is kept).
    size_t textures_kept() const { return textures_.size(); }
    // How long a texture no drawn material uses is kept: two seconds of frames at 60 a second.
    static constexpr std::uint64_t texture_keep_frames = 120;

private:
    struct View {
        engine::Matrix4 view_projection;
        engine::Vector3 eye;
        engine::Vector3 right;
        engine::Vector3 up;
        engine::Vector3 light_direction;
        engine::Vector3 light_color;
        engine::Vector3 ambient;
        engine::Vector2 viewport;
        float outline_scale = 1.0f;
    };
    static View make_view(const engine::RenderList& list, const engine::Screen& screen);
    // The whole bound framebuffer, to the camera's background.
    void clear(const engine::RenderList& list, const engine::Screen& screen);
    // The passes of a frame, in this order. The opaque pass answers whether anything is outlined.
    bool draw_opaque_pass(const engine::RenderList& list, const View& view, bool shadowed,
                          const engine::Matrix4& shadow_matrix);
    void draw_outline_pass(const engine::RenderList& list, const View& view);
    void draw_transparent_pass(const engine::RenderList& list, const View& view);
    void draw_label_pass(const engine::RenderList& list, const View& view);
    // The effects that draw over the interface, or every other one.
    void draw_particle_pass(const engine::RenderList& list, const View& view, double time,
                            bool over_interface);
    // Renders the shadow casters' depth from the light into the shadow map; answers whether there
    // is a shadow to use this frame (and its matrix, world to the map's clip space).
    bool render_shadows(const engine::RenderList& list, const View& view, engine::Matrix4& shadow_matrix);
    // The renderer's mesh at the level of detail for `pixels_per_unit`, the pixels one unit of the
    // mesh covers in the target it is drawn into (zero or unknown: full detail).
    const GpuMesh& mesh_for(const engine::MeshRenderer& renderer, float pixels_per_unit);
    // The pixels one unit of the draw's mesh covers in the frame where it comes nearest the eye.
    static float pixels_per_unit(const engine::MeshDraw& draw, const View& view);
    GLuint texture_for(const std::string& name);
    void set_material(const engine::Material* material);
    void draw_mesh(const engine::MeshDraw& draw, const View& view);
    void draw_outline(const engine::MeshDraw& draw, const View& view);
    void draw_label(const engine::LabelDraw& draw, const View& view);
    void draw_particles(const engine::ParticleEffect& effect, const View& view, double time);

    const FontTextures& fonts_;
    ShaderProgram mesh_program_;
    ShaderProgram label_program_;
    ShaderProgram particle_program_;
    ShaderProgram shadow_program_;
    GlTexture shadow_map_;
    GlFramebuffer shadow_framebuffer_;
    bool shadows_ok_ = false;
    // What the shadow map shows, to draw it again only when that changes.
    struct ShadowCaster {
        engine::Matrix4 model;
        const GpuMesh* mesh = nullptr;
        bool operator==(const ShadowCaster&) const = default;
    };
    std::vector<ShadowCaster> shadow_casters_;
    engine::Matrix4 shadow_map_matrix_;
    bool shadow_map_drawn_ = false;
    // A shape or look at every level of detail, built and uploaded as it is first drawn. A level
    // that comes out as the one before it (nothing left to halve) is not uploaded twice.
    struct MeshLevels {
        std::vector<std::unique_ptr<GpuMesh>> uploaded;
        const GpuMesh* at[looks::detail_levels] = {};
        float errors[looks::detail_levels] = {};
    };
    template <typename Build>
    static MeshLevels make_levels(Build build);
    std::map<int, MeshLevels> shapes_;
    std::map<looks::MeshLook, MeshLevels> looks_;
    std::set<std::string> unknown_names_;
    // By name; an unknown name is kept as no texture, so it is looked for only once while drawn.
    KeptWhileDrawn<GlTexture> textures_{texture_keep_frames};
    // Bound where a material has no texture of its own (see set_material).
    GlTexture plain_texture_;
    GlyphBatch labels_;
    GlVertexArray particle_vao_;
    GlBuffer particle_corners_;
    GlBuffer particle_instances_;
};

} // namespace render_gl
