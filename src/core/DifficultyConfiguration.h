// DifficultyConfiguration: the difficulty shape over level progress.
#pragma once

#include "core/Configuration.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"

// Every value comes from assets/_Configuration/DifficultyConfiguration.json, which must give each key.
class DifficultyConfiguration : public ConfigurationAsset<DifficultyConfiguration> {
public:
    // A (minimum, maximum) range.
    engine::Vector2 LevelHeight;
    // Difficulty shape over normalised level progress 0..1.
    engine::Curve DifficultyCurve;
    // Difficulty at curve value 1.
    float MaxDifficulty = 0.0f;
    // Level number at which progress reaches 1; greater than 0 once read.
    int MaxDifficultyOnLevel = 0;

    // MaxDifficulty times the curve at level / MaxDifficultyOnLevel (no clamping of the level; the
    // curve holds its end values outside its keys).
    float GetDifficultyOnLevel(int level) const;

    static DifficultyConfiguration FromJson(ConfigurationReader& reader);
};
