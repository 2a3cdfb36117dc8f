// The save file: its exact text, first start, and the keeping of files that cannot be read.
#include "core/PlayerProgressHelper.h"

#include <gtest/gtest.h>

#include "core/Encryptor.h"
#include "core/PlayerProgress.h"
#include "engine/io/data_folder.h"
#include "engine/run/log.h"
#include "engine/run/world.h"
#include "support/TestSupport.h"

namespace {

// The Base64 of a fresh record's JSON, worked out by hand from the field table.
constexpr const char* fresh_file = "eyJMZXZlbCI6MCwiZ2xvYmFsTGV2ZWxEb25lQ291bnQiOjAsInR1dG9yaWFsRG9uZSI6ZmFsc"
                                   "2UsInN0YXJ0aW5nVW5pdHMiOjEsImNvaW5z"
                                   "IjowLCJtdXNpY09uIjp0cnVlLCJzZnhPbiI6dHJ1ZSwiaGFwdGljT24iOnRydWUsImFwcFF1a"
                                   "XRUaW1lIjowLjAsImZpbmlzaGVkVHV0b3Jp"
                                   "YWxzIjowLCJhbnRpUmVzdXJlY3Rpb24iOmZhbHNlfQ==";

// Each test gets its own scratch folder and a world whose save file sits in the folder's "data"
// directory. The static calls of PlayerProgressHelper take no world argument, yet they read and
// write there and log into this world, so the fixture checks both what is on disk and what was
// logged.
class SaveFileTest : public ::testing::Test {
protected:
    // Capture has to be on before the first read or save, because Warnings() sees nothing but
    // captured lines.
    void SetUp() override { world.log().start_capture(); }

    // Returns copies of the warning texts in the order they were logged. Lines of other levels are
    // dropped, so a test that counts warnings is not upset by them.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& line : world.log().captured()) {
            if (line.level == engine::LogLevel::warning)
                out.push_back(line.text);
        }
        return out;
    }
    std::string SaveFile() const { return ScratchFolder::read(scratch.path() / "data" / "qxpp"); }
    void WriteSaveFile(const std::string& bytes) const {
        ScratchFolder::write(scratch.path() / "data" / "qxpp", bytes);
    }

    // Declared before world, because the settings of world are made from it. Members are destroyed
    // in reverse order, so the folder also outlives the world that uses it.
    ScratchFolder scratch;
    // Mutable because the const helper Warnings() calls log() on it.
    mutable engine::World world{TestWorldSettings(scratch)};
};

// With no file present, reading is itself what writes the fresh record. The test makes no save
// call, and it expects no warning, since a missing file is a normal start and not a damaged one.
TEST_F(SaveFileTest, FirstStartSavesAFreshRecord) {
    EXPECT_EQ(PlayerProgressHelper::SaveFilePath(), (scratch.path() / "data").string() + "/qxpp");
    const PlayerProgress progress = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    EXPECT_EQ(progress, PlayerProgress());
    EXPECT_EQ(SaveFile(), fresh_file);
    // The exact set of names also shows that the write left no temporary file behind.
    EXPECT_EQ(scratch.names("data"), (std::set<std::string>{"qxpp"}));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SaveFileTest, ARoundTripMatchesTheExactBase64AndJsonText) {
    PlayerProgress progress;
    progress.Level = 3;
    progress.coins = 42;
    progress.tutorialDone = true;
    progress.sfxOn = false;
    // The fraction .25 is exact in binary, so the expected JSON text can be written out without
    // rounding.
    progress.appQuitTime = 1065123456.25;
    progress.finishedTutorials = 2;
    progress.antiResurection = true;
    ASSERT_TRUE(PlayerProgressHelper::SavePlayerProgress(progress));

    const std::string file = SaveFile();
    // Compared with literal text rather than with a fresh encoding: a change made alike to the
    // encoder and the decoder would still pass a plain round trip, but would make existing save
    // files unreadable.
    EXPECT_EQ(file, "eyJMZXZlbCI6MywiZ2xvYmFsTGV2ZWxEb25lQ291bnQiOjAsInR1dG9yaWFsRG9uZSI6dHJ1ZSwic3RhcnRpbmdV"
                    "bml0cyI6MSwiY29p"
                    "bnMiOjQyLCJtdXNpY09uIjp0cnVlLCJzZnhPbiI6ZmFsc2UsImhhcHRpY09uIjp0cnVlLCJhcHBRdWl0VGltZSI6"
                    "MTA2NTEyMzQ1Ni4y"
                    "NSwiZmluaXNoZWRUdXRvcmlhbHMiOjIsImFudGlSZXN1cmVjdGlvbiI6dHJ1ZX0=");
    EXPECT_EQ(
        Encryptor::DecryptBase64(file),
        R"({"Level":3,"globalLevelDoneCount":0,"tutorialDone":true,"startingUnits":1,"coins":42,"musicOn":true,)"
        R"("sfxOn":false,"hapticOn":true,"appQuitTime":1065123456.25,"finishedTutorials":2,"antiResurection":true})");

    PlayerProgress reread = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    EXPECT_EQ(reread, progress);
    // The date is not in the JSON text above. FillData works it out from the stored minutes, so it
    // has to run before appQuitDateTime is compared.
    reread.FillData();
    EXPECT_EQ(reread.appQuitDateTime, CalendarTime::FromMinutes(1065123456.25));
    EXPECT_EQ(SaveFile(), file) << "reading does not rewrite a good file";
    EXPECT_EQ(scratch.names("data"), (std::set<std::string>{"qxpp"})) << "nor keeps a copy of it";
}

