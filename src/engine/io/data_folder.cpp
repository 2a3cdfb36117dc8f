// The persistent data folder: safe names, atomic replacement, appends and moves.
#include "engine/io/data_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Reads, replaces, extends, renames and deletes files under one root folder. Operations turn a
// name into a path through path_of, whose empty result marks a refused name. write_text works
// through a temporary file and a rename, and copy_aside builds on it, while move_aside builds on
// rename; both get their new name from free_aside_name. System call failures are reported from
// errno, so its text must be taken before another call can change it.
std::string errno_text() {
    return std::strerror(errno);
}

// Writes all of `text`, going on after short writes and interrupted calls.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes a finished rename survive a power cut. Best effort: some file systems refuse to
// sync a directory, and the file itself is already whole on disk by then.
void sync_directory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The process id keeps processes apart and the counter keeps writes within one process apart: the
// first write of "logs/today.txt" by process 123 uses "logs/.today.txt.tmp-123-0". The file sits
// beside its target because a rename cannot cross file systems. remove_stale_temporaries parses
// this form, so the two must change together.
fs::path temp_path_for(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.parent_path() / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                                   "-" + std::to_string(counter.fetch_add(1)));
}

} // namespace

const char* write_step_name(WriteStep step) {
    switch (step) {
        case WriteStep::create_temp:
            return "create_temp";
        case WriteStep::write:
            return "write";
        case WriteStep::flush:
            return "flush";
        case WriteStep::rename:
            return "rename";
    }
    return "write";
}

// The folder's lock: the open lock file while this process holds it, or the note that another
// game does. Closing the file lets the lock go, as the system does when the process dies.
struct DataFolder::LockFile {
    int fd = -1;
    bool in_use = false;
    LockResult result;

    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

DataFolder::LockResult DataFolder::lock() {
    if (lock_)
        return lock_->result;
    lock_ = std::make_shared<LockFile>();
    LockResult& result = lock_->result;
    std::error_code ec;
    fs::create_directories(root_, ec);
    const fs::path path = root_ / fs::path(lock_file_name);
    // O_NOFOLLOW: a link standing in the lock file's place is refused, not written through.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        result = {LockOutcome::not_locked, "cannot lock " + path.string() + ": " + errno_text()};
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            char holder[24] = {};
            const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
            std::string pid = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : std::string();
            pid = pid.substr(0, pid.find_first_not_of("0123456789"));
            lock_->in_use = true;
            result = {LockOutcome::in_use, "the data folder " + root_.string() +
                                               " is in use by another game" +
                                               (pid.empty() ? std::string() : " (process " + pid + ")")};
        } else {
            result = {LockOutcome::not_locked, "cannot lock " + path.string() + ": " + errno_text()};
        }
        ::close(fd);
        return result;
    }
    lock_->fd = fd;
    // The holder's process id, for the message a second game gives; the lock itself is the flock.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
        result.message = "cannot note the process in " + path.string() + ": " + errno_text();
    result.outcome = LockOutcome::held;
    return result;
}

bool DataFolder::in_use_elsewhere() const {
    return lock_ && lock_->in_use;
}

IoResult DataFolder::writable(const fs::path& target) const {
    if (in_use_elsewhere())
        return IoResult::failure("cannot write " + target.string() + ": " + lock_->result.message);
    // The root itself may be a link (a data folder kept on another disk); what is inside it is
    // the game's, and a link there is followed by nothing the game writes.
    const fs::path relative = target.lexically_relative(root_);
    fs::path at = root_;
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        if (std::next(part) == relative.end())
            break;
        at /= *part;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(at, ec)))
            return IoResult::failure("cannot write " + target.string() + ": " + at.string() +
                                     " is a symbolic link, which the game does not follow");
    }
    return IoResult::success();
}

bool DataFolder::fault(WriteStep step, std::string_view name) const {
    if (!fault_hook_ || !fault_hook_(step, name))
        return false;
    // Callers build their message from errno straight after, so a hooked failure takes the same
    // path as a real one.
    errno = EIO;
    return true;
}

fs::path DataFolder::default_root(std::string_view app_name) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / app_name;
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".local" / "share" / app_name;
    return fs::path(std::string(app_name) + "-data");
}

