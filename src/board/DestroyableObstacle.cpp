// DestroyableObstacle: the burst, the coins it releases, and clearing the pieces away.
#include "board/DestroyableObstacle.h"

#include <cmath>

#include "board/AssetsConfiguration.h"
#include "board/BoardTrace.h"
#include "board/CoinController.h"
#include "board/LevelManager.h"
#include "core/Emergencies.h"
#include "core/GameTrace.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/random.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "presentation/CameraShake.h"
#include "presentation/HapticsManager.h"
#include "util/Vector3Extensions.h"

void DestroyableObstacle::on_update() {
    // This keeps being true while the ball is near; the flag in DestroyBlock makes the repeats
    // harmless.
    if (LevelManager::MovingBallReaches(transform().position(), BurstDistance))
        DestroyBlock();
}

void DestroyableObstacle::DestroyBlock() {
    if (_destroyed)
        return;
    _destroyed = true;
    const engine::Vector3 centre = transform().position() + engine::Vector3(0.0f, 0.5f, 0.0f);
    for (size_t i = 0; i < Rigidbodies.size(); ++i) {
        if (engine::Rigidbody* body = Rigidbodies[i].get()) {
            // Has to come before the push, because a kinematic body does not respond to forces.
            body->kinematic = false;
            body->add_explosion_force(8.0f, centre, 3.0f);
        }
        // The two lists are filled by separate searches and may differ in length, so the index is
        // checked against this one as well.
        if (i < Colliders.size())
            if (engine::Collider* collider = Colliders[i].get())
                collider->set_enabled(true);
    }
    HapticsManager::instance().PlayMediumVibrations();
    // A short jolt of the camera makes the burst land; scenes without the shake layer skip it.
    if (CameraShake* shake = CameraShake::instance())
        shake->SmallShake();
    // Spawned before the trace event, so that the event carries the number of coins really made,
    // which is 0 when the template or the level is absent.
    const int coins = HasCoins ? SpawnCoins() : 0;
    BoardTrace::Chest(transform().position(), coins);
    if (HasCoins) {
        if (const engine::TemplatePtr& effect = AssetsConfiguration::instance().ChestDestroyParticle;
            Emergencies::Present(effect, "ChestDestroyParticle")) {
            engine::scene().instantiate(*effect, transform().position() + engine::Vector3(0.0f, 2.5f, 0.0f));
            if (GameTrace::Active())
                GameTrace::Emit("effect", {{"name", "chest_burst"}, {"shown", true}});
        }
    }
    // The pieces get a second to fly apart before they are removed.
    invoke_after("DestroyAll", 1.0f, [this] { DestroyAll(); });
}

int DestroyableObstacle::SpawnCoins() {
    const engine::TemplatePtr& coinTemplate = AssetsConfiguration::instance().CoinTemplate;
    LevelManager* level = LevelManager::instance();
    // Without a template or a board there are no coins, but the rest of the burst still goes
    // ahead.
    if (!Emergencies::Present(coinTemplate, "CoinTemplate") || !level)
        return 0;
    const float count = Vector3Extensions::Random(ChestCoins);
    const engine::Vector3 at = transform().position();
    int i = 0;
    // The count is a fraction and the loop rounds it up: 2.0 makes 2 coins, 2.3 makes 3 and 3.7
    // makes 4. A count of zero or less makes none. On exit i equals the number made.
    for (; static_cast<float>(i) < count; ++i) {
        const float ox = engine::random().range(-0.5f, 0.5f);
        const float oz = engine::random().range(-0.5f, 0.5f);
        // The coins hang under the board rather than the chest, so removing the chest's pieces
        // does not take them away in mid-flight.
        engine::SceneObject& coin =
            engine::scene().instantiate(*coinTemplate, {at.x + ox, at.y + 1.0f, at.z + oz},
                                        engine::Quaternion::identity(), &level->transform());
        // Collected directly, with no need for the ball to come near, so each coin counts as on
        // its way from this moment.
        if (CoinController* controller = coin.find_component<CoinController>())
            controller->CollectCoin();
    }
    return i;
}

void DestroyableObstacle::DestroyAll() {
    // Removes the objects that carry a rigid body; the chest's own object goes only if it has one
    // itself.
    for (const engine::Ref<engine::Rigidbody>& body : Rigidbodies)
        if (engine::Rigidbody* b = body.get())
            engine::scene().destroy(b->object());
}

void DestroyableObstacle::GetRigidbodies() {
    Rigidbodies.clear();
    Colliders.clear();
    for (engine::Rigidbody* body : object().find_components_in_children<engine::Rigidbody>(true))
        Rigidbodies.emplace_back(body);
    // Entry i matches Rigidbodies[i] only while each piece has exactly one rigid body and one mesh
    // collider, and both searches meet the pieces in the same order. Keep to that when changing
    // how the chest is built.
    for (engine::MeshCollider* collider : object().find_components_in_children<engine::MeshCollider>(true))
        Colliders.emplace_back(collider);
}
