// The data folder: where it lives, which names it accepts, and that a write never leaves a
// half-written or lost file behind.
#include "engine/io/data_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;
using engine::WriteStep;

// Sets or unsets an environment variable for one scope.
class EnvOverride {
public:
    // Keeps the name as a raw pointer for the destructor, so the caller's string must outlive this
    // object; string literals do. A null value means the variable is removed, which is a different
    // case from setting it to "".
    EnvOverride(const char* name, const char* value) : name_(name) {
        // The old value is copied into a std::string before the change, because setenv may
        // overwrite or free the memory getenv points into. An unset variable leaves old_ empty, so
        // it can be told apart from one set to "".
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Puts back what the constructor found. Two overrides in one scope are undone in reverse order
    // of construction, so they nest correctly even when they name the same variable.
    ~EnvOverride() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Walks the fallback chain one case at a time. An empty or relative XDG value falls through to
// HOME just as an unset one does, and with neither variable the result is a relative path,
// "someapp" plus "-data".
TEST(DataFolderRoot, FollowsXdgDataHomeThenHomeThenTheWorkingFolderUnderTheProgramsName) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/someapp"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/someapp"}, // XDG wants absolute paths
        {"", "/home/p", "/home/p/.local/share/someapp"},
        {nullptr, "/home/p", "/home/p/.local/share/someapp"},
        {nullptr, nullptr, "someapp-data"},
    };
    for (const auto& c : cases) {
        // Both overrides end with the loop body, so each case starts from the real environment
        // rather than from the previous case's values.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(DataFolder::default_root("someapp"), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST(DataFolderNames, RefusesNamesThatLeaveTheFolder) {
    ScratchFolder scratch;
    // The root sits one level down inside the scratch folder, so an escape such as
    // "data/../escape" would land in the scratch folder itself, where the last check looks.
    DataFolder folder(scratch.path() / "data");
    for (const char* name : {"qxpp", "prefs.json", "sub/file.txt", ".hidden"}) {
        EXPECT_TRUE(DataFolder::is_valid_name(name)) << name;
        EXPECT_EQ(folder.path_of(name), scratch.path() / "data" / name);
    }
    // Some of these would stay inside the folder once resolved ("./a"), and "sub/" names no file
    // at all; they are refused by form. The calls below must agree on that: an empty path, not
    // existing, no text, and failed changes.
    for (const char* name : {"", "/etc/passwd", "../escape", "a/../../escape", "a/..", ".", "./a", "sub/"}) {
        EXPECT_FALSE(DataFolder::is_valid_name(name)) << name;
        EXPECT_TRUE(folder.path_of(name).empty()) << name;
        EXPECT_FALSE(folder.exists(name)) << name;
        EXPECT_EQ(folder.read_text(name), std::nullopt) << name;
        // The message is checked as well as the result, because a disk error would also give ok ==
        // false without proving that the name was the reason.
        const auto written = folder.write_text(name, "x");
        EXPECT_FALSE(written.ok) << name;
        EXPECT_NE(written.message.find("refused file name"), std::string::npos) << written.message;
        EXPECT_FALSE(folder.append_line(name, "x").ok) << name;
        EXPECT_FALSE(folder.remove(name).ok) << name;
        EXPECT_FALSE(folder.rename("qxpp", name).ok) << name;
    }
    EXPECT_EQ(scratch.names(), (std::set<std::string>{})) << "nothing was written beside the folder";
}

TEST(DataFolder, WritesCreateTheFolderAndReadBackByteForByte) {
    ScratchFolder scratch;
    DataFolder folder(scratch.path() / "deep" / "data");
    // The explicit length matters: built from the bare literal, the string would end at the NUL
    // and hold only its first 10 bytes. CR LF, NUL and 0xff would each expose a text-mode or
    // C-string conversion.
    const std::string bytes("line one\r\n\0\xff no trailing newline", 31);
    // None of "deep", "data" and "sub" exists yet, so the write has to create the root's parents
    // and the subfolder of the name.
    ASSERT_TRUE(folder.write_text("sub/file.bin", bytes).ok);
    EXPECT_TRUE(folder.exists("sub/file.bin"));
    EXPECT_EQ(folder.read_text("sub/file.bin"), bytes);

    // Five bytes over a longer file: an overwrite in place without truncation would leave the old
    // tail behind.
    ASSERT_TRUE(folder.write_text("sub/file.bin", "short").ok);
    EXPECT_EQ(folder.read_text("sub/file.bin"), "short") << "a rewrite replaces the whole content";
    ASSERT_TRUE(folder.write_text("empty", "").ok);
    // An empty file must read as an empty string, not as nullopt, which stands for a file that
    // cannot be read.
    EXPECT_EQ(folder.read_text("empty"), "");
    EXPECT_EQ(scratch.names("deep/data/sub"), (std::set<std::string>{"file.bin"}))
        << "no temporary file stays";
}

