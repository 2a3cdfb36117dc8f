// Material: a shared surface look (colour, procedural texture and its scroll, emission, flags).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

// Materials are shared assets: renderers hold them through MaterialPtr and never copy them, so a
// change to a material (a scrolling texture offset, say) shows on every renderer that uses it.
class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::white())
        : name_(std::move(name)), color_(color) {}

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // The base colour; alpha counts only for transparent materials.
    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }

    // A procedural texture the frontend generates by name ("stripes", "checker", "dots", …);
    // empty for a plain colour. The frontend draws an unknown name as a plain colour.
    const std::string& main_texture() const { return main_texture_; }
    void set_main_texture(std::string name) { main_texture_ = std::move(name); }
    // Texture coordinates are (uv * scale + offset), wrapping: offsets grow without bound as a
    // texture scrolls, and the frontend takes them modulo 1.
    Vector2 main_texture_offset() const { return main_texture_offset_; }
    void set_main_texture_offset(Vector2 offset) { main_texture_offset_ = offset; }
    Vector2 main_texture_scale() const { return main_texture_scale_; }
    void set_main_texture_scale(Vector2 scale) { main_texture_scale_ = scale; }

    // Added to the lit colour; black for none.
    Color emission() const { return emission_; }
    void set_emission(Color color) { emission_ = color; }

    // Blended by the colour's alpha and drawn after opaque things.
    bool transparent() const { return transparent_; }
    void set_transparent(bool transparent) { transparent_ = transparent; }
    // Drawn at its colour, ignoring lights.
    bool unlit() const { return unlit_; }
    void set_unlit(bool unlit) { unlit_ = unlit; }

private:
    std::string name_;
    Color color_ = Color::white();
    std::string main_texture_;
    Vector2 main_texture_offset_{0, 0};
    Vector2 main_texture_scale_{1, 1};
    Color emission_ = Color::black();
    bool transparent_ = false;
    bool unlit_ = false;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr make_material(std::string name, Color color = Color::white()) {
    return std::make_shared<Material>(std::move(name), color);
}

} // namespace engine
