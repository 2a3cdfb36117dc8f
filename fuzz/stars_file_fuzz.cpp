// Fuzz target: the stars file as found in the data folder, read the way the game reads it at start-up.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "core/LevelStars.h"
#include "engine/io/data_folder.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::World& world = fuzz::SharedWorld();
    engine::DataFolder& folder = world.data_folder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The record on its own: one that reads writes itself so that it reads back equal, and within
    // the file's bound.
    if (const std::optional<StarsRecord> record = StarsRecord::FromJson(bytes)) {
        const std::string written = record->ToJson();
        fuzz::Check(StarsRecord::FromJson(written) == record, "a record that reads is written back the same");
        fuzz::Check(written.size() <= LevelStarsFile::MaxFileSize, "a record fits the file's bound");
    }

    // The whole road: the file, kept aside when it is not a record, and what was read saved and read
    // back unchanged, with a win added on top.
    std::ofstream(folder.root() / std::string(LevelStarsFile::FileName), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    LevelStarsFile::Loaded loaded = LevelStarsFile::Read(folder);
    fuzz::Check(loaded.Writable, "a regular file is either read or moved out of the way");
    loaded.Record.Add(1, {3, 1});
    fuzz::Check(LevelStarsFile::Write(folder, loaded.Record), "the record is written");
    fuzz::Check(LevelStarsFile::Read(folder).Record == loaded.Record,
                "a written record reads back as it was");
    fuzz::EmptyFolder(folder.root());
    return 0;
}
