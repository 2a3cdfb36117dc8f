// A fresh engine world per test, its data folder in a scratch folder so no player's save is touched.
#pragma once

#include <gtest/gtest.h>

#include "engine/run/world.h"
#include "support/TestSupport.h"

class WorldFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    ScratchFolder scratch;
    engine::World world{TestWorldSettings(scratch)};
};
