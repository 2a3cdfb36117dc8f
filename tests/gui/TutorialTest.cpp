// The hand's press-drag-release loop and the highlight pulses.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GuiFixture.h"
#include "core/GameplayConfiguration.h"
#include "engine/anim/animator.h"
#include "engine/anim/tweens.h"
#include "engine/math/curve.h"
#include "engine/scene/transform.h"
#include "gui/AdHelper.h"
#include "gui/TutorialHandController.h"

namespace {

// Puts the controller and the animator on one object and the visible hand on a child, so that a
// test can tell where the gesture is from whether it is shown.
class TutorialHandTest : public GuiFixture {
protected:
    // The base SetUp comes first, because the objects are made in its world. With the one-second
    // drag, the delays put the phase changes at 0.5, 1.5, 1.75 and 2.5 s, the times the tests
    // below are built around.
    void SetUp() override {
        GuiFixture::SetUp();
        engine::SceneObject& object = world->scene().create_object("HandGesture");
        hand = &object.add_component<TutorialHandController>();
        animator = &object.add_component<engine::Animator>();
        hand->Animator = animator;
        // The loop shows and hides this child and leaves its parent active: deactivating the
        // parent ends the loop, as the last hand test checks.
        handImage = &world->scene().create_object("Hand", &object.transform());
        handImage->set_active(false);
        hand->Hand = handImage;
        hand->PressDelay = 0.5f;
        hand->ReleaseDelay = 0.25f;
        hand->BetweenAnimsDelay = 0.75f;
    }
    engine::Vector3 Position() const { return hand->transform().position(); }

    TutorialHandController* hand = nullptr;
    engine::Animator* animator = nullptr;
    engine::SceneObject* handImage = nullptr;
    const engine::Vector3 start{-2.0f, 0.0f, 1.0f};
    const engine::Vector3 end{2.0f, 0.0f, 1.0f};
};

// Apart from the one in mid-drag, the samples sit 0.05 s to one side of a phase change, so a frame
// more or less does not decide the result.
TEST_F(TutorialHandTest, OneCyclePressesDragsReleasesAndRestsThenRepeats) {
    hand->PressMoveAndReleaseAnim(start, end);
    // Pressed at the start point.
    EXPECT_EQ(Position(), start);
    EXPECT_TRUE(handImage->active_self());
    EXPECT_TRUE(animator->get_bool("Press"));
    EXPECT_FALSE(animator->get_bool("Release"));

    RunSeconds(0.45f); // 0.45 s
    EXPECT_EQ(Position(), start);
    // Half-way through the one-second linear drag.
    RunSeconds(0.55f); // 1.0 s
    // The drag covers 4 units in one second, so the tolerance of 0.15 allows about 0.04 s of frame
    // rounding.
    EXPECT_NEAR(Position().x, 0.0f, 0.15f);
    EXPECT_TRUE(animator->get_bool("Press"));
    // Released at the end point, then gone for the rest.
    RunSeconds(0.55f); // 1.55 s
    EXPECT_EQ(Position(), end);
    EXPECT_FALSE(animator->get_bool("Press"));
    EXPECT_TRUE(animator->get_bool("Release"));
    EXPECT_TRUE(handImage->active_self());
    RunSeconds(0.25f); // 1.8 s
    EXPECT_FALSE(handImage->active_self());
    // The cycle lasts 0.5 + 1 + 0.25 + 0.75 = 2.5 s: the next press is back at the start.
    RunSeconds(0.65f); // 2.45 s
    EXPECT_FALSE(handImage->active_self());
    RunSeconds(0.1f); // 2.55 s
    EXPECT_TRUE(handImage->active_self());
    EXPECT_EQ(Position(), start);
    EXPECT_TRUE(animator->get_bool("Press"));
}

TEST_F(TutorialHandTest, StoppingMidDragHidesTheHandWhileItGlidesOnToTheEnd) {
    hand->PressMoveAndReleaseAnim(start, end);
    RunSeconds(1.0f);
    hand->StopAnimation();
    EXPECT_FALSE(handImage->active_self());
    EXPECT_FALSE(hand->Repeating());
    RunSeconds(0.6f);
    EXPECT_EQ(Position(), end);
    // Longer than a whole 2.5 s cycle, so a loop that was still repeating would have shown the
    // hand again or moved it back to the start.
    RunSeconds(3.0f);
    EXPECT_FALSE(handImage->active_self());
    EXPECT_EQ(Position(), end);
}

TEST_F(TutorialHandTest, DeactivatingTheGestureEndsTheLoop) {
    hand->PressMoveAndReleaseAnim(start, end);
    // The first press has already placed the hand at the start. Switching the object back on must
    // not resume the loop, or the drag would have moved it by the end of the 3 s.
    hand->object().set_active(false);
    hand->object().set_active(true);
    RunSeconds(3.0f);
    EXPECT_EQ(hand->running_routine_count(), 0u);
    EXPECT_EQ(Position(), start);
}

class AdHelperTest : public GuiFixture {
protected:
    engine::SceneObject& Target(const char* name) {
        engine::SceneObject& object = world->scene().create_object(name);
        targets.push_back(&object);
        return object;
    }
    // Made inactive and switched on, so its creation sees the settings.
    AdHelper& Helper(float startOffset, float time, float scaleTo) {
        engine::SceneObject& object = world->scene().create_object("AdHelper");
        object.set_active(false);
        AdHelper& helper = object.add_component<AdHelper>();
        // The sequence is filled from the targets known at this moment, so a test has to call
        // Target for each object before it calls Helper.
        for (engine::SceneObject* target : targets)
            helper.HighlightSequence.emplace_back(target);
        helper.StartOffset = startOffset;
        helper.HighhlightTime = time;
        helper.ScaleTo = scaleTo;
        object.set_active(true);
        return helper;
    }
    // Reads x alone, so a pulse that scaled the axes unevenly would go unnoticed.
    static float Scale(const engine::SceneObject& object) { return object.transform().local_scale().x; }

