// A whole game in the headless backend: the Main scene, a level list, a script, and the trace.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "app/TraceWriter.h"
#include "engine/run/runner.h"
#include "support/TestSupport.h"

// Runs the real game as `doubleroll --headless` would, with the fixture levels as the level list.
class GameRun : public ::testing::Test {
protected:
    // Level files are appended to options.levels, so a second Start in the same test needs
    // TearDown, a fresh GameOptions and an emptied traceText first, or the old levels and events
    // stay in.
    void Start(std::vector<std::string> levelFiles, int repeatFrom = 0, int width = 1080, int height = 1920) {
        for (auto& f : levelFiles)
            options.levels.push_back(std::string(DOUBLEROLL_TEST_FIXTURES) + "/scenes/" + f);
        options.repeatFrom = repeatFrom;
        options.dataDir = scratch.path() / "data";
        // A fixed seed keeps random choices the same from run to run.
        options.seed = 7;
        options.screenWidth = width;
        options.screenHeight = height;
        runner = std::make_unique<engine::Runner>(MakeWorldSettings(options, ShippedAssets()));
        // The trace is installed before PrepareGame, so what happens during preparation is
        // recorded too.
        trace = std::make_unique<TraceWriter>(traceText);
        trace->Install(runner->world());
        const std::string error = PrepareGame(runner->world(), options);
        // A failed assertion returns from Start alone, before player is made; the calling test
        // carries on.
        ASSERT_EQ(error, "");
        player = std::make_unique<ScriptPlayer>(*runner);
        player->SetNotes(&std::cerr);
    }

    // The player refers to the runner and the trace is installed in its world, so both go before
    // it. Resetting an empty pointer does nothing, so a test may call this between cases and the
    // framework again at the end.
    void TearDown() override {
        player.reset();
        trace.reset();
        runner.reset();
    }

    // The same player and world serve each call, so a later script carries on where the last one
    // stopped. A script that does not parse fails the test and plays nothing.
    void Play(const std::string& script) {
        std::optional<ScriptError> error;
        const InputScript parsed = InputScript::Parse(script, error);
        ASSERT_FALSE(error) << error->reason;
        player->Play(parsed);
    }

    // Every trace line so far, parsed.
    std::vector<nlohmann::json> Events() const {
        // Reads a copy of the whole text from its beginning, so repeated calls return earlier
        // events again. A line that is not valid JSON throws.
        std::vector<nlohmann::json> out;
        std::istringstream in(traceText.str());
        std::string line;
        while (std::getline(in, line))
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<nlohmann::json> Events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& e : Events())
            if (e["ev"] == ev)
                out.push_back(e);
        return out;
    }
    // "state Menu>PreGameplay", "panel Gameplay+" … in order, for the events named in `kinds`.
    std::vector<std::string> Road(const std::vector<std::string>& kinds) const {
        std::vector<std::string> out;
        for (auto& e : Events()) {
            const std::string ev = e["ev"];
            if (std::find(kinds.begin(), kinds.end(), ev) == kinds.end())
                continue;
            // A kind with no branch here gives its bare name. A panel event with name Gameplay and
            // shown false gives "panel Gameplay-".
            if (ev == "state")
                out.push_back("state " + e["from"].get<std::string>() + ">" + e["to"].get<std::string>());
            else if (ev == "panel")
                out.push_back("panel " + e["name"].get<std::string>() + (e["shown"].get<bool>() ? "+" : "-"));
            else if (ev == "sound")
                out.push_back("sound " + e["name"].get<std::string>());
            else if (ev == "haptic")
                out.push_back("haptic " + e["pulse"].get<std::string>());
            else if (ev == "move")
                out.push_back("move " + e["dir"].get<std::string>());
            else if (ev == "slide_end")
                out.push_back("slide_end " + e["outcome"].get<std::string>());
            else if (ev == "report")
                out.push_back("report " + e["kind"].get<std::string>() + " " + e["level"].get<std::string>());
            else if (ev == "level_loaded")
                out.push_back("level_loaded " + std::to_string(e["index"].get<int>()));
            else
                out.push_back(ev);
        }
        return out;
    }

    // Members are destroyed in reverse order, so the folder and the trace text outlive the runner
    // and the writer that use them.
    ScratchFolder scratch;
    GameOptions options;
    std::ostringstream traceText;
    std::unique_ptr<engine::Runner> runner;
    std::unique_ptr<TraceWriter> trace;
    std::unique_ptr<ScriptPlayer> player;
};
