// BoardTemplates: the numbered ball, broken ball, coin, chest, chest burst and background, built in code.
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/scene/template.h"

class AssetsConfiguration;

// The looks the templates are made of, read from the assets configuration (which gives every value).
struct BoardTemplateLooks {
    // The moving ball keeps the label colour and outline its template has; other balls take
    // theirs by value.
    engine::Color MovingBallLabelColor = engine::Color::white();
    engine::Color MovingBallOutlineColor = engine::Color::white();
    engine::MaterialPtr CoinMaterial;
    engine::MaterialPtr ChestMaterial;
    engine::MaterialPtr ChestTrimMaterial;
    engine::MaterialPtr CrushBallMaterial;
    // Push on each piece of the broken ball along the direction of travel.
    float CrushBallForce = 0.0f;
    engine::MaterialPtr DirectionSwitchMaterial;
    float DirectionSwitchScrollSpeed = 0.0f;
    engine::MaterialPtr BackgroundMaterial;
};

// A theme's background particle effect.
struct BackgroundEffectLook {
    // The particle look by its name in the configuration.
    std::string Preset = "background";
    engine::Color StartColor = engine::Color::white();
    engine::Color EndColor = engine::Color::white().with_alpha(0.0f);
    // Where the effect stands in the world (its template's own position).
    engine::Vector3 Position{0.0f, -1.5f, 0.0f};
};

// Sizes of the pieces the templates are made of.
namespace BoardPieces {
// Balls stand at y = 0 with this radius; their undersides are the ground that debris falls on.
inline constexpr float BallRadius = 0.5f;
inline constexpr float GroundHeight = -BallRadius;
// Chest pieces and broken-ball pieces are light, so the configured pushes throw them well clear.
inline constexpr float ChestPieceMass = 0.05f;
inline constexpr float CrushPieceMass = 0.25f;
// The burst effect and its object go away once its particles are gone.
inline constexpr float ChestBurstLifetime = 2.0f;
} // namespace BoardPieces

// Fills the templates of `assets`: BallTemplate, CrushBallTemplate, CoinTemplate, ChestTemplate,
// ChestDestroyParticle and BackgroundTemplate.
void BuildBoardTemplates(AssetsConfiguration& assets, const BoardTemplateLooks& looks);

engine::TemplatePtr MakeBackgroundEffectTemplate(const BackgroundEffectLook& look);
