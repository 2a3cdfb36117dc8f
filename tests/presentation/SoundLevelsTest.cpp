// The shipped clips side by side: none much quieter than the others, and the wall thud audible on
// small speakers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/AudioConfigurationData.h"
#include "presentation/SoundSynth.h"
#include "support/ShippedAudio.h"
#include "support/TestSupport.h"

namespace {

double Decibels(double ratio) {
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

// How loud a one-shot sounds: the RMS of its loudest 100 ms (the whole clip when shorter), the
// way a short-term meter reads it, so a long tail does not make a clip read quieter than it plays.
double Loudness(const std::vector<float>& s, int rate) {
    const std::size_t window = std::min(s.size(), static_cast<std::size_t>(rate / 10));
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i)
        sum += double{s[i]} * s[i];
    double best = sum;
    for (std::size_t i = window; i < s.size(); ++i) {
        sum += double{s[i]} * s[i] - double{s[i - window]} * s[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / static_cast<double>(window));
}

double Peak(const std::vector<float>& s) {
    double peak = 0.0;
    for (const float v : s)
        peak = std::max(peak, std::abs(double{v}));
    return peak;
}

// The share of a clip's energy at `hz` and above, from its spectrum (the bins below, summed
// directly, taken from the whole).
double ShareAbove(const std::vector<float>& s, int rate, double hz) {
    const std::size_t n = s.size();
    double total = 0.0;
    for (const float v : s)
        total += double{v} * v;
    const std::size_t below = static_cast<std::size_t>(hz * static_cast<double>(n) / rate);
    double low = 0.0;
    for (std::size_t k = 0; k < below; ++k) {
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double a = 2.0 * std::numbers::pi * static_cast<double>(k * i % n) / static_cast<double>(n);
            re += s[i] * std::cos(a);
            im -= s[i] * std::sin(a);
        }
        // Parseval: each bin but the first stands for itself and its mirror.
        low += (k == 0 ? 1.0 : 2.0) * (re * re + im * im) / static_cast<double>(n);
    }
    return total > 0.0 ? 1.0 - low / total : 0.0;
}

TEST(SoundLevels, EveryClipPlaysWithinAFewDecibelsOfTheOthers) {
    const AudioConfigurationData& data = ShippedAudioConfiguration();
    const auto clips = synthesize_clips(data);
    ASSERT_FALSE(clips.empty());
    std::vector<double> levels;
    for (const auto& [name, clip] : clips)
        levels.push_back(Decibels(Loudness(clip->samples, data.sample_rate)));
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];

    std::ostringstream table;
    table << "clip, loudness dBFS, peak dBFS, from the median dB\n";
    std::size_t i = 0;
    for (const auto& [name, clip] : clips) {
        table << name << ", " << levels[i] << ", " << Decibels(Peak(clip->samples)) << ", "
              << levels[i] - median << "\n";
        ++i;
    }
    SCOPED_TRACE(table.str());
    i = 0;
    for (const auto& [name, clip] : clips) {
        EXPECT_NEAR(levels[i], median, 3.0) << name;
        // Levelled by turning the loud ones down, never by pushing a clip past its peak.
        EXPECT_LE(Peak(clip->samples), data.peak_level + 1e-6) << name;
        ++i;
    }
}

TEST(SoundLevels, TheWallThudCarriesMostOfItsEnergyAbove200Hz) {
    const AudioConfigurationData& data = ShippedAudioConfiguration();
    const auto clips = synthesize_clips(data);
    for (const std::string& name : data.clip_arrays[2]) {
        const double share = ShareAbove(clips.at(name)->samples, data.sample_rate, 200.0);
        // Phone speakers give next to nothing below about 200 Hz: a thud all in the bass is not heard.
        EXPECT_GE(share, 0.6) << name;
    }
}

// The measure itself, on tones of known make-up.
TEST(SoundLevels, TheMeasuresReadKnownTones) {
    const int rate = 44100;
    std::vector<float> low(4410), high(4410), both(4410);
    for (std::size_t i = 0; i < low.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        low[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 100.0 * t));
        high[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * t));
        both[i] = low[i] + high[i];
    }
    EXPECT_NEAR(Loudness(high, rate), 0.5 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(ShareAbove(low, rate, 200.0), 0.0, 0.01);
    EXPECT_NEAR(ShareAbove(high, rate, 200.0), 1.0, 0.01);
    EXPECT_NEAR(ShareAbove(both, rate, 200.0), 0.5, 0.01);
}

} // namespace
