// Analytics reports: the exact JSON lines on disk, and the recorder used by tests and traces.
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/headless/recording_analytics.h"
#include "engine/io/data_folder.h"
#include "engine/run/log.h"
#include "support/TestSupport.h"

namespace {

using engine::AnalyticsReport;

TEST(JsonLinesAnalytics, AppendsOneCompactJsonObjectPerReportWithItsFieldsInOrder) {
    ScratchFolder scratch;
    engine::DataFolder folder(scratch.path() / "data");
    // A line already in the file before the first report shows that sending appends: if the file
    // were truncated, this level 0 line would be missing from the text compared below.
    ScratchFolder::write(folder.path_of("analytics.jsonl"), "{\"kind\":\"opened\",\"level\":\"0\"}\n");

    engine::JsonLinesAnalytics analytics(folder);
    analytics.send({"opened", {{"level", std::string("1")}}});
    analytics.send({"closed", {{"done", true}, {"points", 1}, {"level", std::string("1")}}});
    // A negative number and a string with quotes inside: -3 is written bare, while 2 "b" needs
    // each inner quote escaped to stay valid JSON.
    analytics.send({"closed", {{"done", false}, {"points", -3}, {"level", std::string("2 \"b\"")}}});
    analytics.send({"bare", {}});
    // The fields come out as done, points, level, as they were given; sorting the keys would put
    // level before points and fail here.
    EXPECT_EQ(folder.read_text("analytics.jsonl"),
              "{\"kind\":\"opened\",\"level\":\"0\"}\n"
              "{\"kind\":\"opened\",\"level\":\"1\"}\n"
              "{\"kind\":\"closed\",\"done\":true,\"points\":1,\"level\":\"1\"}\n"
              "{\"kind\":\"closed\",\"done\":false,\"points\":-3,\"level\":\"2 \\\"b\\\"\"}\n"
              "{\"kind\":\"bare\"}\n");
}

TEST(JsonLinesAnalytics, WritesTextThatIsNotUtf8WithReplacementCharacters) {
    // The byte 0xff never occurs in valid UTF-8, so it becomes U+FFFD, whose UTF-8 bytes are ef bf
    // bd; the "a" before it is kept.
    EXPECT_EQ(engine::analytics_json_line({"opened", {{"level", std::string("a\xff")}}}),
              "{\"kind\":\"opened\",\"level\":\"a\xef\xbf\xbd\"}");
}

TEST(JsonLinesAnalytics, ReportsThatCannotBeWrittenAreDroppedWithOneWarningAndPassedOn) {
    ScratchFolder scratch;
    engine::DataFolder folder(scratch.path());
    // A directory under the report file's own name makes every attempt to append to it fail.
    std::filesystem::create_directory(folder.path_of("analytics.jsonl"));
    engine::log().start_capture();
    // Drops lines captured earlier, so that the count of one below covers this test's sends alone.
    engine::log().clear_captured();

    engine::JsonLinesAnalytics analytics(folder);
    // Ownership of the recorder moves into analytics below; this plain pointer is for reading it
    // afterwards and is good only while analytics keeps it.
    engine::RecordingAnalytics* next = nullptr;
    {
        auto recorder = std::make_unique<engine::RecordingAnalytics>();
        next = recorder.get();
        analytics.pass_on_to(std::move(recorder));
    }
    analytics.send({"opened", {{"level", std::string("1")}}});
    analytics.send({"closed", {{"done", false}, {"points", 0}, {"level", std::string("1")}}});
    // One warning however many reports are lost, and the port behind still hears them all.
    EXPECT_EQ(next->reports().size(), 2u);
    // Stops the test on a wrong count, since the next lines index the first captured entry.
    ASSERT_EQ(engine::log().captured().size(), 1u);
    EXPECT_EQ(engine::log().captured()[0].level, engine::LogLevel::warning);
    EXPECT_NE(engine::log().captured()[0].text.find("analytics.jsonl"), std::string::npos);
}

TEST(RecordingAnalytics, KeepsReportsInOrderAndTellsTheListener) {
    engine::RecordingAnalytics analytics;
    std::vector<std::string> heard;
    // The listener holds a reference to heard, so heard must still exist at every send.
    analytics.set_listener(
        [&](const AnalyticsReport& r) { heard.push_back(engine::analytics_json_line(r)); });
    engine::AnalyticsPort& port = analytics;
    const AnalyticsReport opened{"opened", {{"level", std::string("3")}}};
    const AnalyticsReport closed{"closed", {{"done", false}, {"points", 0}, {"level", std::string("3")}}};
    port.send(opened);
    port.send(closed);

    EXPECT_EQ(analytics.reports().to_vector(), (std::vector<AnalyticsReport>{opened, closed}));
    // False and 0 are written out like other values, not left out as defaults.
    EXPECT_EQ(heard, (std::vector<std::string>{R"({"kind":"opened","level":"3"})",
                                               R"({"kind":"closed","done":false,"points":0,"level":"3"})"}));
}

} // namespace
