// Parsing the audio configuration: the shipped asset, recipes as written, and clear errors.
#include "presentation/AudioConfigurationData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"

namespace {

using nlohmann::json;

// The smallest valid configuration; cases patch it.
json minimal() {
    // The voice's length equals the clip's duration, 0.1 s each, so there is no room to spare: a
    // later start or a longer voice runs past the end. The cases below rely on that, so
    // lengthening the clip here would turn some expected errors into successes.
    return json::parse(R"({
        "_clipsArray_1": ["pop"],
        "Clips": {
            "pop": { "duration": 0.1, "voices": [ { "waveform": "sine", "frequency": 440, "length": 0.1 } ] }
        }
    })");
}

// A failed parse is recorded without stopping the test, and an empty configuration is returned, so
// nothing dereferences data that isn't there. Callers therefore check find_clip for null with
// ASSERT before they use a clip.
AudioConfigurationData parse_ok(const json& j) {
    const auto parsed = parse_audio_configuration(j, "Audio.json");
    EXPECT_TRUE(parsed) << parsed.error;
    return parsed ? *parsed.data : AudioConfigurationData{};
}

TEST(AudioConfigurationData, TheShippedAssetParses) {
    const auto parsed =
        load_audio_configuration(ShippedAssets() / "_Configuration" / "AudioConfiguration.json");
    // ASSERT rather than EXPECT, because the next lines dereference parsed.data.
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(parsed.data->sample_rate, 44100);
    // The limit sits just above the default of 0.35, so the shipped file may leave the level out
    // or lower it, but raising it past 0.36 fails here.
    EXPECT_LE(parsed.data->peak_level, 0.36);
}

TEST(AudioConfigurationData, DefaultsFillWhatIsLeftOut) {
    const AudioConfigurationData data = parse_ok(minimal());
    EXPECT_EQ(data.sample_rate, 44100);
    EXPECT_DOUBLE_EQ(data.peak_level, 0.35);
    // The number at the end of the key is the index in clip_arrays: "_clipsArray_1" fills slot 1.
    EXPECT_EQ(data.clip_arrays[1], std::vector<std::string>{"pop"});
    for (int slot = 0; slot < kAudioClipArrayCount; ++slot) {
        if (slot != 1) {
            EXPECT_TRUE(data.clip_arrays[slot].empty()) << slot; // left out = no clips
        }
    }
    ASSERT_NE(data.find_clip("pop"), nullptr);
    const ClipRecipe& pop = *data.find_clip("pop");
    ASSERT_EQ(pop.voices.size(), 1u);
    EXPECT_DOUBLE_EQ(pop.voices[0].frequency_end, 440.0); // no glide unless asked
    // The recipe gives no attack or release, so these minimums of 1 ms must come from the
    // defaults. An attack written as 0 is an error instead, as the table of mistakes below checks.
    EXPECT_GE(pop.voices[0].envelope.attack, 0.001);
    EXPECT_GE(pop.voices[0].envelope.release, 0.001);
    EXPECT_EQ(data.find_clip("absent"), nullptr);
}

TEST(AudioConfigurationData, NotesBendsAndSequencesBecomeVoices) {
    json j = minimal();
    j["Clips"]["jingle"] = json::parse(R"({
        "duration": 1.0, "seed": 12,
        "voices": [
            { "waveform": "triangle", "notes": ["A4", "C#5", 880], "step": 0.2, "start": 0.1, "length": 0.3, "bend": -12 },
            { "waveform": "noise", "length": 0.2, "filter": { "type": "bandpass", "cutoff": 500, "cutoff_end": "A5" } }
        ]
    })");
    const AudioConfigurationData data = parse_ok(j);
    ASSERT_NE(data.find_clip("jingle"), nullptr);
    const ClipRecipe& jingle = *data.find_clip("jingle");
    EXPECT_EQ(jingle.seed, 12u);
    ASSERT_EQ(jingle.voices.size(), 4u);
    const double starts[] = {0.1, 0.3, 0.5};
    // A list may mix note names and plain hertz. C#5 lies four semitones above A4, so it is 440 *
    // 2^(4/12) = 554.365, rounded here, which is why the pitches are compared within 0.01.
    const double pitches[] = {440.0, 554.365, 880.0};
    for (int i = 0; i < 3; ++i) {
        // In doubles 0.1 + 0.2 is not exactly 0.3, so the comparison has to allow for rounding in
        // the last places; plain equality could fail.
        EXPECT_DOUBLE_EQ(jingle.voices[i].start, starts[i]);
        EXPECT_NEAR(jingle.voices[i].frequency_start, pitches[i], 0.01);
        // A bend counts semitones from the starting pitch: -12 gives a factor of 2^(-12/12) = 1/2,
        // so A4 glides from 440 to 220.
        EXPECT_NEAR(jingle.voices[i].frequency_end, pitches[i] / 2, 0.01); // an octave down
    }
    // Voices keep the order of the file, with the notes expanded in place, so the noise voice
    // comes after the three notes, at index 3.
    EXPECT_EQ(jingle.voices[3].filter.type, FilterType::BandPass);
    EXPECT_NEAR(jingle.voices[3].filter.cutoff_end, 880.0, 1e-9);
}

