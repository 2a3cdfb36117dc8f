// Panels: creation from the view's canvas group, fades over time, the event lists, pop hides and
// the interactable switch; the stand-alone canvas group animator.
#include "gui/GUIPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "engine/run/time.h"
#include "gui/GUICanvasGroupAnimator.h"

namespace {

using Strings = std::vector<std::string>;

// Adds nothing to GuiFixture; the separate type gives these tests their own suite name.
class GUIPanelTest : public GuiFixture {};

TEST_F(GUIPanelTest, WithoutACanvasGroupThePanelWarnsOnceAndCannotBeShownOrHidden) {
    Options options;
    options.withView = false;
    GUIPanel& panel = MakePanel(options);

    const auto warnings = Lines(engine::LogLevel::warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "GUI_Panel: CanvasGroup not found");
    panel.ShowPanel();
    // A fade started by mistake would have finished within this second and left a PostShow event.
    RunSeconds(1.0f);
    panel.HidePanel();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(panel.IsPanelActiveAndVIsible());
}

TEST_F(GUIPanelTest, CreationPutsThePanelDirectlyShownOrHidden) {
    struct Case {
        bool visible;
        bool switchInteractable;
        bool viewActive;
        float alpha;
        bool interactable;
    };
    // A canvas group starts interactable; without the switch creation leaves that alone.
    const Case cases[] = {
        {true, true, true, 1.0f, true},
        {false, true, false, 0.0f, false},
        {false, false, false, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "visible " << c.visible << ", switch " << c.switchInteractable);
        Options options;
        options.visible = c.visible;
        options.switchInteractable = c.switchInteractable;
        GUIPanel& panel = MakePanel(options);
        EXPECT_EQ(ViewActive(panel), c.viewActive);
        EXPECT_EQ(Alpha(panel), c.alpha);
        EXPECT_EQ(Interactable(panel), c.interactable);
        EXPECT_EQ(panel.isPanelVisible, c.visible);
    }
}

TEST_F(GUIPanelTest, ShowFadesInOverItsTypesDurationAndTakesInputAfterShowScreenTime) {
    // In order: the show and hide times for screens, then those for popups. All four differ, so a
    // show that took the wrong one would fail a check below.
    UseTimings(0.5f, 0.6f, 1.0f, 1.2f);
    struct Case {
        PanelType type;
        float fadeIn;
    };
    for (const Case c : {Case{PanelType::Screen, 0.5f}, Case{PanelType::Popup, 1.0f}}) {
        SCOPED_TRACE(c.type == PanelType::Screen ? "Screen" : "Popup");
        Options options;
        options.type = c.type;
        GUIPanel& panel = MakePanel(options);
        events.clear();

        panel.ShowPanel();
        EXPECT_TRUE(ViewActive(panel));
        EXPECT_EQ(events, Strings{"Menu.PreShow"});

        // 0.4 s is inside both fades, 0.5 s and 1.0 s. The visible flag waits for the end of the
        // fade, so it is still false.
        RunSeconds(0.4f);
        EXPECT_GT(Alpha(panel), 0.0f);
        EXPECT_LT(Alpha(panel), 1.0f);
        EXPECT_FALSE(panel.isPanelVisible);
        EXPECT_FALSE(panel.IsPanelActiveAndVIsible());
        EXPECT_FALSE(Interactable(panel));

        // Input comes after showScreenTime (0.5 s) whatever the type.
        RunSeconds(0.15f);
        EXPECT_TRUE(Interactable(panel));
        // At 0.55 s the screen has finished fading and the popup has not, although both already
        // take input.
        EXPECT_EQ(panel.isPanelVisible, c.fadeIn < 0.55f);

        // Brings the total to 0.55 s for the screen and 0.55 + 0.5 = 1.05 s for the popup, just
        // past each fade.
        RunSeconds(c.fadeIn - 0.5f);
        EXPECT_EQ(Alpha(panel), 1.0f);
        EXPECT_TRUE(panel.isPanelVisible);
        EXPECT_TRUE(panel.IsPanelActiveAndVIsible());
        EXPECT_EQ(events, (Strings{"Menu.PreShow", "Menu.PostShow"}));
    }
}

TEST_F(GUIPanelTest, ShowAndHideRunTheEventListsInOrderAndReportTheirBeginningToTheTrace) {
    GUIPanel& panel = MakePanel(PanelNameID::GameoverWin);
    panel.ShowPanel();
    EXPECT_EQ(trace, Strings{"GameoverWin+"});
    RunSeconds(0.7f);
    panel.HidePanel();
    // Input goes off at the call, before the fade has moved, so a panel on its way out takes no
    // presses.
    EXPECT_FALSE(Interactable(panel));
    EXPECT_EQ(trace, (Strings{"GameoverWin+", "GameoverWin-"}));
    // Hiding fades: the view is active until the fade ends, then switched off.
    RunSeconds(0.35f);
    EXPECT_TRUE(ViewActive(panel));
    EXPECT_TRUE(panel.isPanelVisible);
    RunSeconds(0.35f);
    EXPECT_FALSE(ViewActive(panel));
    EXPECT_EQ(Alpha(panel), 0.0f);
    EXPECT_FALSE(panel.isPanelVisible);
    EXPECT_EQ(events, (Strings{"GameoverWin.PreShow", "GameoverWin.PostShow", "GameoverWin.PreHide",
                               "GameoverWin.PostHide"}));
}

TEST_F(GUIPanelTest, ARequestForTheStateThePanelIsAlreadyInDoesNothing) {
    GUIPanel& shown = MakePanel(PanelNameID::Menu, true);
    GUIPanel& hidden = MakePanel(PanelNameID::Pause, false);
    shown.ShowPanel();
    hidden.HidePanel();
    RunSeconds(1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(trace.empty());
}

TEST_F(GUIPanelTest, AnActivePanelAtAlphaZeroStillHidesWithBothEvents) {
    GUIPanel& panel = MakePanel(PanelNameID::Menu, true);
    // The test for an already hidden panel must not go by alpha. If it did, this hide would be
    // skipped, with no events and the view left active.
    panel.ViewCanvasGroup()->set_alpha(0.0f);
    panel.HidePanel();
    RunSeconds(0.8f);
    EXPECT_EQ(events, (Strings{"Menu.PreHide", "Menu.PostHide"}));
    EXPECT_FALSE(ViewActive(panel));
}

TEST_F(GUIPanelTest, APopHideIsCompleteBeforeHidePanelReturns) {
    Options options;
    options.visible = true;
    options.hide = GUIPanelAnimType::Pop;
    GUIPanel& panel = MakePanel(options);
    // No time passes between this call and the checks: a pop sets the alpha, switches off the view
    // and runs both events before it returns.
    panel.HidePanel();
    EXPECT_EQ(Alpha(panel), 0.0f);
    EXPECT_FALSE(ViewActive(panel));
    EXPECT_FALSE(panel.isPanelVisible);
    EXPECT_EQ(events, (Strings{"Menu.PreHide", "Menu.PostHide"}));
}

TEST_F(GUIPanelTest, WithoutDeactivationAHiddenPanelStaysActiveAtAlphaZero) {
    for (const GUIPanelAnimType hide : {GUIPanelAnimType::Fade, GUIPanelAnimType::Pop}) {
        Options options;
        options.visible = true;
        options.hide = hide;
        // Keeps the view active after a hide; with either hide type, the alpha alone then takes
        // the panel off the screen.
        options.enableAndDisable = false;
        GUIPanel& panel = MakePanel(options);
        panel.HidePanel();
        RunSeconds(0.8f);
        EXPECT_TRUE(ViewActive(panel));
        EXPECT_EQ(Alpha(panel), 0.0f);
        EXPECT_FALSE(panel.isPanelVisible);
        // Hiding leaves this flag on, so the invisible group still counts as blocking the pointer.
        EXPECT_TRUE(panel.ViewCanvasGroup()->blocks_pointer());
    }
}

TEST_F(GUIPanelTest, AShowCaughtMidFadeStartsOverFromWhereTheAlphaStands) {
    UseTimings(1.0f, 1.0f, 1.0f, 1.0f);
    GUIPanel& panel = MakePanel(PanelNameID::Menu);
    panel.ShowPanel();
    RunSeconds(0.5f);
    const float midway = Alpha(panel);
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 1.0f);

    panel.ShowPanel();
    // A show that interrupts a show runs PreShow again, so listeners can get it twice with no
    // PostShow in between.
    EXPECT_EQ(events, (Strings{"Menu.PreShow", "Menu.PreShow"}));
    // The first fade would have ended 1.0 s after its start, and this wait reaches 1.4 s after it.
    // An alpha still below 1 shows that the new fade takes the full 1.0 s again; it is over by
    // 1.05 s.
    RunSeconds(0.9f);
    EXPECT_LT(Alpha(panel), 1.0f);
    EXPECT_FALSE(panel.isPanelVisible);
    RunSeconds(0.15f);
    EXPECT_EQ(Alpha(panel), 1.0f);
    // The first fade was stopped: one completion only.
    EXPECT_EQ(events, (Strings{"Menu.PreShow", "Menu.PreShow", "Menu.PostShow"}));
}

TEST_F(GUIPanelTest, TheLastOfAShowAndAHideDecidesWhileAFadeRuns) {
    // A show during a hide fade: the hide never completes, so it cannot switch the view off.
    GUIPanel& reshown = MakePanel(PanelNameID::Menu, true);
    reshown.HidePanel();
    RunSeconds(0.3f);
    reshown.ShowPanel();
    RunSeconds(2.0f);
    EXPECT_TRUE(reshown.IsPanelActiveAndVIsible());
    EXPECT_TRUE(reshown.isPanelVisible);
    EXPECT_TRUE(Interactable(reshown));
    EXPECT_EQ(events, (Strings{"Menu.PreHide", "Menu.PreShow", "Menu.PostShow"}));

    // A hide during a show fade: the show never completes, and the pending switch to
    // interactable does not wake a panel on its way out.
    events.clear();
    GUIPanel& rehidden = MakePanel(PanelNameID::Pause);
    events.clear();
    rehidden.ShowPanel();
    // Too early for the switch to interactable, which is therefore still pending when the hide
    // starts.
    RunSeconds(0.2f);
    rehidden.HidePanel();
    RunSeconds(2.0f);
    EXPECT_FALSE(ViewActive(rehidden));
    EXPECT_EQ(Alpha(rehidden), 0.0f);
    EXPECT_FALSE(rehidden.isPanelVisible);
    EXPECT_FALSE(Interactable(rehidden));
    EXPECT_EQ(events, (Strings{"Pause.PreShow", "Pause.PreHide", "Pause.PostHide"}));
}

TEST_F(GUIPanelTest, WithoutTheSwitchShowAndHideLeaveInteractableAlone) {
    Options options;
    options.switchInteractable = false;
    GUIPanel& panel = MakePanel(options);
    // Each request is tested from the value it would otherwise overwrite: false before the show,
    // which would set true, and true before the hide, which would set false.
    panel.ViewCanvasGroup()->set_interactable(false);
    panel.ShowPanel();
    RunSeconds(1.0f);
    EXPECT_FALSE(Interactable(panel));
    panel.ViewCanvasGroup()->set_interactable(true);
    panel.HidePanel();
    EXPECT_TRUE(Interactable(panel));
}

TEST_F(GUIPanelTest, PanelsFadeWhileTheGameIsPaused) {
    GUIPanel& panel = MakePanel(PanelNameID::Pause);
    // Game time stands still, so both the fade and the delayed switch to interactable have to use
    // unscaled time; otherwise a pause panel would never appear.
    world->time().set_time_scale(0.0f);
    panel.ShowPanel();
    RunSeconds(0.8f);
    EXPECT_TRUE(panel.IsPanelActiveAndVIsible());
    EXPECT_TRUE(Interactable(panel));
}

TEST_F(GUIPanelTest, ChangeVisibiltyFadesTheAlphaOnlyOverHidePopusTime) {
    // The popup hide time, 0.4 s, is the only one that fits into the 0.45 s waited below; a fade
    // using another time would not reach its end value.
    UseTimings(0.7f, 0.7f, 0.7f, 0.4f);
    GUIPanel& hidden = MakePanel(PanelNameID::Menu);
    hidden.ChangeVisibilty(true);
    RunSeconds(0.45f);
    EXPECT_EQ(Alpha(hidden), 1.0f);
    // The alpha is 1, but the view is inactive and the panel is not marked visible: this call
    // bypasses the show, so nothing is on screen.
    EXPECT_FALSE(ViewActive(hidden));
    EXPECT_FALSE(hidden.isPanelVisible);
    EXPECT_FALSE(Interactable(hidden));

    // Fading out needs an active view; on an inactive one it does nothing.
    hidden.ChangeVisibilty(false);
    RunSeconds(0.45f);
    EXPECT_EQ(Alpha(hidden), 1.0f);

    GUIPanel& shown = MakePanel(PanelNameID::Gameplay, true);
    shown.ChangeVisibilty(false);
    RunSeconds(0.45f);
    EXPECT_EQ(Alpha(shown), 0.0f);
    EXPECT_TRUE(ViewActive(shown));
    // Likewise a fade to 0 leaves the panel marked visible, so this flag does not tell what the
    // alpha is.
    EXPECT_TRUE(shown.isPanelVisible);
    EXPECT_TRUE(events.empty());
}

TEST_F(GUIPanelTest, ChangeInteractableOffForTimeComesBackAfterThreeSecondsOfGameTime) {
    GUIPanel& panel = MakePanel(PanelNameID::Menu, true);
    panel.ChangeInteractableOffForTime();
    EXPECT_FALSE(Interactable(panel));
    RunSeconds(2.9f);
    EXPECT_FALSE(Interactable(panel));
    // Brings the total to 3.1 s, just past the three seconds that 2.9 s had not reached.
    RunSeconds(0.2f);
    EXPECT_TRUE(Interactable(panel));
}

class GUICanvasGroupAnimatorTest : public GuiFixture {
protected:
    // Builds a root with the animator and a child with the canvas group. The child is made first,
    // since the animator has its group as soon as it is added.
    GUICanvasGroupAnimator& MakeAnimator(bool active) {
        engine::SceneObject& root = world->scene().create_object("Animated");
        engine::SceneObject& view = world->scene().create_object("View", &root.transform());
        group = &view.add_component<engine::CanvasGroup>();
        group->set_alpha(active ? 1.0f : 0.0f);
        view.set_active(active);
        return root.add_component<GUICanvasGroupAnimator>();
    }
    engine::CanvasGroup* group = nullptr;
};

TEST_F(GUICanvasGroupAnimatorTest, OpensFromZeroAndClosesToAnInactiveView) {
    UseTimings(0.7f, 0.7f, 0.5f, 0.3f);
    GUICanvasGroupAnimator& animator = MakeAnimator(true);
    ASSERT_TRUE(animator.viewCG);
    // Starting from 0.6 makes the jump to 0 at OpenPanel visible: the animator fades in from zero,
    // where GUIPanel goes on from the current alpha.
    group->set_alpha(0.6f);
    group->set_interactable(false);

    animator.OpenPanel(false);
    EXPECT_EQ(group->alpha(), 0.0f);
    // The animator uses the popup times: 0.55 s covers the 0.5 s opening and 0.35 s the 0.3 s
    // closing, while the 0.7 s screen times would not fit.
    RunSeconds(0.55f);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(animator.isPanelVisible);
    EXPECT_FALSE(group->interactable());

    animator.ClosePanel();
    RunSeconds(0.35f);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(animator.isPanelVisible);
    EXPECT_FALSE(group->object().active_self());
}

TEST_F(GUICanvasGroupAnimatorTest, AnIndependentTimerOpensWhileTheGameIsPaused) {
    GUICanvasGroupAnimator& animator = MakeAnimator(true);
    world->time().set_time_scale(0.0f);
    group->set_alpha(0.5f);
    animator.OpenPanel(false);
    RunSeconds(1.0f);
    // On game time the fade has dropped the alpha to 0 and cannot advance from there;
    // OpenPanel(true) runs on its own timer and completes during the pause.
    EXPECT_EQ(group->alpha(), 0.0f);
    animator.OpenPanel(true);
    RunSeconds(1.0f);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(animator.isPanelVisible);
}

} // namespace
