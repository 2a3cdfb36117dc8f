// Interface: the canvas, panels and their content, built in code.
#include "gui/Interface.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "gui/GUIGameplayPanel.h"
#include "gui/GuiMenuPanel.h"

void BuildInterface(engine::Transform* parent) {
    engine::SceneObject& canvasObject = engine::scene().create_object("Canvas", parent);
    auto& canvas = canvasObject.add_component<engine::Canvas>();
    canvas.set_reference_resolution({1080.0f, 1920.0f});
    canvasObject.add_component<engine::RectTransform>().stretch_to_parent();

    engine::SceneObject& menu = engine::scene().create_object("MenuPanel", &canvasObject.transform());
    menu.add_component<engine::RectTransform>().stretch_to_parent();
    auto& menuPanel = menu.add_component<GuiMenuPanel>();
    engine::SceneObject& caption = engine::scene().create_object("LevelText", &menu.transform());
    caption.add_component<engine::RectTransform>();
    menuPanel.LevelText = &caption.add_component<engine::UIText>();

    engine::SceneObject& gameplay = engine::scene().create_object("GameplayPanel", &canvasObject.transform());
    gameplay.add_component<engine::RectTransform>().stretch_to_parent();
    gameplay.add_component<GUIGameplayPanel>();
}
