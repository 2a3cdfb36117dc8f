// PanelTextTrace: finding a text's panel, what it shows, and writing it when that changes.
#include "gui/PanelTextTrace.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "core/GameTrace.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_text.h"
#include "gui/GUIPanel.h"
#include "gui/PanelNameID.h"

namespace {

// What was last written for each text, for this world's run. The interface is built once and its
// texts live as long as the scene, so their addresses name them.
struct WrittenTexts {
    std::unordered_map<const engine::UIText*, std::string> last;
};

WrittenTexts& Written() {
    std::shared_ptr<WrittenTexts> slot = engine::world().slot<WrittenTexts>();
    if (!slot) {
        slot = std::make_shared<WrittenTexts>();
        engine::world().set_slot(slot);
    }
    return *slot;
}

void Report(const engine::UIText& text) {
    const engine::SceneObject& object = text.object();
    const GUIPanel* panel = object.find_component_in_parents<GUIPanel>();
    const engine::SceneObject* view = panel ? panel->ViewObject() : nullptr;
    if (!view || !panel->IsOnScreenOrShowing())
        return;
    // The view's own activity is the panel's (a show activates it after the show begins).
    bool shown = true;
    std::string name;
    const engine::SceneObject* o = &object;
    for (; o && o != view; o = o->parent()) {
        shown = shown && o->active_self();
        name = name.empty() ? o->name() : std::string(o->name()).append("/").append(name);
    }
    if (!o)
        return; // not inside the panel's view
    const std::string shows = shown ? text.text() : std::string();
    std::string& last = Written().last[&text];
    if (last == shows)
        return;
    last = shows;
    GameTrace::Emit("text", {{"panel", PanelNameIDName(panel->nameID)}, {"name", name}, {"text", shows}});
}

} // namespace

namespace PanelTextTrace {

void TextSet(const engine::UIText& text) {
    if (GameTrace::Active())
        Report(text);
}

void TextsBelow(const engine::SceneObject& object) {
    if (!GameTrace::Active())
        return;
    for (const engine::UIText* text : object.find_components_in_children<engine::UIText>(true))
        Report(*text);
}

} // namespace PanelTextTrace