bool DataFolder::is_valid_name(std::string_view name) {
    // System calls stop at a NUL, so a name holding one would open a different file from the one
    // checked here.
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return false;
    const fs::path path(name);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return false;
    // Components are judged as written, not resolved: "a/../b" is refused even though it would
    // stay inside the folder.
    for (const auto& part : path) {
        // A trailing separator shows up as an empty last component.
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    return true;
}

fs::path DataFolder::path_of(std::string_view name) const {
    if (!is_valid_name(name))
        return {};
    // The name check must come first, because joining an absolute path with / would discard root_
    // altogether.
    return root_ / fs::path(name);
}

bool DataFolder::exists(std::string_view name) const {
    const fs::path path = path_of(name);
    if (path.empty())
        return false;
    std::error_code ec;
    // With an error code, a failed lookup counts as not existing instead of throwing.
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> DataFolder::read_text(std::string_view name) const {
    // This also turns away folders, which open would accept for reading.
    if (!exists(name))
        return std::nullopt;
    const int fd = ::open(path_of(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Read to the end, so a read error part way gives none rather than a cut-short text.
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

std::optional<std::uintmax_t> DataFolder::size_of(std::string_view name) const {
    if (!exists(name))
        return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path_of(name), ec);
    if (ec)
        return std::nullopt;
    return size;
}

// Creates the missing folders above `path`. If that fails, it climbs from the parent to the
// nearest thing that exists: when "logs" is a file, a write to "logs/old/a.txt" passes "logs/old"
// and names "logs". The climb ends at an empty path or at the root, which is its own parent.
IoResult DataFolder::ensure_parent(const fs::path& path) const {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!ec)
        return IoResult::success();
    // A file standing where a folder should be (the data folder given as a file's path, say) is
    // named, since "File exists" alone leaves the player looking for the wrong thing.
    for (fs::path at = path.parent_path(); !at.empty() && at != at.parent_path(); at = at.parent_path()) {
        // Kept apart from `ec`, which still holds the original reason for the final message.
        std::error_code status;
        const fs::file_status found = fs::status(at, status);
        if (status || !fs::exists(found))
            continue;
        if (!fs::is_directory(found))
            return IoResult::failure("cannot create folder " + path.parent_path().string() + ": " +
                                     at.string() + " is a file, not a folder");
        // An existing folder means no file blocks the way, so the system's own reason is reported.
        break;
    }
    return IoResult::failure("cannot create folder " + path.parent_path().string() + ": " + ec.message());
}

IoResult DataFolder::prepare_change(std::string_view name, bool make_parent, fs::path& target) const {
    target = path_of(name);
    if (target.empty())
        return IoResult::failure("refused file name \"" + std::string(name) + "\"");
    if (IoResult allowed = writable(target); !allowed)
        return allowed;
    return make_parent ? ensure_parent(target) : IoResult::success();
}

IoResult DataFolder::write_text(std::string_view name, std::string_view text) {
    fs::path target;
    if (IoResult ready = prepare_change(name, true, target); !ready)
        return ready;

    const fs::path temp = temp_path_for(target);
    const std::string what = "cannot write " + target.string() + ": ";
    int fd = -1;
    if (!fault(WriteStep::create_temp, name)) {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    if (fd < 0)
        return IoResult::failure(what + "temporary file: " + errno_text());

    auto abandon = [&](const std::string& reason) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return IoResult::failure(what + reason);
    };
    if (fault(WriteStep::write, name) || !write_all(fd, text))
        return abandon(errno_text());
    if (fault(WriteStep::flush, name) || ::fsync(fd) != 0)
        return abandon(errno_text());
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(errno_text());
    if (fault(WriteStep::rename, name) || ::rename(temp.c_str(), target.c_str()) != 0) {
        return abandon(errno_text());
    }
    sync_directory(target.parent_path());
    return IoResult::success();
}

IoResult DataFolder::append_line(std::string_view name, std::string_view line) {
    fs::path target;
    if (IoResult ready = prepare_change(name, true, target); !ready)
        return ready;

    const std::string what = "cannot append to " + target.string() + ": ";
    // O_NOFOLLOW: a link in the file's place (even a dangling one) is refused, so an append never
    // lands in, or creates, a file outside the folder.
    const int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP)
            return IoResult::failure(what + "it is a symbolic link, which the game does not follow");
        return IoResult::failure(what + errno_text());
    }

    std::string text;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last = '\n';
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n')
        text += '\n';
    text.append(line);
    text += '\n';
    // The break and the line go out together, so with O_APPEND another writer's line cannot
    // land between them.
    const bool written = write_all(fd, text);
    const std::string reason = written ? std::string() : errno_text();
    const bool closed = ::close(fd) == 0;
    if (!written)
        return IoResult::failure(what + reason);
    if (!closed)
        return IoResult::failure(what + errno_text());
    return IoResult::success();
}

IoResult DataFolder::remove(std::string_view name) {
    fs::path target;
    if (IoResult ready = prepare_change(name, false, target); !ready)
        return ready;
    std::error_code ec;
    fs::remove(target, ec);
    if (ec)
        return IoResult::failure("cannot delete " + target.string() + ": " + ec.message());
    return IoResult::success();
}

IoResult DataFolder::rename(std::string_view from, std::string_view to) {
    const fs::path source = path_of(from);
    const fs::path target = path_of(to);
    if (source.empty())
        return IoResult::failure("refused file name \"" + std::string(from) + "\"");
    if (target.empty())
        return IoResult::failure("refused file name \"" + std::string(to) + "\"");
    if (IoResult allowed = writable(source); !allowed)
        return allowed;
    if (IoResult allowed = writable(target); !allowed)
        return allowed;
    if (IoResult made = ensure_parent(target); !made)
        return made;
    if (::rename(source.c_str(), target.c_str()) != 0) {
        return IoResult::failure("cannot rename " + source.string() + " to " + target.string() + ": " +
                                 errno_text());
    }
    return IoResult::success();
}

std::string DataFolder::free_aside_name(std::string_view name, std::string_view tag,
                                        std::string& message) const {
    if (!is_valid_name(name)) {
        message = "refused file name \"" + std::string(name) + "\"";
        return {};
    }
    // The tag names a sibling of the file, never a place in another folder.
    const std::string base = std::string(name) + "." + std::string(tag);
    if (tag.find('/') != std::string_view::npos || !is_valid_name(base)) {
        message = "refused file name \"" + base + "\"";
        return {};
    }
    // Tries the plain name, then "-2" up to "-999", and gives up after that.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        std::error_code ec;
        // symlink_status, so a dangling link still counts as taken.
        if (!fs::exists(fs::symlink_status(path_of(candidate), ec)))
            return candidate;
    }
    message = "no free name to set " + path_of(name).string() + " aside";
    return {};
}

