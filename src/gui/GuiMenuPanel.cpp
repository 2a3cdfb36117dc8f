// GuiMenuPanel: caption, hint, the starting press and the blackout.
#include "gui/GuiMenuPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/LevelManager.h"
#include "board/LevelTile.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/render/camera.h"
#include "engine/run/input.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/services/camera_rig.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/GUIPanel.h"
#include "gui/MenuLayout.h"
#include "gui/PanelTextTrace.h"
#include "level/BoardView.h"
#include "presentation/CameraManager.h"

void GuiMenuPanel::OnLevelLoaded() {
    if (engine::SceneObject* blackout = Blackout.get())
        blackout->set_active(false);
    ShowLevelTitle();
    LayOut();
}

engine::Rect GuiMenuPanel::BoardOnScreen() {
    const LevelManager* level = LevelManager::instance();
    const CameraManager& framing = CameraManager::instance();
    const engine::CameraRig* rig = framing.GameplayCamera.get();
    if (!level || !rig)
        return {};
    // The rig's pose, not the camera's: the rig places the camera only when the frame is drawn,
    // and the menu is laid out as soon as the board is framed.
    BoardCamera view;
    view.Position = rig->transform().position();
    view.Rotation = rig->transform().rotation();
    if (const engine::Camera* camera = framing.Camera.get())
        view.FieldOfView = camera->field_of_view();
    const engine::Screen& screen = engine::world().screen();
    view.Width = screen.width;
    view.Height = screen.height;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool any = false;
    for (const engine::Ref<LevelTile>& ref : level->Tiles) {
        const LevelTile* tile = ref.get();
        if (!tile)
            continue;
        const engine::Vector3 at = tile->transform().position();
        for (const float dx : {-0.5f, 0.5f})
            for (const float dz : {-0.5f, 0.5f})
                for (const float y : {BoardLook::FloorBottom, BoardLook::WallTop}) {
                    const engine::Vector3 p = view.Project({at.x + dx, y, at.z + dz});
                    x0 = any ? std::min(x0, p.x) : p.x, x1 = any ? std::max(x1, p.x) : p.x;
                    y0 = any ? std::min(y0, p.y) : p.y, y1 = any ? std::max(y1, p.y) : p.y;
                    any = true;
                }
    }
    return engine::Rect::from_corners({x0, y0}, {x1, y1});
}

void GuiMenuPanel::LayOut() {
    const engine::RectTransform* own = object().find_component<engine::RectTransform>();
    const engine::Canvas* canvas = own ? own->canvas() : nullptr;
    if (!canvas)
        return;
    _laidOutFor = engine::world().screen();
    const float k = canvas->scale_factor();
    const engine::Vector2 size = canvas->size();
    const engine::Rect pixels = BoardOnScreen();
    // With no board yet, the bands meet in the middle of the screen.
    const engine::Rect board =
        pixels.width > 0.0f ? engine::Rect{pixels.x / k, pixels.y / k, pixels.width / k, pixels.height / k}
                            : engine::Rect{0.0f, size.y * 0.5f, 0.0f, 0.0f};
    const MenuLayout layout = MenuLayout::For(size, board);
    auto place = [](engine::RectTransform* rect, const MenuLayout::Place& at) {
        if (!rect)
            return;
        rect->set_anchored_position(at.Offset);
        rect->transform().set_local_scale({at.Scale, at.Scale, 1.0f});
    };
    place(Title.get(), layout.Title);
    place(Tagline.get(), layout.Tagline);
    place(LevelPill.get(), layout.LevelPill);
    place(LevelTitle.get(), layout.LevelTitle);
    if (engine::SceneObject* hint = TapToPlayPanel.get())
        place(hint->find_component<engine::RectTransform>(), layout.TapToPlay);
    if (engine::CanvasGroup* prompt = SwipeToPlay.get())
        place(prompt->object().find_component<engine::RectTransform>(), layout.TapToPlay);
    place(Settings.get(), layout.Settings);
    // Daily stands on Levels in the corner across from Settings; the two shrink together so that
    // they stay in the band below the board.
    const float gap = MenuLayout::Margin * 0.5f;
    const float column = MenuLayout::SettingsBox.y * 2.0f + gap;
    const float room = std::max(0.0f, std::min(board.y, size.y) - 2.0f * MenuLayout::Margin);
    const float scale = std::min(layout.Settings.Scale, std::min(1.0f, room / column));
    const engine::Vector2 corner{-layout.Settings.Offset.x, layout.Settings.Offset.y};
    place(Levels.get(), {corner, scale});
    place(Daily.get(), {{corner.x, corner.y + (MenuLayout::SettingsBox.y + gap) * scale}, scale});
}

