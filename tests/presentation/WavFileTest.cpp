// WAV files of clips: what is written reads back, and broken files are refused with a reason.
#include "presentation/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class WavFileTest : public ::testing::Test {
protected:
    fs::path file(const std::string& name) const { return scratch_.path() / name; }

    // Opening for output truncates, so a second call with the same path leaves only the new bytes,
    // even when they are fewer.
    void write_bytes(const fs::path& path, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Stream-buffer iterators copy every byte unformatted, whitespace included. A file that can't
    // be opened yields an empty vector, which is why callers check the size before indexing.
    std::vector<unsigned char> read_bytes(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ScratchFolder scratch_;
};

TEST_F(WavFileTest, ClipsReadBackAsWritten) {
    AudioClip clip{"pop", 22050, {0.0f, 0.25f, -0.5f, 1.0f, -1.0f, 0.123f, 0.0f}};
    ASSERT_EQ(write_wav_file(clip, file("pop.wav")), "");
    // A 44-byte header, then two bytes per 16-bit mono sample: the seven samples here make 44 + 14
    // = 58 bytes.
    EXPECT_EQ(fs::file_size(file("pop.wav")), 44u + 2u * clip.samples.size());

    const WavRead read = read_wav_file(file("pop.wav"));
    // Stops the test here on a failed read, because the lines below dereference read.clip.
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.clip->name, "pop");
    EXPECT_EQ(read.clip->sample_rate, 22050);
    ASSERT_EQ(read.clip->samples.size(), clip.samples.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        // One 16-bit step of tolerance: 0.123 scales to about 4030.3 and has to be stored as a
        // whole number.
        EXPECT_NEAR(read.clip->samples[i], clip.samples[i], 1.0 / 32767) << i;
    }
}

TEST_F(WavFileTest, SamplesBeyondFullScaleAreClampedNotWrapped) {
    ASSERT_EQ(write_wav_file({"hot", 44100, {1.7f, -3.0f}}, file("hot.wav")), "");
    const auto bytes = read_bytes(file("hot.wav"));
    ASSERT_EQ(bytes.size(), 48u);
    // Samples are little-endian from byte 44. The cast restores the sign: -3.0 is stored as
    // 0x8001, which is 32769 as an int and -32767 as int16_t. The negative limit mirrors the
    // positive one, so -32768 is not expected.
    EXPECT_EQ(static_cast<std::int16_t>(bytes[44] | (bytes[45] << 8)), 32767);
    EXPECT_EQ(static_cast<std::int16_t>(bytes[46] | (bytes[47] << 8)), -32767);
}

TEST_F(WavFileTest, AFailedWriteSaysWhereAndLeavesNothingBehind) {
    const fs::path target = file("missing-folder") / "pop.wav";
    const std::string error = write_wav_file({"pop", 44100, {0.0f}}, target);
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(file("missing-folder")));
}

TEST_F(WavFileTest, RewritingReplacesTheOldFile) {
    // The first clip is the longer one, so samples left over from it would show up in the count
    // read back below.
    ASSERT_EQ(write_wav_file({"a", 44100, std::vector<float>(100, 0.5f)}, file("a.wav")), "");
    ASSERT_EQ(write_wav_file({"a", 44100, {0.25f}}, file("a.wav")), "");
    const WavRead read = read_wav_file(file("a.wav"));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.clip->samples.size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()),
              1); // no leftovers
}

// A link planted where the temporary file goes (or where the clip goes) is never written through.
TEST_F(WavFileTest, ALinkInTheWayIsReplacedNotFollowed) {
    const std::vector<unsigned char> precious = {'k', 'e', 'e', 'p'};
    write_bytes(file("precious"), precious);
    // The writer's temporary file is the target name plus ".partial"; the link occupies that name
    // before the write starts.
    fs::create_symlink(file("precious"), file("pop.wav.partial"));
    ASSERT_EQ(write_wav_file({"pop", 44100, {0.5f}}, file("pop.wav")), "");
    EXPECT_EQ(read_bytes(file("precious")), precious);
    EXPECT_TRUE(read_wav_file(file("pop.wav")));

    fs::create_symlink(file("precious"), file("hot.wav"));
    ASSERT_EQ(write_wav_file({"hot", 44100, {0.5f}}, file("hot.wav")), "");
    // symlink_status examines the entry itself, whereas status would follow the link and report on
    // its target.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(file("hot.wav"))));
    EXPECT_EQ(read_bytes(file("precious")), precious);
}

TEST_F(WavFileTest, BrokenFilesAreRefusedWithAReason) {
    ASSERT_EQ(write_wav_file({"good", 8000, {0.0f, 0.5f, 0.0f}}, file("good.wav")), "");
    const std::vector<unsigned char> good = read_bytes(file("good.wav"));
    // Copies the good file and overwrites bytes from offset `at`. There is no bounds check, so a
    // patch must end within the good file's 50 bytes (44 + 3 samples of 2).
    auto with = [&](std::size_t at, std::vector<unsigned char> patch) {
        std::vector<unsigned char> bytes = good;
        for (std::size_t i = 0; i < patch.size(); ++i)
            bytes[at + i] = patch[i];
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    };
    // Each patch changes one header field: 12 is the format chunk's id, 20 the format tag (3 means
    // float), 22 the channel count, 36 the data chunk's id and 40 its size. The size patch claims
    // 65535 bytes where only 6 follow.
    const std::vector<Case> cases = {
        {"empty", {}, "not a WAV file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV file"},
        {"stereo", with(22, {2, 0}), "not 16-bit PCM mono"},
        {"float", with(20, {3, 0}), "not 16-bit PCM mono"},
        {"chunk runs past the end", with(40, {0xFF, 0xFF, 0, 0}), "cut short"},
        {"no data chunk", with(36, {'j', 'u', 'n', 'k'}), "no sample data"},
        {"no format chunk", with(12, {'j', 'u', 'n', 'k'}), "no format chunk"},
    };
    for (const Case& c : cases) {
        write_bytes(file("bad.wav"), c.bytes);
        const WavRead read = read_wav_file(file("bad.wav"));
        EXPECT_FALSE(read) << c.name;
        // The reason is matched as a substring, since the message must also name the file.
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
        EXPECT_NE(read.error.find("bad.wav"), std::string::npos) << c.name << ": " << read.error;
    }
    EXPECT_FALSE(read_wav_file(file("absent.wav")));
}

} // namespace