// Three outcomes in one file: Level and coins are present and keep their values, startingUnits and
// musicOn are absent and take their defaults, and retired is a member the record does not know.
// None of this makes the file unreadable, so the original stays in place.
TEST_F(SaveFileTest, AFileWithSomeMembersKeepsItsValuesAndDefaultsTheRest) {
    const std::string old_bytes = Encryptor::EncryptBase64(R"({"Level":7,"coins":5,"retired":true})");
    WriteSaveFile(old_bytes);
    const PlayerProgress progress = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    EXPECT_EQ(progress.Level, 7);
    EXPECT_EQ(progress.coins, 5);
    EXPECT_EQ(progress.startingUnits, 1);
    EXPECT_TRUE(progress.musicOn);
    EXPECT_EQ(SaveFile(), old_bytes) << "reading does not rewrite it";

    // Such a file may be a damaged one whose values were lost: a copy is kept before the next save.
    auto names = scratch.names("data");
    ASSERT_EQ(names.size(), 2u);
    // The end of the copy's name is not known beforehand, so the known name is taken out and
    // whatever remains is the copy.
    names.erase("qxpp");
    const std::string copy = *names.begin();
    // Calling rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(copy.rfind("qxpp.incomplete-", 0), 0u) << copy;
    EXPECT_EQ(ScratchFolder::read(scratch.path() / "data" / copy), old_bytes);
    ASSERT_EQ(Warnings().size(), 1u);
    const std::string warning = Warnings()[0];
    // The missing members are listed in field order, with coins left out because the file has it.
    // The search text stops at musicOn, so the rest of the list is not checked here.
    EXPECT_NE(warning.find("lacks globalLevelDoneCount, tutorialDone, startingUnits, musicOn"),
              std::string::npos)
        << warning;
    EXPECT_NE(warning.find("has unknown retired"), std::string::npos) << warning;
    EXPECT_NE(warning.find((scratch.path() / "data" / copy).string()), std::string::npos) << warning;
}

TEST_F(SaveFileTest, AFlippedKeyKeepsACopyOfTheFileBeforeItIsOverwritten) {
    // "Level" with one bit flipped: the record still reads, at level 0.
    const std::string old_bytes = Encryptor::EncryptBase64(
        R"({"Kevel":9,"globalLevelDoneCount":9,"tutorialDone":true,"startingUnits":1,"coins":3,"musicOn":true,)"
        R"("sfxOn":true,"hapticOn":true,"appQuitTime":0.0,"finishedTutorials":1,"antiResurection":false})");
    WriteSaveFile(old_bytes);
    PlayerProgress progress = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    EXPECT_EQ(progress.Level, 0);
    // The level read was 0, so this save stores 1 over the old file. From then on the copy made
    // during the read is the only place where the 9 survives.
    progress.CountWin();
    ASSERT_TRUE(PlayerProgressHelper::SavePlayerProgress(progress));

    auto names = scratch.names("data");
    names.erase("qxpp");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(ScratchFolder::read(scratch.path() / "data" / *names.begin()), old_bytes);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("lacks Level; has unknown Kevel"), std::string::npos) << Warnings()[0];

    // A whole record, read again, keeps no further copy.
    PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    // Two names are the save file and the one earlier copy. The save in between wrote every
    // member, so the second read finds nothing missing or unknown.
    EXPECT_EQ(scratch.names("data").size(), 2u);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(SaveFileTest, AFileLargerThanAnyRecordIsKeptAsideUnread) {
    // A good record followed by padding: refused for its size alone, before anything decodes it.
    PlayerProgress saved;
    // A level other than the default makes the comparison with a fresh record meaningful: had the
    // good part been used, progress would hold 5.
    saved.Level = 5;
    const std::string good = Encryptor::EncryptBase64(saved.ToJson());
    // The padding alone is as long as the limit, so the good text in front takes the total past it
    // whatever the limit is.
    const std::string old_bytes = good + std::string(PlayerProgressHelper::MaxSaveFileSize, ' ');
    WriteSaveFile(old_bytes);

    const PlayerProgress progress = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    EXPECT_EQ(progress, PlayerProgress());
    EXPECT_EQ(SaveFile(), fresh_file);
    auto names = scratch.names("data");
    names.erase("qxpp");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.begin()->rfind("qxpp.unreadable-", 0), 0u) << *names.begin();
    EXPECT_EQ(ScratchFolder::read(scratch.path() / "data" / *names.begin()), old_bytes);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("the file is larger than any player record"), std::string::npos)
        << Warnings()[0];
}

