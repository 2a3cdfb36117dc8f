// Comparing vectors component by component, within a tolerance, in gtest's terms.
#pragma once

#include <gtest/gtest.h>

#include "engine/math/vector.h"

// Each component of `actual` within `tol` of `expected`'s; a failure names the component.
#define EXPECT_VEC_NEAR(actual, expected, tol)                                                               \
    do {                                                                                                     \
        const engine::Vector3 a_ = (actual), e_ = (expected);                                                \
        EXPECT_NEAR(a_.x, e_.x, tol);                                                                        \
        EXPECT_NEAR(a_.y, e_.y, tol);                                                                        \
        EXPECT_NEAR(a_.z, e_.z, tol);                                                                        \
    } while (0)
