// Fuzz target: the save file as found in the data folder, read the way the game reads it at start-up.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "core/Encryptor.h"
#include "core/PlayerProgress.h"
#include "core/PlayerProgressHelper.h"
#include "engine/io/data_folder.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::World& world = fuzz::SharedWorld();
    engine::DataFolder& folder = world.data_folder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The decoding on its own: strict Base64 has one text per byte string, so a text that decodes
    // encodes back to itself.
    const std::string json = Encryptor::DecryptBase64(bytes);
    if (!json.empty())
        fuzz::Check(Encryptor::EncryptBase64(json) == bytes, "decoded Base64 encodes back to the same text");

    // The whole road: the file, its decoding, the record, and the fresh record written when the
    // file is unusable (the unusable one moved aside). An input that starts like JSON is saved as
    // its Base64, as the game writes it, so that mutations of the record reach the record's reader;
    // no other byte string is lost by this, since '{' is never Base64.
    const std::string file = bytes.starts_with('{') ? Encryptor::EncryptBase64(bytes) : std::string(bytes);
    std::ofstream(folder.root() / std::string(PlayerProgressHelper::SaveFileName), std::ios::binary)
        .write(file.data(), static_cast<std::streamsize>(file.size()));
    const PlayerProgress read = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(folder);

    // Whatever was read is saved and read back unchanged: playing on never loses the record.
    fuzz::Check(PlayerProgressHelper::SavePlayerProgress(read, folder), "the record is saved");
    const PlayerProgress again = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(folder);
    fuzz::Check(again == read, "a saved record reads back as it was");
    fuzz::EmptyFolder(folder.root());
    return 0;
}
