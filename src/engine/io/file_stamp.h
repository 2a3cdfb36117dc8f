// Time stamps for file names, such as the names damaged files are moved aside to.
#pragma once

#include <string>

namespace engine {

// The current local time as "YYYYMMDD-HHMMSS": sorts in time order and is safe in a file name.
std::string file_stamp_now();

} // namespace engine
