// DifficultyConfiguration: reading and checking the difficulty settings, and difficulty by level.
#include "core/DifficultyConfiguration.h"

#include "core/ConfigurationReader.h"

float DifficultyConfiguration::GetDifficultyOnLevel(int level) const {
    const float progress = static_cast<float>(level) / static_cast<float>(MaxDifficultyOnLevel);
    return DifficultyCurve.evaluate(progress) * MaxDifficulty;
}

DifficultyConfiguration DifficultyConfiguration::FromJson(ConfigurationReader& reader) {
    DifficultyConfiguration c;
    c.LevelHeight = reader.ReadVector2("LevelHeight");
    c.DifficultyCurve = reader.ReadCurve("DifficultyCurve");
    c.MaxDifficulty = reader.ReadFloat("MaxDifficulty");
    c.MaxDifficultyOnLevel = reader.ReadInt("MaxDifficultyOnLevel");
    // Progress divides by it: 0 or less gives no meaningful progress (0 divides by zero).
    reader.Require(c.MaxDifficultyOnLevel > 0, "MaxDifficultyOnLevel", "must be greater than 0");
    return c;
}
