// LevelTemplate: building a board from its level data, and loading level files as templates.
#include "board/LevelTemplate.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "board/AssetsConfiguration.h"
#include "board/Ball.h"
#include "board/CrushChestSpawner.h"
#include "board/DestroyableObstacle.h"
#include "board/DirectionSwitch.h"
#include "board/LevelManager.h"
#include "board/LevelTile.h"
#include "core/Emergencies.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "level/LevelFormat.h"
#include "looks/MeshLooks.h"

namespace {

using Level = std::shared_ptr<const LevelData>;

// The column comes before the row, so a wall at column 3, row 0 is named "Wall (3, 0)". The name
// tells pieces of one kind apart, since a cell appears only once per kind of tile.
std::string CellName(std::string_view kind, LevelCell cell) {
    return std::string(kind) + " (" + std::to_string(cell.Column) + ", " + std::to_string(cell.Row) + ")";
}

// The position is relative to `parent`. Pieces hung on the root, or on the "Tiles" object at the
// root's origin, can therefore use the level's cell positions unchanged.
engine::SceneObject& MakeChild(engine::SceneObject& parent, std::string name, engine::Vector3 localPosition) {
    engine::SceneObject& child = parent.scene().create_object(std::move(name), &parent.transform());
    child.transform().set_local_position(localPosition);
    return child;
}

// Before the board themes itself, each slot holds the first theme's material, as authored.
void AddTile(engine::SceneObject& tiles, LevelManager& manager, const LevelData& level, LevelCell cell,
             LevelTileKind kind, const ColorThemeSO& authored) {
    // BuildBoard skips None cells before calling this, so whatever is not Floor here is one of the
    // two wall kinds. Both get the same size, layer and tag, and differ only in material.
    const bool wall = kind != LevelTileKind::Floor;
    engine::Vector3 at = level.WorldPosition(cell);
    // An object is placed by its centre, so the slab goes half its thickness below FloorTop: -0.5
    // - 0.2 * 0.5 = -0.6. It then reaches from -0.7 up to -0.5, where the balls rest on it.
    if (!wall)
        at.y = LevelGeometry::FloorTop - LevelGeometry::FloorThickness * 0.5f;
    engine::SceneObject& tile = MakeChild(tiles, CellName(wall ? "Wall" : "Floor", cell), at);
    // One unit along x and z fills the cell exactly, so neighbouring tiles meet without a gap.
    tile.transform().set_local_scale(
        {1.0f, wall ? LevelGeometry::WallHeight : LevelGeometry::FloorThickness, 1.0f});
    tile.set_layer(wall ? Layers::WALL_INT : Layers::FLOOR_INT);
    tile.set_tag(wall ? Tags::WALL : Tags::FLOOR);
    tile.add_component<engine::BoxCollider>();

    auto& renderer = tile.add_component<engine::MeshRenderer>();
    renderer.set_mesh(engine::MeshShape::cube);
    auto& levelTile = tile.add_component<LevelTile>();
    // The tile needs both this renderer and MaterialTypes to change its look when a theme is
    // applied. The single entry set below matches the single material slot, index for index.
    levelTile.Renderer = &renderer;
    switch (kind) {
        case LevelTileKind::OuterWall:
            levelTile.MaterialTypes = {LevelTile::MaterialType::OuterWall};
            renderer.set_shared_materials({authored.OuterWallMaterial});
            break;
        case LevelTileKind::InnerWall:
            levelTile.MaterialTypes = {LevelTile::MaterialType::InnerWall};
            renderer.set_shared_materials({authored.InnerWallMaterial});
            break;
        default:
            levelTile.MaterialTypes = {LevelTile::MaterialType::Floor};
            renderer.set_shared_materials({authored.FloorMaterial});
            break;
    }
    // What the level editor's authoring action would have collected.
    manager.Tiles.emplace_back(&levelTile);
}

// Returns null when the ball template is absent or the instance carries no Ball. BuildBoard keeps
// the result for the moving ball only and ignores it for the others.
Ball* AddBall(engine::SceneObject& root, const LevelData& level, const LevelBall& ball, bool moving) {
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    if (!Emergencies::Present(assets.BallTemplate, "BallTemplate"))
        return nullptr;
    engine::SceneObject& object =
        root.scene().instantiate(*assets.BallTemplate, level.WorldPosition(ball.Cell),
                                 engine::Quaternion::identity(), &root.transform());
    // A resting ball of value 4 at column 2, row 3 becomes "Ball 4 (2, 3)", and a moving one
    // "MovingBall (2, 3)". The joined string is a temporary, but it lives until CellName has
    // returned, so the view into it stays valid.
    object.set_name(CellName(moving ? "MovingBall" : "Ball " + std::to_string(ball.Value), ball.Cell));
    if (moving)
        object.set_tag(Tags::PLAYER);
    Ball* component = object.find_component<Ball>();
    if (component) {
        // Both fields come from the same number and must be kept in step.
        component->Value = ball.Value;
        component->_EnumValue = static_cast<Ball::EnumValue>(ball.Value);
    }
    return component;
}

// Obstacles fill their cell on the "Wall" layer, so the ball stops in front of them like at a wall.
void AddObstacle(engine::SceneObject& root, const LevelData& level, LevelCell cell) {
    engine::SceneObject& obstacle = MakeChild(root, CellName("Obstacle", cell), level.WorldPosition(cell));
    obstacle.set_tag(Tags::OBSTACLE);
    obstacle.set_layer(Layers::WALL_INT);
    obstacle.add_component<engine::BoxCollider>();
    // The mesh sits on a child without a collider, tag or layer of its own here. The collider
    // stays on the parent, which is the object that carries the obstacle tag.
    engine::SceneObject& look = MakeChild(obstacle, "Spikes", {});
    auto& renderer = look.add_component<engine::MeshRenderer>();
    looks::use_mesh(renderer, looks::MeshLook::spikes);
    renderer.set_shared_material(AssetsConfiguration::instance().ObstacleMaterial);
}

// A switch fills its cell on the "Wall" layer, its forward axis the way it sends the ball: the
// ball stops on the switch's cell, and its next cast starts inside the switch and passes over it.
void AddSwitch(engine::SceneObject& root, const LevelData& level, const LevelSwitch& levelSwitch) {
    engine::SceneObject& object =
        MakeChild(root, CellName("DirectionSwitch", levelSwitch.Cell), level.WorldPosition(levelSwitch.Cell));
    // The rotation is set on the parent, so the arrow below turns with it and points the way the
    // ball will be sent.
    object.transform().set_local_rotation(SwitchRotation(levelSwitch.Direction));
    object.set_tag(Tags::DIRECTION_SWITCH);
    object.set_layer(Layers::WALL_INT);
    object.add_component<engine::BoxCollider>();
    // The parent's centre is at ball height, so the pad is lowered by 0.5 to lie level with the
    // top of the floor.
    engine::SceneObject& pad = MakeChild(object, "Arrow", {0.0f, LevelGeometry::FloorTop, 0.0f});
    auto& renderer = pad.add_component<engine::MeshRenderer>();
    // Slot 0 is the pad, slot 1 the arrow, which the switch gives the scrolling switch material.
    looks::use_mesh(renderer, looks::MeshLook::arrow);
    renderer.set_shared_materials({AssetsConfiguration::instance().DirectionSwitchBaseMaterial, nullptr});
    object.add_component<DirectionSwitch>().Renderer = &renderer;
}

void AddChest(engine::SceneObject& root, const LevelData& level, const LevelChest& chest) {
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    if (!Emergencies::Present(assets.ChestTemplate, "ChestTemplate"))
        return;
    engine::SceneObject& object =
        root.scene().instantiate(*assets.ChestTemplate, level.WorldPosition(chest.Cell),
                                 engine::Quaternion::identity(), &root.transform());
    object.set_name(CellName(chest.HasCoins ? "Chest with coins" : "Chest", chest.Cell));
    if (auto* obstacle = object.find_component<DestroyableObstacle>()) {
        obstacle->HasCoins = chest.HasCoins;
        // The coin range belongs to the level, so its chests all share it. It is set even when
        // HasCoins is false.
        obstacle->ChestCoins = {level.ChestCoinsMin, level.ChestCoinsMax};
    }
}

// As with balls and chests, a missing template leaves out this piece only, and the rest of the
// board is still built.
void AddCoin(engine::SceneObject& root, const LevelData& level, LevelCell cell) {
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    if (!Emergencies::Present(assets.CoinTemplate, "CoinTemplate"))
        return;
    engine::SceneObject& coin = root.scene().instantiate(*assets.CoinTemplate, level.WorldPosition(cell),
                                                         engine::Quaternion::identity(), &root.transform());
    coin.set_name(CellName("Coin", cell));
}

// Runs once for each instance of the template, always from the same level data. The manager keeps
// a share of that data, so it stays alive as long as the board does, even if the template is gone.
void BuildBoard(engine::SceneObject& root, const Level& shared) {
    const LevelData& level = *shared;
    // The manager comes first, so its creation (target, theme) runs before any other piece's.
    auto& manager = root.add_component<LevelManager>();
    manager.Data = shared;
    manager.Title = level.Title;
    manager.CameraPos = level.CameraPos;
    manager.CameraSize = level.CameraSize;
    manager.MovesForStars = level.MovesForStars;

    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    const ColorThemeSO& authored = *assets.ColorThemes.front();
    engine::SceneObject& tiles = MakeChild(root, "Tiles", {});
    // Cells are visited row by row, which fixes the order of the manager's Tiles: on a board three
    // wide, (0, 0), (1, 0), (2, 0), then (0, 1).
    for (int row = 0; row < level.Height; ++row) {
        for (int column = 0; column < level.Width; ++column) {
            const LevelCell cell{column, row};
            const LevelTileKind kind = level.TileAt(cell);
            // An empty cell gets no object and no entry in Tiles, so that list can be shorter than
            // Width * Height and must not be indexed by cell.
            if (kind != LevelTileKind::None)
                AddTile(tiles, manager, level, cell, kind, authored);
        }
    }

    // The reference stays empty when AddBall returns null.
    manager.MovingBall = AddBall(root, level, level.MovingBall, true);
    for (const LevelBall& ball : level.Balls)
        AddBall(root, level, ball, false);
    for (const LevelCell& cell : level.Obstacles)
        AddObstacle(root, level, cell);
    for (const LevelSwitch& levelSwitch : level.Switches)
        AddSwitch(root, level, levelSwitch);
    for (const LevelChest& chest : level.Chests)
        AddChest(root, level, chest);
    for (const LevelCell& cell : level.ChestSpawners)
        MakeChild(root, CellName("CrushChestSpawner", cell), level.WorldPosition(cell))
            .add_component<CrushChestSpawner>();
    for (const LevelCell& cell : level.Coins)
        AddCoin(root, level, cell);
}

// A level titled "12" gives "Level 12". Without a title the file's name is used, extension
// included and folders dropped: "levels/003.level" gives "Level 003.level".
std::string TemplateName(const LevelData& level) {
    if (!level.Title.empty())
        return "Level " + level.Title;
    return "Level " + std::filesystem::path(level.SourceFile).filename().string();
}

} // namespace

