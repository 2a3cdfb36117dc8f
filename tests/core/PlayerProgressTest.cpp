// The player record: its defaults, its JSON form, and what a JSON text must look like to be one.
#include "core/PlayerProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Pins down the player record's stored form and the few rules on its level number. ToJson must
// give an exact text with the fields in a fixed order, and FromJson gives back either a record or
// nothing. Reading is lenient about which keys are present but strict about the type and range of
// each known value. Level counts from 0 while the shown number is one higher, which is why the
// largest level needs care in both counting and reading. The quit time is stored as a number, and
// FillData derives the date from it afterwards.
constexpr const char* fresh_json =
    R"({"Level":0,"globalLevelDoneCount":0,"tutorialDone":false,"startingUnits":1,"coins":0,)"
    R"("musicOn":true,"sfxOn":true,"hapticOn":true,"appQuitTime":0.0,"finishedTutorials":0,"antiResurection":false})";

TEST(PlayerProgress, AFreshRecordHasTheDefaultsInFieldOrder) {
    const PlayerProgress fresh;
    EXPECT_EQ(fresh.ToJson(), fresh_json);
    // The date is not part of the JSON, so its default needs a check of its own.
    EXPECT_EQ(fresh.appQuitDateTime, CalendarTime::MinValue());
    EXPECT_EQ(fresh.GUILevel(), 1);
    EXPECT_EQ(fresh.NextGUILevel(), 2);
}

TEST(PlayerProgress, EachFieldIsWrittenAndReadUnderItsOwnKey) {
    // Every field a value of its own, so a key paired with another member of its type shows.
    PlayerProgress record;
    record.Level = 11;
    record.globalLevelDoneCount = 12;
    record.tutorialDone = true;
    record.startingUnits = 13;
    record.coins = 14;
    // The five flags alternate true, false, true, false, true in field order, so a mix-up between
    // neighbouring flags shows.
    record.musicOn = false;
    record.sfxOn = true;
    record.hapticOn = false;
    record.appQuitTime = 15.5;
    record.finishedTutorials = 16;
    record.antiResurection = true;
    const std::string text =
        R"({"Level":11,"globalLevelDoneCount":12,"tutorialDone":true,"startingUnits":13,"coins":14,)"
        R"("musicOn":false,"sfxOn":true,"hapticOn":false,"appQuitTime":15.5,"finishedTutorials":16,)"
        R"("antiResurection":true})";
    // Writing and reading are checked against the same literal: two keys swapped in both
    // directions would survive a plain round trip.
    EXPECT_EQ(record.ToJson(), text);
    EXPECT_EQ(PlayerProgress::FromJson(text), record);
}

