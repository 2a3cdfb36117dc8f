// The synthesiser, and the clips the game ships: length, level, silent ends, distinct variants.
#include "presentation/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "presentation/AudioConfigurationData.h"
#include "support/ShippedAudio.h"
#include "support/TestSupport.h"

namespace {

double peak_of(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double peak = 0.0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(double{samples[i]}));
    return peak;
}

// Upward zero crossings per second over [from, to).
double pitch_of(const std::vector<float>& samples, int rate, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ? 1 : 0;
    return crossings * static_cast<double>(rate) / static_cast<double>(to - from);
}

Voice tone(double frequency, double length, Waveform waveform = Waveform::Sine) {
    Voice voice;
    voice.waveform = waveform;
    voice.length = length;
    voice.frequency_start = voice.frequency_end = frequency;
    return voice;
}

ClipRecipe recipe_of(double duration, std::vector<Voice> voices) {
    ClipRecipe recipe;
    recipe.duration = duration;
    recipe.voices = std::move(voices);
    return recipe;
}

TEST(ShippedSounds, EveryGameSoundHasClipsAndTheFrequentOnesHaveVariants) {
    const auto& arrays = ShippedAudioConfiguration().clip_arrays;
    for (int sound = 1; sound <= 6; ++sound)
        EXPECT_FALSE(arrays[sound].empty()) << "sound " << sound;
    // Merge, WallHit, Coin and Swipe repeat all through a level; alternating clips keeps them from droning.
    for (int sound = 1; sound <= 4; ++sound)
        EXPECT_GE(arrays[sound].size(), 2u) << "sound " << sound;
}

TEST(ShippedSounds, EveryClipHasItsLengthItsLevelAndSilentEnds) {
    const AudioConfigurationData& data = ShippedAudioConfiguration();
    ASSERT_FALSE(data.clips.empty());
    for (const auto& [name, shared] : synthesize_clips(data)) {
        SCOPED_TRACE(name);
        const AudioClip& clip = *shared;
        const ClipRecipe& recipe = *data.find_clip(name);
        const auto& s = clip.samples;
        EXPECT_EQ(clip.sample_rate, data.sample_rate);
        EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(recipe.duration * data.sample_rate)));
        EXPECT_GT(clip.length_seconds(), 0.05); // long enough to be heard as what it is
        EXPECT_LT(clip.length_seconds(), 1.5);  // a one-shot, not a phrase

        const double target = data.peak_level * recipe.level;
        EXPECT_LE(peak_of(s), 1.0);
        EXPECT_LE(peak_of(s), target);
        EXPECT_GE(peak_of(s), 0.7 * target); // normalised, not left faint

        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        const std::size_t ms = static_cast<std::size_t>(data.sample_rate / 1000);
        // The voices have faded out before the clip ends, rather than being cut off by its fade.
        EXPECT_LT(peak_of(s, s.size() - 2 * ms), 0.01 * target);
        EXPECT_LT(peak_of(s, 0, ms / 4), 0.1 * target); // the onset ramps up, it does not step
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
    }
}

// The set is rendered on several threads at once: each clip must still be its own recipe's, sample
// for sample what rendering it alone gives, under its own name.
TEST(ShippedSounds, TheWholeSetIsEachClipRenderedAlone) {
    const AudioConfigurationData& data = ShippedAudioConfiguration();
    const auto clips = synthesize_clips(data);
    ASSERT_EQ(clips.size(), data.clips.size());
    for (const auto& [name, recipe] : data.clips) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(clips.contains(name));
        const AudioClip alone = synthesize_clip(name, recipe, data.synth_settings());
        EXPECT_EQ(clips.at(name)->name, name);
        EXPECT_EQ(clips.at(name)->samples, alone.samples);
    }
}

TEST(ShippedSounds, VariantsOfOneSoundSoundDifferent) {
    const AudioConfigurationData& data = ShippedAudioConfiguration();
    const auto clips = synthesize_clips(data);
    for (const auto& names : data.clip_arrays) {
        for (std::size_t a = 0; a < names.size(); ++a) {
            for (std::size_t b = a + 1; b < names.size(); ++b) {
                const auto& x = clips.at(names[a])->samples;
                const auto& y = clips.at(names[b])->samples;
                double difference = 0.0, energy = 0.0;
                for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
                    const double u = i < x.size() ? x[i] : 0.0;
                    const double v = i < y.size() ? y[i] : 0.0;
                    difference += (u - v) * (u - v);
                    energy += u * u;
                }
                EXPECT_GT(difference, 0.1 * energy) << names[a] << " and " << names[b];
            }
        }
    }
}

TEST(ShippedSounds, AnyThreeOverlappingClipsStayBelowFullScale) {
    std::vector<double> peaks;
    for (const auto& [name, clip] : synthesize_clips(ShippedAudioConfiguration()))
        peaks.push_back(peak_of(clip->samples));
    std::sort(peaks.rbegin(), peaks.rend());
    ASSERT_GE(peaks.size(), 3u);
    EXPECT_LE(peaks[0] + peaks[1] + peaks[2], 1.0);
}

