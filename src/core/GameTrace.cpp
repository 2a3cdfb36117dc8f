// GameTrace.
#include "core/GameTrace.h"

namespace {

GameTrace::Sink& sink() {
    static GameTrace::Sink s;
    return s;
}

} // namespace

void GameTrace::SetSink(Sink s) {
    sink() = std::move(s);
}

void GameTrace::ClearSink() {
    sink() = nullptr;
}

bool GameTrace::Active() {
    return static_cast<bool>(sink());
}

void GameTrace::Emit(std::string_view event, const Fields& fields) {
    if (auto& s = sink())
        s(event, fields);
}
