// AssetsConfiguration: colour themes, ball materials and outline colours, and the board's templates.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/ColorThemeSO.h"
#include "core/Configuration.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/scene/template.h"

// Materials are named entries of the file ("Materials"); every other setting refers to them by
// name. Templates (balls, coins, chests, effects) are built in code from these materials.
class AssetsConfiguration : public ConfigurationAsset<AssetsConfiguration> {
public:
    // Ball values run from 2 to 2048: entry i is for 2^(i+1).
    static constexpr int BallValueCount = 11;

    std::vector<std::shared_ptr<const ColorThemeSO>> ColorThemes;
    engine::MaterialPtr MovingBallMaterial;
    std::array<engine::MaterialPtr, BallValueCount> BallMaterials;
    std::array<engine::Color, BallValueCount> BallOutlineColors;
    // The number's colour on each ball value, chosen for contrast with its material.
    std::array<engine::Color, BallValueCount> BallLabelColors;
    engine::TemplatePtr CoinTemplate;
    engine::TemplatePtr CrushBallTemplate;
    engine::TemplatePtr ChestDestroyParticle;
    engine::TemplatePtr ChestTemplate;
    engine::MaterialPtr DirectionSwitchMaterial;

    // What level boards are made of besides tiles: the numbered ball, obstacles and switches.
    engine::TemplatePtr BallTemplate;
    engine::MaterialPtr ObstacleMaterial;
    engine::MaterialPtr DirectionSwitchBaseMaterial;
    // How fast the scene's MaterialAnimator scrolls DirectionSwitchMaterial, in texture units a second
    // (the file's value; it must give one).
    float DirectionSwitchScrollSpeed = 0.0f;
    // The scene's background plane with its MaterialAnimator, scrolling DirectionSwitchMaterial.
    engine::TemplatePtr BackgroundTemplate;

    // Every named material of the file.
    std::map<std::string, engine::MaterialPtr, std::less<>> Materials;

    // The theme of a level number: themes change every ChangeColorThemeEveryLevels levels and
    // cycle through the list (0 levels per theme keeps the first).
    const ColorThemeSO& GetColorTheme(int levels) const;
    // The material and outline colour of a ball value; none and transparent black for a value
    // that is not a power of two from 2 to 2048.
    void GetBallMaterial(int value, engine::MaterialPtr& material, engine::Color& outlineColor) const;
    // The number's colour on a ball of `value`; nothing for a value outside 2…2048.
    std::optional<engine::Color> GetBallLabelColor(int value) const;

    static AssetsConfiguration FromJson(ConfigurationReader& reader);
};
