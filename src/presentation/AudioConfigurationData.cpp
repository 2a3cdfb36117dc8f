// The audio configuration asset as plain data: per sound slot the clip names, and each clip's recipe.
#include "presentation/AudioConfigurationData.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Limits that keep a recipe a short one-shot and its rendering cheap at start-up.
constexpr double kLongestClip = 5.0; // seconds
constexpr std::size_t kMostVoices = 64;
constexpr std::size_t kMostHarmonics = 16;
constexpr std::size_t kMostNotes = 32;
// Ramps shorter than a millisecond are heard as clicks.
constexpr double kShortestRamp = 0.001;
// Boundaries are compared with a little slack so that "0.1 + 0.2" still fits in "0.3".
constexpr double kSlack = 1e-9;

// Thrown only inside this file and turned into the parse's error text.
struct ParseFailure {
    std::string message;
};

[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw ParseFailure{path.empty() ? problem : path + ": " + problem};
}

std::string format_number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string range_text(double min, double max, const char* unit) {
    std::string text = "from " + format_number(min) + " to " + format_number(max);
    if (unit != nullptr && *unit != '\0')
        text += std::string(" ") + unit;
    return text;
}

// Reads the fields of one JSON object and, once done, refuses any it did not read: a misspelt
// key would otherwise be ignored and leave a sound silently different from what was meant.
class ObjectReader {
public:
    ObjectReader(const json& value, std::string path) : value_(value), path_(std::move(path)) {
        if (!value_.is_object())
            fail(path_.empty() ? "the file" : path_, "must be a JSON object");
    }

    const std::string& path() const { return path_; }
    std::string path_of(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    const json* find(std::string_view key) {
        read_.emplace(key);
        const auto it = value_.find(std::string(key));
        return it == value_.end() ? nullptr : &*it;
    }

    const json& require(std::string_view key) {
        const json* value = find(key);
        if (value == nullptr)
            fail(path_of(key), "is missing");
        return *value;
    }

    bool has(std::string_view key) const { return value_.contains(std::string(key)); }

    double number(std::string_view key, double fallback, double min, double max, const char* unit) {
        const json* value = find(key);
        if (value == nullptr)
            return fallback;
        return number_in_range(*value, path_of(key), min, max, unit);
    }

    double required_number(std::string_view key, double min, double max, const char* unit) {
        return number_in_range(require(key), path_of(key), min, max, unit);
    }

    static double number_in_range(const json& value, const std::string& path, double min, double max,
                                  const char* unit) {
        if (!value.is_number())
            fail(path, "must be a number " + range_text(min, max, unit));
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < min - kSlack || number > max + kSlack) {
            fail(path, "is " + format_number(number) + ", must be " + range_text(min, max, unit));
        }
        return number;
    }

    void reject_unknown() const {
        for (const auto& [key, unused] : value_.items()) {
            if (read_.count(key) == 0)
                fail(path_of(key), "is not a known field");
        }
    }

private:
    const json& value_;
    std::string path_;
    std::set<std::string, std::less<>> read_;
};