TEST(ShippedSounds, RenderTheSameOnEveryRun) {
    const auto first = synthesize_clips(ShippedAudioConfiguration());
    const auto second = synthesize_clips(ShippedAudioConfiguration());
    for (const auto& [name, clip] : first)
        EXPECT_EQ(clip->samples, second.at(name)->samples) << name;
}

TEST(SoundSynth, TonesSoundAtTheirPitchAndGlidesMoveIt) {
    struct Case {
        Waveform waveform;
        double from, to;
    };
    for (const Case c : {Case{Waveform::Sine, 1000, 1000}, Case{Waveform::Triangle, 440, 440},
                         Case{Waveform::SoftSquare, 300, 300}, Case{Waveform::Sine, 800, 200}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Voice voice = tone(c.from, 1.0, c.waveform);
        voice.frequency_end = c.to;
        const AudioClip clip = synthesize_clip("t", recipe_of(1.0, {voice}));
        // Glides are exponential, even in musical pitch: half-way from 800 to 200 Hz is 400 Hz.
        const std::size_t tenth = clip.samples.size() / 10;
        for (const std::size_t at : {std::size_t{0}, std::size_t{5}, std::size_t{9}}) {
            const double expected = c.from * std::pow(c.to / c.from, (static_cast<double>(at) + 0.5) / 10.0);
            // Counting crossings over a tenth of a second measures to the nearest 10 Hz.
            EXPECT_NEAR(pitch_of(clip.samples, 44100, at * tenth, (at + 1) * tenth), expected,
                        0.03 * expected + 10.0)
                << "tenth " << at;
        }
    }
}

TEST(SoundSynth, LoudMixesAreBroughtDownToThePeakLevel) {
    Voice loud = tone(220, 0.2);
    loud.gain = 4.0;
    const ClipRecipe recipe = recipe_of(0.2, {loud, loud, tone(330, 0.2)});
    for (const double peak : {0.1, 0.35, 1.0}) {
        const AudioClip clip = synthesize_clip("loud", recipe, {44100, peak});
        EXPECT_LE(peak_of(clip.samples), peak);
        EXPECT_GT(peak_of(clip.samples), 0.95 * peak);
    }
}

TEST(SoundSynth, VoicesSoundOnlyWhereTheyArePlaced) {
    Voice late = tone(500, 0.1);
    late.start = 0.2;
    const AudioClip clip = synthesize_clip("late", recipe_of(0.35, {late}));
    const std::size_t start = static_cast<std::size_t>(0.2 * 44100);
    const std::size_t end = static_cast<std::size_t>(0.3 * 44100);
    EXPECT_EQ(peak_of(clip.samples, 0, start), 0.0);
    EXPECT_EQ(peak_of(clip.samples, end), 0.0);
    EXPECT_GT(peak_of(clip.samples, start, end), 0.3);
    // It ramps in and out rather than starting or stopping with a click, even mid-clip.
    EXPECT_LT(peak_of(clip.samples, start, start + 11), 0.05);
    EXPECT_LT(peak_of(clip.samples, end - 22, end), 0.05);
}

TEST(SoundSynth, ClipsThatMakeNoSoundOrOverrunStaySafe) {
    Voice silent = tone(440, 0.1);
    silent.gain = 0.0;
    const AudioClip quiet = synthesize_clip("quiet", recipe_of(0.1, {silent}));
    EXPECT_EQ(quiet.samples.size(), 4410u);
    EXPECT_EQ(peak_of(quiet.samples), 0.0);

    // A voice built in code that runs past its clip is cut, and the clip still ends on silence.
    const AudioClip cut = synthesize_clip("cut", recipe_of(0.05, {tone(440, 0.5)}));
    EXPECT_EQ(cut.samples.size(), 2205u);
    EXPECT_EQ(cut.samples.back(), 0.0f);

    const AudioClip tiny = synthesize_clip("tiny", recipe_of(0.0, {tone(440, 0.1)}));
    EXPECT_EQ(tiny.samples, (std::vector<float>{0.0f, 0.0f}));
}

TEST(SoundSynth, NoiseFollowsItsSeed) {
    Voice hiss;
    hiss.waveform = Waveform::Noise;
    hiss.length = 0.1;
    hiss.filter = {FilterType::BandPass, 800, 3000, 1.0};
    ClipRecipe recipe = recipe_of(0.1, {hiss});
    recipe.seed = 7;
    const AudioClip a = synthesize_clip("a", recipe);
    const AudioClip again = synthesize_clip("a", recipe);
    recipe.seed = 8;
    const AudioClip other = synthesize_clip("a", recipe);
    EXPECT_EQ(a.samples, again.samples);
    EXPECT_NE(a.samples, other.samples);
    EXPECT_GT(peak_of(a.samples), 0.3);
}

} // namespace
