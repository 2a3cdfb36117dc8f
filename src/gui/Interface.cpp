// Interface: the canvas, panels and their content, built in code.
#include "gui/Interface.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "board/LevelManager.h"
#include "core/LevelStars.h"
#include "core/LevelsConfiguration.h"
#include "core/TimeManager.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/DailyBoard.h"
#include "game/GameManager.h"
#include "game/PlayerTools.h"
#include "gui/GUIEventSystemLock.h"
#include "gui/GUIGameplayPanel.h"
#include "gui/GUIManager.h"
#include "gui/GUIPanel.h"
#include "gui/GUISystem.h"
#include "gui/GUIToolsHud.h"
#include "gui/GuiLevelPanel.h"
#include "gui/GuiLevelsPanel.h"
#include "gui/GuiMenuPanel.h"
#include "gui/GuiSettingsPanel.h"
#include "gui/LevelNumberLabel.h"
#include "gui/MenuLayout.h"
#include "gui/ToolsLayout.h"
#include "gui/TutorialGesture.h"
#include "gui/TutorialHandController.h"
#include "gui/TutorialManager.h"
#include "gui/WinCard.h"
#include "looks/SpriteLooks.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// The look, in reference pixels of the 1080×1920 portrait layout.
namespace style {
constexpr Vector2 Reference{1080.0f, 1920.0f};

constexpr Color Ink{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color SoftInk{0.74f, 0.77f, 0.90f, 1.0f};
// The dark text goes on the light Gold and Mint fills, while Coral, Slate and Pill carry the white
// Ink.
constexpr Color DarkInk{0.10f, 0.09f, 0.16f, 1.0f};
constexpr Color Gold{1.0f, 0.74f, 0.20f, 1.0f};
constexpr Color Coral{1.0f, 0.38f, 0.40f, 1.0f};
constexpr Color Mint{0.30f, 0.86f, 0.62f, 1.0f};
constexpr Color Slate{0.25f, 0.28f, 0.47f, 1.0f};
constexpr Color Card{0.14f, 0.16f, 0.29f, 0.97f};
constexpr Color Pill{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color Dim{0.02f, 0.02f, 0.06f, 0.62f};
// Opaque, unlike Dim at 0.62: it covers the empty scene behind the menu, which must not show
// through.
constexpr Color Night{0.05f, 0.06f, 0.11f, 1.0f};

constexpr float Title = 132.0f;
constexpr float Heading = 88.0f;
constexpr float Body = 60.0f;
constexpr float Small = 44.0f;
constexpr float ButtonText = 64.0f;
// The title screen is smaller than the cards: it shares the screen with the board.
constexpr float MenuTitle = 100.0f;
constexpr float MenuBody = 52.0f;

constexpr Vector2 WideButton{600.0f, 170.0f};
constexpr Vector2 MediumButton{600.0f, 140.0f};
// Shared by the win and lose cards. Their 840-unit text boxes leave 20 units free on either side,
// so a narrower card needs narrower boxes too.
constexpr Vector2 CardSize{880.0f, 1000.0f};

// The first level is one swipe to the right: the hand shows it below the board, in canvas units
// from the screen's centre.
constexpr engine::Vector3 GestureStart{-260.0f, -520.0f, 0.0f};
// The same height as GestureStart, so the swipe runs level for 520 units, centred on the screen.
// It lies 140 units below the hint's caption, which BuildTutorial puts at -380.
constexpr engine::Vector3 GestureEnd{260.0f, -520.0f, 0.0f};
} // namespace style

// Gives a bare object with no RectTransform, enough for logic objects such as GUISystem; anything
// that needs a place in the layout goes through Element or Stretched, or adds its own rectangle.
SceneObject& Child(SceneObject& parent, const std::string& name) {
    return engine::scene().create_object(name, &parent.transform());
}

// A UI element of `size` anchored (with its pivot) at `anchor` of its parent, `offset` from there.
SceneObject& Element(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 size,
                     Vector2 offset = {}) {
    SceneObject& object = Child(parent, name);
    auto& rect = object.add_component<engine::RectTransform>();
    rect.set_anchor(anchor);
    // With the pivot equal to the anchor, the offset is the margin from the matching edge or
    // corner. For example, anchor {1, 1} with offset {-40, -60} puts the element's top right
    // corner 40 units left of and 60 below its parent's.
    rect.set_pivot(anchor);
    rect.set_size_delta(size);
    rect.set_anchored_position(offset);
    return object;
}

// Takes its size from the parent instead of a fixed box. It serves for full-screen layers, and for
// captions that fill a button or pill whose own object already holds the image.
SceneObject& Stretched(SceneObject& parent, const std::string& name) {
    SceneObject& object = Child(parent, name);
    object.add_component<engine::RectTransform>().stretch_to_parent();
    return object;
}

// Images let presses through unless asked otherwise. This matters most in the menu, where
// GuiMenuPanel starts the level only if the hit test finds no target: a decorative image that
// caught presses would make a dead spot in "tap to play".
engine::UIImage& Image(SceneObject& object, looks::SpriteLook sprite, Color color,
                       bool catchesPresses = false) {
    auto& image = object.add_component<engine::UIImage>();
    looks::use_sprite(image, sprite);
    image.set_color(color);
    image.set_raycast_target(catchesPresses);
    return image;
}

engine::UIText& Text(SceneObject& object, std::string text, float size, Color color, bool bold = false) {
    auto& label = object.add_component<engine::UIText>();
    label.set_text(std::move(text));
    label.set_font_size(size);
    label.set_color(color);
    label.set_bold(bold);
    return label;
}

// Makes a separate object for the text, where Text puts it on an object that exists already. The
// box is the element's area, not the font size, and the returned label is kept by callers that
// change it later.
engine::UIText& Label(SceneObject& parent, const std::string& name, std::string text, float size, Color color,
                      Vector2 anchor, Vector2 box, Vector2 offset = {}, bool bold = false) {
    return Text(Element(parent, name, anchor, box, offset), std::move(text), size, color, bold);
}

// A panel: the GUIPanel on an always-active root, its view (the canvas group) below it, so that
// hiding the view never stops the panel's own component.
struct PanelParts {
    // Plain pointers, meant for use while the interface is being built. Callbacks that run later
    // capture an engine::Ref instead, or look the target up when pressed.
    SceneObject* root = nullptr;
    SceneObject* view = nullptr;
    GUIPanel* panel = nullptr;
};

// Callers put the panel's logic component on the root and its visible content below the view. The
// panel is entered in the registry here, so a later ReportNewPanel for it finds the same pointer
// and returns; a second entry would make OpenPanel handle it twice.
PanelParts Panel(SceneObject& canvas, GUISystem& system, const std::string& name, PanelNameID id,
                 PanelType type, GUIPanelAnimType hide) {
    PanelParts parts;
    parts.root = &Stretched(canvas, name);
    parts.panel = &parts.root->add_component<GUIPanel>();
    parts.panel->nameID = id;
    parts.panel->panelType = type;
    parts.panel->guiPanelAnimType = hide;
    // Every panel built here starts hidden, the menu included, and waits for a call to open it.
    parts.panel->isPanelVisible = false;
    parts.view = &Stretched(*parts.root, "View");
    // GUIPanel takes the first canvas group at or below its own object as its view. So the root
    // must carry none, and this one has to sit above any group in the content, such as the two
    // BuildWin adds for its dim and card.
    parts.view->add_component<engine::CanvasGroup>();
    // Known before the game's first state change opens the menu, whatever starts first.
    system.allGuiPanels.emplace_back(parts.panel);
    return parts;
}

// A rounded button with a caption; its press goes through the panel's ButtonOnClick (the input
// lock) before `action`. `label` is the name scripts press it by.
engine::Button& AddButton(SceneObject& parent, GUIPanel& panel, const std::string& label,
                          const std::string& caption, Vector2 anchor, Vector2 size, Vector2 offset,
                          Color fill, Color ink, std::function<void()> action) {
    // The object's name and the script label differ: "Settings" gives an object called
    // "SettingsButton" that is still pressed as "Settings".
    SceneObject& object = Element(parent, label + "Button", anchor, size, offset);
    // The fill is the button's press area, so it must catch presses. In the menu it also keeps a
    // press on Settings from starting the level.
    Image(object, looks::SpriteLook::rounded_rect, fill, true);
    auto& button = object.add_component<engine::Button>();
    button.set_label(label);
    button.set_tints(Color::white(), Color{0.82f, 0.82f, 0.86f, 1.0f}, Color{0.7f, 0.7f, 0.74f, 0.75f});
    const engine::Ref<GUIPanel> owner(&panel);
    // The callback stays with the button after this function returns, so it holds a handle by
    // value; if the panel has been destroyed the handle is empty and the input lock is skipped.
    button.add_on_click([owner] {
        if (GUIPanel* p = owner.get())
            p->ButtonOnClick();
    });
    button.add_on_click(std::move(action));
    // The caption is the one text below the button's object. Callers rely on that when they fetch
    // it with find_component_in_children to resize it or to show a switch's state.
    Text(Stretched(object, "Caption"), caption, style::ButtonText, ink, true);
    return button;
}

// A card in the middle of a dimmed screen; the dim catches presses so nothing below is tapped.
SceneObject& Popup(SceneObject& view, Vector2 size, Vector2 offset = {}) {
    // Created before the card, so it is drawn behind it. The card's own image catches nothing, and
    // a press on an empty part of the card therefore lands on the dim.
    Image(Stretched(view, "Dim"), looks::SpriteLook::plain, style::Dim, true);
    SceneObject& card = Element(view, "Card", {0.5f, 0.5f}, size, offset);
    Image(card, looks::SpriteLook::rounded_rect, style::Card);
    return card;
}

GameManager& Game() {
    return GameManager::instance();
}

// The Levels button in the title screen's bottom-left corner (mirroring Settings) and the grid it
// opens over the title screen: a cell a level, eight (or more, for a long list) to a row, each its number,
// its best stars and swipes; the cells are made for every level of the list and shown as they are reached.
void BuildLevels(SceneObject& view, GUIPanel& panel, GuiMenuPanel& menu) {
    // The grid's component sits on the menu's root, which stays active while the grid is closed.
    auto& levels = menu.object().add_component<GuiLevelsPanel>();
    const engine::Ref<GuiLevelsPanel> ref(&levels);
    engine::Button& open = AddButton(view, panel, "Levels", "Levels", {0.0f, 0.0f}, MenuLayout::SettingsBox,
                                     {}, style::Slate, style::Ink, [ref] {
                                         if (GuiLevelsPanel* l = ref.get())
                                             l->Open();
                                     });
    if (engine::UIText* caption = open.object().find_component_in_children<engine::UIText>())
        caption->set_font_size(style::Small);
    menu.Levels = open.object().find_component<engine::RectTransform>();

    // Made after the button, so it is drawn above it.
    SceneObject& overlay = Stretched(view, "Levels");
    levels.Overlay = &overlay;

    SceneObject& card = Popup(overlay, {1040.0f, 1640.0f});
    Label(card, "Title", "Levels", style::Heading, style::Ink, {0.5f, 1.0f}, {1000.0f, 130.0f},
          {0.0f, -40.0f}, true);
    constexpr Vector2 cellSize{118.0f, 150.0f};
    constexpr Vector2 pitch{124.0f, 160.0f};
    // The room on the card between its title and its Close button.
    constexpr Vector2 room{1000.0f, 1200.0f};
    const auto count = static_cast<int>(LevelsConfiguration::instance().AllLevelsReferences.size());
    // Eight to a row while they fit; a longer list takes the row length (up to twelve) that lets its
    // cells be drawn largest, and is drawn smaller to fit the card.
    int columns = 8;
    float fit = 0.0f;
    for (int c = 8; c <= 12; ++c) {
        const int r = std::max(1, (count + c - 1) / c);
        const float f = std::min(
            {1.0f, room.x / (pitch.x * static_cast<float>(c)), room.y / (pitch.y * static_cast<float>(r))});
        if (f > fit + 1e-4f) {
            fit = f;
            columns = c;
        }
    }
    const int rows = std::max(1, (count + columns - 1) / columns);
    SceneObject& grid =
        Element(card, "Grid", {0.5f, 1.0f},
                {pitch.x * static_cast<float>(columns), pitch.y * static_cast<float>(rows)}, {0.0f, -190.0f});
    grid.transform().set_local_scale({fit, fit, 1.0f});
    for (int i = 0; i < count; ++i) {
        const int row = i / columns; // whole rows above this cell
        const Vector2 at{pitch.x * static_cast<float>(i % columns), -pitch.y * static_cast<float>(row)};
        const std::string number = std::to_string(i + 1);
        SceneObject& cell = Element(grid, "Level" + number, {0.0f, 1.0f}, cellSize, at);
        AddButton(cell, panel, "Level " + number, number, {0.5f, 1.0f}, {cellSize.x, 82.0f}, {}, style::Slate,
                  style::Ink, [ref, i] {
                      if (GuiLevelsPanel* l = ref.get())
                          l->Choose(i);
                  });
        GuiLevelsPanel::Cell entry;
        entry.Root = &cell;
        entry.Stars =
            &Label(cell, "Stars", "", 38.0f, style::Gold, {0.5f, 0.0f}, {cellSize.x, 40.0f}, {0.0f, 26.0f});
        entry.Swipes = &Label(cell, "Swipes", "", 26.0f, style::SoftInk, {0.5f, 0.0f}, {cellSize.x, 28.0f});
        levels.Cells.push_back(entry);
    }
    AddButton(card, panel, "Close", "Close", {0.5f, 0.0f}, style::WideButton, {0.0f, 50.0f}, style::Gold,
              style::DarkInk, [ref] {
                  if (GuiLevelsPanel* l = ref.get())
                      l->Close();
              });
    overlay.set_active(false);
}

// The Daily button's caption: "Daily", and once the day's board is won its best stars ("Daily ★★"),
// a little smaller so that they fit the button.
void ShowDailyBest(engine::UIText& caption) {
    const std::optional<LevelBest> best = DailyBoard::Get().Best();
    if (!best || best->Stars <= 0) {
        caption.set_text("Daily");
        caption.set_font_size(style::Small);
        return;
    }
    std::string text = "Daily ";
    for (int i = 0; i < best->Stars; ++i)
        text += "\u2605";
    caption.set_text(std::move(text));
    caption.set_font_size(34.0f);
}

// The Daily button, above the Levels button: it plays the board of the day.
void BuildDaily(SceneObject& view, GUIPanel& panel, GuiMenuPanel& menu) {
    engine::Button& daily = AddButton(view, panel, "Daily", "Daily", {0.0f, 0.0f}, MenuLayout::SettingsBox,
                                      {}, style::Gold, style::DarkInk, [] { DailyBoard::Get().Play(); });
    if (engine::UIText* caption = daily.object().find_component_in_children<engine::UIText>()) {
        caption->set_font_size(style::Small);
        // Before the title's texts are traced as it shows, so the best is what its fade reveals.
        panel.PreShowEvent.AddListener([ref = engine::Ref<engine::UIText>(caption)] {
            if (engine::UIText* c = ref.get())
                ShowDailyBest(*c);
        });
    }
    menu.Daily = daily.object().find_component<engine::RectTransform>();
}

void BuildMenu(SceneObject& canvas, GUISystem& system) {
    PanelParts parts =
        Panel(canvas, system, "MenuPanel", PanelNameID::Menu, PanelType::Screen, GUIPanelAnimType::Fade);
    SceneObject& view = *parts.view;
    auto& menu = parts.root->add_component<GuiMenuPanel>();

    // Drawn first: the empty scene stays covered until the first board is in.
    SceneObject& blackout = Stretched(view, "Blackout");
    Image(blackout, looks::SpriteLook::plain, style::Night);
    menu.Blackout = &blackout;

    // Laid out around the board by GuiMenuPanel::LayOut: the title and the level's name above it,
    // the hint and the settings below.
    const Vector2 top{0.5f, 1.0f};
    SceneObject& title = Element(view, "Title", top, MenuLayout::TitleBox);
    Text(title, "DOUBLE ROLL", style::MenuTitle, style::Ink, true);
    menu.Title = title.find_component<engine::RectTransform>();
    SceneObject& tagline = Element(view, "Tagline", top, MenuLayout::TaglineBox);
    Text(tagline, "slide, merge, double", style::Small, style::SoftInk);
    menu.Tagline = tagline.find_component<engine::RectTransform>();

    SceneObject& levelPill = Element(view, "LevelPill", top, MenuLayout::LevelPillBox);
    Image(levelPill, looks::SpriteLook::rounded_rect, style::Pill);
    menu.LevelText = &Text(Stretched(levelPill, "LevelText"), "Level 1", style::MenuBody, style::Gold, true);
    menu.LevelPill = levelPill.find_component<engine::RectTransform>();
    SceneObject& levelTitle = Element(view, "LevelTitle", top, MenuLayout::LevelTitleBox);
    menu.LevelTitleText = &Text(levelTitle, "", style::Small, style::Ink);
    menu.LevelTitle = levelTitle.find_component<engine::RectTransform>();

    SceneObject& hint = Element(view, "TapToPlay", {0.5f, 0.0f}, MenuLayout::TapToPlayBox);
    Image(hint, looks::SpriteLook::rounded_rect, Color{1.0f, 1.0f, 1.0f, 0.14f});
    Text(Stretched(hint, "Caption"), "TAP TO PLAY", style::MenuBody, style::Ink, true);
    menu.TapToPlayPanel = &hint;
    // From the second title on, where the hint no longer shows: a line in its place, breathing.
    SceneObject& prompt = Element(view, "SwipeToPlay", {0.5f, 0.0f}, MenuLayout::TapToPlayBox);
    Text(prompt, "Swipe to play", style::MenuBody, style::Ink, true);
    menu.SwipeToPlay = &prompt.add_component<engine::CanvasGroup>();
    prompt.set_active(false);

    engine::Button& settings = AddButton(view, *parts.panel, "Settings", "Settings", {1.0f, 0.0f},
                                         MenuLayout::SettingsBox, {}, style::Slate, style::Ink, [] {
                                             if (GUIManager* manager = GUIManager::instance())
                                                 manager->OpenSettingsPanel();
                                         });
    if (engine::UIText* caption = settings.object().find_component_in_children<engine::UIText>())
        caption->set_font_size(style::Small);
    menu.Settings = settings.object().find_component<engine::RectTransform>();

    BuildDaily(view, *parts.panel, menu);
    BuildLevels(view, *parts.panel, menu);
    // Back on the title closes the Levels grid when it is open (as its Close button), and else
    // leaves through the platform: the game has nowhere further back.
    parts.panel->BackKeyEvent.AddListener(
        [levels = engine::Ref<GuiLevelsPanel>(menu.object().find_component<GuiLevelsPanel>())] {
            if (GuiLevelsPanel* grid = levels.get(); grid && grid->IsOpen()) {
                grid->Close();
                return;
            }
            engine::world().back_out();
        });
}

// The HUD's second line (the goal, the swipes beside the three-star line), Undo and Hint in the bottom
// corners, and between them the dead-end warning (with Restart; Undo is beside it) or the hint's words.
void BuildTools(SceneObject& root, SceneObject& tools, GUIPanel& panel) {
    // On the panel's root, which stays active: it follows the board while the HUD is hidden too.
    auto& hud = root.add_component<GUIToolsHud>();
    SceneObject& goal = Element(tools, "Goal", {0.0f, 1.0f}, {330.0f, 56.0f}, {40.0f, -186.0f});
    Image(goal, looks::SpriteLook::rounded_rect, style::Pill);
    hud.GoalText = &Text(Stretched(goal, "Text"), "", style::Small, style::Gold, true);
    SceneObject& swipes = Element(tools, "Swipes", {1.0f, 1.0f}, {480.0f, 56.0f}, {-40.0f, -186.0f});
    Image(swipes, looks::SpriteLook::rounded_rect, style::Pill);
    hud.SwipesText = &Text(Stretched(swipes, "Text"), "", style::Small, style::Ink, true);

    AddButton(tools, panel, "Undo", "Undo", {0.0f, 0.0f}, {240.0f, 96.0f}, {40.0f, 16.0f}, style::Pill,
              style::Ink, [] { PlayerTools::instance().Undo(); });
    AddButton(tools, panel, "Hint", "Hint", {1.0f, 0.0f}, {240.0f, 96.0f}, {-40.0f, 16.0f}, style::Pill,
              style::Gold, [] { PlayerTools::instance().Hint(); });

    // The warning and the hint's words go in a band beside the board as they come up (GUIToolsHud).
    SceneObject& deadEnd = Element(tools, "DeadEnd", {0.5f, 0.0f}, ToolsLayout::WideDeadEnd, {0.0f, 220.0f});
    Image(deadEnd, looks::SpriteLook::rounded_rect, style::Card, true);
    engine::UIText& words = Label(deadEnd, "Text", "No way to win from here", style::Small, style::Ink,
                                  {0.0f, 0.5f}, {640.0f, 110.0f}, {30.0f, 0.0f}, true);
    hud.DeadEndWords = words.object().find_component<engine::RectTransform>();
    engine::Button& restart =
        AddButton(deadEnd, panel, "Restart", "Restart", {1.0f, 0.5f}, {290.0f, 110.0f}, {-20.0f, 0.0f},
                  style::Coral, style::Ink, [] { Game().RestartLevel(); });
    if (engine::UIText* caption = restart.object().find_component_in_children<engine::UIText>())
        caption->set_font_size(style::Small);
    hud.DeadEndRestart = restart.object().find_component<engine::RectTransform>();
    deadEnd.set_active(false);
    hud.DeadEnd = &deadEnd;

    SceneObject& hint = Element(tools, "Hint", {0.5f, 0.0f}, ToolsLayout::WideHint, {0.0f, 220.0f});
    Image(hint, looks::SpriteLook::rounded_rect, style::Pill);
    hud.HintText = &Text(Stretched(hint, "Text"), "", style::Small, style::Gold, true);
    hint.set_active(false);
    hud.HintPanel = &hint;
}

// Returns the HUD's view, where the tutorial hint goes.
SceneObject& BuildGameplay(SceneObject& canvas, GUISystem& system) {
    PanelParts parts = Panel(canvas, system, "GameplayPanel", PanelNameID::Gameplay, PanelType::Screen,
                             GUIPanelAnimType::Fade);
    SceneObject& view = *parts.view;
    auto& hud = parts.root->add_component<GUIGameplayPanel>();
    // The HUD's buttons take a tap from the moment it opens (a player pauses or undoes at once, and
    // the HUD opens again after every pause): no wait for the fade-in as the cards have, which guard
    // against a second tap on the control that opened them. A button takes only a press that went
    // down on it, so the tap that started the level presses nothing here; on its way out the HUD
    // takes no taps.
    parts.panel->switchInteractable = false;
    const engine::Ref<GUIPanel> hudPanel(parts.panel);
    parts.panel->PreShowEvent.AddListener([hudPanel] {
        if (GUIPanel* panel = hudPanel.get())
            panel->ChangeInteractableToOn();
    });
    parts.panel->PreHideEvent.AddListener([hudPanel] {
        if (GUIPanel* panel = hudPanel.get())
            panel->ChangeInteractable(false);
    });

    SceneObject& coins = Element(view, "CoinCounter", {1.0f, 1.0f}, {300.0f, 120.0f}, {-40.0f, -60.0f});
    Image(coins, looks::SpriteLook::rounded_rect, style::Pill);
    SceneObject& icon = Element(coins, "CoinIcon", {0.0f, 0.5f}, {92.0f, 92.0f}, {16.0f, 0.0f});
    Image(icon, looks::SpriteLook::coin, Color::white());
    hud.CoinIcon = icon.find_component<engine::RectTransform>();
    engine::UIText& count = Label(coins, "CoinsCount", "0", style::Body, style::Ink, {1.0f, 0.5f},
                                  {170.0f, 100.0f}, {-24.0f, 0.0f}, true);
    count.set_alignment({engine::HorizontalAlignment::right, engine::VerticalAlignment::middle});
    hud.CoinsCountLabel = &count;
    parts.panel->PreShowEvent.AddListener([ref = engine::Ref<GUIGameplayPanel>(&hud)] {
        if (GUIGameplayPanel* panel = ref.get())
            panel->OnShow();
    });

    SceneObject& level = Element(view, "LevelPanel", {0.5f, 1.0f}, {330.0f, 120.0f}, {0.0f, -60.0f});
    Image(level, looks::SpriteLook::rounded_rect, style::Pill);
    auto& levelPanel = level.add_component<GuiLevelPanel>();
    levelPanel.LevelText = &Text(Stretched(level, "LevelText"), "Level 1", style::Body, style::Ink, true);
    level.add_component<LevelNumberLabel>().Text = levelPanel.LevelText;

    const auto pause = [] {
        if (GUIManager* manager = GUIManager::instance())
            manager->OpenPausePanel();
        TimeManager::instance().SetTimeScale(0.0f, 0.0f);
    };
    AddButton(view, *parts.panel, "Pause", "II", {0.0f, 1.0f}, {130.0f, 120.0f}, {40.0f, -60.0f}, style::Pill,
              style::Ink, pause);
    parts.panel->BackKeyEvent.AddListener(pause);
    BuildTools(*parts.root, view, *parts.panel);
    return view;
}

// The hint of the first level: a caption and the hand's swipe. It sits in the HUD, and every
// object from the canvas down to the gesture keeps its origin at the screen's centre, so the
// gesture's world positions are canvas units from there.
void BuildTutorial(SceneObject& canvas, SceneObject& hudView) {
    SceneObject& hint = Stretched(hudView, "L0P0");
    engine::UIText& caption = Label(hint, "Caption", "Swipe to roll your ball", style::Body, style::Ink,
                                    {0.5f, 0.5f}, {1000.0f, 100.0f}, {0.0f, -380.0f}, true);

    SceneObject& gesture = Element(hint, "HandGesture", {0.5f, 0.5f}, {0.0f, 0.0f});
    auto& hand = gesture.add_component<TutorialHandController>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->add_parameter(TutorialHandController::Press_b)
        .add_parameter(TutorialHandController::Release_b)
        .add_state({.name = "Idle", .length = 1.0f, .speed = 1.0f, .looping = true, .clip = {}})
        .add_state({.name = "Pressed", .length = 0.15f, .speed = 1.0f, .looping = false, .clip = {}})
        .add_state({.name = "Released", .length = 0.15f, .speed = 1.0f, .looping = false, .clip = {}})
        .add_transition({.from = "",
                         .to = "Pressed",
                         .conditions = {{TutorialHandController::Press_b, true}},
                         .exit_time = {}})
        .add_transition({.from = "",
                         .to = "Released",
                         .conditions = {{TutorialHandController::Release_b, true}},
                         .exit_time = {}});
    auto& animator = gesture.add_component<engine::Animator>();
    animator.set_controller(controller);
    hand.Animator = &animator;
    // The fingertip is the image's pivot, so the tip draws the swipe's line.
    SceneObject& handImage = Child(gesture, "Hand");
    auto& handRect = handImage.add_component<engine::RectTransform>();
    handRect.set_anchor({0.5f, 0.5f});
    handRect.set_pivot({0.32f, 0.92f});
    handRect.set_size_delta({190.0f, 230.0f});
    Image(handImage, looks::SpriteLook::hand, Color::white());
    handImage.set_active(false);
    hand.Hand = &handImage;

    auto& starter = gesture.add_component<TutorialGesture>();
    starter.Controller = &hand;
    starter.Start = style::GestureStart;
    starter.End = style::GestureEnd;
    starter.Caption = caption.object().find_component<engine::RectTransform>();

    hint.set_active(false);
    SceneObject& tutorial = Child(canvas, "Tutorial");
    tutorial.add_component<TutorialManager>().L0P0 = &hint;
}

// The win card: a badge with a check mark over its top edge, what was won, the stars, the swipes
// and the coins, and Next. The dim and the card fade in by themselves a moment after the panel
// opens (WinCard), so the winning merge is seen first; the dim catches presses all the while.
// The dim is a backdrop: the confetti falls in front of it and behind the card.
void BuildWin(SceneObject& canvas, GUISystem& system) {
    PanelParts parts = Panel(canvas, system, "GameoverWinPanel", PanelNameID::GameoverWin, PanelType::Popup,
                             GUIPanelAnimType::Fade);
    auto& win = parts.root->add_component<WinCard>();
    SceneObject& dim = Stretched(*parts.view, "Dim");
    Image(dim, looks::SpriteLook::backdrop, style::Dim, true);
    auto& dimGroup = dim.add_component<engine::CanvasGroup>();
    dimGroup.set_alpha_stops_presses(false);
    SceneObject& card = Element(*parts.view, "Card", {0.5f, 0.5f}, style::CardSize);
    Image(card, looks::SpriteLook::rounded_rect, style::Card);
    win.Reveal = {&dimGroup, &card.add_component<engine::CanvasGroup>()};
    win.Card = &card.transform();
    win.CardHeight = style::CardSize.y;
    win.BadgeOverhang = 115.0f;

    SceneObject& badge = Element(card, "Badge", {0.5f, 1.0f}, {230.0f, 230.0f}, {0.0f, 115.0f});
    Image(badge, looks::SpriteLook::circle, style::Mint);
    Image(Element(badge, "Check", {0.5f, 0.5f}, {150.0f, 150.0f}), looks::SpriteLook::check, style::DarkInk);

    win.Heading = &Label(card, "Heading", "LEVEL COMPLETE", style::Small, style::Gold, {0.5f, 1.0f},
                         {840.0f, 70.0f}, {0.0f, -150.0f}, true);
    win.Title = &Label(card, "Title", "", style::Body, style::Ink, {0.5f, 1.0f}, {840.0f, 100.0f},
                       {0.0f, -225.0f}, true);

    // The middle star stands a little higher and larger, as ratings are usually drawn.
    constexpr float starY = 50.0f;
    const Vector2 starPlaces[WinCard::MaxStars] = {{-220.0f, starY}, {0.0f, starY + 40.0f}, {220.0f, starY}};
    const float starSizes[WinCard::MaxStars] = {170.0f, 210.0f, 170.0f};
    for (int i = 0; i < WinCard::MaxStars; ++i) {
        SceneObject& star = Element(card, "Star" + std::to_string(i + 1), {0.5f, 0.5f},
                                    {starSizes[i], starSizes[i]}, starPlaces[i]);
        win.Stars[static_cast<std::size_t>(i)] = &Image(star, looks::SpriteLook::star, style::Gold);
    }

    SceneObject& swipes = Element(card, "SwipesPill", {0.5f, 0.5f}, {360.0f, 110.0f}, {-200.0f, -160.0f});
    Image(swipes, looks::SpriteLook::rounded_rect, style::Pill);
    win.Swipes = &Text(Stretched(swipes, "Count"), "", style::Small, style::Ink, true);
    SceneObject& coins = Element(card, "CoinsPill", {0.5f, 0.5f}, {360.0f, 110.0f}, {200.0f, -160.0f});
    Image(coins, looks::SpriteLook::rounded_rect, style::Pill);
    Image(Element(coins, "CoinIcon", {0.0f, 0.5f}, {80.0f, 80.0f}, {22.0f, 0.0f}), looks::SpriteLook::coin,
          Color::white());
    engine::UIText& coinCount = Label(coins, "Count", "+0", style::Body, style::Gold, {1.0f, 0.5f},
                                      {230.0f, 100.0f}, {-30.0f, 0.0f}, true);
    coinCount.set_alignment({engine::HorizontalAlignment::right, engine::VerticalAlignment::middle});
    win.Coins = &coinCount;

    const auto next = [] { Game().GoToMenu(); };
    AddButton(card, *parts.panel, "Next", "Next", {0.5f, 0.0f}, style::WideButton, {0.0f, 70.0f}, style::Gold,
              style::DarkInk, next);
    parts.panel->BackKeyEvent.AddListener(next);
    parts.panel->PreShowEvent.AddListener([ref = engine::Ref<WinCard>(&win)] {
        if (WinCard* card = ref.get())
            card->Fill();
    });
}

void BuildLose(SceneObject& canvas, GUISystem& system) {
    PanelParts parts = Panel(canvas, system, "GameoverLosePanel", PanelNameID::GameoverLose, PanelType::Popup,
                             GUIPanelAnimType::Fade);
    SceneObject& card = Popup(*parts.view, style::CardSize);
    Label(card, "Title", "OOPS!", style::Title, style::Coral, {0.5f, 1.0f}, {840.0f, 170.0f}, {0.0f, -70.0f},
          true);
    Label(card, "Subtitle", "Your ball broke to pieces", style::Body, style::SoftInk, {0.5f, 1.0f},
          {840.0f, 90.0f}, {0.0f, -250.0f});
    SceneObject& badge = Element(card, "Badge", {0.5f, 0.5f}, {180.0f, 180.0f}, {0.0f, 50.0f});
    Image(badge, looks::SpriteLook::circle, style::Coral.with_alpha(0.9f));
    Text(Stretched(badge, "Mark"), "!", style::Title, style::Ink, true);
    // Undo takes back the swipe that burst the ball, and play goes on from the board before it;
    // Retry starts the level again.
    constexpr Vector2 half{380.0f, style::WideButton.y};
    AddButton(card, *parts.panel, "Undo", "Undo", {0.5f, 0.0f}, half, {-200.0f, 250.0f}, style::Mint,
              style::DarkInk, [] { PlayerTools::instance().Undo(); });
    AddButton(card, *parts.panel, "Retry", "Retry", {0.5f, 0.0f}, half, {200.0f, 250.0f}, style::Coral,
              style::Ink, [] { Game().RestartLevel(); });
    const auto menu = [] { Game().GoToMenu(); };
    AddButton(card, *parts.panel, "Menu", "Menu", {0.5f, 0.0f}, style::MediumButton, {0.0f, 70.0f},
              style::Slate, style::Ink, menu);
    parts.panel->BackKeyEvent.AddListener(menu);
}

void BuildSettings(SceneObject& canvas, GUISystem& system) {
    PanelParts parts = Panel(canvas, system, "SettingsPanel", PanelNameID::Settings, PanelType::Popup,
                             GUIPanelAnimType::Fade);
    SceneObject& card = Popup(*parts.view, {880.0f, 1070.0f});
    auto& settings = parts.root->add_component<GuiSettingsPanel>();
    Label(card, "Title", "Settings", style::Heading, style::Ink, {0.5f, 1.0f}, {840.0f, 140.0f},
          {0.0f, -80.0f}, true);
    const engine::Ref<GuiSettingsPanel> ref(&settings);
    engine::Button& sound = AddButton(card, *parts.panel, "Sound", "Sound: On", {0.5f, 1.0f},
                                      style::MediumButton, {0.0f, -280.0f}, style::Slate, style::Ink, [ref] {
                                          if (GuiSettingsPanel* s = ref.get())
                                              s->ToggleSound();
                                      });
    settings.SoundText = sound.object().find_component_in_children<engine::UIText>();
    engine::Button& vibration =
        AddButton(card, *parts.panel, "Vibration", "Vibration: On", {0.5f, 1.0f}, style::MediumButton,
                  {0.0f, -450.0f}, style::Slate, style::Ink, [ref] {
                      if (GuiSettingsPanel* s = ref.get())
                          s->ToggleVibration();
                  });
    settings.VibrationText = vibration.object().find_component_in_children<engine::UIText>();
    engine::Button& warning =
        AddButton(card, *parts.panel, "Warning", "Warning: On", {0.5f, 1.0f}, style::MediumButton,
                  {0.0f, -620.0f}, style::Slate, style::Ink, [ref] {
                      if (GuiSettingsPanel* s = ref.get())
                          s->ToggleWarning();
                  });
    settings.WarningText = warning.object().find_component_in_children<engine::UIText>();
    parts.panel->PreShowEvent.AddListener([ref] {
        if (GuiSettingsPanel* s = ref.get())
            s->Refresh();
    });
    const auto close = [] {
        if (GUIManager* manager = GUIManager::instance())
            manager->CloseSettingsPanel();
    };
    AddButton(card, *parts.panel, "Close", "Close", {0.5f, 0.0f}, style::WideButton, {0.0f, 70.0f},
              style::Gold, style::DarkInk, close);
    parts.panel->BackKeyEvent.AddListener(close);
}

void BuildPause(SceneObject& canvas, GUISystem& system) {
    PanelParts parts =
        Panel(canvas, system, "PausePanel", PanelNameID::Pause, PanelType::Popup, GUIPanelAnimType::Pop);
    SceneObject& card = Popup(*parts.view, {880.0f, 940.0f});
    Label(card, "Title", "Paused", style::Heading, style::Ink, {0.5f, 1.0f}, {840.0f, 140.0f}, {0.0f, -80.0f},
          true);
    // Every way out of the pause lets time run again. Menu leaves the board for the title as the
    // lose card's Menu does: the level stays the one to play, and coins counted in the try are kept
    // as a restart keeps them. The try stops where it stands first, so a slide the pause caught
    // cannot end in a win or a burst on the way to the title.
    AddButton(card, *parts.panel, "Menu", "Menu", {0.5f, 0.0f}, style::MediumButton, {0.0f, 470.0f},
              style::Slate, style::Ink, [] {
                  if (LevelManager* level = Game().CurrentLevel())
                      level->StopPlay();
                  TimeManager::instance().SetTimeScale(1.0f, 0.0f);
                  Game().GoToMenu();
              });
    AddButton(card, *parts.panel, "Restart", "Restart", {0.5f, 0.0f}, style::MediumButton, {0.0f, 280.0f},
              style::Slate, style::Ink, [] {
                  TimeManager::instance().SetTimeScale(1.0f, 0.0f);
                  Game().RestartLevel();
              });
    const auto resume = [] {
        TimeManager::instance().SetTimeScale(1.0f, 0.0f);
        if (GUIManager* manager = GUIManager::instance())
            manager->ClosePausePanel();
    };
    AddButton(card, *parts.panel, "Close", "Resume", {0.5f, 0.0f}, style::WideButton, {0.0f, 60.0f},
              style::Mint, style::DarkInk, resume);
    parts.panel->BackKeyEvent.AddListener(resume);
}

} // namespace

// Builds the whole interface under one canvas in an order that matters. GUISystem comes before the
// panels, because Panel writes each into its registry, and the HUD comes before the tutorial,
// which is built inside the HUD's view. Panels added later are drawn over earlier ones and follow
// them in the registry.
void BuildInterface(engine::Transform* parent) {
    SceneObject& canvasObject = engine::scene().create_object("Canvas", parent);
    auto& canvas = canvasObject.add_component<engine::Canvas>();
    canvas.set_reference_resolution(style::Reference);
    // The layout is made for the short side: held either way, on a phone or a tablet, every
    // panel keeps its size against the short side and stays whole.
    canvas.set_match_smaller_side(true);
    // The panel roots stretch to their parent, so this rectangle is what gives them the full
    // screen.
    canvasObject.add_component<engine::RectTransform>().stretch_to_parent();
    // The whole-interface visibility switch works on this group.
    canvasObject.add_component<engine::CanvasGroup>();
    canvasObject.add_component<GUIManager>();

    auto& system = Child(canvasObject, "GUISystem").add_component<GUISystem>();
    Child(canvasObject, "EventSystem").add_component<GUIEventSystemLock>();

    // Sibling order is drawing order: the HUD lowest, popups on top.
    SceneObject& hudView = BuildGameplay(canvasObject, system);
    // Takes the canvas as well as the HUD's view: the hint goes into the view, its manager beside
    // the panels.
    BuildTutorial(canvasObject, hudView);
    BuildMenu(canvasObject, system);
    BuildWin(canvasObject, system);
    BuildLose(canvasObject, system);
    BuildSettings(canvasObject, system);
    // Last, and therefore on top: it covers the HUD whose button opens it, and its dim catches
    // presses meant for anything below.
    BuildPause(canvasObject, system);
}
