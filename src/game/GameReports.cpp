// GameReports: the reports' names and fields.
#include "game/GameReports.h"

#include <utility>

// Both functions only build and return a report; sending it is left to the caller, as
// StartLevelRoutine does.
engine::AnalyticsReport GameStartedReport(std::string level) {
    return {"game_started", {{"level", std::move(level)}}};
}

engine::AnalyticsReport GameFinishedReport(bool completed, int score, std::string level) {
    return {"game_finished", {{"completed", completed}, {"score", score}, {"level", std::move(level)}}};
}
