// Playing sound effects: the clip choice per sound, the effects switch, silence without clips.
#include "presentation/AudioManager.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "core/GameTrace.h"
#include "engine/headless/recording_audio.h"
#include "engine/scene/scene_object.h"
#include "engine/services/audio_source.h"
#include "presentation/AudioConfiguration.h"

namespace {

// The samples are 64 zeros in every clip, so tests tell clips apart by name alone.
AudioClipPtr Clip(std::string name) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), 44100, std::vector<float>(64, 0.0f)});
}

// Members are initialised in declaration order before the constructor body runs: `managers` has to
// stay above `source` and `manager`, which are components added to it, and all three exist by the
// time the body wires them together.
class AudioManagerTest : public PresentationFixture {
protected:
    AudioManagerTest() {
        auto audio = std::make_shared<AudioConfiguration>();
        audio->_clipsArray_1 = {Clip("merge_a"), Clip("merge_b"), Clip("merge_c")}; // Merge
        audio->_clipsArray_2 = {Clip("wall_a"), Clip("wall_b")};                    // WallHit
        audio->_clipsArray_5 = {Clip("win")};                                       // Win
        AudioConfiguration::set_instance(audio);

        source.set_volume(0.6f);
        manager.sfxAS = &source;
        // Only the names of "sound" events are kept, in the order they are traced. Nothing here
        // empties `traced`, so it gathers names over a whole test, across several calls to Play.
        GameTrace::SetSink([this](std::string_view event, const GameTrace::Fields& fields) {
            if (event == "sound")
                traced.push_back(fields.at("name").get<std::string>());
        });
        // The first frame comes after the configuration and source are set, so the manager starts
        // with both in place.
        Frames(1);
    }

    std::vector<engine::RecordingAudio::Played> Played() { return runner->audio()->played().to_vector(); }
    std::vector<std::string> PlayedNames() {
        std::vector<std::string> names;
        for (const auto& p : Played())
            names.push_back(p.clip);
        return names;
    }
    // Clearing the record first makes the result hold this call's clips only. The manager's memory
    // of its last choice is left alone.
    std::vector<std::string> Play(Sound sound, int times) {
        runner->audio()->clear();
        for (int i = 0; i < times; ++i)
            manager.PlaySfxOneShot(sound);
        return PlayedNames();
    }

    engine::SceneObject& managers = scene().create_object("Managers");
    engine::AudioSource& source = managers.add_component<engine::AudioSource>();
    AudioManager& manager = managers.add_component<AudioManager>();
    std::vector<std::string> traced;
};

// With three clips, 300 plays make it practically certain that each turns up. With two, play 2
// must differ from play 1, which differed from play 0, so plays 0 and 2 match. A lone clip has to
// repeat, or the sound would fall silent after one play.
TEST_F(AudioManagerTest, EachSoundAvoidsTheClipItPlayedLast) {
    struct Case {
        Sound sound;
        size_t clips;
    };
    for (const Case c : {Case{Sound::Merge, 3}, Case{Sound::WallHit, 2}, Case{Sound::Win, 1}}) {
        const std::vector<std::string> played = Play(c.sound, 300);
        ASSERT_EQ(played.size(), 300u);
        std::set<std::string> seen(played.begin(), played.end());
        EXPECT_EQ(seen.size(), c.clips) << SoundName(c.sound);
        for (size_t i = 1; i < played.size(); ++i) {
            if (c.clips == 1) {
                EXPECT_EQ(played[i], played[0]);
            } else {
                EXPECT_NE(played[i], played[i - 1]) << SoundName(c.sound) << " call " << i;
            }
            // Two clips can only alternate.
            if (c.clips == 2 && i >= 2) {
                EXPECT_EQ(played[i], played[i - 2]);
            }
        }
    }
}

TEST_F(AudioManagerTest, OneSoundsChoiceLeavesAnotherSoundsAlone) {
    manager.PlaySfxOneShot(Sound::Merge);
    // Slot 1 holds Merge's last choice, and -1 marks a sound that has not chosen yet. The value is
    // copied into an int so that it can be compared after the other sound has played.
    const int mergeIndex = manager.RandomOtherIndexes()[1];
    EXPECT_NE(mergeIndex, -1);
    Play(Sound::WallHit, 10);
    EXPECT_EQ(manager.RandomOtherIndexes()[1], mergeIndex);
    EXPECT_EQ(manager.RandomOtherIndexes()[3], -1) << "Coin has not played";
}

