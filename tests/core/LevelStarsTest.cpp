// The stars file: the record's rules and exact text, and its faults (cut, flipped, a folder in its
// place, a disk that refuses writes), none of which loses a star won or the player's save.
#include "core/LevelStars.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/PlayerProgress.h"
#include "core/PlayerProgressHelper.h"
#include "engine/io/data_folder.h"
#include "engine/run/log.h"
#include "engine/run/world.h"
#include "support/TestSupport.h"

namespace {

// Checks the rules that decide which result a stars record keeps and the exact text it is stored
// as, then what happens to the stored file when it is missing, damaged, replaced by a folder or
// refused by the disk. The plain tests need only a StarsRecord. Those on this fixture read and
// write through LevelStarsFile on a fresh world's data folder, then look at the raw files under
// Data(), so a fault is judged by the bytes left on disk. The log is captured before each test
// body, which lets Warnings() count what was reported so far.
class StarsFileTest : public ::testing::Test {
protected:
    void SetUp() override { world.log().start_capture(); }

    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& line : world.log().captured())
            if (line.level == engine::LogLevel::warning)
                out.push_back(line.text);
        return out;
    }
    std::filesystem::path Data() const { return scratch.path() / "data"; }
    engine::DataFolder& Folder() { return world.data_folder(); }

    // Two levels and one daily board, all with different results. Tests use it both as what is
    // written and as what must be read back, so a change here changes both sides.
    static StarsRecord Played() {
        StarsRecord record;
        record.Add(1, {3, 1});
        record.Add(7, {2, 9});
        record.AddDaily("2027-01-03", {1, 30});
        return record;
    }

    // Must stay declared before the world: the world's settings are built from this folder, and
    // members are destroyed in reverse order, so the world ends while its folder still exists.
    ScratchFolder scratch;
    // Mutable so that the const Warnings() can reach the log.
    mutable engine::World world{TestWorldSettings(scratch)};
};

TEST(StarsRecord, KeepsTheBestOfEachLevelMoreStarsFirstThenFewerSwipes) {
    StarsRecord record;
    EXPECT_TRUE(record.Add(4, {2, 8}));
    EXPECT_FALSE(record.Add(4, {1, 3})) << "fewer stars never replace more";
    EXPECT_FALSE(record.Add(4, {2, 9}));
    EXPECT_TRUE(record.Add(4, {2, 7}));
    // Stars outrank swipes: 3 stars in 12 swipes replace 2 stars in 7.
    EXPECT_TRUE(record.Add(4, {3, 12}));
    EXPECT_EQ(record.Best(4), (LevelBest{3, 12}));
    EXPECT_FALSE(record.Best(5));
    // Level 5 has no entry yet, so a refusal here comes from the range (1 to 3 stars, no negative
    // swipes) and not from a better result already held.
    for (const LevelBest wrong : {LevelBest{0, 1}, LevelBest{4, 1}, LevelBest{3, -1}})
        EXPECT_FALSE(record.Add(5, wrong));
    // The result is a valid one in both calls, so only the level number can be at fault: 0, and
    // the first number past the maximum.
    EXPECT_FALSE(record.Add(0, {3, 1}));
    EXPECT_FALSE(record.Add(StarsRecord::MaxLevelNumber + 1, {3, 1}));
}

TEST(StarsRecord, TheDailyBoardKeepsItsBestBesideTheLevelsAndOldDaysGo) {
    StarsRecord record;
    EXPECT_TRUE(record.AddDaily("2027-01-03", {2, 5}));
    EXPECT_FALSE(record.AddDaily("../x", {3, 1}));
    // With the day added above this makes MaxDays + 4 accepted days, so four must go. The numbers
    // have six digits each, so the keys sort as text in the order they are added, and "2027-01-03"
    // comes before them both ways.
    for (std::size_t i = 0; i < StarsRecord::MaxDays + 3; ++i)
        record.AddDaily("d" + std::to_string(100000 + i), {1, 1});
    EXPECT_EQ(record.Daily.size(), StarsRecord::MaxDays);
    EXPECT_FALSE(record.Daily.contains("2027-01-03")) << "the oldest day went first";
}

