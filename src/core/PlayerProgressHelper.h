// Reading and writing the player record's save file, "qxpp" in the data folder.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class DataFolder;
}

// A record the save file can hold: default-constructible, with a JSON text form both ways.
template <class T>
concept SaveRecord = std::default_initializable<T> && requires(const T& record, std::string_view text) {
    { record.ToJson() } -> std::convertible_to<std::string>;
    { T::FromJson(text) } -> std::same_as<std::optional<T>>;
};

// The save file holds the Base64 of the record's compact JSON, without a line break. Every
// write replaces it atomically. A file that cannot be turned back into a record is never
// overwritten: it is moved aside ("qxpp.unreadable-<time>") with one warning line, and the game
// goes on with a fresh record. A file larger than any record can be (MaxSaveFileSize) counts as
// unreadable without being read. A record that reads but lacks one of the record's fields or has
// one it does not know may be a damaged file whose values were lost on the way (a flipped bit in
// a key): it is used, but a copy of the file is kept first ("qxpp.incomplete-<time>"), with one
// warning line, since the next save replaces it.
//
// Reading the file also deletes the temporary files that writes of it left when the game was
// killed part way, save those of a live process.
//
// The operations without a folder use the current engine world's data folder.
class PlayerProgressHelper {
public:
    static constexpr std::string_view SaveFileName = "qxpp";
    // Far beyond the largest record (a few hundred bytes), and small enough to read whole.
    static constexpr std::uintmax_t MaxSaveFileSize = std::uintmax_t{1024} * 1024;

    // The data folder's path followed by "/qxpp".
    static std::string SaveFilePath();
    static std::string SaveFilePath(const engine::DataFolder& folder);

    // The record in the save file; when there is no usable one, a fresh record, which is
    // saved at once (unless an unreadable file could not be moved out of its way).
    template <SaveRecord T>
    static T ReadPlayerProgress() {
        return ReadPlayerProgress<T>(WorldDataFolder());
    }
    template <SaveRecord T>
    static T ReadPlayerProgress(engine::DataFolder& folder) {
        const Loaded loaded = LoadSaveFile(folder);
        if (loaded.state == LoadState::decoded) {
            if (std::optional<T> record = T::FromJson(loaded.json)) {
                KeepCopyIfFieldsDiffer(folder, loaded.json, record->ToJson());
                return *std::move(record);
            }
        }
        const bool free_to_write =
            loaded.state == LoadState::missing || SetAsideUnreadable(folder, Reason(loaded.state));
        T fresh{};
        if (free_to_write)
            SavePlayerProgress(fresh, folder);
        return fresh;
    }

    // Writes `progress`; false when the file could not be replaced, in which case the previous
    // file is still whole. The first failure says so in a warning line; the ones after it are
    // quiet until a write works again.
    template <SaveRecord T>
    static bool SavePlayerProgress(const T& progress) {
        return SavePlayerProgress(progress, WorldDataFolder());
    }
    template <SaveRecord T>
    static bool SavePlayerProgress(const T& progress, engine::DataFolder& folder) {
        return WriteSaveFile(folder, progress.ToJson());
    }
    // True when the current world's last save write failed: its progress since the last save that
    // worked is not on the disk. A run that ends so says it in its exit status.
    static bool SaveIsFailing();

    // No record, no write: the file is left as it is.
    template <SaveRecord T>
    static bool SavePlayerProgress(const T* progress) {
        return progress != nullptr && SavePlayerProgress(*progress);
    }

private:
    enum class LoadState { missing, unreadable, too_large, empty, not_base64, decoded };
    struct Loaded {
        LoadState state = LoadState::missing;
        std::string json;
    };

    static engine::DataFolder& WorldDataFolder();
    static Loaded LoadSaveFile(engine::DataFolder& folder);
    static const char* Reason(LoadState state);
    // Moves the save file aside and logs the warning; false when it could not be moved.
    static bool SetAsideUnreadable(engine::DataFolder& folder, std::string_view reason);
    // Compares the fields of the file's JSON with those of the record it gave (`written`, as
    // the record writes itself) and, when they differ, copies the file aside with one warning.
    static void KeepCopyIfFieldsDiffer(engine::DataFolder& folder, std::string_view read,
                                       std::string_view written);
    static bool WriteSaveFile(engine::DataFolder& folder, std::string_view json);
};