IoResult DataFolder::move_aside(std::string_view name, std::string_view tag, std::string& new_name) {
    std::string message;
    std::string candidate = free_aside_name(name, tag, message);
    if (candidate.empty())
        return IoResult::failure(message);
    IoResult moved = rename(name, candidate);
    // `new_name` is left as the caller had it when the rename fails.
    if (moved)
        new_name = std::move(candidate);
    return moved;
}

IoResult DataFolder::copy_aside(std::string_view name, std::string_view tag, std::string& new_name) {
    std::string message;
    std::string candidate = free_aside_name(name, tag, message);
    if (candidate.empty())
        return IoResult::failure(message);
    const std::optional<std::string> text = read_text(name);
    if (!text)
        return IoResult::failure("cannot read " + path_of(name).string());
    // Going through write_text means the copy, too, appears under its name only once it is
    // complete.
    IoResult copied = write_text(candidate, *text);
    if (copied)
        new_name = std::move(candidate);
    return copied;
}

int DataFolder::remove_stale_temporaries(std::string_view name) {
    const fs::path target = path_of(name);
    if (target.empty() || in_use_elsewhere())
        return 0;
    const std::string prefix = "." + target.filename().string() + ".tmp-";
    std::error_code ec;
    fs::directory_iterator entries(target.parent_path(), ec);
    if (ec)
        return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(prefix, 0) != 0)
            continue;
        // ".<name>.tmp-<pid>-<n>": only a name of exactly that form is one of ours.
        const std::string rest = file.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        const auto digits = [](std::string_view text) {
            return !text.empty() && text.size() <= 18 &&
                   text.find_first_not_of("0123456789") == std::string_view::npos;
        };
        if (dash == std::string::npos || !digits(std::string_view(rest).substr(0, dash)) ||
            !digits(std::string_view(rest).substr(dash + 1)))
            continue;
        const long long pid = std::stoll(rest.substr(0, dash));
        if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == ::getpid())
            continue;
        // kill with no signal asks only whether the process exists; EPERM means it does.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code removing;
        if (entry.is_regular_file(removing) && fs::remove(entry.path(), removing))
            ++removed;
    }
    return removed;
}

} // namespace engine