// Both clips have the same recipe, so a seed worked out from the recipe's content alone would be
// equal for the two and fail. Parsing the same input again must give the same seed, which rules
// out a clock or a random source.
TEST(AudioConfigurationData, ClipsWithoutASeedGetDistinctStableOnes) {
    json j = minimal();
    j["Clips"]["other"] = j["Clips"]["pop"];
    const AudioConfigurationData data = parse_ok(j);
    ASSERT_NE(data.find_clip("other"), nullptr);
    EXPECT_NE(data.find_clip("pop")->seed, data.find_clip("other")->seed);
    EXPECT_EQ(parse_ok(j).find_clip("pop")->seed, data.find_clip("pop")->seed);
}

TEST(AudioConfigurationData, MistakesAreReportedWithFileAndPlace) {
    struct Case {
        const char* pointer; // JSON pointer to patch, "" for the root
        json value;
        const char* message;
    };
    const json sine = json::parse(R"({ "waveform": "sine", "frequency": 440, "length": 0.1 })");
    // In a JSON pointer "~1" stands for a slash, so "..~1evil" is the key "../evil". A braced
    // {"pip"} becomes a one-element array. Index 1 of the voices lies just past the only voice, so
    // those cases append a second one. A start of 0.05 plus the length of 0.1 gives the 0.15 s in
    // the message.
    const std::vector<Case> cases = {
        {"", json::array(), "the file: must be a JSON object"},
        {"/Clips", nullptr, "Clips: must be an object"},
        {"/SampleRate", 44100.5, "SampleRate: must be a whole number"},
        {"/SampleRate", 100, "SampleRate: is 100, must be from 8000 to 192000 Hz"},
        {"/PeakLevel", 2, "PeakLevel: is 2"},
        {"/_clipsArray_20", json::array(), "_clipsArray_20: is not a known field"},
        {"/_clipsArray_2", "pop", "_clipsArray_2: must be a list of clip names"},
        {"/_clipsArray_2", {"pip"}, "_clipsArray_2[0]: names clip \"pip\", which \"Clips\" does not define"},
        {"/Clips/..~1evil", json::parse(R"({ "duration": 0.1, "voices": [] })"),
         "\"../evil\" is not a usable clip name"},
        {"/Clips/pop/duration", -1, "Clips.pop.duration: is -1, must be from 0.01 to 5 seconds"},
        {"/Clips/pop/duration", "long", "Clips.pop.duration: must be a number"},
        {"/Clips/pop/voices", json::array(), "Clips.pop.voices: must be a non-empty list"},
        {"/Clips/pop/volume", 1, "Clips.pop.volume: is not a known field"},
        {"/Clips/pop/seed", -3, "Clips.pop.seed: must be a whole number"},
        {"/Clips/pop/voices/0/waveform", "saw", "Clips.pop.voices[0].waveform: must be one of"},
        {"/Clips/pop/voices/0/frequency", "H4", "Clips.pop.voices[0].frequency: \"H4\" is not a note name"},
        {"/Clips/pop/voices/0/frequency", 30000, "Clips.pop.voices[0].frequency: is 30000"},
        {"/Clips/pop/voices/0/notes",
         {"C5"},
         "Clips.pop.voices[0]: needs exactly one of \"frequency\" and \"notes\""},
        {"/Clips/pop/voices/0/start", 0.05,
         "Clips.pop.voices[0]: ends at 0.15 s, after the clip's duration of 0.1 s"},
        {"/Clips/pop/voices/0/attack", 0.0, "Clips.pop.voices[0].attack: is 0"},
        {"/Clips/pop/voices/0/release", 0.099, "attack and release together"},
        {"/Clips/pop/voices/0/bend", -60, "Clips.pop.voices[0].bend: is -60"},
        {"/Clips/pop/voices/0/frequency_end", 220, ""}, // fine on its own; see the next case
        {"/Clips/pop/voices/0/filter", json::parse(R"({ "type": "notch", "cutoff": 500 })"),
         "Clips.pop.voices[0].filter.type: must be one of"},
        {"/Clips/pop/voices/0/harmonics", json::parse(R"([{ "ratio": 2 }])"),
         "Clips.pop.voices[0].harmonics[0].gain: is missing"},
        {"/Clips/pop/voices/1", json::parse(R"({ "waveform": "noise", "frequency": 300, "length": 0.1 })"),
         "Clips.pop.voices[1].frequency: does not apply to noise"},
        {"/Clips/pop/voices/1",
         json::parse(R"({ "waveform": "sine", "notes": ["C5", "E5"], "length": 0.05 })"),
         "Clips.pop.voices[1].step: is missing"},
    };
    for (const Case& c : cases) {
        // Each case patches a fresh copy, so mistakes don't add up and the error can only come
        // from this case's patch.
        json j = minimal();
        // Indexing by pointer creates a key that is absent, so one line can replace a value, add
        // an unknown field or append a voice.
        j[json::json_pointer(c.pointer)] = c.value;
        const auto parsed = parse_audio_configuration(j, "Audio.json");
        // A case without a message is one that must parse.
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(parsed) << c.pointer << ": " << parsed.error;
            continue;
        }
        EXPECT_FALSE(parsed) << c.pointer;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the file's name is a prefix.
        EXPECT_EQ(parsed.error.rfind("Audio.json: ", 0), 0u) << parsed.error;
        // A substring is enough, so a case can leave out the part of the message that lists ranges
        // or choices.
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << c.pointer << ": " << parsed.error;
    }

    // Each of the two fields sets where the glide ends, so giving both is refused although
    // frequency_end alone passed above.
    json both = minimal();
    both["Clips"]["pop"]["voices"][0]["frequency_end"] = 220;
    both["Clips"]["pop"]["voices"][0]["bend"] = 3;
    EXPECT_NE(
        parse_audio_configuration(both, "Audio.json").error.find("\"frequency_end\" or \"bend\", not both"),
        std::string::npos);
}

