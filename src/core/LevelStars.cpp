// LevelStars: the record's rules, its JSON, and the file's reading, writing and setting aside.
#include "core/LevelStars.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/io/data_folder.h"
#include "engine/io/file_stamp.h"
#include "engine/io/json_depth.h"
#include "engine/run/log.h"
#include "engine/run/world.h"

// Keeps the best result for each level and each day, turns the record into JSON and back, and
// reads and writes its file. Add and AddDaily go through Keep, which takes a result only when it
// is valid and beats the one held: more stars win, and on equal stars fewer swipes do. Read hands
// the file's text to FromJson, which accepts a record whole or not at all, and a refused file goes
// to SetAside.
bool LevelBest::BeatenBy(const LevelBest& other) const {
    if (other.Stars != Stars)
        return other.Stars > Stars;
    return other.Swipes < Swipes;
}

namespace {

// A result without a star is no result to keep, while 0 swipes is accepted. Both Keep and BestOf
// ask here, so play and file follow the same limits.
bool ValidBest(const LevelBest& best) {
    return best.Stars >= 1 && best.Stars <= 3 && best.Swipes >= 0 && best.Swipes <= StarsRecord::MaxSwipes;
}

template <class Map, class Key>
bool Keep(Map& map, const Key& key, LevelBest best) {
    if (!ValidBest(best))
        return false;
    const auto it = map.find(key);
    // A tie is refused too: 3 stars in 12 swipes against the same held result returns false and
    // leaves the map as it was.
    if (it != map.end() && !it->second.BeatenBy(best))
        return false;
    // The iterator from the search doubles as the position hint, whether it points at the entry to
    // overwrite or at the end for a new key.
    map.insert_or_assign(it, Key(key), best);
    return true;
}

nlohmann::ordered_json BestJson(const LevelBest& best) {
    return {{"stars", best.Stars}, {"swipes", best.Swipes}};
}

std::optional<std::int32_t> SmallInt(const nlohmann::json& value) {
    // A number written as 3.0 is parsed as floating point, so it is refused even though its value
    // is whole.
    if (!value.is_number_integer())
        return std::nullopt;
    const auto number = value.get<std::int64_t>();
    // The range is checked in 64 bits, before narrowing: 2147483648 is refused here instead of
    // turning negative in the cast.
    if (number < -2147483648LL || number > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

std::optional<LevelBest> BestOf(const nlohmann::json& value) {
    // These tests must come before the lookups below, because indexing a const JSON object by an
    // absent key is undefined behaviour.
    if (!value.is_object() || value.size() != 2 || !value.contains("stars") || !value.contains("swipes"))
        return std::nullopt;
    const std::optional<std::int32_t> stars = SmallInt(value["stars"]);
    const std::optional<std::int32_t> swipes = SmallInt(value["swipes"]);
    if (!stars || !swipes)
        return std::nullopt;
    const LevelBest best{*stars, *swipes};
    return ValidBest(best) ? std::optional<LevelBest>(best) : std::nullopt;
}

// A level number written the way ToJson writes it: decimal, no sign, no leading zero.
std::optional<std::int32_t> LevelNumberOf(const std::string& key) {
    // Six digits at most keep the sum below within 999999, so it cannot overflow. Refusing a
    // leading zero gives each level one spelling: "7" is read, "07" is not.
    if (key.empty() || key.size() > 6 || key[0] == '0')
        return std::nullopt;
    std::int32_t number = 0;
    for (const char c : key) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number > StarsRecord::MaxLevelNumber)
        return std::nullopt;
    return number;
}

// Checks length and characters only; it does not check that the text is a real calendar day.
bool ValidDay(std::string_view day) {
    if (day.empty() || day.size() > StarsRecord::MaxDayLength)
        return false;
    for (const char c : day)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
            return false;
    return true;
}

} // namespace

bool StarsRecord::Add(std::int32_t number, LevelBest best) {
    if (number < 1 || number > MaxLevelNumber)
        return false;
    return Keep(Levels, number, best);
}

bool StarsRecord::AddDaily(std::string_view day, LevelBest best) {
    if (!ValidDay(day))
        return false;
    const bool kept = Keep(Daily, std::string(day), best);
    // Days are named so that they sort in time order: the first is the oldest.
    while (Daily.size() > MaxDays)
        Daily.erase(Daily.begin());
    return kept;
}

std::optional<LevelBest> StarsRecord::Best(std::int32_t number) const {
    const auto it = Levels.find(number);
    return it == Levels.end() ? std::nullopt : std::optional<LevelBest>(it->second);
}

// The ordered JSON type keeps insertion order, so the text starts with the format and lists
// entries in the order the maps hold them.
std::string StarsRecord::ToJson() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    for (const auto& [number, best] : Levels)
        levels[std::to_string(number)] = BestJson(best);
    nlohmann::ordered_json daily = nlohmann::ordered_json::object();
    for (const auto& [day, best] : Daily)
        daily[day] = BestJson(best);
    const nlohmann::ordered_json file = {{"format", Format}, {"levels", levels}, {"daily", daily}};
    return file.dump();
}

