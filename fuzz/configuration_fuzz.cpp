// Fuzz target: configuration files, read by every configuration type the way the game loads them.
//
// Run it with -max_len=131072 (fuzz/run.sh does): a deep nesting overflowed the stack from about
// 20,000 levels of "[", which libFuzzer's default 4 KiB inputs never reach.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "board/AssetsConfiguration.h"
#include "core/Configuration.h"
#include "core/ConfigurationReader.h"
#include "core/DifficultyConfiguration.h"
#include "core/EditorConfiguration.h"
#include "core/GUIConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "fuzz_support.h"

namespace {

// As a configuration load reads one file: the JSON, the type's fields, then the keys nobody read.
// A bad file must end as ConfigurationError (the one line the player sees) or as one of the JSON
// library's errors, which the loader turns into ConfigurationError; anything else escaping is a
// fault, and libFuzzer reports it.
template <class T>
void ReadAs(const nlohmann::ordered_json& document) {
    try {
        ConfigurationReader reader(document, "fuzz.json");
        T value = T::FromJson(reader);
        reader.Finish();
        static_cast<void>(value);
    } catch (const ConfigurationError& error) {
        fuzz::Check(!error.problem().empty(), "a configuration error says what is wrong");
    } catch (const nlohmann::json::exception&) {}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SharedWorld();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::ordered_json document;
    try {
        document = ParseConfigurationJson(text, "fuzz.json");
    } catch (const ConfigurationError& error) {
        fuzz::Check(!error.problem().empty(), "a configuration error says what is wrong");
        return 0;
    } catch (const nlohmann::json::exception&) {
        // As the loader: a syntax error, or a number out of a double's range.
        return 0;
    }
    // Every type gets every file: the shipped files seed each type, and each type's reader must
    // refuse the others' files cleanly.
    ReadAs<GameplayConfiguration>(document);
    ReadAs<LevelsConfiguration>(document);
    ReadAs<GUIConfiguration>(document);
    ReadAs<DifficultyConfiguration>(document);
    ReadAs<EditorConfiguration>(document);
    ReadAs<AssetsConfiguration>(document);
    return 0;
}
