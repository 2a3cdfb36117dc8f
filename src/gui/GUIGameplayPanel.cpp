// GUIGameplayPanel: the coin counter and the coins' target point.
#include "gui/GUIGameplayPanel.h"

#include "core/Layers.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/run/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/PanelTextTrace.h"

// Keeps the coin label in step with GameManager's total and finds the floor point under the coin
// icon. The text is stored before the label is looked up, so CoinsCountText is right even without
// a label.
void GUIGameplayPanel::RefreshCoins() {
    _coinsText = std::to_string(GameManager::instance().Progress.coins);
    if (engine::UIText* label = CoinsCountLabel.get()) {
        label->set_text(_coinsText);
        PanelTextTrace::TextSet(*label);
    }
}

engine::Vector3 GUIGameplayPanel::GetCoinPanelPos() const {
    const engine::Camera* camera = engine::main_camera();
    const engine::RectTransform* icon = CoinIcon.get();
    if (!camera || !icon)
        return {};
    // The ray runs from the camera through the icon's place on the screen and tests only the floor
    // layer, so other objects in between do not stop it.
    const engine::Ray ray = camera->screen_point_to_ray(icon->screen_position());
    const auto hit =
        engine::world().physics().raycast(ray, engine::Physics::unlimited, Layers::Mask({Layers::FLOOR}));
    return hit ? hit->point : engine::Vector3{};
}

// Disabling does not unsubscribe, so three enables leave three listeners and on_destroy removes
// three.
void GUIGameplayPanel::on_enable() {
    Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                 Listener(this, &GUIGameplayPanel::OnGamesStateChanged));
    ++_subscriptions;
}

void GUIGameplayPanel::on_destroy() {
    for (; _subscriptions > 0; --_subscriptions)
        Messenger<GameState, GameState>::RemoveListener(
            Message::PostGameStateChange, Listener(this, &GUIGameplayPanel::OnGamesStateChanged));
}

void GUIGameplayPanel::OnGamesStateChanged(GameState state, GameState /*previous*/) {
    // Setting 0 gives the same result however many subscriptions deliver the change.
    if (state == GameState::Gameplay)
        _movesMade = 0;
}
