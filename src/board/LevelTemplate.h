// LevelTemplate: a level read from its text file, turned into the template that builds its board.
#pragma once

#include <string>

#include "engine/io/asset_loader.h"
#include "engine/scene/template.h"
#include "level/LevelData.h"

// The board's geometry: cells on whole-number x and z, balls at y = 0 with radius 0.5, walls one
// cell wide and one unit high on the "Wall" layer (their faces on half-numbers, where the ball's
// cast meets them), floor slabs on the "Floor" layer with their top under the balls.
namespace LevelGeometry {
inline constexpr float FloorTop = -0.5f;
inline constexpr float FloorThickness = 0.2f;
inline constexpr float WallHeight = 1.0f;
} // namespace LevelGeometry

// The template of one board: a root carrying a LevelManager (camera framing, star thresholds, its
// tiles and its moving ball), and under it the wall and floor tiles, the balls, obstacles, direction
// switches, chests, chest spawners and loose coins. Materials and the ball, coin and chest
// templates come from AssetsConfiguration when an instance is built, not when the template is made.
engine::TemplatePtr MakeLevelTemplate(LevelData level);

// Reads a level file and makes its template; on failure returns nothing and sets `error` to the
// file's message ("…/levels/003.level:7:4: unknown cell character 'x'").
// `key` is a path relative to the assets directory ("levels/001.level") or an absolute path.
engine::TemplatePtr LoadLevelTemplate(const std::string& key, std::string& error);

// The asset loader's source of level templates, by LoadLevelTemplate:
//   engine::world().assets().set_template_source(LevelTemplateSource());
engine::AssetLoader::TemplateSource LevelTemplateSource();
