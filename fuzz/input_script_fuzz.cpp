// Fuzz target: input scripts, as `--script` and the tests read them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/InputScript.h"
#include "fuzz_support.h"

// Parses the fuzzer's bytes as a script, then checks the reported error, if one is set, and the
// actions kept. An error does not end the run: the actions read before it go through the same
// loop, with the error's line as their upper bound.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<ScriptError> error;
    const InputScript script = InputScript::Parse(text, error);
    if (error) {
        fuzz::Check(error->line >= 1, "an error names its line");
        fuzz::Check(!error->reason.empty(), "an error says what is wrong");
    }
    int previous = 0;
    for (const ScriptAction& action : script.actions) {
        fuzz::Check(action.line > previous, "actions come in line order, one a line");
        previous = action.line;
        fuzz::Check(!error || action.line < error->line, "nothing after the bad line is kept");
        using K = ScriptAction::Kind;
        switch (action.kind) {
            case K::press:
            case K::move:
                fuzz::Check(std::isfinite(action.x) && std::isfinite(action.y),
                            "a position is two finite numbers");
                break;
            case K::wait:
                fuzz::Check(std::isfinite(action.seconds) && action.seconds >= 0,
                            "a wait is finite and not negative");
                break;
            case K::frames:
                fuzz::Check(action.count >= 0, "a frame count is not negative");
                break;
            case K::button:
                fuzz::Check(!action.label.empty(), "a button has a label");
                break;
            default:
                break;
        }
    }
    return 0;
}
