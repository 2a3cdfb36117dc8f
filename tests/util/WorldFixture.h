// A fresh engine world per test, its data folder in a scratch folder so no player's save is touched.
#pragma once

#include <gtest/gtest.h>

#include "engine/run/world.h"
#include "engine/scratch_folder.h"

class WorldFixture : public ::testing::Test {
protected:
    static engine::WorldSettings Settings(const ScratchFolder& folder) {
        engine::WorldSettings settings;
        settings.data_dir = folder.path() / "data";
        return settings;
    }

    static constexpr float Frame = 1.0f / 60.0f;

    ScratchFolder scratch;
    engine::World world{Settings(scratch)};
};
