// Invariants: the one way a broken promise of our own code stops the program.
#include "engine/run/invariant.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/run/log.h"

namespace engine {

void invariant_broken(const char* what, const char* file, int line) {
    const std::string text =
        std::string("broken invariant: ") + what + " (" + file + ":" + std::to_string(line) + ")";
    // Standard error first: a sink of the log may be what is broken.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // Once: a sink that breaks a promise of its own must not loop back here.
    static bool told = false;
    if (!told) {
        told = true;
        log_error(text);
    }
    std::abort();
}

} // namespace engine
