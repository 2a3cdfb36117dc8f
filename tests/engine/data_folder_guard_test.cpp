// What guards the data folder: one game writes it at a time (its lock), and a symbolic link planted
// in it never makes a write land outside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/io/data_folder.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;
using Outcome = DataFolder::LockOutcome;

TEST(DataFolderLock, ASecondGameOnTheFolderWritesNothingUntilTheFirstIsGone) {
    ScratchFolder scratch;
    const fs::path root = scratch.path() / "data";
    std::optional<DataFolder> first(std::in_place, root);
    ASSERT_EQ(first->lock().outcome, Outcome::held);
    ASSERT_TRUE(first->write_text("qxpp", "first"));
    EXPECT_EQ(ScratchFolder::read(root / ".lock"), std::to_string(::getpid()) + "\n");

    DataFolder second(root);
    const DataFolder::LockResult locked = second.lock();
    EXPECT_EQ(locked.outcome, Outcome::in_use);
    EXPECT_NE(locked.message.find("in use by another game (process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << locked.message;
    EXPECT_TRUE(second.in_use_elsewhere());
    // Every change is refused, saying why; reading still works.
    const engine::IoResult written = second.write_text("qxpp", "second");
    EXPECT_FALSE(written);
    EXPECT_NE(written.message.find("in use by another game"), std::string::npos) << written.message;
    EXPECT_FALSE(second.append_line("analytics.jsonl", "{}"));
    EXPECT_FALSE(second.remove("qxpp"));
    EXPECT_FALSE(second.rename("qxpp", "other"));
    std::string aside;
    EXPECT_FALSE(second.move_aside("qxpp", "unreadable-1", aside));
    EXPECT_EQ(second.read_text("qxpp"), "first");
    EXPECT_EQ(second.lock().outcome, Outcome::in_use) << "asking again answers the same";

    // A copy of the first folder shares its lock: it writes, and the lock stays while it lives.
    const DataFolder copy = *first;
    first.reset();
    EXPECT_EQ(DataFolder(root).lock().outcome, Outcome::in_use);
}

TEST(DataFolderLock, TheLockGoesWithItsFolderAndAFolderThatCannotBeMadeIsNotLocked) {
    ScratchFolder scratch;
    {
        DataFolder first(scratch.path() / "data");
        ASSERT_EQ(first.lock().outcome, Outcome::held);
    }
    DataFolder next(scratch.path() / "data");
    EXPECT_EQ(next.lock().outcome, Outcome::held);
    EXPECT_TRUE(next.write_text("qxpp", "next"));

    // A file where the folder should be: nothing to lock, and the writes fail by themselves.
    ScratchFolder::write(scratch.path() / "file", "x");
    DataFolder blocked(scratch.path() / "file");
    EXPECT_EQ(blocked.lock().outcome, Outcome::not_locked);
    EXPECT_FALSE(blocked.in_use_elsewhere());
    EXPECT_FALSE(blocked.write_text("qxpp", "x"));
}

TEST(DataFolderLinks, NoWriteFollowsALinkPlantedInTheFolder) {
    ScratchFolder scratch;
    const fs::path root = scratch.path() / "data";
    const fs::path outside = scratch.path() / "outside.txt";
    fs::create_directories(root);
    ScratchFolder::write(outside, "precious\n");
    DataFolder folder(root);

    // An append through a link to a file outside, and through a dangling link, is refused: the
    // file outside is untouched and the missing target is not created.
    fs::create_symlink(outside, root / "analytics.jsonl");
    const engine::IoResult appended = folder.append_line("analytics.jsonl", "{\"kind\":\"x\"}");
    EXPECT_FALSE(appended);
    EXPECT_NE(appended.message.find("symbolic link"), std::string::npos) << appended.message;
    EXPECT_EQ(ScratchFolder::read(outside), "precious\n");
    fs::create_symlink(scratch.path() / "created.txt", root / "log.jsonl");
    EXPECT_FALSE(folder.append_line("log.jsonl", "line"));
    EXPECT_FALSE(fs::exists(scratch.path() / "created.txt"));

    // An atomic write replaces the link itself, never the file it points at.
    fs::create_symlink(outside, root / "qxpp");
    ASSERT_TRUE(folder.write_text("qxpp", "save"));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(root / "qxpp")));
    EXPECT_EQ(ScratchFolder::read(root / "qxpp"), "save");
    EXPECT_EQ(ScratchFolder::read(outside), "precious\n");

    // A folder inside the data folder that is a link is not written through.
    fs::create_directories(scratch.path() / "elsewhere");
    fs::create_directory_symlink(scratch.path() / "elsewhere", root / "sub");
    EXPECT_FALSE(folder.write_text("sub/file.txt", "x"));
    EXPECT_FALSE(folder.append_line("sub/file.txt", "x"));
    EXPECT_FALSE(fs::exists(scratch.path() / "elsewhere" / "file.txt"));

    // The lock file too: a link in its place is refused, not written through.
    fs::create_symlink(outside, root / ".lock");
    EXPECT_EQ(folder.lock().outcome, Outcome::not_locked);
    EXPECT_EQ(ScratchFolder::read(outside), "precious\n");
}

} // namespace
