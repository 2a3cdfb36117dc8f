// Exporting the configured sounds as WAV files for listening.
#include "presentation/SoundExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "presentation/AudioConfigurationData.h"
#include "presentation/SoundSynth.h"
#include "presentation/WavFile.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs export_sounds against a scratch folder and checks both the files it leaves and the text it
// returns, where an empty string means success. SetUp loads the shipped configuration anew for
// each test. The good path synthesizes the same clips a second time and compares them with what is
// read back from disk.
class SoundExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto parsed =
            load_audio_configuration(ShippedAssets() / "_Configuration" / "AudioConfiguration.json");
        ASSERT_TRUE(parsed) << parsed.error;
        data_ = *parsed.data;
    }

    ScratchFolder scratch_;
    // Bound to scratch_, so it has to stay declared after it: members are initialised in
    // declaration order.
    const fs::path& root_ = scratch_.path();
    AudioConfigurationData data_;
};

TEST_F(SoundExportTest, WritesEveryClipIntoANewFolder) {
    const fs::path dir = root_ / "nested" / "sounds";
    ASSERT_EQ(export_sounds(data_, dir), "");
    const auto clips = synthesize_clips(data_);
    for (const auto& [name, clip] : clips) {
        const WavRead read = read_wav_file(dir / (name + ".wav"));
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(read.clip->sample_rate, clip->sample_rate);
        ASSERT_EQ(read.clip->samples.size(), clip->samples.size()) << name;
        // Checks every 97th sample, enough to catch a shift or wrong scale without comparing them
        // all.
        for (std::size_t i = 0; i < clip->samples.size(); i += 97) {
            EXPECT_NEAR(read.clip->samples[i], clip->samples[i], 1.0 / 32767) << name << " at " << i;
        }
    }
    // The loop above finds missing files; this count finds extra ones.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())),
              clips.size());
}

TEST_F(SoundExportTest, AFolderThatCannotBeMadeIsReported) {
    fs::create_directories(root_);
    // The temporary stream closes at the end of this statement, so the file exists before the
    // export runs.
    std::ofstream(root_ / "taken") << "a file, not a folder";
    const std::string error = export_sounds(data_, root_ / "taken");
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_FALSE(export_sounds(data_, root_ / "taken" / "below").empty());
}

TEST_F(SoundExportTest, NamesThatWouldLeaveTheFolderAreRefused) {
    AudioConfigurationData data;
    // Joined to the target this gives out/../escape.wav, which is the escape.wav beside out that
    // the last check looks for.
    data.clips.emplace("../escape", ClipRecipe{});
    const std::string error = export_sounds(data, root_ / "out");
    EXPECT_NE(error.find("../escape"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(root_ / "escape.wav"));
}

} // namespace
