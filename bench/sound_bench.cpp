// Benchmarks of the sound synthesiser: every clip of the shipped audio configuration, as start-up makes them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <utility>

#include "bench_support.h"
#include "presentation/AudioConfigurationData.h"
#include "presentation/SoundSynth.h"

namespace {

const AudioConfigurationData& ShippedAudio() {
    static const AudioConfigurationData data = [] {
        const AudioConfigurationParse parsed =
            load_audio_configuration(ShippedAssets() / "_Configuration" / "AudioConfiguration.json");
        if (!parsed) {
            std::cerr << "sound_bench: " << parsed.error << '\n';
            std::exit(1);
        }
        return *parsed.data;
    }();
    return data;
}

// The whole start-up cost of sound: every clip, each rendered once.
void BM_SynthesizeEveryClip(benchmark::State& state) {
    const AudioConfigurationData& data = ShippedAudio();
    std::int64_t samples = 0;
    for (auto _ : state) {
        const std::map<std::string, AudioClipPtr> clips = synthesize_clips(data);
        samples = 0;
        for (const auto& [name, clip] : clips)
            samples += static_cast<std::int64_t>(clip->samples.size());
        benchmark::DoNotOptimize(clips);
    }
    state.counters["clips"] = static_cast<double>(data.clips.size());
    state.counters["samples"] = static_cast<double>(samples);
    state.SetItemsProcessed(state.iterations() * samples);
}
BENCHMARK(BM_SynthesizeEveryClip)->Unit(benchmark::kMillisecond);

// The longest clip alone, so that a costly voice or filter stands out.
void BM_SynthesizeLongestClip(benchmark::State& state) {
    const AudioConfigurationData& data = ShippedAudio();
    const std::pair<const std::string, ClipRecipe>* longest = nullptr;
    for (const auto& entry : data.clips)
        if (!longest || entry.second.duration > longest->second.duration)
            longest = &entry;
    if (!longest) {
        state.SkipWithError("the audio configuration has no clips");
        return;
    }
    for (auto _ : state) {
        AudioClip clip = synthesize_clip(longest->first, longest->second, data.synth_settings());
        benchmark::DoNotOptimize(clip);
    }
    state.SetLabel(longest->first);
}
BENCHMARK(BM_SynthesizeLongestClip)->Unit(benchmark::kMicrosecond);

// Checking the recipe file (no synthesis): the parser's part of loading the asset.
void BM_ParseAudioConfiguration(benchmark::State& state) {
    const std::filesystem::path file = ShippedAssets() / "_Configuration" / "AudioConfiguration.json";
    for (auto _ : state) {
        AudioConfigurationParse parsed = load_audio_configuration(file);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ParseAudioConfiguration)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