    std::vector<engine::SceneObject*> targets;
};

// With an offset of 0.5 s and pulses of 0.6 s, the first object peaks at 0.5 + 0.2 = 0.7 s and is
// back by 1.1 s; the second then peaks near 1.3 s. The samples fall at 0.45, 0.7, 1.15, 1.35 and
// 2.35 s.
TEST_F(AdHelperTest, PulsesEachObjectInTurnAlongTheHighlightCurve) {
    // Up to the target by a third of the pulse, back to the start by its end.
    auto config = std::make_shared<GameplayConfiguration>(GameplayConfiguration::instance());
    // The slopes 3 and -1.5 are those of straight lines between the keys: 1 over a third, and -1
    // over two thirds. The curve goes into a copy of the configuration, installed before the
    // helper is switched on.
    config->AdHighlightAnimCurve =
        engine::Curve({{0.0f, 0.0f, 0.0f, 3.0f}, {1.0f / 3.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.5f, 0.0f}});
    GameplayConfiguration::set_instance(config);
    engine::SceneObject& first = Target("First");
    engine::SceneObject& second = Target("Second");
    Helper(0.5f, 0.6f, 2.0f);

    RunSeconds(0.45f);
    EXPECT_EQ(Scale(first), 1.0f);
    RunSeconds(0.25f);
    EXPECT_NEAR(Scale(first), 2.0f, 0.05f);
    EXPECT_EQ(Scale(second), 1.0f);
    RunSeconds(0.45f);
    EXPECT_NEAR(Scale(first), 1.0f, 1e-4f);
    RunSeconds(0.2f);
    EXPECT_NEAR(Scale(second), 2.0f, 0.05f);
    RunSeconds(1.0f);
    EXPECT_NEAR(Scale(second), 1.0f, 1e-4f);
    EXPECT_EQ(world->tweens().running_count(), 0u);
}

// No Target call comes before Helper, so the sequence is empty, yet the routine still waits out
// its 0.5 s offset before it ends.
TEST_F(AdHelperTest, AnEmptySequenceEndsAfterTheOffsetWithoutATween) {
    AdHelper& helper = Helper(0.5f, 0.6f, 2.0f);
    EXPECT_EQ(helper.running_routine_count(), 1u);
    RunSeconds(0.55f);
    EXPECT_EQ(helper.running_routine_count(), 0u);
    EXPECT_EQ(world->tweens().running_count(), 0u);
}

} // namespace