TEST(DataFolder, MissingFilesAndFoldersAreNotReadableFiles) {
    ScratchFolder scratch;
    DataFolder folder(scratch.path());
    EXPECT_FALSE(folder.exists("qxpp"));
    EXPECT_EQ(folder.read_text("qxpp"), std::nullopt);
    // A directory now occupies the name. Something exists at that path, but it is not a file, so
    // the answers stay the same as for nothing at all.
    fs::create_directory(scratch.path() / "qxpp");
    EXPECT_FALSE(folder.exists("qxpp"));
    EXPECT_EQ(folder.read_text("qxpp"), std::nullopt);
}

// Fails each write step in turn and checks that the previous content survives. That can only hold
// if the new bytes go to a separate file which takes over the name in the last step.
TEST(DataFolder, AnAtomicWriteLeavesTheOldFileWholeWhenTheWriteFails) {
    for (const WriteStep failing :
         {WriteStep::create_temp, WriteStep::write, WriteStep::flush, WriteStep::rename}) {
        SCOPED_TRACE(engine::write_step_name(failing));
        ScratchFolder scratch;
        DataFolder folder(scratch.path());
        // Written before the hook is installed, so this write goes through untouched.
        ASSERT_TRUE(folder.write_text("qxpp", "the old progress").ok);

        std::vector<WriteStep> reached;
        // Returning true makes the current step fail. The hook is given the name the caller asked
        // for, not the temporary file's name, and it records the steps so the stopping point can
        // be checked.
        folder.set_fault_hook([&](WriteStep step, std::string_view name) {
            EXPECT_EQ(name, "qxpp");
            reached.push_back(step);
            return step == failing;
        });
        // The new content is far longer than the 16 bytes it would replace, so even a partial
        // overwrite would be noticed.
        const auto result = folder.write_text("qxpp", std::string(100000, 'n'));
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find("qxpp"), std::string::npos) << result.message;
        EXPECT_EQ(reached.back(), failing) << "no step runs after the failing one";

        // Read straight from disk with the helper, so the check does not depend on the class under
        // test.
        EXPECT_EQ(ScratchFolder::read(scratch.path() / "qxpp"), "the old progress");
        EXPECT_EQ(scratch.names(), (std::set<std::string>{"qxpp"})) << "the temporary file is removed";
    }
}

// With no earlier file to protect, a failed flush must leave neither the target nor its temporary
// file.
TEST(DataFolder, AFailedFirstWriteLeavesNoFile) {
    ScratchFolder scratch;
    DataFolder folder(scratch.path());
    folder.set_fault_hook([](WriteStep step, std::string_view) { return step == WriteStep::flush; });
    EXPECT_FALSE(folder.write_text("qxpp", "new").ok);
    EXPECT_EQ(scratch.names(), (std::set<std::string>{}));
}

TEST(DataFolder, AppendedLinesStayWholeLinesEvenAfterACutLine) {
    ScratchFolder scratch;
    DataFolder folder(scratch.path() / "data");
    ASSERT_TRUE(folder.append_line("log.jsonl", "one").ok);
    ASSERT_TRUE(folder.append_line("log.jsonl", "two").ok);
    EXPECT_EQ(folder.read_text("log.jsonl"), "one\ntwo\n");

    // The last line has no newline, as after an append that was cut short. The next append must
    // end it first; otherwise the file would read "cut shnext" and the new line would be lost
    // along with the damaged one.
    ScratchFolder::write(scratch.path() / "data" / "cut.jsonl", "whole\ncut sh");
    ASSERT_TRUE(folder.append_line("cut.jsonl", "next").ok);
    EXPECT_EQ(folder.read_text("cut.jsonl"), "whole\ncut sh\nnext\n");

    // A directory cannot be opened for appending. The failure must be reported with the file's
    // name in the message.
    fs::create_directory(scratch.path() / "data" / "dir.jsonl");
    const auto refused = folder.append_line("dir.jsonl", "x");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("dir.jsonl"), std::string::npos) << refused.message;
}

TEST(DataFolder, RemoveSucceedsWhenTheFileIsGoneAlready) {
    ScratchFolder scratch;
    DataFolder folder(scratch.path());
    ASSERT_TRUE(folder.write_text("qxpp", "x").ok);
    EXPECT_TRUE(folder.remove("qxpp").ok);
    EXPECT_FALSE(folder.exists("qxpp"));
    // The second removal finds nothing and still succeeds, since the wanted state is already
    // reached. A rename from a missing source, by contrast, is a failure.
    EXPECT_TRUE(folder.remove("qxpp").ok);
}

TEST(DataFolder, RenameReplacesTheTarget) {
    ScratchFolder scratch;
    DataFolder folder(scratch.path());
    ASSERT_TRUE(folder.write_text("a", "from a").ok);
    ASSERT_TRUE(folder.write_text("b", "from b").ok);
    ASSERT_TRUE(folder.rename("a", "b").ok);
    EXPECT_EQ(folder.read_text("b"), "from a");
    EXPECT_FALSE(folder.exists("a"));
    EXPECT_FALSE(folder.rename("a", "c").ok) << "a missing source is a failure";
}