std::optional<StarsRecord> StarsRecord::FromJson(std::string_view text) {
    // Deeper than the record's three levels is not a record, and is refused while parsing.
    bool tooDeep = false;
    const nlohmann::json file = engine::parse_json_within_depth<nlohmann::json>(text, tooDeep, 8);
    // Exactly three members here, plus the three lookups below, mean that an extra or renamed key
    // refuses the record.
    if (tooDeep || !file.is_object() || file.size() != 3)
        return std::nullopt;
    const auto format = file.find("format");
    const auto levels = file.find("levels");
    const auto daily = file.find("daily");
    if (format == file.end() || levels == file.end() || daily == file.end())
        return std::nullopt;
    // An empty optional differs from every number, so a format that is not a whole number fails
    // the same comparison. Too many days are refused here, not trimmed as in AddDaily.
    if (SmallInt(*format) != Format || !levels->is_object() || !daily->is_object() || daily->size() > MaxDays)
        return std::nullopt;
    StarsRecord record;
    for (const auto& [key, value] : levels->items()) {
        const std::optional<std::int32_t> number = LevelNumberOf(key);
        const std::optional<LevelBest> best = BestOf(value);
        if (!number || !best)
            return std::nullopt;
        // Stored without Keep: BestOf has already checked the limits, and no two keys can give the
        // same number.
        record.Levels[*number] = *best;
    }
    for (const auto& [key, value] : daily->items()) {
        const std::optional<LevelBest> best = BestOf(value);
        if (!ValidDay(key) || !best)
            return std::nullopt;
        record.Daily[key] = *best;
    }
    return record;
}

namespace LevelStarsFile {

namespace {

// Used for log messages only; the file operations take the bare name.
std::string PathOf(const engine::DataFolder& folder) {
    return folder.root().string() + "/" + std::string(FileName);
}

// A disk that refuses one write refuses the next ones too: the player hears of it once, and again
// only after a write has worked in between.
struct StarsWriteState {
    bool failing = false;
};

// Moves the refused file to a stamped name, so its contents survive for a look later. If the move
// fails, the empty record goes back with false, since the unusable file still occupies the name.
Loaded SetAside(engine::DataFolder& folder, const std::string& reason) {
    std::string aside;
    const engine::IoResult moved =
        folder.move_aside(FileName, "unreadable-" + engine::file_stamp_now(), aside);
    if (moved) {
        engine::log_warning("Stars file " + PathOf(folder) + " could not be used (" + reason +
                            "); kept it as " + folder.path_of(aside).string() + " and started an empty one");
        return {};
    }
    engine::log_warning("Stars file " + PathOf(folder) + " could not be used (" + reason +
                        ") nor moved aside (" + moved.message +
                        "); the stars won now are kept until the game ends");
    return {StarsRecord{}, false};
}

} // namespace

Loaded Read(engine::DataFolder& folder) {
    folder.remove_stale_temporaries(FileName);
    if (!folder.exists(FileName)) {
        // Something else in its place (a folder) cannot be read or written over; say so once.
        std::error_code ec;
        // The link itself is examined, not its target, so a link pointing nowhere also counts as
        // something in the way.
        if (std::filesystem::exists(std::filesystem::symlink_status(folder.path_of(FileName), ec))) {
            engine::log_warning("Stars file " + PathOf(folder) +
                                " is not a file; the stars won now are kept until the game ends");
            return {StarsRecord{}, false};
        }
        return {};
    }
    const std::optional<std::uintmax_t> size = folder.size_of(FileName);
    // The size is tested before the text is read, so an oversized file is never loaded into
    // memory.
    if (!size || *size > MaxFileSize)
        return SetAside(folder,
                        size ? "the file is larger than any stars record" : "the file cannot be read");
    const std::optional<std::string> text = folder.read_text(FileName);
    if (!text)
        return SetAside(folder, "the file cannot be read");
    std::optional<StarsRecord> record = StarsRecord::FromJson(*text);
    if (!record)
        return SetAside(folder, "its text is not a stars record");
    return {*std::move(record), true};
}

bool Write(engine::DataFolder& folder, const StarsRecord& record) {
    const engine::IoResult written = folder.write_text(FileName, record.ToJson());
    StarsWriteState fallback;
    // Without a world the state is a local that starts afresh on each call, so every failed write
    // then warns.
    StarsWriteState& state =
        engine::World::exists() ? engine::world().ensure_slot<StarsWriteState>() : fallback;
    if (!written && !state.failing)
        engine::log_warning("Stars file " + PathOf(folder) + " not written: " + written.message +
                            "; the game plays on, and the stars won are kept until it ends");
    // Updated after the test above, which needs the previous outcome: fail, fail, success, fail
    // warns at the first and the fourth write.
    state.failing = !written;
    return written.ok;
}

} // namespace LevelStarsFile