// "A4" is 440 Hz; sharps '#' and flats 'b' follow the letter; octaves -1 to 9.
std::optional<double> note_frequency(std::string_view name) {
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return std::nullopt;
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    std::string_view octave_text = name.substr(at);
    bool negative = false;
    if (!octave_text.empty() && octave_text[0] == '-') {
        negative = true;
        octave_text.remove_prefix(1);
    }
    if (octave_text.size() != 1 || octave_text[0] < '0' || octave_text[0] > '9')
        return std::nullopt;
    const int octave = (negative ? -1 : 1) * (octave_text[0] - '0');
    if (octave < -1)
        return std::nullopt;
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct PitchLimits {
    double lowest = 20.0;
    double highest = 20000.0;
};

double read_pitch(const json& value, const std::string& path, const PitchLimits& limits) {
    if (value.is_string()) {
        const auto frequency = note_frequency(value.get<std::string>());
        if (!frequency)
            fail(path, "\"" + value.get<std::string>() + "\" is not a note name such as \"E6\" or \"F#4\"");
        if (*frequency < limits.lowest || *frequency > limits.highest) {
            fail(path, "note \"" + value.get<std::string>() + "\" is outside " +
                           range_text(limits.lowest, limits.highest, "Hz"));
        }
        return *frequency;
    }
    if (!value.is_number())
        fail(path, "must be a frequency in Hz or a note name such as \"E6\"");
    return ObjectReader::number_in_range(value, path, limits.lowest, limits.highest, "Hz");
}

Waveform read_waveform(const json& value, const std::string& path) {
    static const std::map<std::string, Waveform, std::less<>> kNames = {{"sine", Waveform::Sine},
                                                                        {"triangle", Waveform::Triangle},
                                                                        {"soft_square", Waveform::SoftSquare},
                                                                        {"noise", Waveform::Noise}};
    if (value.is_string()) {
        const auto it = kNames.find(value.get<std::string>());
        if (it != kNames.end())
            return it->second;
    }
    fail(path, "must be one of \"sine\", \"triangle\", \"soft_square\", \"noise\"");
}

VoiceFilter read_filter(const json& value, const std::string& path, const PitchLimits& limits) {
    ObjectReader in(value, path);
    static const std::map<std::string, FilterType, std::less<>> kTypes = {{"lowpass", FilterType::LowPass},
                                                                          {"highpass", FilterType::HighPass},
                                                                          {"bandpass", FilterType::BandPass}};
    const json& type = in.require("type");
    const auto it = type.is_string() ? kTypes.find(type.get<std::string>()) : kTypes.end();
    if (it == kTypes.end())
        fail(in.path_of("type"), "must be one of \"lowpass\", \"highpass\", \"bandpass\"");
    VoiceFilter filter;
    filter.type = it->second;
    filter.cutoff_start = read_pitch(in.require("cutoff"), in.path_of("cutoff"), limits);
    const json* end = in.find("cutoff_end");
    filter.cutoff_end =
        end != nullptr ? read_pitch(*end, in.path_of("cutoff_end"), limits) : filter.cutoff_start;
    filter.q = in.number("q", 0.707, 0.1, 20.0, "");
    in.reject_unknown();
    return filter;
}

std::vector<Harmonic> read_harmonics(const json& value, const std::string& path) {
    if (!value.is_array())
        fail(path, "must be a list of {\"ratio\", \"gain\"} objects");
    if (value.size() > kMostHarmonics)
        fail(path, "has more than " + std::to_string(kMostHarmonics) + " harmonics");
    std::vector<Harmonic> harmonics;
    for (std::size_t i = 0; i < value.size(); ++i) {
        ObjectReader in(value[i], path + "[" + std::to_string(i) + "]");
        Harmonic h;
        h.ratio = in.required_number("ratio", 0.25, 32.0, "times the pitch");
        h.gain = in.required_number("gain", 0.0, 4.0, "");
        h.decay = in.number("decay", 0.0, 0.0, kLongestClip, "seconds");
        in.reject_unknown();
        harmonics.push_back(h);
    }
    return harmonics;
}

// One voice of the JSON, or several when it plays a sequence of "notes" one "step" apart.
std::vector<Voice> read_voices(const json& value, const std::string& path, double duration,
                               const PitchLimits& limits) {
    ObjectReader in(value, path);
    Voice voice;
    voice.waveform = read_waveform(in.require("waveform"), in.path_of("waveform"));
    voice.start = in.number("start", 0.0, 0.0, duration, "seconds");
    voice.length = in.required_number("length", kShortestRamp * 2, duration, "seconds");
    voice.gain = in.number("gain", 1.0, 0.0, 4.0, "");
    voice.envelope.attack =
        in.number("attack", voice.envelope.attack, kShortestRamp, voice.length, "seconds");
    voice.envelope.decay = in.number("decay", 0.0, 0.0, kLongestClip, "seconds");
    voice.envelope.sustain = in.number("sustain", 0.0, 0.0, 1.0, "");
    voice.envelope.release =
        in.number("release", voice.envelope.release, kShortestRamp, voice.length, "seconds");
    if (voice.envelope.attack + voice.envelope.release > voice.length + kSlack) {
        fail(path, "attack and release together (" +
                       format_number(voice.envelope.attack + voice.envelope.release) +
                       " s) are longer than the voice's length (" + format_number(voice.length) + " s)");
    }
    if (const json* filter = in.find("filter"))
        voice.filter = read_filter(*filter, in.path_of("filter"), limits);

    std::vector<double> pitches;
    double step = 0.0;
    std::optional<double> frequency_end;
    double bend = 0.0;
    if (voice.waveform == Waveform::Noise) {
        for (const char* key :
             {"frequency", "frequency_end", "bend", "glide", "notes", "step", "harmonics"}) {
            if (in.has(key))
                fail(in.path_of(key), "does not apply to noise; shape noise with \"filter\"");
        }
        pitches.push_back(0.0);
    } else {
        if (const json* harmonics = in.find("harmonics")) {
            voice.harmonics = read_harmonics(*harmonics, in.path_of("harmonics"));
        }
        const json* frequency = in.find("frequency");
        const json* notes = in.find("notes");
        if ((frequency == nullptr) == (notes == nullptr))
            fail(path, "needs exactly one of \"frequency\" and \"notes\"");
        if (frequency != nullptr) {
            if (in.has("step"))
                fail(in.path_of("step"), "only applies to \"notes\"");
            pitches.push_back(read_pitch(*frequency, in.path_of("frequency"), limits));
        } else {
            if (!notes->is_array() || notes->empty() || notes->size() > kMostNotes) {
                fail(in.path_of("notes"), "must be a list of 1 to " + std::to_string(kMostNotes) + " notes");
            }
            for (std::size_t i = 0; i < notes->size(); ++i) {
                pitches.push_back(
                    read_pitch((*notes)[i], in.path_of("notes") + "[" + std::to_string(i) + "]", limits));
            }
            step = notes->size() > 1 ? in.required_number("step", 0.0, duration, "seconds")
                                     : in.number("step", 0.0, 0.0, duration, "seconds");
            if (in.has("frequency_end")) {
                fail(in.path_of("frequency_end"), "cannot be used with \"notes\"; use \"bend\" in semitones");
            }
        }
        if (in.has("frequency_end") && in.has("bend"))
            fail(path, "takes \"frequency_end\" or \"bend\", not both");
        if (const json* end = in.find("frequency_end"))
            frequency_end = read_pitch(*end, in.path_of("frequency_end"), limits);
        bend = in.number("bend", 0.0, -48.0, 48.0, "semitones");
        voice.glide = in.number("glide", 0.0, 0.0, voice.length, "seconds");
    }
    in.reject_unknown();

    if (pitches.size() > kMostVoices)
        fail(path, "makes more than " + std::to_string(kMostVoices) + " voices");
    const double last_end = voice.start + step * static_cast<double>(pitches.size() - 1) + voice.length;
    if (last_end > duration + kSlack) {
        fail(path, "ends at " + format_number(last_end) + " s, after the clip's duration of " +
                       format_number(duration) + " s");
    }

    std::vector<Voice> voices;
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        Voice note = voice;
        note.start = voice.start + step * static_cast<double>(i);
        note.frequency_start = pitches[i];
        note.frequency_end = frequency_end.value_or(pitches[i] * std::pow(2.0, bend / 12.0));
        if (voice.waveform != Waveform::Noise &&
            (note.frequency_end < limits.lowest || note.frequency_end > limits.highest)) {
            fail(path, "bends to " + format_number(note.frequency_end) + " Hz, outside " +
                           range_text(limits.lowest, limits.highest, "Hz"));
        }
        voices.push_back(std::move(note));
    }
    return voices;
}

