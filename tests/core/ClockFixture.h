// A fresh engine world for tests of game-time utilities, driven by frames of an exact binary step.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/run/time.h"
#include "engine/run/world.h"

class ClockFixture : public ::testing::Test {
protected:
    // 1/32 s: exact in binary, so sums of frames compare exactly, and under the world's longest step.
    static constexpr float kFrame = 1.0f / 32.0f;

    void SetUp() override {
        engine::WorldSettings settings;
        // Nothing here writes files; the folder is only named so no test reaches the user's own.
        settings.data_dir = std::filesystem::path(::testing::TempDir()) / "doubleroll-clock-tests";
        world_ = std::make_unique<engine::World>(settings);
    }
    void TearDown() override { world_.reset(); }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            world_->run_frame(kFrame);
        }
    }

    engine::Time& Clocks() { return world_->time(); }

private:
    std::unique_ptr<engine::World> world_;
};
