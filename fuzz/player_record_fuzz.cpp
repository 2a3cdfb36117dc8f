// Fuzz target: the player record's JSON, the text inside the save file's Base64.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/PlayerProgress.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<PlayerProgress> record = PlayerProgress::FromJson(text);
    if (!record)
        return 0;
    // Every record that reads is written so that it reads back the same: a save never turns a
    // good record into one the next start-up must set aside.
    const std::string written = record->ToJson();
    const std::optional<PlayerProgress> again = PlayerProgress::FromJson(written);
    if (!again)
        fuzz::Broken("a record that was read is written as " + written + ", which does not read back");
    fuzz::Check(*again == *record, "a record reads back as it was written");
    return 0;
}
