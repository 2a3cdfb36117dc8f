// What the renderer keeps of the textures it made: only what recent frames drew.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/render_gl/KeptWhileDrawn.h"

namespace {

using render_gl::KeptWhileDrawn;

// Two themes in turn, as level after level changes the board's textures.
TEST(KeptWhileDrawn, WhatNoFrameDrawsForTheWholeWindowGoesAndComesBackMadeAgain) {
    constexpr int keep = 3;
    KeptWhileDrawn<int> kept(keep);
    kept.keep("grid", 1);
    kept.keep("wood", 2);
    // The first theme on screen for a while: both drawn every frame, both stay.
    for (int frame = 0; frame < 10; ++frame) {
        kept.next_frame();
        ASSERT_NE(kept.find("grid"), nullptr);
        ASSERT_NE(kept.find("wood"), nullptr);
    }
    // The next board draws only "grid" and a texture of its own.
    kept.keep("dots", 3);
    for (int frame = 1; frame <= keep; ++frame) {
        kept.next_frame();
        EXPECT_TRUE(kept.contains("wood")) << "gone after " << frame << " frames without it";
        ASSERT_NE(kept.find("grid"), nullptr);
        ASSERT_NE(kept.find("dots"), nullptr);
    }
    kept.next_frame();
    EXPECT_FALSE(kept.contains("wood"));
    EXPECT_EQ(kept.find("wood"), nullptr);
    EXPECT_EQ(kept.size(), 2u);
    // Drawn again: made again and kept as before.
    kept.keep("wood", 4);
    EXPECT_EQ(*kept.find("wood"), 4);
    // A board with no textures at all lets everything go.
    for (int frame = 0; frame <= keep; ++frame)
        kept.next_frame();
    EXPECT_EQ(kept.size(), 0u);
}

// A value asked for once in the window (a texture on one object that blinks) is never let go, and
// a value that owns something hands it back when it goes (the GL texture is deleted).
TEST(KeptWhileDrawn, OneDrawInTheWindowKeepsItAndWhatGoesIsDestroyed) {
    auto owned = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = owned;
    KeptWhileDrawn<std::shared_ptr<int>> kept(4);
    kept.keep("stripes", std::move(owned));
    for (int frame = 1; frame <= 40; ++frame) {
        kept.next_frame();
        if (frame % 4 == 0) {
            ASSERT_NE(kept.find("stripes"), nullptr) << frame;
        }
    }
    EXPECT_FALSE(watch.expired());
    for (int frame = 0; frame <= 4; ++frame)
        kept.next_frame();
    EXPECT_TRUE(watch.expired());
}

} // namespace
