// CoinController: collecting a coin, its flight to the counter, and counting it.
#include "board/CoinController.h"

#include <memory>

#include "board/BoardTrace.h"
#include "board/LevelManager.h"
#include "core/GameTrace.h"
#include "core/OnceInSeconds.h"
#include "engine/anim/tweens.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/GameManager.h"
#include "gui/GUIGameplayPanel.h"
#include "presentation/AudioManager.h"
#include "presentation/CoinFlight.h"

namespace {

// The limiter lives with the world, so a new run (or test) starts with a coin sound available.
struct CoinSoundTimer {
    OnceInSeconds timer{CoinController::SoundInterval};
};

// The coin's flight to the counter, as the trace tells it: shown when it sets off, not when it lands.
void TraceFlight(bool shown) {
    if (GameTrace::Active())
        GameTrace::Emit("effect", {{"name", "coin_flight"}, {"shown", shown}});
}

} // namespace

OnceInSeconds& CoinController::_soundTimer() {
    std::shared_ptr<CoinSoundTimer> slot = engine::world().slot<CoinSoundTimer>();
    if (!slot) {
        slot = std::make_shared<CoinSoundTimer>();
        engine::world().set_slot(slot);
    }
    return slot->timer;
}

void CoinController::on_update() {
    if (LevelManager::MovingBallReaches(transform().position(), CollectDistance))
        CollectCoin();
}

bool CoinController::AnyOnItsWay() {
    for (const CoinController* coin : engine::scene().find_all<CoinController>())
        if (coin->OnItsWay())
            return true;
    return false;
}

void CoinController::CallOffFlight() {
    stop_all_routines();
    if (engine::SceneObject* image = _flight.get())
        engine::scene().destroy(*image);
    _flight = nullptr;
    if (_flying)
        TraceFlight(false);
    _flying = false;
}

void CoinController::CollectCoin() {
    if (_colletced)
        return;
    _colletced = true;
    if (_soundTimer().Check())
        AudioManager::instance().PlaySfxOneShot(Sound::Coin);
    BoardTrace::Coin("collected");
    start_routine(CollectAnimation());
}

engine::Routine CoinController::CollectAnimation() {
    engine::Tweens& tweens = engine::world().tweens();
    const engine::Vector3 above = transform().position() + engine::Vector3(0.0f, RiseHeight, 0.0f);
    tweens.move_to(transform(), above, RiseTime).eased(engine::Ease::out_circ);
    co_await engine::wait_seconds(RiseWait);

    // The coin on the board heads for the counter and shrinks away at once, handing over to its
    // image on the interface, which flies the rest of the way and lands as it is counted.
    const engine::Vector3 p = GUIGameplayPanel::instance().GetCoinPanelPos();
    tweens.move_to(transform(), {p.x, transform().position().y, p.z}, FlyTime);
    tweens.scale_to(transform(), 0.0f, HandOverTime);
    _flight = CoinFlight::Launch(transform().position(), FlyWait);
    _flying = true;
    TraceFlight(true);
    co_await engine::wait_seconds(FlyWait);

    _flying = false;
    TraceFlight(false);
    _counted = true;
    GameManager::instance().AddCoins(1);
    BoardTrace::Coin("counted");
    engine::scene().destroy(object());
}
