// MessengerEvent: the process-wide table of event names.
#include "core/MessengerEvent.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace {

struct NameTable {
    // A deque keeps every string where it was, so the views below (keys and Name()) never dangle.
    std::deque<std::string> names;
    std::unordered_map<std::string_view, std::uint32_t> indices;
};

NameTable& table() {
    static NameTable names;
    return names;
}

} // namespace

MessengerEvent::MessengerEvent(std::string_view name) {
    NameTable& names = table();
    const auto found = names.indices.find(name);
    if (found != names.indices.end()) {
        name_ = found->first;
        index_ = found->second;
        return;
    }
    index_ = static_cast<std::uint32_t>(names.names.size());
    name_ = names.names.emplace_back(name);
    names.indices.emplace(name_, index_);
}
