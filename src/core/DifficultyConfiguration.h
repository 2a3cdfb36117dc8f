// DifficultyConfiguration: the difficulty shape over level progress.
#pragma once

#include "core/Configuration.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"

class DifficultyConfiguration : public ConfigurationAsset<DifficultyConfiguration> {
public:
    // A (minimum, maximum) range.
    engine::Vector2 LevelHeight{4.0f, 9.0f};
    // Difficulty shape over normalised level progress 0..1.
    engine::Curve DifficultyCurve = engine::Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Difficulty at curve value 1.
    float MaxDifficulty = 10.0f;
    // Level number at which progress reaches 1; always greater than 0.
    int MaxDifficultyOnLevel = 100;

    // MaxDifficulty times the curve at level / MaxDifficultyOnLevel (no clamping of the level; the
    // curve holds its end values outside its keys).
    float GetDifficultyOnLevel(int level) const;

    static DifficultyConfiguration FromJson(ConfigurationReader& reader);
};
