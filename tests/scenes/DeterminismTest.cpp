// The same seed, levels and script give the same trace, byte for byte: twice in one run, and against
// the golden trace every build type must write.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "app/TraceWriter.h"
#include "engine/run/runner.h"
#include "support/TestSupport.h"

namespace {

// One headless run of `script` on the one level at `levelPath`, seed 42, in a fresh data folder.
std::string PlayOnce(const std::string& levelPath, const InputScript& script) {
    ScratchFolder scratch;
    GameOptions options;
    options.levels = {levelPath};
    options.dataDir = scratch.path();
    options.seed = 42;
    std::ostringstream text;
    {
        engine::Runner runner(MakeWorldSettings(options, ShippedAssets()));
        TraceWriter trace(text);
        trace.Install(runner.world());
        EXPECT_EQ(PrepareGame(runner.world(), options), "");
        ScriptPlayer(runner).Play(script);
        TraceEnd();
    }
    return text.str();
}

TEST(DeterminismTest, TwoRunsOfOneScriptTraceTheSame) {
    // A board with chests (random coin counts and scatter) and a few swipes of every kind.
    const std::string text = "frames 2\nwait 0.6\ntap\nframes 2\nswipe right\nidle\nswipe down\nidle\n"
                             "swipe left\nidle\nswipe up\nidle\nwait 2\n";
    std::optional<ScriptError> error;
    const InputScript script = InputScript::Parse(text, error);
    ASSERT_FALSE(error);
    const std::string level = (ShippedAssets() / "levels" / "011.level").string();
    const std::string first = PlayOnce(level, script);
    const std::string second = PlayOnce(level, script);
    EXPECT_GT(first.size(), 1000u);
    EXPECT_NE(first.find("\"ev\":\"coin\""), std::string::npos);
    EXPECT_EQ(first, second);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where two traces part: the number and both texts of their first differing line.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream want(expected);
    std::istringstream got(actual);
    std::string wantLine, gotLine;
    for (int number = 1;; ++number) {
        const bool wantMore = static_cast<bool>(std::getline(want, wantLine));
        const bool gotMore = static_cast<bool>(std::getline(got, gotLine));
        if (!wantMore && !gotMore)
            return "the lines are the same; the bytes differ (a missing last newline?)";
        if (!wantMore || !gotMore || wantLine != gotLine)
            return "first difference at line " + std::to_string(number) +
                   "\n  golden: " + (wantMore ? wantLine : "(the golden trace has ended)") +
                   "\n  this build: " + (gotMore ? gotLine : "(this build's trace has ended)");
    }
}

// A long run of a board with switches, coins, a chest and spikes, whose trace is committed: a build
// type or compiler that plays it differently (floating point under other optimisations, say) fails
// here, where two runs in one program would agree with each other.
//
// When a change to the game changes this trace on purpose, write the golden file anew with the
// program, which plays the script the same way: tests/fixtures/golden/regenerate.sh build/ci from the
// worktree root. Then read the trace's diff (every changed line should be one the change meant to
// change) and commit it with the change.
TEST(DeterminismTest, LongRunTracesTheGoldenTrace) {
    const std::string golden = DOUBLEROLL_TEST_FIXTURES "/golden/017_lose_retry_win_next";
    std::ifstream scriptFile(golden + ".script");
    ASSERT_TRUE(scriptFile) << "cannot read " << golden << ".script";
    std::optional<ScriptError> error;
    const InputScript script = InputScript::Parse(scriptFile, error);
    ASSERT_FALSE(error) << error->Describe(golden + ".script");
    const std::string expected = ReadFile(golden + ".trace");
    ASSERT_FALSE(expected.empty()) << "cannot read " << golden << ".trace";

    // Named as the shipped level list names its files, so the trace holds no path of this checkout.
    const std::string actual = PlayOnce("levels/017.level", script);
    EXPECT_TRUE(actual == expected) << FirstDifference(expected, actual);
}

} // namespace
