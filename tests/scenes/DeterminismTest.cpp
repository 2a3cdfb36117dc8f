// The same seed, levels and script give the same trace, byte for byte.
#include <gtest/gtest.h>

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

std::string PlayOnce(const std::string& level, const std::string& script) {
    ScratchFolder scratch;
    GameOptions options;
    options.levels = {(ShippedAssets() / "levels" / level).string()};
    options.dataDir = scratch.path();
    options.seed = 42;
    std::ostringstream text;
    {
        engine::Runner runner(MakeWorldSettings(options, ShippedAssets()));
        TraceWriter trace(text);
        trace.Install(runner.world());
        EXPECT_EQ(PrepareGame(runner.world(), options), "");
        std::optional<ScriptError> error;
        ScriptPlayer(runner).Play(InputScript::Parse(script, error));
        TraceEnd();
    }
    return text.str();
}

TEST(DeterminismTest, TwoRunsOfOneScriptTraceTheSame) {
    // A board with chests (random coin counts and scatter) and a few swipes of every kind.
    const std::string script = "frames 2\nwait 0.6\ntap\nframes 2\nswipe right\nidle\nswipe down\nidle\n"
                               "swipe left\nidle\nswipe up\nidle\nwait 2\n";
    const std::string first = PlayOnce("011.level", script);
    const std::string second = PlayOnce("011.level", script);
    EXPECT_GT(first.size(), 1000u);
    EXPECT_NE(first.find("\"ev\":\"coin\""), std::string::npos);
    EXPECT_EQ(first, second);
}

} // namespace
