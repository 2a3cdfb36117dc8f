// The preference store: small named settings kept in a JSON file in the data folder.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class DataFolder;

// Integer, float and text values under string keys. Every change is written at once (and
// atomically) to one JSON object file, so a crash loses nothing that was set. The folder must
// outlive the store.
class PreferenceStore {
public:
    static constexpr std::string_view default_file_name = "prefs.json";

    // Reads the file if there is one. A file that is not a JSON object (or nests values deeper than
    // max_json_depth) is moved aside ("prefs.json.unreadable-<time>") with a warning, and the store
    // starts empty. A write that fails warns once, until a write works again; the values stay.
    explicit PreferenceStore(DataFolder& folder, std::string file_name = std::string(default_file_name));

    bool has(std::string_view key) const;

    // Each getter returns `fallback` when the key is missing or holds another kind of value.
    // A float key accepts any stored number; an int key only a whole number in range.
    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string fallback = {}) const;

    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string value);

    void remove(std::string_view key);

    // Forgets every entry and deletes the file.
    void clear_all();

private:
    const nlohmann::json* find(std::string_view key) const;
    void set(std::string_view key, nlohmann::json value);
    void save();
    void load();

    DataFolder& folder_;
    std::string file_name_;
    nlohmann::json entries_ = nlohmann::json::object();
    // The last write failed and said so: the next failures stay quiet until one works.
    bool write_failing_ = false;
};

} // namespace engine
