// Collecting what the frontend draws.
#include "engine/render/render_list.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_effect.h"
#include "engine/render/text_label.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Gathers one frame's draw data from the scene: it picks the camera and light, then scans meshes,
// labels and effects and keeps those to be drawn. The camera comes first because mesh depth and
// camera-facing labels are worked out from its pose. Without a world the list is empty; without a
// camera it holds at most the light.
Matrix4 model_of(const Transform& t) {
    return Matrix4::trs(t.position(), t.rotation(), t.world_scale());
}

// Climbs from the object to the root, passing over outlines that are not drawn, so a disabled one
// lets a parent's show.
const Outline* outline_above(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const Outline* outline : o->find_components<Outline>())
            if (outline->drawn())
                return outline;
    return nullptr;
}

} // namespace

RenderList collect_render_list() {
    RenderList list;
    if (!World::exists())
        return list;
    list.camera = main_camera();
    list.light = main_light();
    if (!list.camera)
        return list;
    const Transform& eye = list.camera->transform();
    const Vector3 eye_position = eye.position();
    const Vector3 eye_forward = eye.forward();

    for (MeshRenderer* r : scene().find_all<MeshRenderer>()) {
        if (!r->drawn())
            continue;
        MeshDraw draw;
        draw.renderer = r;
        draw.model = model_of(r->transform());
        // Signed, and measured along the view axis: from an eye at (0, 0, -10) facing (0, 0, 1), a
        // mesh at (3, 4, 5) has depth 15.
        draw.depth = Vector3::dot(r->transform().position() - eye_position, eye_forward);
        if (const Outline* outline = outline_above(r->object())) {
            draw.outline = outline->color();
            draw.outline_width = outline->width();
        }
        // Slot 0 alone decides for the whole mesh; with no material there it counts as opaque.
        const MaterialPtr first = r->shared_material();
        (first && first->transparent() ? list.transparent : list.opaque).push_back(draw);
    }
    // Blending needs what lies behind to be drawn first; the stable sort keeps scene order at
    // equal depths.
    std::stable_sort(list.transparent.begin(), list.transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });

    for (TextLabel* label : scene().find_all<TextLabel>()) {
        if (!label->drawn())
            continue;
        const Transform& t = label->transform();
        const Quaternion rotation = label->faces_camera() ? eye.rotation() : t.rotation();
        list.labels.push_back({label, Matrix4::trs(t.position(), rotation, t.world_scale())});
    }
    for (ParticleEffect* effect : scene().find_all<ParticleEffect>())
        if (effect->is_alive())
            list.effects.push_back(effect);
    return list;
}

} // namespace engine
