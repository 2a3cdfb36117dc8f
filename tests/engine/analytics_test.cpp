// Analytics reports: the exact JSON lines on disk, and the recorder used by tests and traces.
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include "engine/io/data_folder.h"
#include "engine/run/log.h"
#include "support/TestSupport.h"

namespace {

using engine::AnalyticsReport;

TEST(JsonLinesAnalytics, AppendsOneCompactJsonObjectPerReport) {
    ScratchFolder scratch;
    engine::DataFolder folder(scratch.path() / "data");
    ScratchFolder::write(folder.path_of("analytics.jsonl"), "{\"kind\":\"game_started\",\"level\":\"0\"}\n");

    engine::JsonLinesAnalytics analytics(folder);
    analytics.game_started("1");
    analytics.game_finished(true, 1, "1");
    analytics.game_finished(false, 0, "2 \"b\"");
    EXPECT_EQ(folder.read_text("analytics.jsonl"),
              "{\"kind\":\"game_started\",\"level\":\"0\"}\n"
              "{\"kind\":\"game_started\",\"level\":\"1\"}\n"
              "{\"kind\":\"game_finished\",\"completed\":true,\"score\":1,\"level\":\"1\"}\n"
              "{\"kind\":\"game_finished\",\"completed\":false,\"score\":0,\"level\":\"2 \\\"b\\\"\"}\n");
}

TEST(JsonLinesAnalytics, AReportThatCannotBeWrittenIsDroppedWithAWarning) {
    ScratchFolder scratch;
    engine::DataFolder folder(scratch.path());
    std::filesystem::create_directory(folder.path_of("analytics.jsonl"));
    engine::log().start_capture();
    engine::log().clear_captured();

    engine::JsonLinesAnalytics(folder).game_started("1");
    ASSERT_EQ(engine::log().captured().size(), 1u);
    EXPECT_EQ(engine::log().captured()[0].level, engine::LogLevel::warning);
    EXPECT_NE(engine::log().captured()[0].text.find("analytics.jsonl"), std::string::npos);
}

TEST(RecordingAnalytics, KeepsReportsInOrderAndTellsTheListener) {
    engine::RecordingAnalytics analytics;
    std::vector<std::string> heard;
    analytics.set_listener(
        [&](const AnalyticsReport& r) { heard.push_back(engine::analytics_json_line(r)); });
    engine::AnalyticsPort& port = analytics;
    port.game_started("3");
    port.game_finished(false, 0, "3");

    const std::vector<AnalyticsReport> expected = {
        {AnalyticsReport::Kind::game_started, false, 0, "3"},
        {AnalyticsReport::Kind::game_finished, false, 0, "3"},
    };
    EXPECT_EQ(analytics.reports(), expected);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         R"({"kind":"game_started","level":"3"})",
                         R"({"kind":"game_finished","completed":false,"score":0,"level":"3"})"}));
}

} // namespace
