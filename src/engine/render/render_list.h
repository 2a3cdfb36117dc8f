// The 3D world as the frontend draws it this frame: camera, light and what to draw, in order.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class TextLabel;
class ParticleEffect;

struct MeshDraw {
    MeshRenderer* renderer = nullptr;
    // The object's world pose and scale.
    Matrix4 model{};
    // From the nearest drawn Outline on the object or above it; clear when there is none.
    Color outline = Color::clear();
    float outline_width = 0.0f;
    // Distance from the camera along its view axis, for sorting.
    float depth = 0.0f;
};

struct LabelDraw {
    TextLabel* label = nullptr;
    // The label's pose, already turned to the camera for labels that face it.
    Matrix4 model{};
};

// Pointers are valid until the scene next changes.
struct RenderList {
    Camera* camera = nullptr; // the main camera; nothing is drawn without one
    Light* light = nullptr;   // the main light, or none (the frontend then uses a default)
    // Opaque meshes in scene order; transparent ones (first material transparent) far to near.
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;
    std::vector<LabelDraw> labels;
    // Effects with particles alive; their particles come from `live_particles()`.
    std::vector<ParticleEffect*> effects;
};

RenderList collect_render_list();

} // namespace engine
