// Invariants: the promises our own code makes itself, checked in every build, stopping with a message.
#pragma once

namespace engine {

// Writes "broken invariant: <what> (<file>:<line>)" to standard error and the current log, then
// aborts. Only for our own code's promises (a handle used after its target went, a frame with no
// world): mistakes in outside data (a level file, a save, a script line) are reported and
// recovered from instead, never stopped on.
[[noreturn]] void invariant_broken(const char* what, const char* file, int line);

} // namespace engine

// Kept in Release too: a broken promise stops with its reason instead of reading freed memory. The
// condition is evaluated once; `what` is a string literal saying what was promised.
#define ENGINE_INVARIANT(condition, what)                                                                    \
    ((condition) ? static_cast<void>(0) : ::engine::invariant_broken((what), __FILE__, __LINE__))