TEST(AudioConfigurationData, UnreadableFilesAreReported) {
    const ScratchFolder scratch;
    const std::filesystem::path& dir = scratch.path();
    const auto broken = dir / "Broken.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is loaded.
    std::ofstream(broken) << R"({ "Clips": { )";

    const auto missing = load_audio_configuration(dir / "Absent.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("Absent.json: does not exist"), std::string::npos) << missing.error;
    const auto syntax = load_audio_configuration(broken);
    EXPECT_FALSE(syntax);
    EXPECT_NE(syntax.error.find("Broken.json: not valid JSON"), std::string::npos) << syntax.error;

    const auto deep_file = dir / "Deep.json";
    // The brackets balance, so the text is well-formed JSON and its depth is the only thing to
    // complain about.
    std::ofstream(deep_file) << R"({ "Clips": )" << std::string(70000, '[') << std::string(70000, ']') << "}";
    const auto deep = load_audio_configuration(deep_file);
    EXPECT_FALSE(deep);
    EXPECT_NE(deep.error.find("Deep.json: values are nested more than 64 levels deep"), std::string::npos)
        << deep.error;
    // The message must stay on one line, however large the input is.
    EXPECT_EQ(deep.error.find('\n'), std::string::npos) << deep.error;

    // A number past what a double holds is refused with the file's name, not thrown at the game.
    const auto huge_file = dir / "Huge.json";
    // The largest double is about 1.8e308. The JSON library reports such a number with a different
    // exception from the one for bad syntax, so the loader has to turn both into an error text.
    std::ofstream(huge_file) << R"({ "SampleRate": 1e400 })";
    const auto huge = load_audio_configuration(huge_file);
    EXPECT_FALSE(huge);
    EXPECT_NE(huge.error.find("Huge.json"), std::string::npos) << huge.error;
}

} // namespace
