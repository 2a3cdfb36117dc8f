// Window input as the game's finger: pixels from the bottom-left, one finger at a time, key swipes.
#include <gtest/gtest.h>

#include <vector>

#include "app/input/PointerInput.h"

namespace {

using engine::Vector2;

struct Frame {
    bool down;
    bool held;
    bool up;
    Vector2 position;
};

class PointerInputTest : public ::testing::Test {
protected:
    // A 540x960 window drawn at twice the pixels, as on a high-DPI screen.
    PointerInputTest() { mapper.set_geometry(540, 960, 1080, 1920); }

    Frame frame() {
        mapper.before_frame();
        input.latch();
        return {input.pointer_went_down(), input.pointer_held(), input.pointer_went_up(),
                input.pointer_position()};
    }

    engine::Input input;
    frontend::PointerInput mapper{input};
};

TEST_F(PointerInputTest, MouseAndTouchLandInPixelsFromTheBottomLeft) {
    EXPECT_EQ(mapper.to_pixels(0, 0), (Vector2{0, 1920}));
    EXPECT_EQ(mapper.to_pixels(540, 960), (Vector2{1080, 0}));
    mapper.mouse_down(135, 240);
    const Frame f = frame();
    EXPECT_TRUE(f.down);
    EXPECT_EQ(f.position, (Vector2{270, 1440}));
    mapper.mouse_up(135, 240);
    EXPECT_TRUE(frame().up);

    mapper.finger_down(7, 0.25f, 0.75f);
    const Frame t = frame();
    EXPECT_TRUE(t.down);
    EXPECT_EQ(t.position, (Vector2{270, 480}));
}

TEST_F(PointerInputTest, OnlyTheFirstFingerIsTheFinger) {
    mapper.finger_down(1, 0.5f, 0.5f);
    mapper.finger_down(2, 0.1f, 0.1f); // a second touch
    mapper.mouse_down(10, 10);         // and the mouse
    Frame f = frame();
    EXPECT_TRUE(f.down);
    EXPECT_EQ(f.position, (Vector2{540, 960}));
    mapper.finger_move(2, 0.9f, 0.9f);
    mapper.finger_up(2, 0.9f, 0.9f);
    mapper.mouse_up(10, 10);
    f = frame();
    EXPECT_TRUE(f.held);
    EXPECT_FALSE(f.up);
    EXPECT_EQ(f.position, (Vector2{540, 960}));
    mapper.finger_move(1, 0.5f, 0.25f);
    mapper.finger_up(1, 0.5f, 0.25f);
    f = frame();
    EXPECT_TRUE(f.held);
    EXPECT_EQ(f.position, (Vector2{540, 1440}));
    EXPECT_TRUE(frame().up);
}

TEST_F(PointerInputTest, MouseMovesCountOnlyWhileTheButtonIsDown) {
    mapper.mouse_move(100, 100);
    Frame f = frame();
    EXPECT_FALSE(f.held);
    EXPECT_EQ(f.position, (Vector2{0, 0}));
    mapper.mouse_down(100, 100);
    mapper.mouse_move(200, 100);
    f = frame();
    EXPECT_TRUE(f.down);
    EXPECT_EQ(f.position, (Vector2{200, 1720}));
}

TEST_F(PointerInputTest, ASlowFrameKeepsWhereTheSwipeBegan) {
    // Press, moves and release all arrive while one frame is drawn: the press frame still reads the
    // press position (where the game measures a swipe from), the moves come next, the release last.
    mapper.mouse_down(270, 480);
    for (int x = 260; x >= 170; x -= 10)
        mapper.mouse_move(static_cast<float>(x), 480);
    mapper.mouse_up(170, 480);
    const Frame press = frame();
    const Frame moved = frame();
    const Frame released = frame();
    EXPECT_TRUE(press.down);
    EXPECT_EQ(press.position, (Vector2{540, 960}));
    EXPECT_TRUE(moved.held);
    EXPECT_FALSE(moved.down);
    EXPECT_EQ(moved.position, (Vector2{340, 960}));
    EXPECT_TRUE(released.up);
    EXPECT_EQ(released.position, (Vector2{340, 960}));
}

TEST_F(PointerInputTest, ArrowKeysPlayAFiveFrameSwipeFromTheCentre) {
    mapper.set_swipe_reach(240.0f);
    mapper.key_down(engine::Key::left, false);
    std::vector<Frame> frames;
    for (int i = 0; i < 6; ++i)
        frames.push_back(frame());
    EXPECT_TRUE(frames[0].down);
    EXPECT_EQ(frames[0].position, (Vector2{540, 960}));
    EXPECT_EQ(frames[1].position, (Vector2{460, 960}));
    EXPECT_EQ(frames[3].position, (Vector2{300, 960}));
    EXPECT_TRUE(frames[3].held);
    EXPECT_TRUE(frames[4].up);
    EXPECT_FALSE(frames[5].held);
}

TEST_F(PointerInputTest, KeysReachTheGameAndRepeatsDoNotSwipeAgain) {
    mapper.key_down(engine::Key::escape, false);
    mapper.before_frame();
    input.latch();
    EXPECT_TRUE(input.back_went_down());
    EXPECT_FALSE(mapper.swiping());
    mapper.key_down(engine::Key::w, false);
    EXPECT_TRUE(mapper.swiping());
    for (int i = 0; i < 5; ++i)
        frame();
    mapper.key_down(engine::Key::w, true);
    EXPECT_FALSE(mapper.swiping());
}

TEST_F(PointerInputTest, KeysWaitWhileTheMouseHoldsThePointer) {
    mapper.mouse_down(100, 100);
    mapper.key_down(engine::Key::right, false);
    EXPECT_FALSE(mapper.swiping());
    frame();
    // Losing the window lifts the finger where it was, so the game never waits for a release.
    mapper.cancel_pointer();
    const Frame f = frame();
    EXPECT_TRUE(f.up);
    EXPECT_FALSE(mapper.pointer_down());
}

} // namespace
