// CoinController: a coin, collected as the moving ball passes (or at once from a chest), flying to the
// counter.
#pragma once

#include "engine/run/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

class OnceInSeconds;

// A collected coin rises, flies to the point under the HUD's coin icon while shrinking, and only
// then is added to the player's coins (about 0.85 s after it was collected). It is the player's
// from its collection: the saves until it lands hold it, and a board that goes away before that
// counts it (GameManager::CoinsOnTheWay).
class CoinController : public engine::Behaviour {
public:
    // The moving ball's centre collects a coin when it comes this close (strictly) during Gameplay.
    static constexpr float CollectDistance = 0.9f;
    // Coins collected within this long of the last coin sound are silent.
    static constexpr float SoundInterval = 0.016f;
    static constexpr float RiseHeight = 1.0f;
    static constexpr float RiseTime = 0.2f;
    static constexpr float RiseWait = 0.3f;
    static constexpr float FlyTime = 0.5f;
    static constexpr float FlyWait = 0.55f;
    // How long the coin on the board takes to shrink away once its image flies.
    static constexpr float HandOverTime = 0.12f;

    // Collects the coin once; later calls do nothing.
    void CollectCoin();
    bool Collected() const { return _colletced; }
    // Collected and not counted yet: rising, or flying to the counter.
    bool OnItsWay() const { return _colletced && !_counted; }
    // Whether any coin of the scene is on its way to the counter.
    static bool AnyOnItsWay();
    // The coin goes back uncounted (undo put back a board from before its collection): its image
    // stops flying at once, so no coin lands on the counter that the counter does not count.
    void CallOffFlight();

protected:
    void on_update() override;

private:
    engine::Routine CollectAnimation();
    // Shared by every coin of the world, so all the coins of one chest sound once.
    static OnceInSeconds& _soundTimer();

    bool _colletced = false;
    bool _counted = false;
    // The image flying to the counter, from its launch until it lands.
    engine::Ref<engine::SceneObject> _flight;
    bool _flying = false;
};
