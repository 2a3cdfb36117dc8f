// BoardState: reading the scene's board into a BoardAtRest and writing one back.
#include "board/BoardState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/AssetsConfiguration.h"
#include "board/Ball.h"
#include "board/CoinController.h"
#include "board/CrushBall.h"
#include "board/DestroyableObstacle.h"
#include "board/DirectionSwitch.h"
#include "board/LevelManager.h"
#include "core/Tags.h"
#include "engine/render/mesh_renderer.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/GameManager.h"
#include "util/Vector3Extensions.h"

namespace {

// The cell under an object placed below the board's root.
LevelCell CellOf(const LevelData& level, const engine::Transform& transform) {
    // The position is read relative to the parent, so this suits objects hanging directly below
    // the board's root. Height is ignored and rounding absorbs small offsets: local x 2.04 and z
    // 2.97 ask for CellAt(2, 3).
    const engine::Vector3 at = transform.local_position();
    return level.CellAt(Vector3Extensions::RoundToInt(at.x), Vector3Extensions::RoundToInt(at.z));
}

// Either the component or its whole object may have been destroyed, so both are asked. Callers
// skip what fails here, so it neither claims a wanted cell nor is destroyed a second time.
bool Alive(const engine::Component& component) {
    return !component.destroyed() && !component.object().destroyed();
}

// For example, kind "Coin" with Column 2 and Row 3 gives "Coin (2, 3)".
std::string CellName(const std::string& kind, LevelCell cell) {
    return kind + " (" + std::to_string(cell.Column) + ", " + std::to_string(cell.Row) + ")";
}

// Gives null when the template is not set, which callers that go on to use the object must check.
// The new object hangs below the level's transform, where the child searches here find it again.
engine::SceneObject* Place(LevelManager& level, const engine::TemplatePtr& from, LevelCell cell,
                           const std::string& name) {
    if (!from)
        return nullptr;
    engine::SceneObject& object = engine::scene().instantiate(
        *from, level.Data->WorldPosition(cell), engine::Quaternion::identity(), &level.transform());
    object.set_name(CellName(name, cell));
    return &object;
}

// Matches what stands against what is wanted, so that balls already right are left alone. With a 2
// wanted in one cell and a 4 in another, and a 2 and an 8 standing there, the 2 stays, the 8 is
// destroyed and a 4 is made.
void PutBalls(LevelManager& level, const BoardAtRest& board) {
    const Ball* moving = level.MovingBall.get();
    std::vector<LevelBall> missing = board.Balls;
    for (Ball* ball : level.object().find_components_in_children<Ball>()) {
        // The moving ball is not among board.Balls, since Take leaves it out; without this test it
        // would be destroyed as a ball the board lacks.
        if (ball == moving || !Alive(*ball))
            continue;
        const LevelBall here{CellOf(*level.Data, ball->transform()), ball->Value};
        const auto it = std::find_if(missing.begin(), missing.end(), [&](const LevelBall& b) {
            return b.Cell == here.Cell && b.Value == here.Value;
        });
        // Each entry is used up by one ball, so a second ball with the same cell and value finds
        // no entry left and goes.
        if (it != missing.end())
            missing.erase(it);
        else
            engine::scene().destroy(ball->object());
    }
    // What is left had no ball standing for it. These are made after the walk, so the new balls
    // are not matched themselves.
    for (const LevelBall& ball : missing) {
        engine::SceneObject* object = Place(level, AssetsConfiguration::instance().BallTemplate, ball.Cell,
                                            "Ball " + std::to_string(ball.Value));
        if (Ball* made = object ? object->find_component<Ball>() : nullptr) {
            // Both fields carry the number and must agree: a Value of 8 goes with _8.
            made->Value = ball.Value;
            made->_EnumValue = static_cast<Ball::EnumValue>(ball.Value);
        }
    }
}

void PutCoins(LevelManager& level, const BoardAtRest& board) {
    std::vector<LevelCell> missing = board.Coins;
    for (CoinController* coin : level.object().find_components_in_children<CoinController>(true)) {
        if (!Alive(*coin))
            continue;
        const auto it = std::find(missing.begin(), missing.end(), CellOf(*level.Data, coin->transform()));
        // A coin on its way to the counter was collected after the rest put back: it goes uncounted.
        if (!coin->Collected() && it != missing.end()) {
            missing.erase(it);
        } else {
            coin->CallOffFlight();
            engine::scene().destroy(coin->object());
        }
    }
    // A collected coin does not use up its cell above, even if it has not yet left it, so that
    // cell is still listed here and gets a fresh coin.
    for (const LevelCell& cell : missing)
        Place(level, AssetsConfiguration::instance().CoinTemplate, cell, "Coin");
}

void PutChests(LevelManager& level, const BoardAtRest& board) {
    std::vector<LevelChest> missing = board.Chests;
    for (DestroyableObstacle* chest : level.object().find_components_in_children<DestroyableObstacle>(true)) {
        if (!Alive(*chest))
            continue;
        // A chest must agree in cell and in HasCoins: an empty chest where the board had one with
        // coins is replaced, not altered.
        const LevelChest here{CellOf(*level.Data, chest->transform()), chest->HasCoins};
        const auto it = std::find_if(missing.begin(), missing.end(), [&](const LevelChest& c) {
            return c.Cell == here.Cell && c.HasCoins == here.HasCoins;
        });
        // A burst chest cannot stand for a wanted one even in the right cell; it is removed and a
        // whole one made below.
        if (!chest->Destroyed() && it != missing.end())
            missing.erase(it);
        else
            engine::scene().destroy(chest->object());
    }
    for (const LevelChest& chest : missing) {
        engine::SceneObject* object = Place(level, AssetsConfiguration::instance().ChestTemplate, chest.Cell,
                                            chest.HasCoins ? "Chest with coins" : "Chest");
        if (auto* made = object ? object->find_component<DestroyableObstacle>() : nullptr) {
            made->HasCoins = chest.HasCoins;
            // The entry tells only whether there are coins; how many they may be comes from the
            // level data.
            made->ChestCoins = {level.Data->ChestCoinsMin, level.Data->ChestCoinsMax};
        }
    }
}

// Switches are only turned, neither made nor destroyed. One whose cell the board does not list
// keeps its present rotation.
void PutSwitches(LevelManager& level, const BoardAtRest& board) {
    for (DirectionSwitch* s : level.object().find_components_in_children<DirectionSwitch>(true)) {
        const LevelCell cell = CellOf(*level.Data, s->transform());
        for (const LevelSwitch& wanted : board.Switches)
            if (wanted.Cell == cell)
                s->transform().set_local_rotation(SwitchRotation(wanted.Direction));
    }
}

// The pieces of a ball that burst: the ball they were is coming back.
void ClearPieces(LevelManager& level) {
    for (CrushBall* pieces : level.object().find_components_in_children<CrushBall>(true))
        if (Alive(*pieces))
            engine::scene().destroy(pieces->object());
}

// The moving ball made anew where `ball` stands, as the level's template makes it: the player's tag,
// the moving ball's material, and the board's MovingBall from now on (so it starts as the moving one).
Ball* RemakeMovingBall(LevelManager& level, const LevelBall& ball) {
    engine::SceneObject* object =
        Place(level, AssetsConfiguration::instance().BallTemplate, ball.Cell, "MovingBall");
    Ball* made = object ? object->find_component<Ball>() : nullptr;
    if (!made)
        return nullptr;
    object->set_tag(Tags::PLAYER);
    made->Value = ball.Value;
    made->_EnumValue = static_cast<Ball::EnumValue>(ball.Value);
    // The ball template gives its body no material, so the moving ball's look has to be set here.
    if (auto* renderer = object->find_component_in_children<engine::MeshRenderer>())
        renderer->set_shared_material(AssetsConfiguration::instance().MovingBallMaterial);
    // PutBalls reads MovingBall again to know which ball to skip, so this must be set before it
    // runs.
    level.MovingBall = made;
    return made;
}

} // namespace