TEST_F(SaveFileTest, ReadingTheSaveFileRemovesTemporaryFilesOfAKilledWrite) {
    PlayerProgress saved;
    saved.Level = 2;
    // A good file must exist first, or the read would take the path of a first start. The stray
    // temporary file is written after this save, so its removal can only be the work of the read.
    ASSERT_TRUE(PlayerProgressHelper::SavePlayerProgress(saved));
    // Process ids only grow past this one as far as the system allows; the largest one possible is
    // never a live process here.
    ScratchFolder::write(scratch.path() / "data" / ".qxpp.tmp-2147483647-0", "half a rec");
    EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), saved);
    EXPECT_EQ(scratch.names("data"), (std::set<std::string>{"qxpp"}));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SaveFileTest, AnUnreadableFileIsKeptAsideAndAFreshRecordTakesItsPlace) {
    // The entries fail at different stages: the Base64 text, the JSON syntax, the kind of value,
    // the type of a member and the range of Level. An empty file counts as unreadable too, not as
    // a first start, so it is also kept aside. The entry with a zero byte passes its length, as
    // the string would otherwise end at that byte.
    const std::string unreadable[] = {
        "not Base64 at all!",
        "abc",
        "",
        std::string("\x00\xff\xfe", 3),
        "eyJMZXZlbCI6NywiY29pbnMiOjV9\n",    // a good record with a line break added
        Encryptor::EncryptBase64("[1,2,3]"), // JSON, but not an object
        Encryptor::EncryptBase64("\"text\""),
        Encryptor::EncryptBase64(R"({"Level":"seven"})"), // an object of another shape
        Encryptor::EncryptBase64(R"({"Level":7,"coins":)"),
        Encryptor::EncryptBase64(
            R"({"Level":-2147483648,"coins":5})"), // a level the sequence has no place for
    };
    for (const std::string& old_bytes : unreadable) {
        SCOPED_TRACE(old_bytes);
        // Each round has a folder and a world of its own, so files and log lines of one entry
        // cannot reach the next. The fixture's world still exists, but the helper's calls are
        // expected to work on the one just made.
        ScratchFolder own;
        engine::WorldSettings settings;
        // The data folder is the scratch folder itself here, so the files lie directly in it and
        // not under "data".
        settings.data_dir = own.path();
        engine::World run(settings);
        run.log().start_capture();
        ScratchFolder::write(own.path() / "qxpp", old_bytes);

        const PlayerProgress progress = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
        EXPECT_EQ(progress, PlayerProgress());
        EXPECT_EQ(ScratchFolder::read(own.path() / "qxpp"), fresh_file);

        auto names = own.names();
        names.erase("qxpp");
        ASSERT_EQ(names.size(), 1u) << "one file aside, next to the fresh save";
        const std::string aside = *names.begin();
        EXPECT_EQ(aside.rfind("qxpp.unreadable-", 0), 0u) << aside;
        EXPECT_EQ(ScratchFolder::read(own.path() / aside), old_bytes) << "the old bytes are kept exactly";

        // This counts captured lines of every level, not just warnings: setting the file aside and
        // saving the fresh record must together log exactly one line. That line has to name both
        // the save file and the place of the kept bytes.
        ASSERT_EQ(run.log().captured().size(), 1u);
        const engine::LogLine& line = run.log().captured()[0];
        EXPECT_EQ(line.level, engine::LogLevel::warning);
        EXPECT_NE(line.text.find((own.path() / "qxpp").string()), std::string::npos) << line.text;
        EXPECT_NE(line.text.find((own.path() / aside).string()), std::string::npos) << line.text;
    }
}

TEST_F(SaveFileTest, AFailedSaveWarnsAndLeavesThePreviousFileWhole) {
    PlayerProgress progress;
    progress.Level = 1;
    ASSERT_TRUE(PlayerProgressHelper::SavePlayerProgress(progress));
    const std::string before = SaveFile();

    // Answering true makes that step fail. Only the write step is hit, so the failure comes while
    // the new bytes are being written, and the old file must remain as it was.
    world.data_folder().set_fault_hook(
        [](engine::WriteStep step, std::string_view) { return step == engine::WriteStep::write; });
    progress.Level = 2;
    EXPECT_FALSE(PlayerProgressHelper::SavePlayerProgress(progress));
    EXPECT_EQ(SaveFile(), before);
    // A failed save must also clear away its own temporary file.
    EXPECT_EQ(scratch.names("data"), (std::set<std::string>{"qxpp"}));
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("qxpp"), std::string::npos) << Warnings()[0];

    // The hook has to go first, or the refusal of the null record below could not be told from
    // another failed write.
    world.data_folder().set_fault_hook(nullptr);
    // The cast gives the null argument a record type, which a bare nullptr does not have.
    EXPECT_FALSE(PlayerProgressHelper::SavePlayerProgress(static_cast<const PlayerProgress*>(nullptr)));
    EXPECT_EQ(SaveFile(), before) << "no record, no write";
}

} // namespace
