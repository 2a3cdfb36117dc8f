// Fuzz target: configuration files, read by every configuration type the way the game loads them.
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
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (document.is_discarded())
        return 0;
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
