// CrushBall: pushing the pieces on, and taking away those that leave the board.
#include "board/CrushBall.h"

#include <algorithm>
#include <cmath>

#include "board/LevelManager.h"
#include "board/LevelTile.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

void CrushBall::SetForceDirection(engine::Vector3 direction) {
    // The length of the direction scales the push too, so only a unit vector gives exactly Force.
    for (const engine::Ref<engine::Rigidbody>& body : Rigidbodies)
        if (engine::Rigidbody* b = body.get())
            b->add_force(direction * Force);
}

void CrushBall::GetRBs() {
    // Emptied first, so a second call does not list a piece twice.
    Rigidbodies.clear();
    for (engine::Rigidbody* body : object().find_components_in_children<engine::Rigidbody>(true))
        Rigidbodies.emplace_back(body);
}

void CrushBall::on_start() {
    _boardCells.clear();
    if (const LevelManager* level = LevelManager::instance())
        for (const engine::Ref<LevelTile>& ref : level->Tiles)
            if (const LevelTile* tile = ref.get()) {
                const engine::Vector3 at = tile->transform().position();
                // Rounding gives a tile at 2.9999 the same key as one at 3.0, and OverTheBoard
                // looks pieces up by the same rounding.
                _boardCells.insert({std::lround(at.x), std::lround(at.z)});
            }
    // Sized once from the list as it stands, so GetRBs has to run before this; on_update ignores
    // pieces added later.
    _leaving.assign(Rigidbodies.size(), false);
}

bool CrushBall::OverTheBoard(engine::Vector3 position) const {
    // Height plays no part, and a tile covers half a unit each way: x = 2.4 belongs to cell 2, x =
    // 2.6 to cell 3.
    return _boardCells.count({std::lround(position.x), std::lround(position.z)}) > 0;
}

void CrushBall::on_update() {
    // Without tiles to tell the board by (a broken ball on its own), every piece stays.
    if (_boardCells.empty())
        return;
    // Scale lost this frame: a 0.02 s frame takes 0.05, so a piece of scale 1 is gone after about
    // 20 frames.
    const float shrink = engine::time().delta() / ShrinkTime;
    for (size_t i = 0; i < Rigidbodies.size() && i < _leaving.size(); ++i) {
        engine::Rigidbody* body = Rigidbodies[i].get();
        if (!body || !body->object().active_self())
            continue;
        engine::Transform& piece = body->transform();
        // Once set, the flag stays, so a piece that drifts back over a tile goes on shrinking.
        if (!_leaving[i])
            _leaving[i] = !OverTheBoard(piece.position());
        if (!_leaving[i])
            continue;
        // The clamp makes the scale land on exactly 0, which the comparison below relies on to
        // switch the piece off.
        const float scale = std::max(0.0f, piece.local_scale().x - shrink);
        piece.set_local_scale({scale, scale, scale});
        if (scale == 0.0f)
            body->object().set_active(false);
    }
}
