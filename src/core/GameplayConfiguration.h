// GameplayConfiguration: the slide, swipe, theme and highlight tuning of play, and the clearing of all saved
// data.
#pragma once

#include "core/Configuration.h"

#include "engine/math/curve.h"

// Every value comes from assets/_Configuration/GameplayConfiguration.json (whose README says why each
// was chosen): the file must give each key, and reading it stops with the name of one left out, so
// nothing here stands in for the shipped tuning.
class GameplayConfiguration : public ConfigurationAsset<GameplayConfiguration> {
public:
    // Level loading first takes a board already in the scene, if there is one.
    bool DEBUG_LEVEL = false;
    // Units per second of a slide 0 units long (the lower clamp) and of one 7 units or longer (the upper).
    float BallMoveSpeedShortDistance = 0.0f;
    float BallMoveSpeed = 0.0f;
    // The ease of a slide: fraction of the way covered at each fraction of its duration.
    engine::Curve BallMoveCurve;
    // Pointer travel, in reference pixels (times the screen's density), before a touch counts as a swipe.
    float SwipeMinDistance = 0.0f;
    // Consecutive levels sharing one colour theme; 0 keeps the first theme for ever.
    int ChangeColorThemeEveryLevels = 0;
    // Scale of the moving ball's visual across its direction of travel.
    float BallMovementDeformationScale = 0.0f;
    // What one hint costs the player, in coins; 0 makes hints free.
    int HintPrice = 0;
    // Shape of each highlight pulse over its normalised time.
    engine::Curve AdHighlightAnimCurve;

    // Deletes the save file and every preference, then logs "All data cleared!". Needs no
    // configuration file, so it works even when one is broken. False (with a warning naming what
    // stayed behind, and without the "cleared" line) when something could not be deleted.
    static bool ClearAllGameFiles();

    static GameplayConfiguration FromJson(ConfigurationReader& reader);
};
