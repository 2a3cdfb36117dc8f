// The player record and its JSON form.
#include "core/PlayerProgress.h"

#include <array>
#include <limits>
#include <variant>

#include <nlohmann/json.hpp>

namespace {

// Level may be set to anything by code; wrap rather than overflow.
std::int32_t Plus(std::int32_t value, std::uint32_t amount) {
    // The sum is done in unsigned arithmetic, where overflow is defined to wrap; a signed overflow
    // would be undefined behaviour. For example, 2147483647 plus 1 comes back as -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + amount);
}

// A missing key counts as success and leaves the field at its default; false means the member is
// present but unusable, and the field is then untouched too.
bool ReadMember(const nlohmann::json& object, const char* key, std::int32_t& field) {
    const auto it = object.find(key);
    if (it == object.end())
        return true;
    // The unsigned case has to come first, because is_number_integer is also true for unsigned
    // values. Read as int64, 18446744073709551615 would turn into -1 and pass the range check
    // below.
    if (it->is_number_unsigned()) {
        const auto n = it->get<std::uint64_t>();
        if (n > std::uint64_t{std::numeric_limits<std::int32_t>::max()})
            return false;
        field = static_cast<std::int32_t>(n);
        return true;
    }
    // A number written with a fraction, such as 5.0, is stored as floating point and refused here,
    // even when its value is whole.
    if (!it->is_number_integer())
        return false;
    const auto n = it->get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return false;
    field = static_cast<std::int32_t>(n);
    return true;
}

bool ReadMember(const nlohmann::json& object, const char* key, bool& field) {
    const auto it = object.find(key);
    if (it == object.end())
        return true;
    if (!it->is_boolean())
        return false;
    field = it->get<bool>();
    return true;
}

bool ReadMember(const nlohmann::json& object, const char* key, double& field) {
    const auto it = object.find(key);
    if (it == object.end())
        return true;
    // Integers are accepted as well, so a file holding 0 instead of 0.0 still loads.
    if (!it->is_number())
        return false;
    field = it->get<double>();
    return true;
}

// One stored field: its key in the file and the member it holds.
struct StoredField {
    const char* key;
    std::variant<std::int32_t PlayerProgress::*, bool PlayerProgress::*, double PlayerProgress::*> member;
};

// The save file's fields, each once, in the file's order: written in it, read back by it. The keys
// are the file format; a change here changes every player's save.
const std::array<StoredField, 11> StoredFields = {{
    {"Level", &PlayerProgress::Level},
    {"globalLevelDoneCount", &PlayerProgress::globalLevelDoneCount},
    {"tutorialDone", &PlayerProgress::tutorialDone},
    {"startingUnits", &PlayerProgress::startingUnits},
    {"coins", &PlayerProgress::coins},
    {"musicOn", &PlayerProgress::musicOn},
    {"sfxOn", &PlayerProgress::sfxOn},
    {"hapticOn", &PlayerProgress::hapticOn},
    {"appQuitTime", &PlayerProgress::appQuitTime},
    {"finishedTutorials", &PlayerProgress::finishedTutorials},
    {"antiResurection", &PlayerProgress::antiResurection},
}};

} // namespace

std::int32_t PlayerProgress::GUILevel() const {
    return Plus(Level, 1);
}

std::int32_t PlayerProgress::NextGUILevel() const {
    return Plus(Level, 2);
}

void PlayerProgress::CountWin() {
    if (Level < MaxLevel)
        ++Level;
}

void PlayerProgress::FillData() {
    appQuitDateTime = CalendarTime::FromMinutes(appQuitTime);
}

std::string PlayerProgress::ToJson() const {
    nlohmann::ordered_json object;
    // A float value always keeps its fraction mark ("0.0"), and the shortest form that reads back
    // to the same double is written.
    for (const StoredField& field : StoredFields)
        std::visit([&](auto member) { object[field.key] = this->*member; }, field.member);
    return object.dump();
}

std::optional<PlayerProgress> PlayerProgress::FromJson(std::string_view text) {
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!object.is_object())
        return std::nullopt;
    PlayerProgress record;
    bool shaped = true;
    for (const StoredField& field : StoredFields)
        shaped =
            shaped && std::visit([&](auto member) { return ReadMember(object, field.key, record.*member); },
                                 field.member);
    // The level sequence has no place before the first level, and a Level past MaxLevel would show
    // (and report) a wrapped number.
    if (!shaped || record.Level < 0 || record.Level > MaxLevel)
        return std::nullopt;
    return record;
}