void GuiMenuPanel::ShowLevelTitle() {
    engine::UIText* text = LevelTitleText.get();
    const LevelManager* level = LevelManager::instance();
    if (!text || !level || text->text() == level->Title)
        return;
    text->set_text(level->Title);
    PanelTextTrace::TextSet(*text);
}

void GuiMenuPanel::on_enable() {
    Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                 Listener(this, &GuiMenuPanel::OnGameStateChange));
}

void GuiMenuPanel::on_disable() {
    Messenger<GameState, GameState>::RemoveListener(Message::PostGameStateChange,
                                                    Listener(this, &GuiMenuPanel::OnGameStateChange));
}

void GuiMenuPanel::on_update() {
    const engine::Screen& screen = engine::world().screen();
    if (screen.width != _laidOutFor.width || screen.height != _laidOutFor.height)
        LayOut();
    // Held, not only newly pressed, and a press that went down at any time in the menu: one that
    // came while the board was still on its way (just after Next, say) starts the level in the
    // first frame it can (StartFirstLevel ignores calls during a load), even if already lifted.
    BreathePrompt();
    GameManager& game = GameManager::instance();
    const engine::Input& input = engine::input();
    if (game.GameState() != GameState::Menu) {
        // The game on its way to the menu (the frame after Next): a press now is the menu's.
        if (!game.IsChangingScreen() || !game.IsLevelLoading())
            _startWaiting = false;
        else if (input.pointer_went_down())
            _startWaiting = true;
        return;
    }
    const bool onControl =
        (input.pointer_went_down() || input.pointer_held()) && OnAControl(input.pointer_position());
    if (input.pointer_went_down() && !onControl)
        _startWaiting = true;
    if (!_startWaiting && !(input.pointer_held() && !onControl))
        return;
    if (engine::SceneObject* hint = TapToPlayPanel.get()) {
        hint->set_active(false);
        PanelTextTrace::TextsBelow(*hint);
    }
    ShowPrompt(false);
    if (game.IsLevelLoading())
        return;
    _startWaiting = false;
    game.StartFirstLevel();
}

bool GuiMenuPanel::OnAControl(engine::Vector2 at) {
    // A press on the menu's controls (or on a popup over the menu) is theirs, not a start: the
    // menu itself catches no presses, so anywhere else on the screen still plays. A panel on its
    // way out (the win card fading after Next) holds no controls any more.
    engine::SceneObject* target = engine::world().ui_events().hit_test(at).target;
    for (engine::SceneObject* o = target; o; o = o->parent())
        if (const GUIPanel* panel = o->find_component<GUIPanel>())
            return panel->IsOnScreenOrShowing() && !panel->IsHiding();
    return target != nullptr;
}

void GuiMenuPanel::OnGameStateChange(GameState gameState, GameState /*previousGameState*/) {
    if (gameState != GameState::Menu) {
        _firstOpen = false;
        return;
    }
    if (engine::SceneObject* hint = TapToPlayPanel.get()) {
        hint->set_active(_firstOpen);
        PanelTextTrace::TextsBelow(*hint);
    }
    ShowPrompt(!_firstOpen);
    if (engine::UIText* caption = LevelText.get()) {
        caption->set_text("Level " + std::to_string(GameManager::instance().Progress.GUILevel()));
        PanelTextTrace::TextSet(*caption);
    }
}

void GuiMenuPanel::ShowPrompt(bool show) {
    engine::CanvasGroup* prompt = SwipeToPlay.get();
    if (!prompt || prompt->object().active_self() == show)
        return;
    prompt->object().set_active(show);
    PanelTextTrace::TextsBelow(prompt->object());
    if (show)
        _promptSince = engine::time().unscaled_time();
}

void GuiMenuPanel::BreathePrompt() {
    engine::CanvasGroup* prompt = SwipeToPlay.get();
    if (!prompt || !prompt->object().active_self())
        return;
    // Fully there at first, then between 45% and 100% every PromptBreath seconds.
    const auto since = static_cast<float>(engine::time().unscaled_time() - _promptSince);
    const float wave = 0.5f + 0.5f * std::cos(since * 6.2831853f / PromptBreath);
    prompt->set_alpha(0.45f + 0.55f * wave);
}
