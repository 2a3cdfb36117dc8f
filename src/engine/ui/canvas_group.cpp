// Canvas groups combined up the tree.
#include "engine/ui/canvas_group.h"

#include <bit>
#include <cstdint>

#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Folds the enabled canvas groups on an object and its ancestors into one answer: a product for
// alphas, a logical and for flags. With no group on the way the answers are 1 and true. The walk
// goes on to the root of the tree and does not stop at a canvas.
template <class F>
void for_each_group_above(const SceneObject& object, F&& f) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->find_components<CanvasGroup>())
            if (g->enabled())
                f(*g);
}

} // namespace

void CanvasGroup::set_alpha(float alpha) {
    const float kept = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    // The clamped value is compared, so setting 1.5 on a group already at 1 does not report a UI
    // change.
    if (std::bit_cast<uint32_t>(kept) == std::bit_cast<uint32_t>(alpha_))
        return;
    alpha_ = kept;
    note_ui_change();
}

float effective_alpha(const SceneObject& object) {
    float alpha = 1.0f;
    for_each_group_above(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}

float pressable_alpha(const SceneObject& object) {
    float alpha = 1.0f;
    for_each_group_above(object, [&](const CanvasGroup& g) {
        // A group with this setting off leaves the product alone, even at alpha 0.
        if (g.alpha_stops_presses())
            alpha *= g.alpha();
    });
    return alpha;
}

bool effective_interactable(const SceneObject& object) {
    bool all = true;
    for_each_group_above(object, [&](const CanvasGroup& g) { all = all && g.interactable(); });
    return all;
}

bool effective_blocks_pointer(const SceneObject& object) {
    bool all = true;
    for_each_group_above(object, [&](const CanvasGroup& g) { all = all && g.blocks_pointer(); });
    return all;
}

} // namespace engine
