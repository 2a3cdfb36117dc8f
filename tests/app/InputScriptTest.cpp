// Input scripts: every action's spelling, comments, and one clear reason for a bad line.
#include "app/InputScript.h"

#include <gtest/gtest.h>

namespace {

using K = ScriptAction::Kind;

// One script uses every action word once, so the indices below follow the order of the action
// lines. Comments and the blank line must add no entry, which the count of 13 checks.
TEST(InputScriptTest, ReadsEveryActionAndSkipsCommentsAndBlankLines) {
    std::optional<ScriptError> error;
    const InputScript script = InputScript::Parse("# a comment\n"
                                                  "tap\n"
                                                  "swipe left   # trailing comment\n"
                                                  "\n"
                                                  "press 10 20.5\nmove 30 40\nrelease\n"
                                                  "wait 1.5\nframes 3\nidle\n"
                                                  "button  Play again \n"
                                                  "back\npause\nresume\nquit\n",
                                                  error);
    ASSERT_FALSE(error);
    ASSERT_EQ(script.actions.size(), 13u);
    EXPECT_EQ(script.actions[0].kind, K::tap);
    EXPECT_EQ(script.actions[1].kind, K::swipe);
    EXPECT_EQ(script.actions[1].direction, ScriptAction::Direction::left);
    EXPECT_EQ(script.actions[1].line, 3);
    EXPECT_EQ(script.actions[2].kind, K::press);
    EXPECT_FLOAT_EQ(script.actions[2].y, 20.5f);
    EXPECT_FLOAT_EQ(script.actions[5].seconds, 1.5f);
    EXPECT_EQ(script.actions[6].count, 3);
    // The spaces around the label are dropped, while the one inside it stays.
    EXPECT_EQ(script.actions[8].label, "Play again");
    EXPECT_EQ(script.actions[12].kind, K::quit);
}

// Each case holds a single bad line and pins the exact wording, so changing a message in the
// parser means changing its row here.
TEST(InputScriptTest, ABadLineStopsWithItsNumberAndReason) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"tap\njump\n", 2, "unknown action 'jump'"},
        {"swipe\n", 1, "'swipe' takes 1 argument, got 0"},
        {"swipe sideways\n", 1, "unknown swipe direction 'sideways' (up, down, left or right)"},
        {"press 10\n", 1, "'press' takes 2 arguments, got 1"},
        {"move a b\n", 1, "'move' needs two numbers (pixels from the bottom-left)"},
        {"wait -1\n", 1, "'wait' needs a number of seconds, 0 or more"},
        {"wait nan\n", 1, "'wait' needs a number of seconds, 0 or more"},
        {"frames 2.5\n", 1, "'frames' needs a whole number, 0 or more"},
        {"button\n", 1, "'button' needs the label of a button"},
        {"tap now\n", 1, "'tap' takes 0 arguments, got 1"},
        // Counts no script could mean: refused when read, instead of running for years of frames.
        {"tap\nwait 1e30\n", 2, "'wait' of more than 3600 seconds (an hour of game time)"},
        {"wait 3600.5\n", 1, "'wait' of more than 3600 seconds (an hour of game time)"},
        {"frames 216001\n", 1, "'frames' of more than 216000 (an hour at 60 Hz)"},
        {"frames 99999999999\n", 1, "'frames' needs a whole number, 0 or more"},
        {"wait inf\n", 1, "'wait' needs a number of seconds, 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh optional for each case keeps an error from an earlier script from passing for
        // this one.
        std::optional<ScriptError> error;
        InputScript::Parse(c.text, error);
        // The fatal form ends the test here, since the next lines dereference `error`.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->reason, c.reason);
    }
}

TEST(InputScriptTest, AnHourIsStillAWaitAScriptMayAskFor) {
    std::optional<ScriptError> error;
    // Both limits are inclusive: these values pass, while 3600.5 and 216001 in the table above are
    // refused. 216000 is 3600 seconds at 60 frames each.
    const InputScript script = InputScript::Parse("wait 3600\nframes 216000\n", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(script.actions.size(), 2u);
}

// Actions made in code (the soak player's) are written down as lines that read back to the same
// actions, so a failing run can be played again from its script.
TEST(InputScriptTest, EveryActionsTextReadsBackToTheSameAction) {
    // The text must already be in the writer's own form, without comments or extra spaces, because
    // it is compared character by character. Values such as 0.1 and 3e-05 have no exact binary
    // form, so they show whether the writer picks digits that match the input.
    const std::string text = "tap\nswipe down\npress 12 1907.25\nmove 0.1 3e-05\nrelease\nwait 0.35\n"
                             "frames 7\nidle\nbutton Sound\nback\npause\nresume\nquit\n";
    std::optional<ScriptError> error;
    const InputScript script = InputScript::Parse(text, error);
    ASSERT_FALSE(error);
    std::string written;
    for (const ScriptAction& action : script.actions)
        written += ScriptActionText(action) + "\n";
    EXPECT_EQ(written, text);
    const InputScript again = InputScript::Parse(written, error);
    ASSERT_FALSE(error);
    // Equal sizes must hold before the loop, which indexes both lists with one counter.
    ASSERT_EQ(again.actions.size(), script.actions.size());
    for (size_t i = 0; i < again.actions.size(); ++i) {
        EXPECT_EQ(again.actions[i].kind, script.actions[i].kind);
        // Numbers are compared exactly, not within a tolerance, as a replay needs the same values.
        // The swipe direction is not compared in this loop; the text comparison above covers it.
        EXPECT_EQ(again.actions[i].x, script.actions[i].x);
        EXPECT_EQ(again.actions[i].y, script.actions[i].y);
        EXPECT_EQ(again.actions[i].seconds, script.actions[i].seconds);
        EXPECT_EQ(again.actions[i].count, script.actions[i].count);
        EXPECT_EQ(again.actions[i].label, script.actions[i].label);
    }
}

} // namespace
