// A headless world per test with the shipped assets and a scratch data folder; the bus is the world's.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/run/log.h"
#include "engine/run/runner.h"
#include "engine/run/time.h"
#include "engine/scene/scene.h"
#include "support/TestSupport.h"

class PresentationFixture : public ::testing::Test {
protected:
    // A power of two, so that frame times add up exactly: 0.5 s is 32 frames.
    static constexpr float Frame = 1.0f / 64.0f;

    PresentationFixture() {
        runner = std::make_unique<engine::Runner>(TestWorldSettings(scratch), Frame);
        runner->world().log().start_capture();
    }
    ~PresentationFixture() override { runner.reset(); }

    engine::World& world() { return runner->world(); }
    engine::Scene& scene() { return runner->world().scene(); }
    double Now() { return world().time().time(); }
    void Frames(int count) { runner->run_frames(count); }

    std::vector<std::string> Lines(engine::LogLevel level) {
        std::vector<std::string> out;
        for (const engine::LogLine& line : world().log().captured())
            if (line.level == level)
                out.push_back(line.text);
        return out;
    }

    ScratchFolder scratch;
    std::unique_ptr<engine::Runner> runner;
};
