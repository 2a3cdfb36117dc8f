// LevelStars: the player's best stars and swipes for each level, and the daily board's, kept in a file
// of their own beside the save ("stars" in the data folder).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class DataFolder;
}

// The best a level has been won with: more stars first, then fewer swipes.
struct LevelBest {
    std::int32_t Stars = 0;
    std::int32_t Swipes = 0;

    bool operator==(const LevelBest&) const = default;
    // True when `other` beats this best.
    bool BeatenBy(const LevelBest& other) const;
};

// The file's record. `Levels` is keyed by the level's number in the level list (1 for its first
// file); `Daily` by the day's board ("2027-01-03"), for the daily board, which keeps its best here
// the same way. Both are bounded, so a file can never grow past MaxFileSize.
class StarsRecord {
public:
    static constexpr int Format = 1;
    static constexpr std::int32_t MaxLevelNumber = 100000;
    static constexpr std::size_t MaxDays = 4000;
    static constexpr std::size_t MaxDayLength = 32;
    static constexpr std::int32_t MaxSwipes = 1000000;

    std::map<std::int32_t, LevelBest> Levels;
    std::map<std::string, LevelBest, std::less<>> Daily;

    // Keeps `best` for level `number` when it beats what is there; true when it did.
    bool Add(std::int32_t number, LevelBest best);
    // The same for a day's board; the oldest day goes when there are MaxDays.
    bool AddDaily(std::string_view day, LevelBest best);
    // The best for a level, or none when it has not been won.
    std::optional<LevelBest> Best(std::int32_t number) const;

    // {"format":1,"levels":{"7":{"stars":3,"swipes":5}},"daily":{"2027-01-03":{...}}}, compact.
    std::string ToJson() const;
    // The record in `text`, or none when it is not one: another format, a level number outside 1 to
    // MaxLevelNumber, stars outside 1 to 3, swipes outside 0 to MaxSwipes, too many days.
    static std::optional<StarsRecord> FromJson(std::string_view text);

    bool operator==(const StarsRecord&) const = default;
};

// Reading and writing the stars file. Every write replaces it atomically. A file that is not a
// record (cut, flipped, too large) is never overwritten: it is moved aside ("stars.unreadable-<time>")
// with one warning line and the game goes on with an empty record; if it cannot be moved, the record
// is not written over it at all this run. A write that fails warns once and leaves the last file whole.
namespace LevelStarsFile {

inline constexpr std::string_view FileName = "stars";
// Far beyond a record of every level and ten years of days.
inline constexpr std::uintmax_t MaxFileSize = std::uintmax_t{512} * 1024;

struct Loaded {
    StarsRecord Record;
    // False when an unreadable file stays where it is: writing would destroy it.
    bool Writable = true;
};

Loaded Read(engine::DataFolder& folder);
bool Write(engine::DataFolder& folder, const StarsRecord& record);

} // namespace LevelStarsFile
