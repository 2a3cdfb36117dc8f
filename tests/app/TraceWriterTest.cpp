// The trace writer: lines whose strings are not UTF-8 are written escaped instead of ending the run.
#include "app/TraceWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/run/world.h"
#include "support/TestSupport.h"

namespace {

// Sends one log line per case and a closing level_loaded line through a single TraceWriter into a
// string stream, then reads the lines back in the same order and parses each as JSON. Valid UTF-8
// must come back unchanged, while a byte outside a valid sequence must come back as the four
// characters \xNN.
TEST(TraceWriter, WritesBytesThatAreNotUtf8AsEscapesAndKeepsGoing) {
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"},
        {"lvl\xff.level", "lvl\\xff.level"},
        {"\x80", "\\x80"},                            // a continuation with no lead
        {"\xc0\xaf", "\\xc0\\xaf"},                   // an overlong slash
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // past U+10FFFF
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"back\\slash \xfe", "back\\slash \\xfe"},
    };
    ScratchFolder scratch;
    engine::World world(TestWorldSettings(scratch));
    std::ostringstream out;
    TraceWriter trace(out);
    for (const Case& c : cases)
        trace.Write("log", {{"level", "warning"}, {"text", c.text}});
    // A different event with a number beside the bad string shows that the escaping touches the
    // string alone.
    trace.Write("level_loaded", {{"index", 3}, {"file", "a\xff"}});

    std::istringstream lines(out.str());
    std::string line;
    for (const Case& c : cases) {
        // Stops at a missing line, because parsing leftover text would hide which write failed.
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(nlohmann::json::parse(line)["text"], c.written) << line;
    }
    ASSERT_TRUE(std::getline(lines, line));
    const nlohmann::json loaded = nlohmann::json::parse(line);
    EXPECT_EQ(loaded["index"], 3) << "other fields are written as they are";
    EXPECT_EQ(loaded["file"], "a\\xff");
}

} // namespace
