// The player record and its JSON form.
#include "core/PlayerProgress.h"

#include <limits>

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
    // The ordered variant keeps insertion order; plain nlohmann::json would sort the keys by name.
    nlohmann::ordered_json object;
    // Each key must match the one FromJson reads: a mismatch raises no error, since a missing
    // member just keeps its default.
    object["Level"] = Level;
    object["globalLevelDoneCount"] = globalLevelDoneCount;
    object["tutorialDone"] = tutorialDone;
    object["startingUnits"] = startingUnits;
    object["coins"] = coins;
    object["musicOn"] = musicOn;
    object["sfxOn"] = sfxOn;
    object["hapticOn"] = hapticOn;
    // A float value always keeps its fraction mark ("0.0"), and the shortest form that
    // reads back to the same double is written.
    object["appQuitTime"] = appQuitTime;
    object["finishedTutorials"] = finishedTutorials;
    object["antiResurection"] = antiResurection;
    return object.dump();
}

std::optional<PlayerProgress> PlayerProgress::FromJson(std::string_view text) {
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // returns none below.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!object.is_object())
        return std::nullopt;
    PlayerProgress record;
    const bool shaped =
        ReadMember(object, "Level", record.Level) &&
        ReadMember(object, "globalLevelDoneCount", record.globalLevelDoneCount) &&
        ReadMember(object, "tutorialDone", record.tutorialDone) &&
        ReadMember(object, "startingUnits", record.startingUnits) &&
        ReadMember(object, "coins", record.coins) && ReadMember(object, "musicOn", record.musicOn) &&
        ReadMember(object, "sfxOn", record.sfxOn) && ReadMember(object, "hapticOn", record.hapticOn) &&
        ReadMember(object, "appQuitTime", record.appQuitTime) &&
        ReadMember(object, "finishedTutorials", record.finishedTutorials) &&
        ReadMember(object, "antiResurection", record.antiResurection);
    // The level sequence has no place before the first level, and a Level past MaxLevel would show
    // (and report) a wrapped number.
    if (!shaped || record.Level < 0 || record.Level > MaxLevel)
        return std::nullopt;
    // appQuitDateTime still holds its default here, even when appQuitTime was read; FillData
    // derives it.
    return record;
}
