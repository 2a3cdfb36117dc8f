// The audio configuration asset as plain data: per sound slot the clip names, and each clip's recipe.
#include "presentation/AudioConfigurationData.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Configuration.h"
#include "core/ConfigurationReader.h"

namespace {

using Json = nlohmann::ordered_json;
using Range = ConfigurationReader::Range;

// Limits that keep a recipe a short one-shot and its rendering cheap at start-up.
constexpr double kLongestClip = 5.0; // seconds
// Counted after note sequences are expanded: two entries of 32 notes each fill a clip, and one
// more voice is refused.
constexpr std::size_t kMostVoices = 64;
constexpr std::size_t kMostHarmonics = 16;
constexpr std::size_t kMostNotes = 32;
// Ramps shorter than a millisecond are heard as clicks.
constexpr double kShortestRamp = 0.001;
// Sums are compared with a little slack so that "0.1 + 0.2" still fits in "0.3", as the reader's
// ranges are.
constexpr double kSlack = 1e-9;

std::string format_number(double value) {
    return ConfigurationNumberText(value);
}

// "A4" is 440 Hz; sharps '#' and flats 'b' follow the letter; octaves -1 to 9.
std::optional<double> note_frequency(std::string_view name) {
    // Counted from C, because octave numbers change at C and not at A.
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    // The size test comes first so that both name[0] and name[1] can be read below. Lower-case
    // letters are refused.
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return std::nullopt;
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t at = 1;
    // The semitone may leave 0 to 11 here and is not wrapped: "B#3" gives 12 and "Cb4" gives -1,
    // which the sum below carries into the neighbouring octave, so they equal C4 and B3.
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
    // Exactly one digit must remain, so "A", "A#", "A10" and "A4x" are all refused.
    if (octave_text.size() != 1 || octave_text[0] < '0' || octave_text[0] > '9')
        return std::nullopt;
    const int octave = (negative ? -1 : 1) * (octave_text[0] - '0');
    if (octave < -1)
        return std::nullopt;
    // For "A4" this is 12 * 5 + 9 = 69, the reference note, so the power is 1 and the result 440.
    // "C4" gives 60, nine semitones lower, about 261.63 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The range every pitch and filter cutoff must keep to. The upper end is lowered for low sample
// rates when the file is read, so pass these limits on and do not make a default one.
struct PitchLimits {
    double lowest = 20.0;
    double highest = 20000.0;

    Range range() const { return {lowest, highest, "Hz"}; }
};

// A frequency in Hz or a note name, at `path` in the file `in` reads.
double read_pitch(const ConfigurationReader& in, const Json& value, const std::string& path,
                  const PitchLimits& limits) {
    if (value.is_string()) {
        const auto frequency = note_frequency(value.get<std::string>());
        if (!frequency)
            in.FailAt(path,
                      "\"" + value.get<std::string>() + "\" is not a note name such as \"E6\" or \"F#4\"");
        // Note names are held to the same limits as plain numbers. With a lowest pitch of 20 Hz,
        // "D#0" (about 19.4 Hz) fails and "E0" (about 20.6 Hz) passes.
        if (*frequency < limits.lowest || *frequency > limits.highest)
            in.FailAt(path, "note \"" + value.get<std::string>() + "\" is outside " + limits.range().Text());
        return *frequency;
    }
    if (!value.is_number())
        in.FailAt(path, "must be a frequency in Hz or a note name such as \"E6\"");
    return in.NumberIn(value, path, limits.range());
}

Waveform read_waveform(ConfigurationReader& in) {
    static const std::map<std::string, Waveform, std::less<>> kNames = {{"sine", Waveform::Sine},
                                                                        {"triangle", Waveform::Triangle},
                                                                        {"soft_square", Waveform::SoftSquare},
                                                                        {"noise", Waveform::Noise}};
    const Json& value = in.Find("waveform");
    if (value.is_string()) {
        const auto it = kNames.find(value.get<std::string>());
        if (it != kNames.end())
            return it->second;
    }
    // Reached for a value that is not a string as well as for an unknown name. Fail does not
    // return, which is why no value follows.
    in.Fail("waveform", "must be one of \"sine\", \"triangle\", \"soft_square\", \"noise\"");
}

VoiceFilter read_filter(ConfigurationReader in, const PitchLimits& limits) {
    static const std::map<std::string, FilterType, std::less<>> kTypes = {{"lowpass", FilterType::LowPass},
                                                                          {"highpass", FilterType::HighPass},
                                                                          {"bandpass", FilterType::BandPass}};
    const Json& type = in.Find("type");
    // A type that is not a string is treated as not found, so both mistakes share one message and
    // get<std::string> is not called on another kind of value.
    const auto it = type.is_string() ? kTypes.find(type.get<std::string>()) : kTypes.end();
    if (it == kTypes.end())
        in.Fail("type", "must be one of \"lowpass\", \"highpass\", \"bandpass\"");
    VoiceFilter filter;
    filter.type = it->second;
    filter.cutoff_start = read_pitch(in, in.Find("cutoff"), in.PathOf("cutoff"), limits);
    const Json* end = in.FindOptional("cutoff_end");
    // Without "cutoff_end" the end equals the start, so the filter's cutoff stays constant.
    filter.cutoff_end =
        end != nullptr ? read_pitch(in, *end, in.PathOf("cutoff_end"), limits) : filter.cutoff_start;
    filter.q = in.ReadNumber("q", 0.707, {0.1, 20.0, ""});
    in.Finish();
    return filter;
}

std::vector<Harmonic> read_harmonics(const ConfigurationReader& voice, const Json& value,
                                     const std::string& path) {
    if (!value.is_array())
        voice.FailAt(path, "must be a list of {\"ratio\", \"gain\"} objects");
    // Checked before the loop, so an overlong list is refused without reading its entries.
    if (value.size() > kMostHarmonics)
        voice.FailAt(path, "has more than " + std::to_string(kMostHarmonics) + " harmonics");
    std::vector<Harmonic> harmonics;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Each entry gets a reader with its own indexed path, such as "harmonics[2]" under the
        // voice's path, so an error points at the exact entry.
        ConfigurationReader in = voice.Nested(value[i], path + "[" + std::to_string(i) + "]");
        Harmonic h;
        h.ratio = in.ReadNumber("ratio", {0.25, 32.0, "times the pitch"});
        h.gain = in.ReadNumber("gain", {0.0, 4.0, ""});
        h.decay = in.ReadNumber("decay", 0.0, {0.0, kLongestClip, "seconds"});
        in.Finish();
        harmonics.push_back(h);
    }
    return harmonics;
}

// What a voice plays: one pitch, or a sequence of notes `step` apart; noise plays one pitchless note.
// Each note ends at `frequency_end` when given, else bent by `bend` semitones.
struct VoicePitches {
    // Holds at least one entry once filled, and check_voice_fits relies on that when it subtracts
    // one from the size.
    std::vector<double> pitches;
    double step = 0.0;
    // Wins over `bend` when set. The tone reader refuses a voice that gives both.
    std::optional<double> frequency_end;
    double bend = 0.0;
};

// What every voice has, tone or noise: waveform, timing, gain, envelope and filter.
Voice read_voice_shape(ConfigurationReader& in, double duration, const PitchLimits& limits) {
    // The order of reads matters: "length" must be known before "attack" and "release", since it
    // is the upper bound of each.
    Voice voice;
    voice.waveform = read_waveform(in);
    voice.start = in.ReadNumber("start", 0.0, {0.0, duration, "seconds"});
    // The minimum of two shortest ramps leaves room for an attack and a release of 0.001 s each.
    voice.length = in.ReadNumber("length", {kShortestRamp * 2, duration, "seconds"});
    voice.gain = in.ReadNumber("gain", 1.0, {0.0, 4.0, ""});
    voice.envelope.attack =
        in.ReadNumber("attack", voice.envelope.attack, {kShortestRamp, voice.length, "seconds"});
    voice.envelope.decay = in.ReadNumber("decay", 0.0, {0.0, kLongestClip, "seconds"});
    voice.envelope.sustain = in.ReadNumber("sustain", 0.0, {0.0, 1.0, ""});
    voice.envelope.release =
        in.ReadNumber("release", voice.envelope.release, {kShortestRamp, voice.length, "seconds"});
    // Each ramp can fit alone while the pair does not: with a length of 0.1 s, an attack of 0.06
    // and a release of 0.05 pass their own ranges but add up to 0.11 and are refused here.
    if (voice.envelope.attack + voice.envelope.release > voice.length + kSlack) {
        in.FailAt(in.Path(), "attack and release together (" +
                                 format_number(voice.envelope.attack + voice.envelope.release) +
                                 " s) are longer than the voice's length (" + format_number(voice.length) +
                                 " s)");
    }
    if (const Json* filter = in.FindOptional("filter"))
        voice.filter = read_filter(in.Nested(*filter, in.PathOf("filter")), limits);
    return voice;
}

// Noise has no pitch to give: every key about pitch is a mistake.
VoicePitches refuse_noise_pitch(const ConfigurationReader& in) {
    for (const char* key : {"frequency", "frequency_end", "bend", "glide", "notes", "step", "harmonics"}) {
        if (in.Has(key))
            in.Fail(key, "does not apply to noise; shape noise with \"filter\"");
    }
    // The single 0 is a placeholder, not a frequency. It makes voices_of_notes produce exactly one
    // voice, and the pitch limits are not applied to noise there.
    VoicePitches one_note;
    one_note.pitches.push_back(0.0);
    return one_note;
}

// "notes" and their "step"; a single note needs no step.
void read_note_sequence(ConfigurationReader& in, const Json& notes, double duration,
                        const PitchLimits& limits, VoicePitches& out) {
    // The array test comes first, since the size of another kind of value would not count notes.
    // An empty list is refused so that there is always a last note to measure.
    if (!notes.is_array() || notes.empty() || notes.size() > kMostNotes)
        in.Fail("notes", "must be a list of 1 to " + std::to_string(kMostNotes) + " notes");
    for (std::size_t i = 0; i < notes.size(); ++i)
        out.pitches.push_back(
            read_pitch(in, notes[i], in.PathOf("notes") + "[" + std::to_string(i) + "]", limits));
    // With two or more notes "step" must be given. A step of 0 is allowed and starts the notes
    // together, as a chord.
    out.step = notes.size() > 1 ? in.ReadNumber("step", {0.0, duration, "seconds"})
                                : in.ReadNumber("step", 0.0, {0.0, duration, "seconds"});
    // One fixed end frequency would pull every note of the sequence to the same pitch, while a
    // bend moves each by the same interval from its own start.
    if (in.Has("frequency_end"))
        in.Fail("frequency_end", "cannot be used with \"notes\"; use \"bend\" in semitones");
}

// A tone's harmonics and its one pitch or sequence of notes, and how each bends and glides.
VoicePitches read_tone_pitch(ConfigurationReader& in, Voice& voice, double duration,
                             const PitchLimits& limits) {
    // Harmonics go straight into the voice, as every note copies them. The pitches are returned
    // apart because each note has its own.
    if (const Json* harmonics = in.FindOptional("harmonics"))
        voice.harmonics = read_harmonics(in, *harmonics, in.PathOf("harmonics"));
    VoicePitches out;
    const Json* frequency = in.FindOptional("frequency");
    const Json* notes = in.FindOptional("notes");
    // The two sides are equal when both keys are missing and when both are given, so one test
    // covers both mistakes.
    if ((frequency == nullptr) == (notes == nullptr))
        in.FailAt(in.Path(), "needs exactly one of \"frequency\" and \"notes\"");
    if (frequency != nullptr) {
        if (in.Has("step"))
            in.Fail("step", "only applies to \"notes\"");
        out.pitches.push_back(read_pitch(in, *frequency, in.PathOf("frequency"), limits));
    } else {
        read_note_sequence(in, *notes, duration, limits, out);
    }
    // A sequence with "frequency_end" has already been refused, so this concerns a voice with a
    // single "frequency".
    if (in.Has("frequency_end") && in.Has("bend"))
        in.FailAt(in.Path(), "takes \"frequency_end\" or \"bend\", not both");
    if (const Json* end = in.FindOptional("frequency_end"))
        out.frequency_end = read_pitch(in, *end, in.PathOf("frequency_end"), limits);
    // Twelve semitones double the frequency, so the range runs from a sixteenth of the pitch to
    // sixteen times it. The default of 0 keeps the pitch level.
    out.bend = in.ReadNumber("bend", 0.0, {-48.0, 48.0, "semitones"});
    // Bounded by the voice's length, so read_voice_shape must have filled the voice first.
    voice.glide = in.ReadNumber("glide", 0.0, {0.0, voice.length, "seconds"});
    return out;
}

// The last note must end within the clip.
void check_voice_fits(const ConfigurationReader& in, const Voice& voice, const VoicePitches& pitch,
                      double duration) {
    if (pitch.pitches.size() > kMostVoices)
        in.FailAt(in.Path(), "makes more than " + std::to_string(kMostVoices) + " voices");
    // Start and length each fit the clip on their own, but not necessarily together. All notes
    // share one length and the step is not negative, so the last note ends last: start 0.1, step
    // 0.1, three notes of 0.2 s end at 0.1 + 0.2 + 0.2 = 0.5 s.
    const double last_end =
        voice.start + pitch.step * static_cast<double>(pitch.pitches.size() - 1) + voice.length;
    if (last_end > duration + kSlack) {
        in.FailAt(in.Path(), "ends at " + format_number(last_end) + " s, after the clip's duration of " +
                                 format_number(duration) + " s");
    }
}

// One voice per note, each starting its step later and bent to its own end pitch.
std::vector<Voice> voices_of_notes(const ConfigurationReader& in, const Voice& voice,
                                   const VoicePitches& pitch, const PitchLimits& limits) {
    std::vector<Voice> voices;
    for (std::size_t i = 0; i < pitch.pitches.size(); ++i) {
        // The parsed voice serves as a template: each copy keeps its envelope, filter, harmonics
        // and gain, and only the start and the two frequencies change.
        Voice note = voice;
        note.start = voice.start + pitch.step * static_cast<double>(i);
        note.frequency_start = pitch.pitches[i];
        // A bend of 12 takes 440 Hz to 880. A bend of 0 multiplies by 1, so the note ends where it
        // began.
        note.frequency_end =
            pitch.frequency_end.value_or(pitch.pitches[i] * std::pow(2.0, pitch.bend / 12.0));
        // Start pitches were checked when read, but a bend can still leave the range: 15000 Hz
        // bent up by 12 semitones would end at 30000. Noise is exempt because its placeholder
        // pitch of 0 lies below the lowest limit.
        if (voice.waveform != Waveform::Noise &&
            (note.frequency_end < limits.lowest || note.frequency_end > limits.highest)) {
            in.FailAt(in.Path(), "bends to " + format_number(note.frequency_end) + " Hz, outside " +
                                     limits.range().Text());
        }
        voices.push_back(std::move(note));
    }
    return voices;
}

// One voice of the JSON, or several when it plays a sequence of "notes" one "step" apart.
std::vector<Voice> read_voices(ConfigurationReader in, double duration, const PitchLimits& limits) {
    // The shape comes first because its waveform decides which pitch keys are allowed, and its
    // length bounds the glide. Finish follows once both parts have read their keys.
    Voice voice = read_voice_shape(in, duration, limits);
    const VoicePitches pitch = voice.waveform == Waveform::Noise
                                   ? refuse_noise_pitch(in)
                                   : read_tone_pitch(in, voice, duration, limits);
    in.Finish();
    check_voice_fits(in, voice, pitch, duration);
    return voices_of_notes(in, voice, pitch, limits);
}

// Gives a clip the same seed on every run without one in the file. Renaming a clip changes its
// default seed, so a clip whose noise must survive a rename needs an explicit "seed". The
// multiplication wraps at 32 bits, as unsigned arithmetic does.
std::uint32_t name_seed(std::string_view name) {
    std::uint32_t hash = 2166136261u; // FNV-1a: stable across platforms, unlike std::hash
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

ClipRecipe read_clip(const std::string& name, ConfigurationReader in, const PitchLimits& limits) {
    ClipRecipe clip;
    // Read first, because the fades and every voice's timing are bounded by it.
    clip.duration = in.ReadNumber("duration", {0.01, kLongestClip, "seconds"});
    clip.level = in.ReadNumber("level", 1.0, {0.01, 1.0, ""});
    // Each fade may take at most half the clip, so the two cannot overlap: a 0.4 s clip allows up
    // to 0.2 s at either end.
    clip.fade_in = in.ReadNumber("fade_in", clip.fade_in, {0.0, clip.duration / 2, "seconds"});
    clip.fade_out = in.ReadNumber("fade_out", clip.fade_out, {0.0, clip.duration / 2, "seconds"});
    clip.seed = name_seed(name);
    if (const Json* seed = in.FindOptional("seed")) {
        // The integer test refuses 5.0 as well as 5.5, and it runs before the conversions. The
        // value is compared as 64 bits so that one above the 32-bit range is seen before the cast
        // would wrap it.
        if (!seed->is_number_integer() || seed->get<std::int64_t>() < 0 ||
            seed->get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max()) {
            in.Fail("seed", "must be a whole number from 0 to 4294967295");
        }
        clip.seed = static_cast<std::uint32_t>(seed->get<std::int64_t>());
    }
    const Json& voices = in.Find("voices");
    if (!voices.is_array() || voices.empty())
        in.Fail("voices", "must be a non-empty list of voices");
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const std::string path = in.PathOf("voices") + "[" + std::to_string(i) + "]";
        for (Voice& voice : read_voices(in.Nested(voices[i], path), clip.duration, limits))
            clip.voices.push_back(std::move(voice));
        // Tested after each entry, since one entry can add many voices. The sum across entries
        // matters here, not the number of entries in the list.
        if (clip.voices.size() > kMostVoices)
            in.Fail("voices", "makes more than " + std::to_string(kMostVoices) + " voices");
    }
    in.Finish();
    return clip;
}

} // namespace