// Each round writes the file anew and moves it away under the same tag, so later rounds meet names
// that are already taken.
TEST(DataFolder, MoveAsideNeverReplacesAFileThatIsAlreadyAside) {
    ScratchFolder scratch;
    DataFolder folder(scratch.path());
    for (const char* content : {"first", "second", "third"}) {
        ASSERT_TRUE(folder.write_text("qxpp", content).ok);
        std::string aside;
        // The chosen name comes back through the last argument, relative to the folder, so it can
        // be passed straight to read_text.
        ASSERT_TRUE(folder.move_aside("qxpp", "unreadable-x", aside).ok);
        EXPECT_EQ(folder.read_text(aside), content);
    }
    // The first file gets the plain tag and numbering starts at 2, so there is no "-1".
    EXPECT_EQ(folder.read_text("qxpp.unreadable-x"), "first");
    EXPECT_EQ(folder.read_text("qxpp.unreadable-x-2"), "second");
    EXPECT_EQ(folder.read_text("qxpp.unreadable-x-3"), "third");
    EXPECT_FALSE(folder.exists("qxpp"));

    std::string aside;
    EXPECT_FALSE(folder.move_aside("qxpp", "again", aside).ok) << "nothing to move";
    EXPECT_FALSE(folder.move_aside("qxpp", "../out", aside).ok) << "a tag cannot lead out of the folder";
}

TEST(DataFolder, CopyAsideKeepsTheFileAndNeverReplacesACopy) {
    ScratchFolder scratch;
    DataFolder folder(scratch.path());
    ASSERT_TRUE(folder.write_text("qxpp", "record").ok);
    std::string first;
    std::string second;
    ASSERT_TRUE(folder.copy_aside("qxpp", "incomplete-x", first).ok);
    ASSERT_TRUE(folder.copy_aside("qxpp", "incomplete-x", second).ok);
    EXPECT_EQ(first, "qxpp.incomplete-x");
    EXPECT_EQ(second, "qxpp.incomplete-x-2");
    EXPECT_EQ(folder.read_text("qxpp"), "record");
    EXPECT_EQ(folder.read_text(first), "record");
    EXPECT_EQ(folder.read_text(second), "record");
    EXPECT_EQ(folder.size_of("qxpp"), 6u);

    std::string none;
    EXPECT_FALSE(folder.copy_aside("absent", "x", none).ok) << "nothing to copy";
    // Here the source exists, so the tag alone is the reason for the refusal.
    EXPECT_FALSE(folder.copy_aside("qxpp", "../out", none).ok) << "a tag cannot lead out of the folder";
    EXPECT_FALSE(folder.size_of("absent"));
}

// The id of a process that has ended (and been reaped), as a write killed part way leaves it.
pid_t DeadProcessId() {
    // The child leaves through _exit, which skips exit handlers and does not flush stdio buffers
    // copied from the parent, so no test output is printed twice.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, an ended child remains as a zombie whose id still counts as
    // existing; reaping it makes the id read as dead.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(DataFolder, OnlyTemporaryFilesOfDeadProcessesAreStale) {
    ScratchFolder scratch;
    DataFolder folder(scratch.path());
    ASSERT_TRUE(folder.write_text("qxpp", "record").ok);
    const std::string dead = std::to_string(DeadProcessId());
    const std::string own = std::to_string(::getpid());
    const std::string live_parent = std::to_string(::getppid());
    const std::set<std::string> kept = {
        "qxpp",
        ".qxpp.tmp-" + own + "-4",         // this process may be writing it now
        ".qxpp.tmp-" + live_parent + "-0", // so may another live one
        ".qxpp.tmp-" + dead + "-x",        // not a name a write makes
        ".qxpp.tmp-" + dead,
        ".other.tmp-" + dead + "-1", // another file's
        "qxpp.tmp-" + dead + "-1",
    };
    // "qxpp" is skipped here because it already holds "record", which the last check reads back.
    for (const std::string& name : kept) {
        if (name != "qxpp")
            ScratchFolder::write(scratch.path() / name, "part");
    }
    for (const char* n : {"0", "1", "27"})
        ScratchFolder::write(scratch.path() / (".qxpp.tmp-" + dead + "-" + n), "part");

    // Counts the files removed: the three with a dead id and a number, of one digit or more. A
    // second pass finds none.
    EXPECT_EQ(folder.remove_stale_temporaries("qxpp"), 3);
    EXPECT_EQ(scratch.names(), kept);
    EXPECT_EQ(folder.remove_stale_temporaries("qxpp"), 0);
    EXPECT_EQ(folder.read_text("qxpp"), "record");
}

} // namespace
