// Fuzz target: the audio configuration's recipes, checked, and synthesised when they pass.
//
// Run it with -max_len=131072 (fuzz/run.sh does): libFuzzer's default 4 KiB cannot reach the deep
// nesting (tens of thousands of "[") that once overflowed the stack.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/Configuration.h"
#include "core/ConfigurationReader.h"
#include "fuzz_support.h"
#include "presentation/AudioConfigurationData.h"
#include "presentation/SoundSynth.h"

namespace {

// Samples times voices (harmonics counted as voices) that one run may synthesise: enough for every
// recipe a fuzzer builds quickly, while a 5-second, 64-voice file would stall the search.
constexpr double kSynthesisBudget = 4e6;

double SynthesisCost(const AudioConfigurationData& data) {
    double cost = 0;
    for (const auto& [name, recipe] : data.clips) {
        double voices = 0;
        for (const Voice& voice : recipe.voices)
            voices += 1.0 + static_cast<double>(voice.harmonics.size());
        cost += recipe.duration * data.sample_rate * voices;
    }
    return cost;
}

void CheckClip(const AudioClip& clip, const ClipRecipe& recipe, const SynthSettings& settings) {
    const auto expected =
        static_cast<std::size_t>(std::max(2.0, std::round(recipe.duration * settings.sample_rate)));
    fuzz::Check(clip.sample_rate == settings.sample_rate, "a clip has the configured sample rate");
    fuzz::Check(clip.samples.size() == expected, "a clip is exactly its duration long");
    fuzz::Check(clip.samples.front() == 0.0f && clip.samples.back() == 0.0f,
                "a clip starts and ends in silence");
    const double peak = settings.peak_level * recipe.level;
    for (const float sample : clip.samples) {
        fuzz::Check(std::isfinite(sample), "every sample is a number");
        fuzz::Check(std::fabs(sample) <= peak * 1.0001 + 1e-6, "no sample is louder than the clip's peak");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Parsed as the game loads the file: too deep a nesting is refused before anything walks it.
    nlohmann::ordered_json json;
    try {
        json = ParseConfigurationJson(text, "fuzz.json");
    } catch (const ConfigurationError& error) {
        fuzz::Check(!error.problem().empty(), "a configuration error says what is wrong");
        return 0;
    } catch (const nlohmann::json::exception&) {
        // As the loader: a syntax error, or a number out of a double's range.
        return 0;
    }
    const AudioConfigurationParse parsed = parse_audio_configuration(json, "fuzz.json");
    fuzz::Check(parsed.data.has_value() == parsed.error.empty(), "a parse has either data or an error");
    if (!parsed || SynthesisCost(*parsed.data) > kSynthesisBudget)
        return 0;
    const AudioConfigurationData& config = *parsed.data;
    for (const auto& [name, recipe] : config.clips)
        CheckClip(synthesize_clip(name, recipe, config.synth_settings()), recipe, config.synth_settings());
    return 0;
}
