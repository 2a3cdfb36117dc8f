// Mixing one-shots: overlapping clips add up, finished ones go, loud sums stay within [-1, 1].
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/desktop/OneShotMixer.h"

namespace {

// Plays small hand-made clips into a mixer, pulls output with mix and checks the summed samples
// and the number of voices left. A clip's place carries over from one mix call to the next, so the
// order of play and mix calls matters. The limiter is also tested alone.
engine::AudioClipPtr clip(std::vector<float> samples, int rate = 44100) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = "test";
    c->sample_rate = rate;
    c->samples = std::move(samples);
    return c;
}

TEST(OneShotMixer, OverlappingClipsAddUpAndEnd) {
    desktop::OneShotMixer mixer(44100);
    mixer.play(clip({0.1f, 0.1f, 0.1f, 0.1f}), 1.0f);
    mixer.play(clip({0.2f, 0.2f}), 0.5f);
    // Filled with 9 so that a sample mix leaves unwritten shows up.
    std::vector<float> out(6, 9.0f);
    mixer.mix(out.data(), out.size());
    // While both clips play: 0.1 * 1 + 0.2 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[1], 0.2f);
    EXPECT_FLOAT_EQ(out[2], 0.1f);
    EXPECT_FLOAT_EQ(out[3], 0.1f);
    EXPECT_FLOAT_EQ(out[4], 0.0f);
    EXPECT_EQ(mixer.voices(), 0u);
}

TEST(OneShotMixer, ClipsSpanMixCalls) {
    desktop::OneShotMixer mixer(44100);
    mixer.play(clip({0.1f, 0.2f, 0.3f}), 1.0f);
    std::vector<float> out(2);
    mixer.mix(out.data(), 2);
    // Two of three samples are used up, so the voice stays for the next call.
    EXPECT_EQ(mixer.voices(), 1u);
    mixer.mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_EQ(mixer.voices(), 0u);
}

TEST(OneShotMixer, OtherRatesAreResampled) {
    desktop::OneShotMixer mixer(44100);
    // A clip at half the rate lasts twice as many output samples.
    mixer.play(clip(std::vector<float>(100, 0.25f), 22050), 1.0f);
    // 100 samples at half the rate fill 200 outputs: index 150 is inside the clip, 210 past its
    // end.
    std::vector<float> out(300);
    mixer.mix(out.data(), out.size());
    EXPECT_FLOAT_EQ(out[150], 0.25f);
    EXPECT_FLOAT_EQ(out[210], 0.0f);
}

TEST(OneShotMixer, LoudSumsAreLimitedQuietOnesUntouched) {
    for (const float x : {-0.7f, -0.2f, 0.0f, 0.5f, 0.75f})
        EXPECT_FLOAT_EQ(desktop::OneShotMixer::limit(x), x);
    float previous = 0.75f;
    for (float x = 0.8f; x < 20.0f; x *= 1.3f) {
        const float y = desktop::OneShotMixer::limit(x);
        EXPECT_LT(y, 1.0f);
        // Equality is allowed because neighbouring large inputs may round to the same float.
        EXPECT_GE(y, previous);
        EXPECT_FLOAT_EQ(desktop::OneShotMixer::limit(-x), -y);
        previous = y;
    }
}

TEST(OneShotMixer, ManyVoicesGiveWayAndNothingBreaks) {
    desktop::OneShotMixer mixer(44100, 4);
    for (int i = 0; i < 10; ++i)
        mixer.play(clip(std::vector<float>(100 + static_cast<size_t>(i), 1.0f)), 1.0f);
    EXPECT_EQ(mixer.voices(), 4u);
    mixer.play(nullptr, 1.0f);
    mixer.play(clip({}), 1.0f);
    mixer.play(clip({1.0f}), 0.0f);
    // A null clip, an empty clip and one at zero volume neither take a voice nor push one out.
    EXPECT_EQ(mixer.voices(), 4u);
    std::vector<float> out(64);
    mixer.mix(out.data(), out.size());
    // Four full-scale voices add up to 4 before limiting.
    for (const float s : out)
        EXPECT_LT(s, 1.0f);
}

} // namespace
