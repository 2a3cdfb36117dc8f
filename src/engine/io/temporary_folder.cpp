// Making and removing temporary folders.
#include "engine/io/temporary_folder.h"

#include <unistd.h>

#include <string>

namespace engine {

// Makes a uniquely named directory on construction and deletes it with its contents on
// destruction; an empty path marks failure.
TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real name only after
    // success.
    if (::mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty())
        return;
    // The error_code overload reports failure without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace engine
