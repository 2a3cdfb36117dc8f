// GameplayConfiguration: the slide, swipe, theme and highlight tuning of play, and the clearing of all saved
// data.
#pragma once

#include "core/Configuration.h"
#include <vector>

#include "engine/math/curve.h"

// The defaults are the shipped values of assets/_Configuration/GameplayConfiguration.json (whose
// README says why they were chosen), so a test that builds one in code plays like the game.
class GameplayConfiguration : public ConfigurationAsset<GameplayConfiguration> {
public:
    // Level loading first takes a board already in the scene, if there is one.
    bool DEBUG_LEVEL = false;
    // Units per second of a slide 0 units long (the lower clamp) and of one 7 units or longer (the upper).
    float BallMoveSpeedShortDistance = 12.0f;
    float BallMoveSpeed = 24.0f;
    // The ease of a slide: fraction of the way covered at each fraction of its duration.
    engine::Curve BallMoveCurve{
        std::vector<engine::Keyframe>{{0.0f, 0.0f, 1.2f, 1.2f}, {1.0f, 1.0f, 0.3f, 0.3f}}};
    // Pointer travel, in screen pixels, before a touch counts as a swipe.
    float SwipeMinDistance = 80.0f;
    // Consecutive levels sharing one colour theme; 0 keeps the first theme for ever.
    int ChangeColorThemeEveryLevels = 5;
    // Scale of the moving ball's visual across its direction of travel.
    float BallMovementDeformationScale = 0.85f;
    // What one hint costs the player, in coins; 0 makes hints free.
    int HintPrice = 5;
    // Shape of each highlight pulse over its normalised time.
    engine::Curve AdHighlightAnimCurve{std::vector<engine::Keyframe>{
        {0.0f, 0.0f, 4.0f, 4.0f}, {0.3f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}};

    // Deletes the save file and every preference, then logs "All data cleared!". Needs no
    // configuration file, so it works even when one is broken. False (with a warning naming what
    // stayed behind, and without the "cleared" line) when something could not be deleted.
    static bool ClearAllGameFiles();

    static GameplayConfiguration FromJson(ConfigurationReader& reader);
};