TEST(StarsRecord, WritesExactlyThisTextAndReadsItBack) {
    const StarsRecord record = [] {
        StarsRecord r;
        // Level 12 is added before level 3, yet the text below lists 3 first: levels are written
        // in number order, not in order of adding or as sorted text, where "12" would precede "3".
        r.Add(12, {2, 9});
        r.Add(3, {3, 4});
        r.AddDaily("2027-01-03", {1, 30});
        return r;
    }();
    const std::string text =
        R"({"format":1,"levels":{"3":{"stars":3,"swipes":4},"12":{"stars":2,"swipes":9}},)"
        R"("daily":{"2027-01-03":{"stars":1,"swipes":30}}})";
    // Compared with a literal, not only read back, because a writer and a reader changed together
    // would still agree while files already stored became unreadable.
    EXPECT_EQ(record.ToJson(), text);
    EXPECT_EQ(StarsRecord::FromJson(text), record);
    // Both members are present though empty. Leaving "daily" out is refused in the next test.
    EXPECT_EQ(StarsRecord::FromJson(R"({"format":1,"levels":{},"daily":{}})"), StarsRecord{});
}

TEST(StarsRecord, RefusesWhatIsNotARecord) {
    // Stricter than PlayerProgress::FromJson, which fills in missing members and ignores unknown
    // ones: here either refuses the whole text. A level key has one spelling, so "03" is refused
    // although 3 is a valid level.
    const char* refused[] = {
        "",
        "[]",
        "{",
        R"({"format":2,"levels":{},"daily":{}})",
        R"({"format":1,"levels":{}})",
        R"({"format":1,"levels":{},"daily":{},"extra":0})",
        R"({"format":1,"levels":[],"daily":{}})",
        R"({"format":1,"levels":{"0":{"stars":3,"swipes":4}},"daily":{}})",
        R"({"format":1,"levels":{"03":{"stars":3,"swipes":4}},"daily":{}})",
        R"({"format":1,"levels":{"-3":{"stars":3,"swipes":4}},"daily":{}})",
        R"({"format":1,"levels":{"100001":{"stars":3,"swipes":4}},"daily":{}})",
        R"({"format":1,"levels":{"3":{"stars":4,"swipes":4}},"daily":{}})",
        R"({"format":1,"levels":{"3":{"stars":3,"swipes":-4}},"daily":{}})",
        R"({"format":1,"levels":{"3":{"stars":3.5,"swipes":4}},"daily":{}})",
        R"({"format":1,"levels":{"3":{"stars":3}},"daily":{}})",
        R"({"format":1,"levels":{"3":{"stars":3,"swipes":4,"x":1}},"daily":{}})",
        R"({"format":1,"levels":{},"daily":{"a/b":{"stars":3,"swipes":4}}})",
        R"({"format":1,"levels":{"3":{"stars":3,"swipes":4}},"daily":{}}trailing)",
        R"({"format":1,"levels":{"3":{"stars":[[[[[[[[[[1]]]]]]]]]],"swipes":4}},"daily":{}})",
    };
    for (const char* text : refused)
        EXPECT_FALSE(StarsRecord::FromJson(text)) << text;
}

TEST_F(StarsFileTest, NoFileIsAnEmptyRecordAndAWriteIsReadBack) {
    const LevelStarsFile::Loaded none = LevelStarsFile::Read(Folder());
    EXPECT_EQ(none.Record, StarsRecord{});
    // A missing file is no fault: it may be written, and no warning is logged for it.
    EXPECT_TRUE(none.Writable);
    ASSERT_TRUE(LevelStarsFile::Write(Folder(), Played()));
    EXPECT_EQ(LevelStarsFile::Read(Folder()).Record, Played());
    EXPECT_TRUE(Warnings().empty());
}

