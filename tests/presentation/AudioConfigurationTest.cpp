// The audio configuration asset: its twenty slots of synthesised clips, loading errors, and the sound export.
#include "presentation/AudioConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/run/world.h"
#include "presentation/Sound.h"
#include "presentation/WavFile.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Set during static initialisation, so ShippedAssets() must work before main starts and can't
// count on globals of other source files being ready.
const fs::path ShippedFile = ShippedAssets() / "_Configuration" / "AudioConfiguration.json";

class AudioConfigurationTest : public ::testing::Test {
protected:
    // The world is built directly in the caller's variable. Callers keep it in a local although
    // they don't use it again, because the configuration is loaded once per world and instance()
    // is called while that world exists.
    engine::World MakeWorld(const fs::path& assets) {
        return engine::World(TestWorldSettings(scratch, assets));
    }
    fs::path ScratchAssets() const { return scratch.path() / "assets"; }
    // Writes to the same relative path that the shipped asset has, under the folder given to
    // MakeWorld. Call it before instance(), which is what reads the file.
    void WriteConfiguration(const std::string& text) const {
        ScratchFolder::write(ScratchAssets() / "_Configuration" / "AudioConfiguration.json", text);
    }

    // GoogleTest makes a new fixture object for each test, so each test has a ScratchFolder of its
    // own.
    ScratchFolder scratch;
};

TEST_F(AudioConfigurationTest, TheShippedFileGivesEverySoundOfTheGameItsClips) {
    engine::World world(TestWorldSettings(scratch));
    const AudioConfiguration& audio = AudioConfiguration::instance();
    EXPECT_EQ(&AudioConfiguration::instance(), &audio) << "loaded once per world";

    // A sound's enum value is its slot number, hence the cast.
    for (const Sound sound :
         {Sound::Merge, Sound::WallHit, Sound::Coin, Sound::Swipe, Sound::Win, Sound::Lose}) {
        const AudioConfiguration::ClipArray* clips = audio.GetSoundArray(static_cast<int>(sound));
        ASSERT_NE(clips, nullptr);
        EXPECT_FALSE(clips->empty()) << SoundName(sound);
        for (const AudioClipPtr& clip : *clips) {
            ASSERT_NE(clip, nullptr);
            // A clip keeps the name of its recipe, so it can be looked up again by that name.
            EXPECT_NE(audio.Recipes.find_clip(clip->name), nullptr) << clip->name;
            EXPECT_GT(clip->length_seconds(), 0.0f) << clip->name;
        }
    }
    // Sounds with several clips vary them.
    std::set<std::string> merges;
    for (const AudioClipPtr& clip : *audio.GetSoundArray(static_cast<int>(Sound::Merge)))
        merges.insert(clip->name);
    // The set drops duplicates, so listing one clip twice in the slot would not pass.
    EXPECT_GE(merges.size(), 2u);
}

TEST_F(AudioConfigurationTest, GetSoundArrayAnswersForTwentySlotsOnly) {
    // Made directly, with no world and no file, so the slots are empty. A non-null answer means
    // that the slot exists, not that it has clips.
    AudioConfiguration audio;
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_NE(audio.GetSoundArray(slot), nullptr) << slot;
    EXPECT_EQ(audio.GetSoundArray(-1), nullptr);
    EXPECT_EQ(audio.GetSoundArray(20), nullptr);
    // A value far out of range must be refused like the neighbours -1 and 20, without being used
    // as an index.
    EXPECT_EQ(audio.GetSoundArray(1 << 30), nullptr);
    // Addresses are compared: the result points at the member itself, not at a copy.
    EXPECT_EQ(audio.GetSoundArray(7), &audio._clipsArray_7);
    EXPECT_EQ(audio.GetSoundArray(19), &audio._clipsArray_19);
}

