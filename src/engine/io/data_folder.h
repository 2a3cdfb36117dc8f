// The persistent data folder: the one place the game keeps files between runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The outcome of a file operation; `message` says what went wrong, naming the file.
struct IoResult {
    bool ok = true;
    std::string message;

    static IoResult success() { return {}; }
    static IoResult failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

// The steps of an atomic write, in order; a fault hook may fail any one of them.
enum class WriteStep { create_temp, write, flush, rename };

const char* write_step_name(WriteStep step);

// Files inside one folder, reached by names relative to it. A name is a relative path of
// plain components ("save", "logs/today.txt"); empty names, absolute paths, "." and ".."
// components are refused, so no name reaches outside the folder, and a symbolic link inside it is
// never followed by a write (a link planted in the folder cannot make the game write elsewhere).
// The folder itself is created on the first write.
//
// One game writes a folder at a time: lock() takes an advisory lock on its lock file, held for as
// long as this folder (or a copy of it) lives. A folder another game holds refuses every write and
// deletion, so a second game started on it reads the files but never overwrites the first one's.
class DataFolder {
public:
    // Called before each step of an atomic write; returning true makes that step fail as if
    // the system had refused it. A seam for tests of the failure paths, which cannot rely on
    // permissions (they do not stop root).
    using FaultHook = std::function<bool(WriteStep step, std::string_view name)>;

    explicit DataFolder(std::filesystem::path root);

    // $XDG_DATA_HOME/<app_name>, else $HOME/.local/share/<app_name>, else ./<app_name>-data.
    // A relative $XDG_DATA_HOME is ignored, as the XDG rules ask. The program names itself.
    static std::filesystem::path default_root(std::string_view app_name);

    // The lock file's name; a file of the folder like any other, holding the locking process's id.
    static constexpr std::string_view lock_file_name = ".lock";

    static bool is_valid_name(std::string_view name);

    enum class LockOutcome {
        held,       // this folder writes; no other game can lock it until this one is gone
        in_use,     // another game holds it: every write is refused (`message` names that game)
        not_locked, // the lock file cannot be made (no folder, read-only): writes go on as before,
                    // and fail by themselves if the folder refuses them
    };
    struct LockResult {
        LockOutcome outcome = LockOutcome::not_locked;
        std::string message;
    };
    // Takes the folder's lock, creating the folder and its lock file if needed. Asking again
    // answers as the first time did.
    LockResult lock();
    // True once lock() found another game holding the folder.
    bool in_use_elsewhere() const;

    const std::filesystem::path& root() const { return root_; }

    // The full path of `name`, or an empty path when the name is refused.
    std::filesystem::path path_of(std::string_view name) const;

    // True when `name` is a regular file (or a link to one) in the folder.
    bool exists(std::string_view name) const;

    // The whole content, byte for byte; none when the file is missing or cannot be read.
    std::optional<std::string> read_text(std::string_view name) const;

    // The size in bytes of the regular file `name`; none when it is missing or cannot be examined.
    std::optional<std::uintmax_t> size_of(std::string_view name) const;

    // Replaces the content of `name` so that a reader sees either the old file whole or the
    // new one whole, even if the process dies part way: the text goes to a temporary file in
    // the same folder, is flushed to the disk, and is renamed over the target. On failure the
    // old file is untouched and the temporary file is gone.
    IoResult write_text(std::string_view name, std::string_view text);

    // Adds `line` and a line break at the end of `name`, creating it if needed. If the file
    // does not end in a line break (a line cut short by an earlier crash) one is put first, so
    // every added line stays a line of its own.
    IoResult append_line(std::string_view name, std::string_view line);

    // Succeeds when `name` no longer exists, including when it never did.
    IoResult remove(std::string_view name);

    // Renames `from` to `to`, replacing `to` if it exists.
    IoResult rename(std::string_view from, std::string_view to);

    // Renames `name` to "<name>.<tag>" (or "<name>.<tag>-2", "-3" … if that is taken), never
    // replacing a file that is already there. On success `new_name` is the name it now has.
    IoResult move_aside(std::string_view name, std::string_view tag, std::string& new_name);

    // Copies `name` to "<name>.<tag>" (or "-2", "-3" …, as move_aside), leaving `name` as it is and
    // never replacing a file that is already there. On success `new_name` is the copy's name.
    IoResult copy_aside(std::string_view name, std::string_view tag, std::string& new_name);

    // Deletes the temporary files that writes of `name` left behind when their process died part
    // way (".<name>.tmp-<pid>-<n>"), and returns how many went. A temporary file of this process or
    // of any other live process is kept: a second game sharing the folder may be writing it now.
    int remove_stale_temporaries(std::string_view name);

    void set_fault_hook(FaultHook hook) { fault_hook_ = std::move(hook); }

private:
    struct LockFile;

    // True (with errno set to EIO) when the hook fails this step.
    bool fault(WriteStep step, std::string_view name) const;
    // A failure when another game holds the folder, or when a folder between the root and
    // `target` is a symbolic link; else success.
    IoResult writable(const std::filesystem::path& target) const;
    IoResult ensure_parent(const std::filesystem::path& path) const;
    // Sets `target` to the path of `name` and answers whether it may be changed: a refused name or
    // what writable() refuses is a failure; with `make_parent` the folders up to it are made first.
    IoResult prepare_change(std::string_view name, bool make_parent, std::filesystem::path& target) const;
    // The first of "<name>.<tag>", "<name>.<tag>-2" … that is free; empty when the names are
    // refused (`message` says why) or none is free.
    std::string free_aside_name(std::string_view name, std::string_view tag, std::string& message) const;

    std::filesystem::path root_;
    FaultHook fault_hook_;
    // Shared by copies, so the lock stays while any of them lives.
    std::shared_ptr<LockFile> lock_;
};

} // namespace engine
