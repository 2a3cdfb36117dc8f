// Walking the canvases in draw order.
#include "engine/ui/ui_draw_list.h"

#include <algorithm>

#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

// Flattens a scene's canvases into one back-to-front list of drawable elements. build_ui_draw_list
// sorts the canvases and hands each one's object to walk, which appends an item before descending
// into its children, so append order is draw order. ui_draw_list builds nothing itself: it returns
// the list the world's event system caches.
template <class T>
T* enabled_on(const SceneObject& object) {
    for (T* c : object.find_components<T>())
        if (c->enabled())
            return c;
    return nullptr;
}

void walk(SceneObject& object, Canvas& canvas, float scale, bool is_root, std::vector<UIDrawItem>& out) {
    // An inactive object ends the walk here, so its whole subtree is left out, active children
    // included.
    if (!object.active_self())
        return;
    // The root is exempt because its own canvas would otherwise end the walk at once. A disabled
    // nested canvas does not stop it: those elements then belong to the outer canvas.
    if (!is_root && enabled_on<Canvas>(object))
        return; // drawn as its own canvas
    if (RectTransform* rect = object.find_component<RectTransform>()) {
        UIDrawItem item;
        item.image = enabled_on<UIImage>(object);
        item.text = enabled_on<UIText>(object);
        item.button = enabled_on<Button>(object);
        if (item.image || item.text || item.button) {
            item.object = &object;
            item.rect = rect;
            item.canvas = &canvas;
            item.screen_rect = rect->screen_rect();
            item.alpha = effective_alpha(object);
            item.canvas_scale = scale;
            out.push_back(item);
        }
    }
    // Runs even when this object added no item, so a plain grouping object still gets its children
    // listed.
    for (const auto& child : object.children())
        walk(*child, canvas, scale, false, out);
}

} // namespace

void build_ui_draw_list(Scene& scene, std::vector<UIDrawItem>& out) {
    out.clear();
    std::vector<Canvas*> canvases = scene.find_all<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sort_order() < b->sort_order(); });
    std::vector<const SceneObject*> walked;
    for (Canvas* canvas : canvases) {
        // Two canvases on one object make one canvas, not two copies of its tree.
        if (std::find(walked.begin(), walked.end(), &canvas->object()) != walked.end())
            continue;
        walked.push_back(&canvas->object());
        walk(canvas->object(), *canvas, canvas->scale_factor(), true, out);
    }
}

const std::vector<UIDrawItem>& ui_draw_list() {
    static const std::vector<UIDrawItem> none;
    return World::exists() ? world().ui_events().draw_list() : none;
}

} // namespace engine
