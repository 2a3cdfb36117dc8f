// The game's analytics reports, as analytics.jsonl keeps them: readers of earlier files rely on
// these exact lines.
#include "game/GameReports.h"

#include <gtest/gtest.h>

namespace {

TEST(GameReports, AreTheLinesAnalyticsFilesHaveAlwaysHeld) {
    EXPECT_EQ(engine::analytics_json_line(GameStartedReport("12")),
              R"({"kind":"game_started","level":"12"})");
    EXPECT_EQ(engine::analytics_json_line(GameFinishedReport(true, 1, "12")),
              R"({"kind":"game_finished","completed":true,"score":1,"level":"12"})");
    EXPECT_EQ(engine::analytics_json_line(GameFinishedReport(false, 0, "3")),
              R"({"kind":"game_finished","completed":false,"score":0,"level":"3"})");
}

} // namespace