namespace BoardState {

std::optional<BoardAtRest> Take(const LevelManager& level) {
    const Ball* moving = level.MovingBall.get();
    if (!level.Data || !moving)
        return std::nullopt;
    const LevelData& data = *level.Data;
    BoardAtRest board;
    // CellOf rounds, so a ball taken in mid-slide would be recorded in the nearest cell it is
    // passing.
    board.Ball = {CellOf(data, moving->transform()), moving->Value};
    for (const Ball* ball : level.object().find_components_in_children<Ball>())
        if (ball != moving && Alive(*ball))
            board.Balls.push_back({CellOf(data, ball->transform()), ball->Value});
    // Coins collected but not yet landed are missing from the GameManager's count: with 5 counted
    // and 2 in flight, the board records 7.
    std::int32_t flying = 0;
    for (const CoinController* coin : level.object().find_components_in_children<CoinController>(true)) {
        if (!Alive(*coin))
            continue;
        if (coin->Collected())
            ++flying;
        else
            board.Coins.push_back(CellOf(data, coin->transform()));
    }
    for (const DestroyableObstacle* chest :
         level.object().find_components_in_children<DestroyableObstacle>(true))
        if (Alive(*chest) && !chest->Destroyed())
            board.Chests.push_back({CellOf(data, chest->transform()), chest->HasCoins});
    for (const DirectionSwitch* s : level.object().find_components_in_children<DirectionSwitch>(true))
        if (Alive(*s) && s->object().compare_tag(Tags::DIRECTION_SWITCH))
            board.Switches.push_back(
                {CellOf(data, s->transform()), NearestDirection(s->transform().forward())});
    board.CoinsThisTry = GameManager::instance().CoinsThisTry() + flying;
    board.Normalise();
    return board;
}

void Put(LevelManager& level, const BoardAtRest& board) {
    if (!level.Data)
        return;
    // The reference reads none once the ball has burst, which is the case that needs the pieces
    // cleared and a new ball made.
    Ball* moving = level.MovingBall.get();
    if (!moving) {
        ClearPieces(level);
        moving = RemakeMovingBall(level, board.Ball);
    }
    // Leaving here, when no ball could be made, keeps the other balls, coins, chests and switches
    // as they are.
    if (!moving)
        return;
    level.ClearMoves();
    moving->PutBack(level.Data->WorldPosition(board.Ball.Cell), board.Ball.Value);
    PutBalls(level, board);
    PutCoins(level, board);
    PutChests(level, board);
    PutSwitches(level, board);
    // This comes after PutCoins has called off the flights, so that the total ends as the board's
    // own.
    GameManager::instance().PutBackCoinsThisTry(board.CoinsThisTry);
}

} // namespace BoardState
