// The synthesiser that renders the game's sound clips from their recipes at start-up.
#include "presentation/SoundSynth.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "presentation/AudioConfigurationData.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Partials at or above this fraction of the sample rate are left out: they would fold back as
// inharmonic whistles.
constexpr double kHighestPartial = 0.45;

// Runs `work` on the calling thread and on up to `helpers` more, and returns when all are done. A
// helper the system will not start is simply not there; the page is built without threads.
template <typename Work>
void run_side_by_side(unsigned helpers, const Work& work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static_cast<void>(helpers);
    work();
#else
    std::vector<std::thread> threads;
    try {
        for (unsigned i = 0; i < helpers; ++i)
            threads.emplace_back(work);
    } catch (const std::system_error&) {}
    work();
    for (std::thread& thread : threads)
        thread.join();
#endif
}

std::size_t to_samples(double seconds, int sample_rate) {
    if (!(seconds > 0.0))
        return 0;
    return static_cast<std::size_t>(std::lround(seconds * sample_rate));
}

// A small, fully specified generator so that noise is the same on every platform and library.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(static_cast<std::int32_t>(state_)) / 2147483648.0;
    }

private:
    std::uint32_t state_;
};

std::uint32_t voice_seed(std::uint32_t clip_seed, std::size_t voice_index) {
    std::uint32_t x = clip_seed ^ (0x85EBCA6Bu * static_cast<std::uint32_t>(voice_index + 1));
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// One period of a waveform, read with linear interpolation at a position in cycles. With 4096
// points a sine comes within 3e-7 of the real one, far below what 16 bits can hold, and a
// look-up costs far less than summing partials sample by sample.
class Wavetable {
public:
    // One period of a sine.
    Wavetable() {
        for (std::size_t i = 0; i <= kSize; ++i)
            table_[i] = std::sin(kTwoPi * static_cast<double>(i) / kSize);
    }

    // sum of weights[k] * sin(2 pi (2k+1) x), the odd partials 1, 3, 5 ..., taken from `sine`
    // at whole-numbered points, so building one costs no trigonometry.
    Wavetable(const Wavetable& sine, const std::vector<double>& odd_weights) {
        for (std::size_t i = 0; i <= kSize; ++i) {
            double sum = 0.0;
            for (std::size_t k = 0; k < odd_weights.size(); ++k)
                sum += odd_weights[k] * sine.table_[((2 * k + 1) * i) % kSize];
            table_[i] = sum;
        }
    }

    double operator()(double cycles) const {
        const double x = (cycles - std::floor(cycles)) * kSize;
        const auto i = std::min(static_cast<std::size_t>(x), kSize - 1);
        const double f = x - static_cast<double>(i);
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }

private:
    static constexpr std::size_t kSize = 4096;
    std::array<double, kSize + 1> table_{};
};

const Wavetable& sine() {
    static const Wavetable table;
    return table;
}

// Rises from exactly 0 at step 0 towards 1 at step `steps`: 0.5 - 0.5 cos(pi u) = sin^2(pi u / 2).
double raised_cosine(std::size_t step, std::size_t steps) {
    if (steps == 0 || step >= steps)
        return 1.0;
    const double s = sine()(0.25 * static_cast<double>(step) / static_cast<double>(steps));
    return s * s;
}

// A trapezoidal state-variable filter: stays stable while its cutoff moves.
class StateVariableFilter {
public:
    StateVariableFilter(FilterType type, double q) : type_(type), k_(1.0 / std::max(q, 0.05)) {}

    void set_cutoff(double cutoff, int sample_rate) {
        const double nyquist_safe = 0.49 * sample_rate;
        const double g = std::tan(std::numbers::pi * std::clamp(cutoff, 10.0, nyquist_safe) / sample_rate);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    double process(double input) {
        const double v3 = input - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (type_) {
            case FilterType::LowPass:
                return v2;
            case FilterType::HighPass:
                return input - k_ * v1 - v2;
            case FilterType::BandPass:
                return k_ * v1; // unity gain at the centre, whatever the q
            case FilterType::None:
                break;
        }
        return input;
    }

private:
    FilterType type_;
    double k_;
    double a1_ = 1.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// Filter coefficients are refreshed this often; a sweep over a few hundred milliseconds cannot
// be heard to step at that rate.
constexpr std::size_t kFilterUpdateInterval = 16;

// Weights of the odd partials 1, 3, 5 ... of a tonal waveform, as many as stay clear of aliasing
// at `highest_frequency`.
std::vector<double> odd_partial_weights(Waveform waveform, double highest_frequency, int sample_rate) {
    std::vector<double> weights;
    for (int n = 1; n <= 15; n += 2) {
        if (n > 1 && n * highest_frequency >= kHighestPartial * sample_rate)
            break;
        if (waveform == Waveform::Triangle) {
            weights.push_back((((n / 2) % 2 == 0) ? 1.0 : -1.0) * 8.0 /
                              (std::numbers::pi * std::numbers::pi * n * n));
        } else {
            weights.push_back(1.0 / std::pow(n, 1.5)); // between a square's 1/n and a triangle's 1/n^2
        }
    }
    return weights;
}

// Per-sample factor of an exponential sweep from `from` to `to` over `samples` samples.
double sweep_step(double from, double to, double samples) {
    if (from <= 0.0 || to <= 0.0 || samples <= 0.0)
        return 1.0;
    return std::exp(std::log(to / from) / samples);
}

// Per-sample factor of a fall to 1/e in `seconds`; 1 when there is no fall.
double decay_step(double seconds, int sample_rate) {
    return seconds > 0.0 ? std::exp(-1.0 / (seconds * sample_rate)) : 1.0;
}

struct HarmonicState {
    double ratio;
    double level;
    double step;
};

void render_voice(const Voice& voice, std::uint32_t seed, int sample_rate, std::vector<double>& mix) {
    const std::size_t first = to_samples(voice.start, sample_rate);
    if (first >= mix.size())
        return;
    const std::size_t count = std::min(to_samples(voice.length, sample_rate), mix.size() - first);
    if (count == 0)
        return;

    const bool noise = voice.waveform == Waveform::Noise;
    const double highest = std::max(voice.frequency_start, voice.frequency_end);
    // Built per voice because how many partials stay clear of aliasing depends on its pitch.
    std::optional<Wavetable> partials;
    if (voice.waveform == Waveform::Triangle || voice.waveform == Waveform::SoftSquare) {
        partials.emplace(sine(), odd_partial_weights(voice.waveform, highest, sample_rate));
    }
    const Wavetable& wave = partials ? *partials : sine();
    std::vector<HarmonicState> harmonics;
    if (!noise) {
        for (const Harmonic& h : voice.harmonics) {
            if (h.ratio * highest < kHighestPartial * sample_rate) {
                harmonics.push_back({h.ratio, h.gain, decay_step(h.decay, sample_rate)});
            }
        }
    }

    const double glide_samples = (voice.glide > 0.0 ? voice.glide : voice.length) * sample_rate;
    const double pitch_step = sweep_step(voice.frequency_start, voice.frequency_end, glide_samples);
    const double cutoff_step =
        sweep_step(voice.filter.cutoff_start, voice.filter.cutoff_end, voice.length * sample_rate);
    const VoiceEnvelope& envelope = voice.envelope;
    const std::size_t attack = std::min(to_samples(envelope.attack, sample_rate), count);
    const std::size_t release = std::min(to_samples(envelope.release, sample_rate), count);
    const double fall_step = decay_step(envelope.decay, sample_rate);

    NoiseSource source(seed);
    StateVariableFilter filter(voice.filter.type, voice.filter.q);
    double frequency = voice.frequency_start;
    double cutoff = voice.filter.cutoff_start;
    double fall = 1.0; // the decay's progress from 1 towards 0
    double cycles = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        double value = 0.0;
        if (noise) {
            value = source.next();
        } else {
            value = wave(cycles);
            for (HarmonicState& h : harmonics) {
                value += h.level * sine()(h.ratio * cycles);
                h.level *= h.step;
            }
            cycles += frequency / sample_rate;
            if (static_cast<double>(i) < glide_samples)
                frequency *= pitch_step;
        }
        if (voice.filter.type != FilterType::None) {
            if (i % kFilterUpdateInterval == 0)
                filter.set_cutoff(cutoff, sample_rate);
            cutoff *= cutoff_step;
            value = filter.process(value);
        }

        double level = 1.0;
        if (i < attack) {
            level = raised_cosine(i, attack);
        } else if (envelope.decay > 0.0) {
            level = envelope.sustain + (1.0 - envelope.sustain) * fall;
            fall *= fall_step;
        }
        const std::size_t from_end = count - 1 - i;
        if (from_end < release)
            level *= raised_cosine(from_end, release);
        mix[first + i] += voice.gain * level * value;
    }
}

void normalise(std::vector<double>& mix, double target_peak) {
    double peak = 0.0;
    for (const double s : mix)
        peak = std::max(peak, std::abs(s));
    if (!(peak > 1e-12) || !std::isfinite(peak)) {
        std::fill(mix.begin(), mix.end(), 0.0);
        return;
    }
    const double scale = target_peak / peak;
    for (double& s : mix)
        s *= scale;
}

void fade_ends(std::vector<double>& mix, const ClipRecipe& recipe, int sample_rate) {
    const std::size_t n = mix.size();
    // At least one sample each way, so the clip always starts and ends on exact silence.
    const std::size_t in = std::clamp<std::size_t>(to_samples(recipe.fade_in, sample_rate), 1, n);
    const std::size_t out = std::clamp<std::size_t>(to_samples(recipe.fade_out, sample_rate), 1, n);
    for (std::size_t i = 0; i < in; ++i)
        mix[i] *= raised_cosine(i, in);
    for (std::size_t j = 0; j < out; ++j)
        mix[n - 1 - j] *= raised_cosine(j, out);
}

} // namespace

AudioClip synthesize_clip(std::string name, const ClipRecipe& recipe, const SynthSettings& settings) {
    const int sample_rate = settings.sample_rate > 0 ? settings.sample_rate : 44100;
    std::vector<double> mix(std::max<std::size_t>(to_samples(recipe.duration, sample_rate), 2), 0.0);
    for (std::size_t v = 0; v < recipe.voices.size(); ++v) {
        render_voice(recipe.voices[v], voice_seed(recipe.seed, v), sample_rate, mix);
    }
    const double target = std::clamp(settings.peak_level * recipe.level, 0.0, 1.0);
    normalise(mix, target);
    fade_ends(mix, recipe, sample_rate);

    AudioClip clip{std::move(name), sample_rate, {}};
    // The largest float not above the target, so that rounding to float cannot lift the peak.
    float limit = static_cast<float>(target);
    if (static_cast<double>(limit) > target)
        limit = std::nextafter(limit, 0.0f);
    clip.samples.reserve(mix.size());
    for (const double s : mix)
        clip.samples.push_back(std::clamp(static_cast<float>(s), -limit, limit));
    return clip;
}

std::map<std::string, AudioClipPtr> synthesize_clips(const AudioConfigurationData& data) {
    using Recipe = std::pair<const std::string, ClipRecipe>;
    std::vector<const Recipe*> recipes;
    for (const Recipe& recipe : data.clips)
        recipes.push_back(&recipe);
    const SynthSettings settings = data.synth_settings();
    // Each clip depends on its recipe alone, so they are rendered side by side on the machine's
    // cores, each on whichever thread takes it: the same samples, a fraction of the start-up.
    std::vector<AudioClipPtr> rendered(recipes.size());
    std::atomic<std::size_t> next{0};
    std::mutex failure_lock;
    std::exception_ptr failure;
    const auto render = [&] {
        try {
            for (std::size_t i = next++; i < recipes.size(); i = next++)
                rendered[i] = std::make_shared<const AudioClip>(
                    synthesize_clip(recipes[i]->first, recipes[i]->second, settings));
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failure_lock);
            failure = std::current_exception();
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    run_side_by_side(static_cast<unsigned>(std::min(cores, std::max<std::size_t>(recipes.size(), 1)) - 1),
                     render);
    if (failure)
        std::rethrow_exception(failure);
    std::map<std::string, AudioClipPtr> clips;
    for (std::size_t i = 0; i < recipes.size(); ++i)
        clips.emplace(recipes[i]->first, std::move(rendered[i]));
    return clips;
}