std::uint32_t name_seed(std::string_view name) {
    std::uint32_t hash = 2166136261u; // FNV-1a: stable across platforms, unlike std::hash
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

ClipRecipe read_clip(const std::string& name, const json& value, const std::string& path,
                     const PitchLimits& limits) {
    ObjectReader in(value, path);
    ClipRecipe clip;
    clip.duration = in.required_number("duration", 0.01, kLongestClip, "seconds");
    clip.level = in.number("level", 1.0, 0.01, 1.0, "");
    clip.fade_in = in.number("fade_in", clip.fade_in, 0.0, clip.duration / 2, "seconds");
    clip.fade_out = in.number("fade_out", clip.fade_out, 0.0, clip.duration / 2, "seconds");
    clip.seed = name_seed(name);
    if (const json* seed = in.find("seed")) {
        if (!seed->is_number_integer() || seed->get<std::int64_t>() < 0 ||
            seed->get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max()) {
            fail(in.path_of("seed"), "must be a whole number from 0 to 4294967295");
        }
        clip.seed = static_cast<std::uint32_t>(seed->get<std::int64_t>());
    }
    const json& voices = in.require("voices");
    if (!voices.is_array() || voices.empty())
        fail(in.path_of("voices"), "must be a non-empty list of voices");
    for (std::size_t i = 0; i < voices.size(); ++i) {
        for (Voice& voice : read_voices(voices[i], in.path_of("voices") + "[" + std::to_string(i) + "]",
                                        clip.duration, limits)) {
            clip.voices.push_back(std::move(voice));
        }
        if (clip.voices.size() > kMostVoices)
            fail(in.path_of("voices"), "makes more than " + std::to_string(kMostVoices) + " voices");
    }
    in.reject_unknown();
    return clip;
}

AudioConfigurationData read_configuration(const json& root) {
    ObjectReader in(root, "");
    AudioConfigurationData data;
    if (const json* rate = in.find("SampleRate"); rate != nullptr && !rate->is_number_integer()) {
        fail("SampleRate", "must be a whole number of Hz");
    }
    data.sample_rate = static_cast<int>(in.number("SampleRate", 44100, 8000, 192000, "Hz"));
    data.peak_level = in.number("PeakLevel", data.peak_level, 0.01, 1.0, "");
    const PitchLimits limits{20.0, std::min(20000.0, 0.49 * data.sample_rate)};

    const json& clips = in.require("Clips");
    if (!clips.is_object())
        fail("Clips", "must be an object mapping clip names to recipes");
    for (const auto& [name, recipe] : clips.items()) {
        if (!is_valid_clip_name(name)) {
            fail("Clips",
                 "\"" + name + "\" is not a usable clip name (letters, digits, '_' and '-', at most 64)");
        }
        data.clips.emplace(name, read_clip(name, recipe, "Clips." + name, limits));
    }

    for (int slot = 0; slot < kAudioClipArrayCount; ++slot) {
        const std::string key = audio_clip_array_key(slot);
        const json* names = in.find(key);
        if (names == nullptr)
            continue; // a slot left out holds no clips, like an empty one
        if (!names->is_array())
            fail(key, "must be a list of clip names");
        for (std::size_t i = 0; i < names->size(); ++i) {
            const std::string path = key + "[" + std::to_string(i) + "]";
            const json& name = (*names)[i];
            if (!name.is_string())
                fail(path, "must be a clip name");
            if (data.clips.find(name.get<std::string>()) == data.clips.end()) {
                fail(path, "names clip \"" + name.get<std::string>() + "\", which \"Clips\" does not define");
            }
            data.clip_arrays[static_cast<std::size_t>(slot)].push_back(name.get<std::string>());
        }
    }
    in.reject_unknown();
    return data;
}

} // namespace

const ClipRecipe* AudioConfigurationData::find_clip(std::string_view name) const {
    const auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

std::string audio_clip_array_key(int index) {
    return "_clipsArray_" + std::to_string(index);
}

bool is_valid_clip_name(std::string_view name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

AudioConfigurationParse parse_audio_configuration(const nlohmann::json& json, std::string_view file) {
    try {
        return {read_configuration(json), {}};
    } catch (const ParseFailure& failure) {
        return {std::nullopt, std::string(file) + ": " + failure.message};
    }
}

AudioConfigurationParse load_audio_configuration(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ignored;
        const bool exists = std::filesystem::exists(file, ignored);
        return {std::nullopt, file.string() + ": " + (exists ? "cannot be read" : "does not exist")};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return {std::nullopt, file.string() + ": cannot be read"};
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        return {std::nullopt, file.string() + ": not valid JSON: " + error.what()};
    }
    return parse_audio_configuration(json, file.string());
}
