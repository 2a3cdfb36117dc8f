// The save file: its loading, its atomic writing, and the keeping of unreadable files.
#include "core/PlayerProgressHelper.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/Encryptor.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_stamp.h"
#include "engine/run/log.h"
#include "engine/run/world.h"

std::string PlayerProgressHelper::SaveFilePath() {
    return SaveFilePath(WorldDataFolder());
}

// The text serves the log lines here; reads and writes hand SaveFileName to the folder itself.
std::string PlayerProgressHelper::SaveFilePath(const engine::DataFolder& folder) {
    return folder.root().string() + "/" + std::string(SaveFileName);
}

engine::DataFolder& PlayerProgressHelper::WorldDataFolder() {
    return engine::world().data_folder();
}

// Tests run from the cheapest to the dearest, and the first that fails names the state, so
// ReadPlayerProgress can tell a missing file, which it may write at once, from one it must first
// set aside. The text is filled for decoded alone, and decoded promises only that the Base64 gave
// some bytes: whether they form a record is for T::FromJson to say.
PlayerProgressHelper::Loaded PlayerProgressHelper::LoadSaveFile(engine::DataFolder& folder) {
    // Only one game runs on a data folder at a time, but a dead one's leftovers are all that
    // remove_stale_temporaries takes, so even a second game would lose nothing.
    const int stale = folder.remove_stale_temporaries(SaveFileName);
    if (stale > 0) {
        engine::log_info("Removed " + std::to_string(stale) + " temporary file" + (stale == 1 ? "" : "s") +
                         " left in " + folder.root().string() + " by an interrupted save");
    }
    if (!folder.exists(SaveFileName))
        return {LoadState::missing, {}};
    // The size is asked for before the read so that an oversized file never enters memory. The
    // compare is strict: a file of exactly 1048576 bytes is still read, one byte more is
    // too_large.
    if (const std::optional<std::uintmax_t> size = folder.size_of(SaveFileName);
        !size || *size > MaxSaveFileSize)
        return {size ? LoadState::too_large : LoadState::unreadable, {}};
    const std::optional<std::string> text = folder.read_text(SaveFileName);
    if (!text)
        return {LoadState::unreadable, {}};
    // This has to come before decoding, where an empty result stands for failure: a file of no
    // bytes would otherwise be reported as bad Base64.
    if (text->empty())
        return {LoadState::empty, {}};
    std::string json = Encryptor::DecryptBase64(*text);
    if (json.empty())
        return {LoadState::not_base64, {}};
    return {LoadState::decoded, std::move(json)};
}

// The decoded case has a reason because ReadPlayerProgress also comes here when the text decoded
// but FromJson refused it. It never asks about a missing file, whose text is the fallback below
// the switch.
const char* PlayerProgressHelper::Reason(LoadState state) {
    switch (state) {
        case LoadState::unreadable:
            return "the file cannot be read";
        case LoadState::too_large:
            return "the file is larger than any player record";
        case LoadState::empty:
            return "the file is empty";
        case LoadState::not_base64:
            return "the file is not Base64 text";
        case LoadState::decoded:
            return "its text is not a player record";
        case LoadState::missing:
            break;
    }
    return "the file is missing";
}

// The result decides whether ReadPlayerProgress may save its fresh record: true means the name is
// free again.
bool PlayerProgressHelper::SetAsideUnreadable(engine::DataFolder& folder, std::string_view reason) {
    const std::string path = SaveFilePath(folder);
    std::string aside;
    const engine::IoResult moved =
        folder.move_aside(SaveFileName, "unreadable-" + engine::file_stamp_now(), aside);
    if (moved) {
        engine::log_warning("Save file " + path + " could not be used (" + std::string(reason) +
                            "); kept it as " + folder.path_of(aside).string() +
                            " and started a fresh record");
        return true;
    }
    // Writing the fresh record now would destroy the only copy of the old one.
    engine::log_warning("Save file " + path + " could not be used (" + std::string(reason) +
                        ") nor moved aside (" + moved.message +
                        "); started a fresh record and left the file as it is");
    return false;
}

// The written text comes from the record just read, so a field the file lacked still shows up
// there. Only top-level names are compared, not values. A file with a and x against a record with
// a and b gives "lacks b; has unknown x".
void PlayerProgressHelper::KeepCopyIfFieldsDiffer(engine::DataFolder& folder, std::string_view read,
                                                  std::string_view written) {
    // With exceptions off, malformed text parses to a discarded value, which is no object, so the
    // test below ends the comparison quietly.
    const nlohmann::ordered_json file =
        nlohmann::ordered_json::parse(read, nullptr, /*allow_exceptions=*/false);
    const nlohmann::ordered_json record =
        nlohmann::ordered_json::parse(written, nullptr, /*allow_exceptions=*/false);
    if (!file.is_object() || !record.is_object())
        return;
    std::string missing;
    std::string unknown;
    const auto add = [](std::string& list, const std::string& key) {
        list += (list.empty() ? "" : ", ") + key;
    };
    for (const auto& field : record.items()) {
        if (!file.contains(field.key()))
            add(missing, field.key());
    }
    for (const auto& field : file.items()) {
        if (!record.contains(field.key()))
            add(unknown, field.key());
    }
    if (missing.empty() && unknown.empty())
        return;
    std::string what;
    if (!missing.empty())
        what = "lacks " + missing;
    if (!unknown.empty())
        what += (what.empty() ? "has unknown " : "; has unknown ") + unknown;
    const std::string path = SaveFilePath(folder);
    std::string copy;
    // A copy rather than a move, because the record is in use and its file stays the current save.
    // A failed copy is only logged; the load goes on.
    const engine::IoResult copied =
        folder.copy_aside(SaveFileName, "incomplete-" + engine::file_stamp_now(), copy);
    if (copied) {
        engine::log_warning("Save file " + path + " " + what + "; kept a copy as " +
                            folder.path_of(copy).string() + " before it is next saved");
    } else {
        engine::log_warning("Save file " + path + " " + what + "; no copy could be kept (" + copied.message +
                            ")");
    }
}

namespace {

// Whether the world's last save failed and said so. A disk that refuses one save refuses the next
// ones too, and the game saves at every win and pause: the player hears of it once, and again only
// after a save has worked in between.
struct SaveWriteState {
    bool failing = false;
};

} // namespace

bool PlayerProgressHelper::WriteSaveFile(engine::DataFolder& folder, std::string_view json) {
    const engine::IoResult written = folder.write_text(SaveFileName, Encryptor::EncryptBase64(json));
    SaveWriteState fallback;
    SaveWriteState& state =
        engine::World::exists() ? engine::world().ensure_slot<SaveWriteState>() : fallback;
    // A folder another game holds was told of once, when this game started.
    if (!written && !state.failing && !folder.in_use_elsewhere()) {
        engine::log_warning("Save file " + SaveFilePath(folder) + " not written: " + written.message +
                            "; the game plays on, and the last save written stays as it was");
    }
    state.failing = !written;
    return written.ok;
}

bool PlayerProgressHelper::SaveIsFailing() {
    if (!engine::World::exists())
        return false;
    const std::shared_ptr<SaveWriteState> state = engine::world().slot<SaveWriteState>();
    return state && state->failing;
}
