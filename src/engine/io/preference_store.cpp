// The preference store and its file.
#include "engine/io/preference_store.h"

#include <limits>

#include "engine/io/data_folder.h"
#include "engine/io/file_stamp.h"
#include "engine/io/json_depth.h"
#include "engine/run/log.h"

namespace engine {

using nlohmann::json;

PreferenceStore::PreferenceStore(DataFolder& folder, std::string file_name)
    : folder_(folder), file_name_(std::move(file_name)) {
    load();
}

void PreferenceStore::load() {
    const auto text = folder_.read_text(file_name_);
    if (!text)
        return;
    bool too_deep = false;
    json parsed = parse_json_within_depth<json>(*text, too_deep);
    if (parsed.is_object()) {
        entries_ = std::move(parsed);
        return;
    }
    // Keep the damaged file for whoever wants to look at it rather than overwrite it on the
    // next change.
    const std::string what =
        too_deep ? " nests values more than " + std::to_string(max_json_depth) + " levels deep"
                 : " is not a JSON object";
    std::string aside;
    const IoResult moved = folder_.move_aside(file_name_, "unreadable-" + file_stamp_now(), aside);
    log_warning(moved ? "preferences: " + file_name_ + what + "; moved it to " + aside +
                            " and started with no preferences"
                      : "preferences: " + file_name_ + what + " (" + moved.message +
                            "); started with no preferences");
}

const json* PreferenceStore::find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &*it;
}

bool PreferenceStore::has(std::string_view key) const {
    return find(key) != nullptr;
}

int PreferenceStore::get_int(std::string_view key, int fallback) const {
    const json* value = find(key);
    if (!value)
        return fallback;
    if (value->is_number_unsigned()) {
        const auto n = value->get<std::uint64_t>();
        return n <= std::uint64_t{std::numeric_limits<int>::max()} ? static_cast<int>(n) : fallback;
    }
    if (value->is_number_integer()) {
        const auto n = value->get<std::int64_t>();
        const bool fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        return fits ? static_cast<int>(n) : fallback;
    }
    return fallback;
}

float PreferenceStore::get_float(std::string_view key, float fallback) const {
    const json* value = find(key);
    if (!value || !value->is_number())
        return fallback;
    return static_cast<float>(value->get<double>());
}

std::string PreferenceStore::get_string(std::string_view key, std::string fallback) const {
    const json* value = find(key);
    if (!value || !value->is_string())
        return fallback;
    return value->get<std::string>();
}

void PreferenceStore::set_int(std::string_view key, int value) {
    set(key, value);
}
void PreferenceStore::set_float(std::string_view key, float value) {
    set(key, value);
}
void PreferenceStore::set_string(std::string_view key, std::string value) {
    set(key, std::move(value));
}

void PreferenceStore::set(std::string_view key, json value) {
    entries_[std::string(key)] = std::move(value);
    save();
}

void PreferenceStore::remove(std::string_view key) {
    if (entries_.erase(std::string(key)) > 0)
        save();
}

void PreferenceStore::clear_all() {
    entries_ = json::object();
    if (const IoResult removed = folder_.remove(file_name_); !removed) {
        log_warning("preferences: " + removed.message);
    }
}

void PreferenceStore::save() {
    // The value stays in memory either way; the warning tells why it will not survive the run.
    // Text that is not valid UTF-8 is stored with replacement characters rather than lost.
    const std::string text = entries_.dump(-1, ' ', false, json::error_handler_t::replace);
    const IoResult written = folder_.write_text(file_name_, text);
    // Once until a write works again: every change writes, and a refusing disk refuses them all.
    // A folder another game holds was told of once, when this game started.
    if (!written && !write_failing_ && !folder_.in_use_elsewhere())
        log_warning("preferences: " + written.message +
                    "; the game plays on, and changes last until it ends");
    write_failing_ = !written;
}

} // namespace engine