TEST(PlayerProgress, LevelNumbersWrapInsteadOfOverflowing) {
    PlayerProgress progress;
    // Set directly, since FromJson refuses this level. The sum wraps to the lowest value, and the
    // next level is one above that; plain signed overflow would be undefined behaviour in C++.
    progress.Level = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(progress.GUILevel(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(progress.NextGUILevel(), std::numeric_limits<std::int32_t>::min() + 1);
}

TEST(PlayerProgress, AWinCountsOneLevelAndStopsAtTheHighestAFileCanHold) {
    struct Case {
        std::int32_t before;
        std::int32_t after;
    };
    // The last two cases sit on either side of the limit: one below MaxLevel still counts up, and
    // MaxLevel stays where it is.
    for (const Case c :
         {Case{0, 1}, Case{41, 42}, Case{PlayerProgress::MaxLevel - 1, PlayerProgress::MaxLevel},
          Case{PlayerProgress::MaxLevel, PlayerProgress::MaxLevel}}) {
        PlayerProgress progress;
        progress.Level = c.before;
        progress.CountWin();
        EXPECT_EQ(progress.Level, c.after) << c.before;
        // The shown number is Level + 1, so this holds only while MaxLevel is below the largest
        // 32-bit integer.
        EXPECT_GT(progress.GUILevel(), 0) << c.before;
        EXPECT_TRUE(PlayerProgress::FromJson(progress.ToJson()))
            << "a counted level reads back: " << c.before;
    }
}

TEST(PlayerProgress, EveryStoredFieldSurvivesTheJsonRoundTrip) {
    PlayerProgress progress;
    progress.Level = 12;
    // A negative count is accepted here, whereas a negative Level makes the whole record
    // unreadable.
    progress.globalLevelDoneCount = -3;
    progress.tutorialDone = true;
    progress.startingUnits = std::numeric_limits<std::int32_t>::min();
    progress.coins = std::numeric_limits<std::int32_t>::max();
    progress.musicOn = false;
    progress.sfxOn = false;
    progress.hapticOn = false;
    progress.appQuitTime = 1064080185.5041667;
    progress.finishedTutorials = 4;
    progress.antiResurection = true;
    const auto reread = PlayerProgress::FromJson(progress.ToJson());
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(*reread, progress);
    // The derived date must not appear as a key; only appQuitTime carries the moment.
    EXPECT_EQ(progress.ToJson().find("appQuitDateTime"), std::string::npos);
}

TEST(PlayerProgress, AppQuitTimeReadsBackToTheSameDouble) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1,
                                  1.0 / 3.0,
                                  1064080185.5041667,
                                  1e-320 /* subnormal */,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::nextafter(1064080185.5, 2e9)};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 rng(11);
    // The upper end, 5.3e9 minutes, is a little over 10,000 years.
    std::uniform_real_distribution<double> minutes(0.0, 5.3e9);
    for (int i = 0; i < 2000; ++i)
        values.push_back(minutes(rng));
    for (const double value : values) {
        PlayerProgress progress;
        progress.appQuitTime = value;
        const auto reread = PlayerProgress::FromJson(progress.ToJson());
        ASSERT_TRUE(reread.has_value()) << progress.ToJson();
        // 0.0 and -0.0 compare equal, so the value check below would not notice a lost sign.
        ASSERT_EQ(std::signbit(reread->appQuitTime), std::signbit(value)) << progress.ToJson();
        ASSERT_EQ(reread->appQuitTime, value) << progress.ToJson();
    }
}

TEST(PlayerProgress, FillDataTurnsTheQuitTimeIntoADateTime) {
    PlayerProgress progress;
    // A leap day with a part of a minute: 30.25 seconds is about 0.504167 of a minute, which has
    // to survive in the fraction of the double.
    const DateTime quit = CalendarTime::FromCalendar(2024, 2, 29, 13, 45, 30, 250);
    progress.appQuitTime = CalendarTime::ToMinutes(quit);
    // Setting appQuitTime alone leaves the date at its default; this call brings the two into
    // step.
    progress.FillData();
    EXPECT_EQ(progress.appQuitDateTime, quit);
}

TEST(PlayerProgress, MissingMembersTakeDefaultsAndUnknownOnesAreIgnored) {
    // The lower-case "level" is an unknown key, so its 99 must not replace the 7.
    const auto partial = PlayerProgress::FromJson(R"({"coins":5,"Level":7,"shiny":[1,2],"level":99})");
    ASSERT_TRUE(partial.has_value());
    PlayerProgress expected;
    expected.Level = 7;
    expected.coins = 5;
    EXPECT_EQ(*partial, expected) << "keys are matched case and all, in any order";
    EXPECT_EQ(PlayerProgress::FromJson("{}"), PlayerProgress());
    EXPECT_EQ(PlayerProgress::FromJson(R"({"appQuitTime":12})")->appQuitTime, 12.0)
        << "a whole number is a number";
}

TEST(PlayerProgress, TextThatIsNotARecordIsRefused) {
    // Whole numbers must fit 32 bits: 2147483648 and -2147483649 are each one step outside. Values
    // are not converted between types, so 1 is no flag and "3" no number, and 1e400 is beyond what
    // a double can hold.
    const char* refused[] = {
        "",
        "not json",
        R"({"Level":1)",
        "[]",
        "3",
        "null",
        R"("{\"Level\":1}")",
        R"({"Level":"3"})",
        R"({"Level":3.5})",
        R"({"Level":null})",
        R"({"Level":2147483648})",
        R"({"Level":-1})", // no level comes before the first
        R"({"Level":-2147483648})",
        R"({"Level":2147483647})", // its shown number, Level + 1, would wrap
        R"({"coins":-2147483649})",
        R"({"musicOn":1})",
        R"({"tutorialDone":"true"})",
        R"({"appQuitTime":"0"})",
        R"({"appQuitTime":1e400})",
        R"({"Level":1} trailing)",
    };
    for (const char* text : refused)
        EXPECT_EQ(PlayerProgress::FromJson(text), std::nullopt) << text;
}

} // namespace
