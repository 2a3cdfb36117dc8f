// GameReports: the game's two analytics reports, game_started and game_finished, and their fields.
#pragma once

#include <string>

#include "engine/services/analytics.h"

// A level begins, or begins again: `level` is its number as the player sees it.
engine::AnalyticsReport GameStartedReport(std::string level);
// A level ends, won or lost. The fields go in this order into analytics.jsonl, where readers of
// earlier files expect it: completed, score, level.
engine::AnalyticsReport GameFinishedReport(bool completed, int score, std::string level);