TEST_F(AudioConfigurationTest, AClipNamedInTwoSlotsIsOneSharedClip) {
    WriteConfiguration(R"({
      "_clipsArray_1": ["pop", "tick"], "_clipsArray_12": ["pop"],
      "Clips": {
        "pop":  { "duration": 0.05, "voices": [ { "waveform": "sine", "frequency": 500, "length": 0.04 } ] },
        "tick": { "duration": 0.03, "voices": [ { "waveform": "noise", "length": 0.025 } ] }
      } })");
    engine::World world = MakeWorld(ScratchAssets());
    const AudioConfiguration& audio = AudioConfiguration::instance();
    ASSERT_EQ(audio._clipsArray_1.size(), 2u);
    ASSERT_EQ(audio._clipsArray_12.size(), 1u);
    // This compares pointers, not samples, so two equal clips made separately would fail.
    EXPECT_EQ(audio._clipsArray_1[0], audio._clipsArray_12[0]);
    EXPECT_EQ(audio._clipsArray_1[1]->name, "tick");
    EXPECT_TRUE(audio._clipsArray_0.empty());
    // Exactly as long as the recipe says: 0.05 s at 44100 Hz.
    EXPECT_EQ(audio._clipsArray_1[0]->samples.size(), 2205u);
}

TEST_F(AudioConfigurationTest, AMissingOrBrokenFileIsAClearError) {
    struct Case {
        const char* name;
        const char* text; // nullptr: no file at all
        const char* mentions;
    };
    const Case cases[] = {
        {"no file", nullptr, "the file is missing"},
        {"not JSON", "{ \"Clips\": ", "AudioConfiguration.json"},
        {"a misspelt key", R"({ "Clips": {}, "_clipArray_1": [] })", "_clipArray_1"},
        {"a slot naming an undefined clip", R"({ "Clips": {}, "_clipsArray_2": ["thud"] })", "thud"},
        {"a voice past its clip's end",
         R"({ "Clips": { "x": { "duration": 0.05, "voices": [ { "waveform": "sine", "length": 0.2 } ] } } })",
         "Clips.x"},
    };
    for (const Case& c : cases) {
        // Clearing the folder keeps one case's file from reaching the next. The directory is then
        // made again, so in the "no file" case only the file itself is absent.
        fs::remove_all(ScratchAssets());
        fs::create_directories(ScratchAssets() / "_Configuration");
        if (c.text)
            WriteConfiguration(c.text);
        // A new world for each pass makes instance() load again. It is built outside the try
        // block, so the error has to come from instance() and not from building the world.
        engine::World world = MakeWorld(ScratchAssets());
        try {
            AudioConfiguration::instance();
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const ConfigurationError& error) {
            EXPECT_NE(error.file().find("AudioConfiguration.json"), std::string::npos) << c.name;
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos)
                << c.name << ": " << error.what();
            // The file is named once, at the start.
            EXPECT_EQ(error.problem().find(error.file()), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

TEST_F(AudioConfigurationTest, ExportSoundsWritesEveryClipAsAWavFile) {
    const fs::path out = scratch.path() / "sounds";
    testing::internal::CaptureStdout();
    EXPECT_EQ(ExportSounds(ShippedAssets(), out), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find(out.string()), std::string::npos) << said;

    // The recipes are read again straight from the shipped file, so the list of expected files
    // doesn't depend on what the export reports.
    const AudioConfigurationParse shipped = load_audio_configuration(ShippedFile);
    ASSERT_TRUE(shipped) << shipped.error;
    for (const auto& [name, recipe] : shipped.data->clips) {
        // A clip's name becomes its file name, so names have to be usable as such; the parser's
        // refusal of "../evil" matters here.
        const WavRead wav = read_wav_file(out / (name + ".wav"));
        ASSERT_TRUE(wav) << wav.error;
        // One sample at 44100 Hz, about 23 microseconds, is allowed because a file holds a whole
        // number of samples.
        EXPECT_NEAR(wav.clip->length_seconds(), recipe.duration, 1.0 / 44100) << name;
    }
}

TEST_F(AudioConfigurationTest, ExportSoundsReportsWhatWentWrong) {
    // The configuration folder exists but holds no file, so the export fails while loading, before
    // it has a clip to write.
    fs::create_directories(scratch.path() / "empty" / "_Configuration");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ExportSounds(scratch.path() / "empty", scratch.path() / "out"), 1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("AudioConfiguration.json"), std::string::npos) << said;

    // A regular file occupies the output path, so no folder can be made there; the configuration
    // itself loads. The earlier capture has already been collected, as it must be, since
    // GoogleTest allows only one capture of stderr at a time.
    ScratchFolder::write(scratch.path() / "taken", "a file where the folder should go");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ExportSounds(ShippedAssets(), scratch.path() / "taken"), 1);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("taken"), std::string::npos) << said;
}

} // namespace
