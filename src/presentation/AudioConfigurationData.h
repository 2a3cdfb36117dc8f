// The audio configuration asset as plain data: per sound slot the clip names, and each clip's recipe.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "presentation/ClipRecipe.h"
#include "presentation/SoundSynth.h"

// The asset's JSON, as the parser reads it (times in seconds, pitches in Hz or note names such as
// "E6", "F#4", "Bb3"; A4 = 440 Hz; every key is checked, so a misspelling is an error):
//
//   "SampleRate": 44100, "PeakLevel": 0.35,            both optional
//   "_clipsArray_0" ... "_clipsArray_19": [names],      optional; slot N is the Sound of value N
//   "Clips": { "<name>": {
//       "duration": 0.12,                               the clip's exact length
//       "level": 0.9, "fade_in": 0.002, "fade_out": 0.01, "seed": 7,      optional
//       "voices": [ {
//           "waveform": "sine" | "triangle" | "soft_square" | "noise",
//           "start": 0, "length": 0.11, "gain": 1,
//           "attack": 0.003, "decay": 0.035, "sustain": 0, "release": 0.02,
//           "frequency": 620, "frequency_end": 310, "glide": 0.06,      tones: one pitch ...
//           "notes": ["C5", "E5", "G5"], "step": 0.12, "bend": -0.5,   ... or a sequence
//           "harmonics": [ { "ratio": 2, "gain": 0.25, "decay": 0.02 } ],
//           "filter": { "type": "lowpass" | "highpass" | "bandpass", "cutoff": 1800,
//                       "cutoff_end": 300, "q": 0.707 } } ] } }
//
// Noise takes no pitch and no harmonics: shape it with the filter. A sequence starts its notes
// `step` apart, each bent by `bend` semitones. Every voice (each note of a sequence) must end
// within its clip's duration.

// Slot N holds the clips of the sound whose value is N; slots past the last sound are spare.
inline constexpr int kAudioClipArrayCount = 20;

struct AudioConfigurationData {
    int sample_rate = 44100;
    double peak_level = 0.35;
    // `_clipsArray_0` ... `_clipsArray_19`: names of clips in `clips`.
    std::array<std::vector<std::string>, kAudioClipArrayCount> clip_arrays;
    std::map<std::string, ClipRecipe, std::less<>> clips;

    SynthSettings synth_settings() const { return {sample_rate, peak_level}; }
    const ClipRecipe* find_clip(std::string_view name) const;
};

// `data` on success; otherwise `error` names the file, where in it, and what is wrong.
struct AudioConfigurationParse {
    std::optional<AudioConfigurationData> data;
    std::string error;

    explicit operator bool() const { return data.has_value(); }
};

// The JSON key of slot `index`, e.g. "_clipsArray_3".
std::string audio_clip_array_key(int index);

// Clip names become file names when sounds are exported, so they are kept to letters, digits,
// '_' and '-' (at most 64): nothing that could name a folder or leave the export folder.
bool is_valid_clip_name(std::string_view name);

// Checks everything the synthesiser and the exporter rely on: known keys only, numbers in range,
// every voice inside its clip, every named clip defined. `file` is only used in messages. Throws
// ConfigurationError "<file>: <place in the file>: <problem>" at the first mistake.
AudioConfigurationData read_audio_configuration(const nlohmann::ordered_json& json, std::string_view file);
// The same checks, with the error as text in place of the exception.
AudioConfigurationParse parse_audio_configuration(const nlohmann::ordered_json& json, std::string_view file);

// Reads and parses the file; unreadable files and JSON syntax errors are reported the same way.
AudioConfigurationParse load_audio_configuration(const std::filesystem::path& file);