// The data is moved into one shared, constant copy that the build function captures. Boards made
// from the template read that copy, so none can change it for another.
engine::TemplatePtr MakeLevelTemplate(LevelData data) {
    const Level level = std::make_shared<const LevelData>(std::move(data));
    return std::make_shared<const engine::Template>(
        TemplateName(*level), [level](engine::SceneObject& root) { BuildBoard(root, level); });
}

engine::TemplatePtr LoadLevelTemplate(const std::string& key, std::string& error) {
    const std::filesystem::path given(key);
    // An absolute key is used as it stands, and a relative one is looked up under the world's
    // assets directory, so the world must exist by the time of the call.
    const std::filesystem::path path = given.is_absolute() ? given : engine::world().assets_dir() / given;
    LevelParseResult parsed = LoadLevelFile(path.string());
    // `error` is written only on failure. On success it keeps whatever the caller had in it, so
    // the returned pointer is what tells the two apart.
    if (!parsed) {
        error = parsed.Error->ToString();
        return nullptr;
    }
    return MakeLevelTemplate(std::move(*parsed.Level));
}

// The function captures nothing, so it can be stored for as long as needed. Each call reads the
// level file again, as nothing is cached here.
engine::AssetLoader::TemplateSource LevelTemplateSource() {
    return [](const std::string& key, std::string& error) { return LoadLevelTemplate(key, error); };
}
