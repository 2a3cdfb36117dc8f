// The headless recorders keep a bounded ring: fed past it, each keeps the newest entries in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/recent_window.h"
#include "engine/headless/recording_analytics.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_haptics.h"

namespace {

// Feeds each recorder more entries than it can hold and checks that the newest kRecentWindow
// remain, oldest first. The ring is tried alone with small windows, then come the audio, haptics
// and analytics recorders. Audio clips and reports are named by their place in the sequence, so a
// lost or misplaced one shows as a wrong name: with 37 fed past the window, the first name kept is
// "37".
constexpr std::size_t kFed = engine::kRecentWindow + 37;

TEST(RecordingWindow, TheRingHoldsTheNewestEntriesInOrder) {
    // The numbers pushed are 0 to fed - 1, so kept is the last min(window, fed) of them: window 4
    // fed 11 leaves 7 to 10. fed must be at least 1, since back() is read after the pushes.
    struct Case {
        std::size_t window;
        int fed;
        std::vector<int> kept;
    };
    const std::vector<Case> cases = {
        {3, 2, {0, 1}},                            // under the window: all kept
        {3, 3, {0, 1, 2}},                         // exactly full
        {3, 7, {4, 5, 6}},                         // past it: the oldest go first
        {1, 4, {3}},       {4, 11, {7, 8, 9, 10}}, // round the ring more than twice
    };
    for (const Case& c : cases) {
        engine::RecentRing<int> entries(c.window);
        for (int i = 0; i < c.fed; ++i)
            entries.push(i);
        EXPECT_EQ(entries.to_vector(), c.kept) << "window " << c.window << ", fed " << c.fed;
        EXPECT_EQ(entries.back(), c.fed - 1);
        std::vector<int> walked;
        for (int entry : entries)
            walked.push_back(entry);
        EXPECT_EQ(walked, c.kept);
    }
    engine::RecentRing<int> cleared(2);
    // Three pushes into two places overwrite the 0, so clear() meets a ring that has already
    // wrapped; neither 1 nor 2 may show up beside the 9.
    for (int i = 0; i < 3; ++i)
        cleared.push(i);
    cleared.clear();
    cleared.push(9);
    EXPECT_EQ(cleared.to_vector(), std::vector<int>{9});
}

TEST(RecordingWindow, AudioKeepsTheNewestOneShotsInOrder) {
    engine::RecordingAudio audio;
    for (std::size_t i = 0; i < kFed; ++i) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = std::to_string(i);
        audio.play_one_shot(clip, 1.0f);
    }
    ASSERT_EQ(audio.played().size(), engine::kRecentWindow);
    for (std::size_t i = 0; i < engine::kRecentWindow; ++i)
        ASSERT_EQ(audio.played()[i].clip, std::to_string(kFed - engine::kRecentWindow + i)) << i;
}

TEST(RecordingWindow, HapticsKeepTheNewestPulsesInOrder) {
    engine::RecordingHaptics haptics;
    // All light, then one of each other kind: the window ends with them, in the order they came.
    for (std::size_t i = 0; i < kFed; ++i)
        haptics.pulse(engine::HapticPulse::light);
    haptics.pulse(engine::HapticPulse::success);
    haptics.pulse(engine::HapticPulse::failure);
    haptics.pulse(engine::HapticPulse::medium);
    const std::vector<engine::HapticPulse> pulses = haptics.pulses().to_vector();
    // Stops the test on a wrong size, because end() - 4 below needs at least four pulses.
    ASSERT_EQ(pulses.size(), engine::kRecentWindow);
    EXPECT_EQ(std::vector<engine::HapticPulse>(pulses.end() - 4, pulses.end()),
              (std::vector<engine::HapticPulse>{engine::HapticPulse::light, engine::HapticPulse::success,
                                                engine::HapticPulse::failure, engine::HapticPulse::medium}));
}

TEST(RecordingWindow, AnalyticsKeepsTheNewestReportsInOrderAndTheListenerHearsThemAll) {
    engine::RecordingAnalytics analytics;
    std::size_t heard = 0;
    std::string last_heard;
    // Both locals are captured by reference and destroyed before analytics, so nothing may be sent
    // once they are gone.
    analytics.set_listener([&](const engine::AnalyticsReport& r) {
        ++heard;
        last_heard = r.name;
    });
    for (std::size_t i = 0; i < kFed; ++i)
        analytics.send({std::to_string(i), {}});
    EXPECT_EQ(heard, kFed);
    EXPECT_EQ(last_heard, std::to_string(kFed - 1));
    ASSERT_EQ(analytics.reports().size(), engine::kRecentWindow);
    for (std::size_t i = 0; i < engine::kRecentWindow; ++i)
        ASSERT_EQ(analytics.reports()[i].name, std::to_string(kFed - engine::kRecentWindow + i)) << i;
}

} // namespace
