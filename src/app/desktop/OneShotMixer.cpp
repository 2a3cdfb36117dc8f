// Mixing one-shot clips.
#include "app/desktop/OneShotMixer.h"

#include <algorithm>
#include <cmath>

namespace desktop {

// Keeps a voice for each playing clip, steps it through the clip at the ratio of the two rates,
// and sums the voices into a buffer that is then limited. The rate fallback keeps that ratio
// finite, and the minimum of one voice means there is something to replace when full.
OneShotMixer::OneShotMixer(int output_rate, size_t max_voices)
    : output_rate_(output_rate > 0 ? output_rate : 44100), max_voices_(std::max<size_t>(1, max_voices)) {}

void OneShotMixer::play(const engine::AudioClipPtr& clip, float volume) {
    // Written as a negation so a NaN volume is rejected too.
    if (!clip || clip->samples.empty() || clip->sample_rate <= 0 || !(volume > 0.0f))
        return;
    Voice voice{clip, 0.0, static_cast<double>(clip->sample_rate) / output_rate_, volume};
    if (voices_.size() >= max_voices_) {
        // Compares time left, not samples left: 1000 samples at step 2 end after 500 outputs,
        // before 600 samples at step 1.
        const auto nearest_end =
            std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
                return (a.clip->samples.size() - a.position) / a.step <
                       (b.clip->samples.size() - b.position) / b.step;
            });
        *nearest_end = std::move(voice);
        return;
    }
    voices_.push_back(std::move(voice));
}

float OneShotMixer::limit(float sample) {
    constexpr float knee = 0.75f;
    const float magnitude = std::fabs(sample);
    if (magnitude <= knee)
        return sample;
    // An input of 1.0 gives 0.75 + 0.25 * tanh(1), about 0.94.
    const float bent = knee + (1.0f - knee) * std::tanh((magnitude - knee) / (1.0f - knee));
    // For large inputs tanh rounds to 1 in float, so the cap keeps the result below 1.
    return std::copysign(std::min(bent, 0.9999f), sample);
}

void OneShotMixer::mix(float* out, size_t frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = voice.clip->samples;
        const double length = static_cast<double>(samples.size());
        for (size_t i = 0; i < frames && voice.position < length; ++i) {
            // Linear interpolation between neighbouring samples; exact when the rates agree.
            const auto index = static_cast<size_t>(voice.position);
            const float frac = static_cast<float>(voice.position - static_cast<double>(index));
            const float a = samples[index];
            // Past the last sample the clip fades towards silence instead of reading out of
            // bounds.
            const float b = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
            out[i] += (a + (b - a) * frac) * voice.volume;
            voice.position += voice.step;
        }
    }
    std::erase_if(voices_,
                  [](const Voice& v) { return v.position >= static_cast<double>(v.clip->samples.size()); });
    for (size_t i = 0; i < frames; ++i)
        out[i] = limit(out[i]);
}

} // namespace desktop