// Each fault: the file the player had is kept byte for byte (aside, or where it was), the save is
// untouched, and the game goes on with what it could read.
TEST_F(StarsFileTest, ADamagedFileIsKeptAsideAndNothingElseIsTouched) {
    PlayerProgress progress;
    progress.Level = 9;
    progress.coins = 40;
    ASSERT_TRUE(PlayerProgressHelper::SavePlayerProgress(progress, Folder()));
    // The player's save lies in the same folder as the stars. Its bytes are taken now and compared
    // after each fault.
    const std::string save = ScratchFolder::read(Data() / "qxpp");
    const std::string good = Played().ToJson();
    std::string flipped = good;
    // Byte 20 is the colon after "levels". Flipping this bit turns 0x3A into 0x3E, a '>', so the
    // text is no longer JSON.
    flipped[20] ^= 0x04;
    const struct {
        const char* what;
        std::string bytes;
    } faults[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"a flipped bit", flipped},
        {"larger than any record", std::string(LevelStarsFile::MaxFileSize + 1, ' ')},
    };
    for (const auto& fault : faults) {
        ScratchFolder::write(Data() / "stars", fault.bytes);
        // Warnings pile up over the loop, so each fault is measured against the count just before
        // its read.
        const std::size_t warningsBefore = Warnings().size();
        const LevelStarsFile::Loaded loaded = LevelStarsFile::Read(Folder());
        EXPECT_EQ(loaded.Record, StarsRecord{}) << fault.what;
        EXPECT_TRUE(loaded.Writable) << fault.what;
        EXPECT_EQ(Warnings().size(), warningsBefore + 1) << fault.what;
        std::vector<std::string> aside;
        for (const std::string& name : scratch.names("data"))
            if (name.starts_with("stars.unreadable-"))
                aside.push_back(name);
        ASSERT_FALSE(aside.empty()) << fault.what;
        bool kept = false;
        // Files set aside for earlier faults are still there, so any one of them holding this
        // fault's bytes will do.
        for (const std::string& name : aside)
            kept = kept || ScratchFolder::read(Data() / name) == fault.bytes;
        EXPECT_TRUE(kept) << fault.what << ": the damaged file is kept as it was";
        EXPECT_FALSE(std::filesystem::exists(Data() / "stars")) << fault.what;
        EXPECT_EQ(ScratchFolder::read(Data() / "qxpp"), save) << fault.what;
    }
}

TEST_F(StarsFileTest, AFolderInItsPlaceIsLeftAloneAndNotWrittenOver) {
    std::filesystem::create_directories(Data() / "stars" / "inside");
    ScratchFolder::write(Data() / "stars" / "inside" / "note", "mine");
    const LevelStarsFile::Loaded loaded = LevelStarsFile::Read(Folder());
    EXPECT_FALSE(loaded.Writable);
    // Counted before the write below, so this warning comes from the read.
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_FALSE(LevelStarsFile::Write(Folder(), Played()));
    EXPECT_EQ(ScratchFolder::read(Data() / "stars" / "inside" / "note"), "mine");
}

TEST_F(StarsFileTest, ARefusedWriteWarnsOnceAndLeavesTheLastFileWhole) {
    ASSERT_TRUE(LevelStarsFile::Write(Folder(), Played()));
    const std::string before = ScratchFolder::read(Data() / "stars");
    for (const engine::WriteStep step : {engine::WriteStep::create_temp, engine::WriteStep::write,
                                         engine::WriteStep::flush, engine::WriteStep::rename}) {
        // The step is captured by value because the folder keeps the hook after this iteration's
        // variable is gone.
        Folder().set_fault_hook([step](engine::WriteStep at, std::string_view) { return at == step; });
        StarsRecord more = Played();
        // Level 20 makes the new record differ from the stored one, so a write that got through
        // would show in the bytes.
        more.Add(20, {3, 2});
        EXPECT_FALSE(LevelStarsFile::Write(Folder(), more)) << engine::write_step_name(step);
        EXPECT_EQ(ScratchFolder::read(Data() / "stars"), before) << engine::write_step_name(step);
    }
    EXPECT_EQ(Warnings().size(), 1u) << "one warning for a disk that keeps refusing";
    // The faults end here, before the final read of the file that survived all four refused
    // writes.
    Folder().set_fault_hook({});
    EXPECT_EQ(LevelStarsFile::Read(Folder()).Record, Played());
    EXPECT_EQ(scratch.names("data"), (std::set<std::string>{"stars"})) << "no temporary file is left";
}

} // namespace
