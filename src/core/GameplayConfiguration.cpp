// GameplayConfiguration: reading and checking the play tuning, and clearing the player's data.
#include "core/GameplayConfiguration.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/ConfigurationReader.h"
#include "core/LevelStars.h"
#include "core/PlayerProgressHelper.h"
#include "engine/io/data_folder.h"
#include "engine/io/preference_store.h"
#include "engine/run/log.h"
#include "engine/run/world.h"

namespace {

// Anything at all under `name` counts, not only a regular file: a directory in the way would
// otherwise be passed over and "cleared" reported with it still there.
bool Present(const engine::DataFolder& folder, std::string_view name) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(folder.path_of(name), ec));
}

// How far from 1 the slide curve may end, and the range of the swipe's distance in pixels.
constexpr float kCurveArrivalTolerance = 0.001f;
constexpr float kSwipeMinDistanceLowest = 1.0f;
constexpr float kSwipeMinDistanceHighest = 1000.0f;

} // namespace

bool GameplayConfiguration::ClearAllGameFiles() {
    engine::DataFolder& folder = engine::world().data_folder();
    bool cleared = true;
    if (Present(folder, PlayerProgressHelper::SaveFileName)) {
        if (const engine::IoResult removed = folder.remove(PlayerProgressHelper::SaveFileName); !removed) {
            engine::log_warning("ClearAllGameFiles: " + removed.message);
            cleared = false;
        }
    }
    // The best stars go with the rest of the player's data.
    if (Present(folder, LevelStarsFile::FileName)) {
        if (const engine::IoResult removed = folder.remove(LevelStarsFile::FileName); !removed) {
            engine::log_warning("ClearAllGameFiles: " + removed.message);
            cleared = false;
        }
    }
    // The store warns on its own when its file cannot be deleted.
    engine::world().preferences().clear_all();
    if (Present(folder, engine::PreferenceStore::default_file_name))
        cleared = false;
    if (cleared)
        engine::log_info("All data cleared!");
    return cleared;
}

GameplayConfiguration GameplayConfiguration::FromJson(ConfigurationReader& reader) {
    GameplayConfiguration c;
    c.DEBUG_LEVEL = reader.ReadBool("DEBUG_LEVEL");
    c.BallMoveSpeedShortDistance = reader.ReadFloat("BallMoveSpeedShortDistance");
    reader.Require(c.BallMoveSpeedShortDistance > 0.0f, "BallMoveSpeedShortDistance",
                   "must be greater than 0 (a slide would never end)");
    c.BallMoveSpeed = reader.ReadFloat("BallMoveSpeed");
    // The slide speed is clamped between the two, which needs them in order.
    reader.Require(c.BallMoveSpeed >= c.BallMoveSpeedShortDistance, "BallMoveSpeed",
                   "must be at least BallMoveSpeedShortDistance (" +
                       ConfigurationNumberText(c.BallMoveSpeedShortDistance) + ")");
    c.BallMoveCurve = reader.ReadCurve("BallMoveCurve");
    // The slide's tween goes from where the ball is (0) to where it stops (1): a curve ending
    // elsewhere leaves the ball short of its cell, or past it, when the slide is over.
    const float arrival = c.BallMoveCurve.evaluate(1.0f);
    reader.Require(std::abs(arrival - 1.0f) <= kCurveArrivalTolerance, "BallMoveCurve",
                   "must reach 1 at time 1 (it reaches " + ConfigurationNumberText(arrival) +
                       ", so the ball would stop short of its cell or past it)");
    c.SwipeMinDistance = reader.ReadFloat("SwipeMinDistance");
    // Below a pixel every touch is a swipe; past the largest screens no finger can make one.
    reader.Require(
        c.SwipeMinDistance >= kSwipeMinDistanceLowest && c.SwipeMinDistance <= kSwipeMinDistanceHighest,
        "SwipeMinDistance",
        "must be from " + ConfigurationNumberText(kSwipeMinDistanceLowest) + " to " +
            ConfigurationNumberText(kSwipeMinDistanceHighest) +
            " pixels (below, every touch would be a swipe; above, no swipe would fit on the screen)");
    c.ChangeColorThemeEveryLevels = reader.ReadInt("ChangeColorThemeEveryLevels");
    // A negative count would pick a theme before the first one.
    reader.Require(c.ChangeColorThemeEveryLevels >= 0, "ChangeColorThemeEveryLevels", "must not be negative");
    c.BallMovementDeformationScale = reader.ReadFloat("BallMovementDeformationScale");
    reader.Require(c.BallMovementDeformationScale > 0.0f, "BallMovementDeformationScale",
                   "must be greater than 0 (the ball would vanish or turn inside out)");
    c.AdHighlightAnimCurve = reader.ReadCurve("AdHighlightAnimCurve");
    c.HintPrice = reader.ReadInt("HintPrice");
    reader.Require(c.HintPrice >= 0, "HintPrice", "must not be negative (a hint would give coins)");
    return c;
}
