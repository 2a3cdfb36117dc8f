// The HUD's buttons take a tap from the moment the HUD opens: as play begins, after the pause card,
// after Retry and after undoing a burst (the lose card still fading out over it), the first tap on
// Pause opens the pause card.
#include "scenes/GameRunFixture.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct HudOpening {
    const char* name;
    const char* level;
    // Up to the frames just after the HUD has opened.
    const char* before;
};

void PrintTo(const HudOpening& c, std::ostream* out) {
    *out << c.name;
}

class HudTaps : public GameRun, public ::testing::WithParamInterface<HudOpening> {};

TEST_P(HudTaps, TheFirstTapOnPauseOpensThePauseCard) {
    Start({GetParam().level});
    Play(GetParam().before);
    const std::vector<std::string> road = Road({"panel"});
    const auto pausesBefore = std::count(road.begin(), road.end(), "panel Pause+");
    Play("button Pause\nframes 2");
    const std::vector<std::string> after = Road({"panel"});
    EXPECT_EQ(std::count(after.begin(), after.end(), "panel Pause+"), pausesBefore + 1);
}

// The card's own press locks the interface for a fifth of a second (lockTimer), so a tap after
// Resume, Retry or Undo comes that long after it.
INSTANTIATE_TEST_SUITE_P(
    Openings, HudTaps,
    ::testing::Values(
        HudOpening{"as_play_begins", "one_merge.level", "frames 2\nwait 0.6\ntap\nframes 4"},
        HudOpening{"after_the_pause_card", "one_merge.level",
                   "frames 2\nwait 0.6\ntap\nwait 1\nbutton Pause\nwait 1\nbutton Close\nframes 15"},
        HudOpening{"after_retry", "obstacle.level",
                   "frames 2\nwait 0.6\ntap\nwait 1\nswipe up\nidle\nwait 3\nbutton Retry\nframes 15"},
        HudOpening{"after_undoing_a_burst", "obstacle.level",
                   "frames 2\nwait 0.6\ntap\nwait 1\nswipe up\nidle\nwait 3\nbutton Undo\nframes 15"}),
    [](const ::testing::TestParamInfo<HudOpening>& info) { return std::string(info.param.name); });

} // namespace