TEST_F(AudioManagerTest, EffectsOffPlayNothingAndRememberNothing) {
    manager.sfxIsOn = false;
    EXPECT_TRUE(Play(Sound::Merge, 5).empty());
    for (const int index : manager.RandomOtherIndexes())
        EXPECT_EQ(index, -1);
    // With the switch off not even the trace sees the sound, unlike a sound that merely has no
    // clips.
    EXPECT_TRUE(traced.empty());
}

TEST_F(AudioManagerTest, ASoundWithoutClipsIsSilentButStillTraced) {
    // The fixture fills clip arrays for Merge, WallHit and Win only, so Coin has nothing to choose
    // from.
    EXPECT_TRUE(Play(Sound::Coin, 1).empty());
    EXPECT_TRUE(Play(Sound::Null, 1).empty());
    EXPECT_EQ(traced, (std::vector<std::string>{"Coin", "Null"}));
    EXPECT_TRUE(Lines(engine::LogLevel::error).empty());
}

TEST_F(AudioManagerTest, OneShotsOverlapAtTheSourcesVolume) {
    manager.PlaySfxOneShot(Sound::Merge);
    manager.PlaySfxOneShot(Sound::WallHit);
    manager.PlaySfxOneShot(Sound::Win);
    ASSERT_EQ(Played().size(), 3u);
    for (const auto& p : Played())
        EXPECT_FLOAT_EQ(p.volume, 0.6f);
    // Win has a single clip, so its name is certain; the other two are picked from several and
    // only their volume is checked.
    EXPECT_EQ(Played()[2].clip, "win");
    EXPECT_EQ(traced, (std::vector<std::string>{"Merge", "WallHit", "Win"}));
}

// With the real file: the clips are made once, when the scene starts, not at the first sound.
class AudioManagerShippedTest : public PresentationFixture {};

TEST_F(AudioManagerShippedTest, PlaysTheShippedClipsMadeAtStart) {
    auto& managers = scene().create_object("Managers");
    auto& manager = managers.add_component<AudioManager>();
    manager.sfxAS = &managers.add_component<engine::AudioSource>();
    Frames(1);
    manager.PlaySfxOneShot(Sound::Win);
    manager.PlaySfxOneShot(Sound::Swipe);
    ASSERT_EQ(runner->audio()->played().size(), 2u);
    // The expected name is read from the loaded configuration, so renaming the clip does not break
    // the test. Comparing with element 0 is dependable only while Win has one clip.
    EXPECT_EQ(runner->audio()->played()[0].clip, AudioConfiguration::instance()._clipsArray_5[0]->name);
}

TEST_F(AudioManagerShippedTest, AnUnloadableConfigurationSilencesEffectsWithOneErrorLine) {
    engine::WorldSettings settings;
    settings.data_dir = scratch.path() / "data";
    settings.assets_dir = scratch.path() / "no-assets";
    // Assigning the new runner directly would build it while the old one was still alive, since
    // the old one is destroyed only on assignment.
    runner.reset(); // one world at a time
    runner = std::make_unique<engine::Runner>(settings, Frame);
    // Capture starts on the new world's log before the first frame, so an error logged during
    // start-up is counted too.
    world().log().start_capture();
    auto& managers = scene().create_object("Managers");
    auto& manager = managers.add_component<AudioManager>();
    manager.sfxAS = &managers.add_component<engine::AudioSource>();
    Frames(1);
    manager.PlaySfxOneShot(Sound::Merge);
    manager.PlaySfxOneShot(Sound::Win);
    EXPECT_TRUE(runner->audio()->played().empty());
    const std::vector<std::string> errors = Lines(engine::LogLevel::error);
    // Two different sounds are asked for, yet one line is expected: the failure is reported once,
    // not per sound.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("AudioConfiguration.json"), std::string::npos) << errors[0];
}

} // namespace
