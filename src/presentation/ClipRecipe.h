// The recipe of one synthesised clip: tones and noise placed in time, each with pitch, envelope and filter.
#pragma once

#include <cstdint>
#include <vector>

enum class Waveform {
    Sine,
    Triangle,   // band-limited: odd partials falling as 1/n^2, so high chimes do not alias
    SoftSquare, // band-limited odd partials with their ringing smoothed: a hollow, gentle buzz
    Noise,      // white noise from the clip's seed; shape it with a filter
};

enum class FilterType { None, LowPass, HighPass, BandPass };

// An extra sine partial of a tonal voice, at `ratio` times the voice's pitch.
struct Harmonic {
    double ratio = 2.0;
    double gain = 0.0;  // relative to the voice's fundamental
    double decay = 0.0; // seconds to fall to 1/e on top of the voice's envelope; 0 = no extra decay
};

// Times in seconds from the voice's note-on. The attack and the release are raised-cosine ramps,
// so a voice never starts or stops with a step.
struct VoiceEnvelope {
    double attack = 0.003;
    double decay = 0.0;    // time constant of the fall from 1 to `sustain`; 0 = hold at 1
    double sustain = 0.0;  // level the decay falls towards
    double release = 0.02; // the last `release` seconds of the voice fade to exact silence
};

// A state-variable filter whose cutoff glides exponentially from start to end over the voice.
struct VoiceFilter {
    FilterType type = FilterType::None;
    double cutoff_start = 1000.0; // Hz
    double cutoff_end = 1000.0;   // Hz
    double q = 0.707;
};

struct Voice {
    Waveform waveform = Waveform::Sine;
    double start = 0.0;  // seconds from the clip's start
    double length = 0.1; // seconds from note-on to silence, release included
    // Pitch in Hz (unused by noise). The glide is exponential, i.e. even in musical pitch.
    double frequency_start = 440.0;
    double frequency_end = 440.0;
    double glide = 0.0; // seconds the glide takes; 0 = the whole length
    double gain = 1.0;  // relative to the clip's other voices, before the clip is normalised
    VoiceEnvelope envelope;
    std::vector<Harmonic> harmonics;
    VoiceFilter filter;
};

// Every voice ends within `duration`; the rendered clip is exactly `duration` long.
struct ClipRecipe {
    double duration = 0.1;  // seconds
    double level = 1.0;     // peak as a fraction of the configured peak level
    double fade_in = 0.002; // raised-cosine fades on the whole clip: its first and last samples are 0
    double fade_out = 0.01;
    std::uint32_t seed = 1; // noise seed; the parser derives one from the clip's name unless given
    std::vector<Voice> voices;
};