// The pointer refers into this object's own clips, so it must not outlive them. An unknown name
// gives nullptr.
const ClipRecipe* AudioConfigurationData::find_clip(std::string_view name) const {
    const auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

std::string audio_clip_array_key(int index) {
    return "_clipsArray_" + std::to_string(index);
}

// The name also becomes the exported file's name, so path separators, dots and spaces are kept
// out. The limit of 64 counts bytes, and letters are plain ASCII whatever the locale.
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

// Throws ConfigurationError at the first mistake. The sample rate is read before the clips because
// it sets their pitch limits, and the clips before the slots because slots may name only defined
// clips.
AudioConfigurationData read_audio_configuration(const nlohmann::ordered_json& json, std::string_view file) {
    ConfigurationReader in(json, std::string(file), "");
    AudioConfigurationData data;
    // Checked before ReadNumber's result is cast to int, which would silently turn 44100.5 into
    // 44100. A missing key passes and takes the default.
    if (const Json* rate = in.FindOptional("SampleRate"); rate != nullptr && !rate->is_number_integer())
        in.Fail("SampleRate", "must be a whole number of Hz");
    data.sample_rate = static_cast<int>(in.ReadNumber("SampleRate", 44100, {8000, 192000, "Hz"}));
    data.peak_level = in.ReadNumber("PeakLevel", data.peak_level, {0.01, 1.0, ""});
    // Keeps pitches just under half the sample rate, the highest frequency sampled sound can hold.
    // At 8000 Hz the limit is 3920 Hz; at 44100 Hz it would be 21609, so the fixed 20000 applies.
    const PitchLimits limits{20.0, std::min(20000.0, 0.49 * data.sample_rate)};

    const Json& clips = in.Find("Clips");
    if (!clips.is_object())
        in.Fail("Clips", "must be an object mapping clip names to recipes");
    for (const auto& [name, recipe] : clips.items()) {
        if (!is_valid_clip_name(name))
            in.Fail("Clips",
                    "\"" + name + "\" is not a usable clip name (letters, digits, '_' and '-', at most 64)");
        data.clips.emplace(name, read_clip(name, in.Nested(recipe, "Clips." + name), limits));
    }

    for (int slot = 0; slot < kAudioClipArrayCount; ++slot) {
        const std::string key = audio_clip_array_key(slot);
        const Json* names = in.FindOptional(key);
        if (names == nullptr)
            continue; // a slot left out holds no clips, like an empty one
        if (!names->is_array())
            in.Fail(key, "must be a list of clip names");
        for (std::size_t i = 0; i < names->size(); ++i) {
            const std::string path = key + "[" + std::to_string(i) + "]";
            const Json& name = (*names)[i];
            if (!name.is_string())
                in.FailAt(path, "must be a clip name");
            if (data.clips.find(name.get<std::string>()) == data.clips.end())
                in.FailAt(path,
                          "names clip \"" + name.get<std::string>() + "\", which \"Clips\" does not define");
            // Order and repeats are kept as written, so a clip listed twice takes two places in
            // its slot.
            data.clip_arrays[static_cast<std::size_t>(slot)].push_back(name.get<std::string>());
        }
    }
    in.Finish();
    return data;
}

// The non-throwing form of read_audio_configuration: success carries the data and an empty error,
// failure no data and the message. Only ConfigurationError is caught, so other exceptions still
// reach the caller.
AudioConfigurationParse parse_audio_configuration(const nlohmann::ordered_json& json, std::string_view file) {
    try {
        return {read_audio_configuration(json, file), {}};
    } catch (const ConfigurationError& error) {
        return {std::nullopt, error.what()};
    }
}

AudioConfigurationParse load_audio_configuration(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ignored;
        // Asked only to word the message. If the check itself fails it answers false, and the file
        // is reported as not existing.
        const bool exists = std::filesystem::exists(file, ignored);
        return {std::nullopt, file.string() + ": " + (exists ? "cannot be read" : "does not exist")};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return {std::nullopt, file.string() + ": cannot be read"};
    nlohmann::ordered_json json;
    try {
        json = ParseConfigurationJson(text.str(), file.string());
    } catch (const nlohmann::json::exception& error) {
        // A syntax error, or a number too large for a double (1e400), which the parser reports as
        // out of range: either way the file is refused with its reason, never thrown past here.
        return {std::nullopt, file.string() + ": not valid JSON: " + error.what()};
    } catch (const ConfigurationError& error) {
        return {std::nullopt, error.what()};
    }
    // Text that parsed as JSON can still break the recipe rules. Those errors return through the
    // same result type, so callers test one value for every kind of failure.
    return parse_audio_configuration(json, file.string());
}
