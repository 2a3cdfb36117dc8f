// Time stamps for file names.
#include "engine/io/file_stamp.h"

#include <ctime>

namespace engine {

std::string file_stamp_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, n);
}

} // namespace engine
