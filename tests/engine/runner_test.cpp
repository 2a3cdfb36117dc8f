// The headless backend: fixed steps and a scripted finger that reaches the input the game reads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/run/runner.h"
#include "engine/run/time.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/services/camera_rig.h"

using namespace engine;

namespace {

// Drives a whole world without a screen and checks what its components read from the input, the
// clock and the camera. Behaviours log what they see in on_update while the runner taps, drags and
// steps frames; the log shows which frame each event fell on. The latch tests go below the runner:
// they feed raw events to Input and call latch() by hand, once for each frame. Events fed between
// two latches are queued so that a press and its release, or two presses of one key, land on
// separate frames.
struct FingerLog : Behaviour {
    std::vector<std::string> events;
    void on_update() override {
        const Input& in = input();
        if (in.pointer_went_down())
            events.push_back("down");
        if (in.pointer_held())
            events.push_back("held");
        if (in.pointer_went_up())
            events.push_back("up");
        if (in.back_went_down())
            events.push_back("back");
    }
};

TEST(RunnerTest, ATapIsAPressFrameThenAReleaseFrame) {
    Runner runner;
    auto& log = runner.world().scene().create_object("log").add_component<FingerLog>();
    runner.run_frame();
    runner.tap({540, 960});
    runner.key(Key::escape);
    runner.run_frame();
    // The press frame logs down and held together. On the release frame held is already false, or
    // a second "held" would stand before "up".
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "held", "up", "back"}));
    EXPECT_EQ(runner.world().input().pointer_position(), Vector2(540, 960));
}

TEST(RunnerTest, DragMovesTheFingerOneStepPerFrame) {
    Runner runner;
    runner.run_frame();
    struct Track : Behaviour {
        std::vector<float> xs;
        void on_update() override {
            if (input().pointer_held())
                xs.push_back(input().pointer_position().x);
        }
    };
    auto& track = runner.world().scene().create_object("t").add_component<Track>();
    runner.run_frame();
    runner.drag({100, 100}, {400, 100}, 3);
    // Three steps over 300 units move the finger 100 a frame, and the press frame itself logs the
    // start, so three steps give four positions.
    EXPECT_EQ(track.xs, (std::vector<float>{100, 200, 300, 400}));
}

TEST(RunnerTest, RunSecondsUsesGameTimeAndCountsFrames) {
    Runner runner;
    runner.run_seconds(1.0f);
    EXPECT_EQ(runner.world().time().frame_count(), 59u);
    EXPECT_NEAR(runner.world().time().time(), 1.0, 1e-4);
    int frames = 0;
    // The condition counts its own calls and first holds on the sixth, when frames becomes 6.
    EXPECT_TRUE(runner.run_until([&] { return ++frames > 5; }, 100));
}

TEST(RunnerTest, CameraRigPlacesTheCameraAndImpulsesDieAway) {
    Runner runner;
    auto& camera = runner.world().scene().create_object("camera");
    auto& rig_object = runner.world().scene().create_object("rig");
    auto& rig = rig_object.add_component<CameraRig>();
    rig.set_camera(&camera);
    rig_object.transform().set_position({0, 10, -5});
    runner.run_frame();
    EXPECT_EQ(camera.transform().position(), Vector3(0, 10, -5));
    // The camera is compared three times: at rest, shaken three frames after the impulse, and a
    // second later. The last check is exact, so a spent impulse must leave no offset behind, and
    // it must also be dropped from the live count.
    rig_object.add_component<ImpulseSource>().generate_impulse({1, 0, 0});
    runner.run_frames(3);
    EXPECT_NE(camera.transform().position(), Vector3(0, 10, -5));
    runner.run_seconds(1.0f);
    EXPECT_EQ(camera.transform().position(), Vector3(0, 10, -5));
    EXPECT_EQ(rig.live_impulses(), 0u);
}

} // namespace

namespace {

TEST(InputLatchTest, APressFrameReadsWhereTheFingerWentDownAndTheMovesFollow) {
    World world;
    Input& in = world.input();
    in.feed_pointer_down({100, 100});
    in.feed_pointer_move({200, 100});
    in.feed_pointer_move({300, 100});
    in.feed_pointer_up({300, 100});
    // All four events are waiting here. The first latch stops at the press and reads 100; the
    // second takes both moves and the release, so it reads 300 and no frame sees 200.
    in.latch();
    EXPECT_TRUE(in.pointer_went_down());
    EXPECT_EQ(in.pointer_position(), Vector2(100, 100));
    in.latch();
    EXPECT_TRUE(in.pointer_went_up());
    EXPECT_EQ(in.pointer_position(), Vector2(300, 100));
    EXPECT_FALSE(in.pointer_held());
}

// A key pressed and let go between two frames still counts, and each press of it counts once:
// two quick presses are two frames of the key, not one.
TEST(InputLatchTest, EachKeyPressCountsOnceOnAFrameOfItsOwn) {
    World world;
    Input& in = world.input();
    in.feed_key_down(Key::escape);
    in.feed_key_down(Key::up);
    in.feed_key_down(Key::escape);
    // Escape and up are different keys and share this frame. The second escape repeats a key
    // already taken, so it waits for the next latch, and the third finds nothing left.
    in.latch();
    EXPECT_TRUE(in.back_went_down());
    EXPECT_TRUE(in.key_went_down(Key::up));
    in.latch();
    EXPECT_TRUE(in.back_went_down());
    EXPECT_FALSE(in.key_went_down(Key::up));
    in.latch();
    EXPECT_FALSE(in.back_went_down());
}

TEST(InputLatchTest, EveryPressIsNumberedAndKeepsWhereItWentDown) {
    World world;
    Input& in = world.input();
    EXPECT_EQ(in.pointer_presses(), 0u);
    in.feed_pointer_down({100, 100});
    in.feed_pointer_move({300, 100});
    // The first latch takes the press at 100, the second the move to 300; the press position stays
    // at 100 throughout.
    in.latch();
    in.latch();
    EXPECT_EQ(in.pointer_presses(), 1u);
    EXPECT_EQ(in.pointer_press_position(), Vector2(100, 100));
    EXPECT_EQ(in.pointer_position(), Vector2(300, 100));
    in.feed_pointer_up({300, 100});
    in.feed_pointer_down({500, 500});
    // Again two latches are needed: one for the release, one for the new press at 500.
    in.latch();
    in.latch();
    EXPECT_EQ(in.pointer_presses(), 2u);
    EXPECT_EQ(in.pointer_press_position(), Vector2(500, 500));
}

} // namespace
