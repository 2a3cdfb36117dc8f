// Configuration assets: loading once per world, the async path rule, clear errors for broken files,
// the shipped values, difficulty by level and the clearing of all saved data.
#include "core/Configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ConfigurationReader.h"
#include "core/DifficultyConfiguration.h"
#include "core/EditorConfiguration.h"
#include "core/GUIConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "engine/io/data_folder.h"
#include "engine/io/preference_store.h"
#include "engine/run/log.h"
#include "engine/run/world.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A world whose assets are a scratch copy of the shipped configuration files, so a test may break
// or remove one.
class ConfigurationTest : public ::testing::Test {
protected:
    // The body can use scratch because members are constructed before it runs. The copy comes
    // first, since the world is given the scratch assets folder as its own and the tests read
    // their configuration from there.
    ConfigurationTest() {
        CopyShippedConfiguration(scratch.path() / "assets");
        world = std::make_unique<engine::World>(Settings(scratch));
        // Capture starts before the test body, so a test can compare the whole list of lines its
        // own calls logged, as the clearing tests do.
        world->log().start_capture();
    }

    // Static and taking the folder as a parameter, so a test can set up a second world over
    // another scratch folder with the same layout.
    static engine::WorldSettings Settings(const ScratchFolder& folder) {
        return TestWorldSettings(folder, folder.path() / "assets");
    }
    fs::path Folder() const { return scratch.path() / "assets" / "_Configuration"; }
    // Takes the full type name: "GUIConfiguration" gives
    // assets/_Configuration/GUIConfiguration.json. This differs from the async path, which drops
    // "Configuration" from the name.
    fs::path File(const std::string& type) const { return Folder() / (type + ".json"); }
    void Write(const std::string& type, const std::string& text) const {
        ScratchFolder::write(File(type), text);
    }

    // Filters the captured log by exact level and keeps its order, so a test can count info lines
    // without warnings getting in the way, and the other way round.
    std::vector<engine::LogLine> Lines(engine::LogLevel level) const {
        std::vector<engine::LogLine> out;
        for (const auto& line : world->log().captured())
            if (line.level == level)
                out.push_back(line);
        return out;
    }

    // Declared before world, so it is destroyed after it: the world goes away while the object
    // that stands for its folder is still alive. Keep this order.
    ScratchFolder scratch;
    // A pointer rather than a plain member, so that a test can end the world early, and so that it
    // can be built after the files are copied.
    std::unique_ptr<engine::World> world;
};

// The fraction the curve rises per unit of time at its steepest, sampled finely.
float SteepestSlope(const engine::Curve& curve) {
    // Starting from 0 is enough because the samples are absolute values; a flat curve gives 0.
    float steepest = 0.0f;
    constexpr int steps = 2000;
    for (int i = 0; i < steps; ++i) {
        // The cast comes before the division; with two ints the quotient would be 0 for each i
        // below 2000. The last t1 is 2000 / 2000, exactly 1, so the samples cover 0 to 1 without a
        // gap.
        const float t0 = static_cast<float>(i) / steps;
        const float t1 = static_cast<float>(i + 1) / steps;
        // Each interval is 1/2000 wide, so multiplying the rise by 2000 turns it into a slope: a
        // straight line from 0 to 1 rises 0.0005 per interval, which gives 1. The absolute value
        // makes a falling stretch count as much as a rising one.
        steepest = std::max(steepest, std::abs(curve.evaluate(t1) - curve.evaluate(t0)) * steps);
    }
    return steepest;
}

// The shipped file of a configuration type, as JSON: what the tests compare loaded values with, so
// that tuning the file never breaks them.
nlohmann::ordered_json Shipped(const std::string& type) {
    // Reads the shipped assets folder, not the test's scratch copy, so the result stays the same
    // after a test has rewritten or removed its own file. The ordered JSON type keeps the keys in
    // file order when the text is dumped again.
    return nlohmann::ordered_json::parse(
        ScratchFolder::read(ShippedAssets() / "_Configuration" / (type + ".json")));
}

TEST_F(ConfigurationTest, TwoAccessesLoadOnceAndTheSecondGetsTheCachedAsset) {
    GameplayConfiguration& first = GameplayConfiguration::instance();
    // Gone from the disk: only a second load would notice.
    fs::remove(File("GameplayConfiguration"));
    // With the file gone, a second load would end in a ConfigurationError, so reaching the next
    // line already shows the cache was used. The address comparison then shows it is the same
    // object and not a copy.
    GameplayConfiguration& second = GameplayConfiguration::instance();
    EXPECT_EQ(&first, &second);
    EXPECT_FLOAT_EQ(second.SwipeMinDistance,
                    Shipped("GameplayConfiguration")["SwipeMinDistance"].get<float>());
}

TEST_F(ConfigurationTest, EachWorldLoadsItsOwnAsset) {
    nlohmann::ordered_json gameplay = Shipped("GameplayConfiguration");
    const int shipped = gameplay["ChangeColorThemeEveryLevels"].get<int>();
    EXPECT_EQ(GameplayConfiguration::instance().ChangeColorThemeEveryLevels, shipped);
    // instance() takes no world, so what it returns depends on the world that exists at the time.
    // The first world is ended before the second is made, which leaves one world alive when
    // instance() is called again.
    world.reset();

    ScratchFolder other;
    // One more than the shipped number differs from it whatever the shipped number is, so an asset
    // left over from the first world cannot pass the last check.
    gameplay["ChangeColorThemeEveryLevels"] = shipped + 1;
    ScratchFolder::write(other.path() / "assets" / "_Configuration" / "GameplayConfiguration.json",
                         gameplay.dump(2));
    engine::World second(Settings(other));
    EXPECT_EQ(GameplayConfiguration::instance().ChangeColorThemeEveryLevels, shipped + 1);
}

TEST_F(ConfigurationTest, TheShippedAssetsAreValid) {
    EXPECT_NO_THROW(Configuration::ValidateAll());
    // A vector comparison, so the order of the names counts as well as the set: a new
    // configuration type has to be added here at its place in the list.
    EXPECT_EQ(Configuration::TypeNames(),
              (std::vector<std::string>{"GameplayConfiguration", "LevelsConfiguration", "GUIConfiguration",
                                        "DifficultyConfiguration", "EditorConfiguration"}));
    const LevelsConfiguration& levels = LevelsConfiguration::instance();
    // ASSERT and not EXPECT: it ends the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(levels.AllLevelsReferences.empty());
    EXPECT_EQ(levels.AllLevelsReferences.front().key(), "levels/001.level");
}

// The shipped file is the one home of these tunings: no value in code stands in for a key left out,
// and the file without any one of its keys is refused naming it.
TEST_F(ConfigurationTest, EachGameplayAndDifficultySettingLeftOutIsRefusedByName) {
    // The types are given as text because Load also accepts a type name at run time, which lets
    // one loop cover both files.
    for (const std::string type : {"GameplayConfiguration", "DifficultyConfiguration"}) {
        const std::string original = ScratchFolder::read(File(type));
        const nlohmann::ordered_json shipped = nlohmann::ordered_json::parse(original);
        ASSERT_FALSE(shipped.empty()) << type;
        for (const auto& [key, value] : shipped.items()) {
            // A new copy of the full object for each key, so exactly one key is missing at a time
            // and the error can name no other.
            nlohmann::ordered_json without = shipped;
            without.erase(key);
            Write(type, without.dump(2));
            try {
                Configuration::Load(type);
                // ADD_FAILURE records the failure and carries on, so one run lists each key that
                // is not required, not just the first.
                ADD_FAILURE() << type << " loaded without " << key;
            } catch (const ConfigurationError& error) {
                // Compares the whole problem text, so the message has to start with the key that
                // was removed and hold nothing else.
                EXPECT_EQ(error.problem(), key + ": is missing") << type;
            }
        }
        // Puts back the text as it was read, byte for byte, and not a new dump of the parsed JSON.
        Write(type, original);
    }
}

TEST_F(ConfigurationTest, TheShippedSlideNeverCoversMoreThanOnePointEightUnitsInTheLongestFrame) {
    const GameplayConfiguration& gameplay = GameplayConfiguration::instance();
    // The curve maps time to the share of the slide covered, so speed times the steepest slope is
    // the highest momentary speed. With a speed of 20, a slope of 2 and a longest frame of 0.04 s,
    // the ball would cover 1.6 units, within the limit; at 0.05 s it would cover 2 and fail.
    const float fastest = gameplay.BallMoveSpeed * SteepestSlope(gameplay.BallMoveCurve);
    EXPECT_LE(fastest * world->time().maximum_delta(), 1.8f);
    // The slide's ease starts and ends at rest positions and moves forward all the way.
    EXPECT_FLOAT_EQ(gameplay.BallMoveCurve.evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(gameplay.BallMoveCurve.evaluate(1.0f), 1.0f);
    // Compares 100 neighbouring pairs from 0 to 1. Equal values pass, so the curve may pause, but
    // a step backwards at these samples fails.
    for (int i = 0; i < 100; ++i)
        EXPECT_LE(gameplay.BallMoveCurve.evaluate(i / 100.0f),
                  gameplay.BallMoveCurve.evaluate((i + 1) / 100.0f));
    // A highlight pulse returns each object to its own scale.
    EXPECT_FLOAT_EQ(gameplay.AdHighlightAnimCurve.evaluate(1.0f), 0.0f);
}

TEST_F(ConfigurationTest, LoadAsyncPathDropsEveryConfigurationFromTheTypeName) {
    // The word is removed wherever it occurs and the rest is joined:
    // "ConfigurationOfConfigurations" loses it twice, leaving "Of" and "s", hence "Ofs". The bare
    // type name "Configuration" leaves nothing after the folder.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Configuration", "_Configuration/"},
        {"GameplayConfiguration", "_Configuration/Gameplay"},
        {"LevelsConfiguration", "_Configuration/Levels"},
        {"GUIConfiguration", "_Configuration/GUI"},
        {"ConfigurationOfConfigurations", "_Configuration/Ofs"},
    };
    for (const auto& [type, path] : cases)
        EXPECT_EQ(Configuration::AsyncPath(type), path) << type;
    // The template form has to derive the same path from the C++ type as AsyncPath does from the
    // text, and the path can be read before the request is done.
    EXPECT_EQ(Configuration::LoadAsync<Configuration>().path(), "_Configuration/");
    EXPECT_EQ(Configuration::LoadAsync<GUIConfiguration>().path(), "_Configuration/GUI");
    EXPECT_EQ(Configuration::LoadAsync<DifficultyConfiguration>().path(), "_Configuration/Difficulty");
}

TEST_F(ConfigurationTest, AnAsyncRequestAnswersOnALaterFrame) {
    auto request = Configuration::LoadAsync<GameplayConfiguration>();
    // The base type's path names the folder with no asset after it. This request finishes too, but
    // with a null asset, so done() alone does not mean that something was loaded.
    auto none = Configuration::LoadAsync<Configuration>();
    EXPECT_FALSE(request.done());
    EXPECT_EQ(request.asset(), nullptr);
    // One frame is enough to finish both requests; until then done() is false and asset() is null,
    // even though the file is there from the start.
    world->run_frame(1.0f / 60);
    ASSERT_TRUE(request.done());
    // Ends the test on null, because the next check dereferences the asset.
    ASSERT_NE(request.asset(), nullptr);
    EXPECT_FLOAT_EQ(request.asset()->BallMoveSpeed,
                    Shipped("GameplayConfiguration")["BallMoveSpeed"].get<float>());
    EXPECT_TRUE(none.done());
    EXPECT_EQ(none.asset(), nullptr);
}

TEST_F(ConfigurationTest, LoadGivesNothingForAMissingFileOrAnUnknownType) {
    fs::remove(File("EditorConfiguration"));
    // Load reports a missing file as null, where instance() and ValidateAll() throw. An unknown
    // type name gives null as well, so a caller cannot tell the two apart. A file that is present
    // but broken still throws from Load.
    EXPECT_EQ(Configuration::Load<EditorConfiguration>(), nullptr);
    EXPECT_EQ(Configuration::Load("EditorConfiguration"), nullptr);
    EXPECT_EQ(Configuration::Load("NoSuchConfiguration"), nullptr);
    const auto gui = Configuration::Load("GUIConfiguration");
    ASSERT_NE(gui, nullptr);
    // The by-name form returns the asset through a base pointer, so the cast checks that the
    // object behind it really has the named type.
    EXPECT_NE(dynamic_cast<const GUIConfiguration*>(gui.get()), nullptr);
}

TEST_F(ConfigurationTest, AMissingFileIsOneClearErrorAndTheNextAccessTriesAgain) {
    const std::string text = ScratchFolder::read(File("GameplayConfiguration"));
    fs::remove(File("GameplayConfiguration"));
    // what() is the file, a colon and a space, then the problem. file() and problem() hold the two
    // parts, which are checked separately below.
    const std::string expected = File("GameplayConfiguration").string() + ": the file is missing";
    try {
        Configuration::ValidateAll();
        FAIL() << "no error";
    } catch (const ConfigurationError& error) {
        EXPECT_EQ(error.file(), File("GameplayConfiguration").string());
        EXPECT_EQ(error.problem(), "the file is missing");
        EXPECT_EQ(std::string(error.what()), expected);
    }
    // Runs after ValidateAll has already failed and must throw again: a failed load leaves nothing
    // in the cache. That is also why the access after the file is written back succeeds without a
    // new world.
    EXPECT_THROW(GameplayConfiguration::instance(), ConfigurationError);

    Write("GameplayConfiguration", text);
    EXPECT_FLOAT_EQ(GameplayConfiguration::instance().BallMoveSpeed,
                    Shipped("GameplayConfiguration")["BallMoveSpeed"].get<float>());
}

// One case: text becomes the entire content of the type's file, and problem is a fragment to be
// found in the error, not the full message. Long or parser-made messages can therefore be matched
// by their stable part.
struct BrokenFile {
    std::string type;
    std::string text;
    std::string problem;
};

TEST_F(ConfigurationTest, AMalformedFileIsOneLineNamingTheFileAndTheProblem) {
    // The shipped gameplay file with `key` set to the JSON text `value` (written as it stands, so a
    // number keeps its spelling), or without `key` when `value` is empty.
    const auto with = [](const std::string& key, const std::string& value) {
        nlohmann::ordered_json gameplay = Shipped("GameplayConfiguration");
        // Empty stands for "remove the key", since no JSON value is spelled with an empty text.
        if (value.empty()) {
            gameplay.erase(key);
            return gameplay.dump(2);
        }
        // A placeholder is dumped as a JSON string and then swapped for the raw text, quotes
        // included: "@value@" becomes 1e-45 exactly as typed. Since the text is not parsed on the
        // way, a case can also insert more than a value, such as false followed by a second,
        // misspelled key.
        const std::string marker = "@value@";
        gameplay[key] = marker;
        std::string text = gameplay.dump(2);
        const std::string quoted = '"' + marker + '"';
        text.replace(text.find(quoted), quoted.size(), value);
        return text;
    };
    // Some cases sit just past a boundary. 1e-45 still fits a float as a tiny non-zero number, so
    // the range check has to refuse it, while 1e300 exceeds the float type itself. 4294967296 is 2
    // to the power 32, which would become the valid index 0 if cut to 32 bits. The path
    // levels/../levels/./x/../../../outside.level goes down to levels/x, then up three times,
    // ending one folder above the assets.
    const std::vector<BrokenFile> cases = {
        {"GameplayConfiguration", "{ \"DEBUG_LEVEL\": false,", "syntax error"},
        {"GameplayConfiguration", "[1, 2]", "must hold a JSON object, but holds a list"},
        {"GameplayConfiguration", with("SwipeMinDistance", ""), "SwipeMinDistance: is missing"},
        {"GameplayConfiguration", with("SwipeMinDistance", "\"far\""),
         "SwipeMinDistance: must be a number that fits a 32-bit float, but is text"},
        {"GameplayConfiguration", with("SwipeMinDistance", "0"),
         "SwipeMinDistance: must be from 1 to 1000 pixels"},
        // Every touch a swipe, and no swipe that fits on a screen: both unplayable.
        {"GameplayConfiguration", with("SwipeMinDistance", "1e-45"),
         "SwipeMinDistance: must be from 1 to 1000 pixels"},
        {"GameplayConfiguration", with("SwipeMinDistance", "1e30"),
         "SwipeMinDistance: must be from 1 to 1000 pixels"},
        {"GameplayConfiguration",
         with("BallMoveCurve", "[{ \"time\": 0.0, \"value\": 0.0 }, { \"time\": 1.0, \"value\": 0.5 }]"),
         "BallMoveCurve: must reach 1 at time 1 (it reaches 0.5"},
        {"GameplayConfiguration", with("SwipeMinDistance", "1e300"),
         "SwipeMinDistance: must be a number that fits a 32-bit float, but is 1e+300"},
        {"GameplayConfiguration", with("BallMoveSpeed", "1e-30"),
         "BallMoveSpeed: must be at least BallMoveSpeedShortDistance"},
        {"GameplayConfiguration", with("ChangeColorThemeEveryLevels", "-1"),
         "ChangeColorThemeEveryLevels: must not be negative"},
        {"GameplayConfiguration", with("ChangeColorThemeEveryLevels", "2.5"),
         "ChangeColorThemeEveryLevels: must be a whole number, but is a number"},
        {"GameplayConfiguration", with("DEBUG_LEVEL", "0"),
         "DEBUG_LEVEL: must be true or false, but is a whole number"},
        {"GameplayConfiguration", with("DEBUG_LEVEL", "false, \"SwipeMinDistanse\": 3"),
         "SwipeMinDistanse: is not a setting of this configuration"},
        {"GameplayConfiguration", with("BallMoveCurve", "[]"), "BallMoveCurve: needs at least one keyframe"},
        {"GameplayConfiguration", with("BallMoveCurve", "[{ \"time\": 0.0, \"valeu\": 0.0 }]"),
         "BallMoveCurve[0]: unknown keyframe key \"valeu\""},
        {"GameplayConfiguration", with("BallMoveCurve", "[[0, 0, 1]]"),
         "BallMoveCurve[0]: a keyframe written as a list must be [time, value]"},
        {"LevelsConfiguration", R"({"AllLevelsReferences": [], "LevelRepeatStartIndex": 0})",
         "AllLevelsReferences: needs at least one level"},
        {"LevelsConfiguration",
         R"({"AllLevelsReferences": ["levels/001.level", 7], "LevelRepeatStartIndex": 0})",
         "AllLevelsReferences[1]: must be text, but is a whole number"},
        {"LevelsConfiguration",
         R"({"AllLevelsReferences": ["levels/001.level", "../../../../etc/passwd"], "LevelRepeatStartIndex": 0})",
         "AllLevelsReferences[1]: must be a path inside the assets folder (no leading '/', no '..' out of "
         "it)"},
        {"LevelsConfiguration",
         R"({"AllLevelsReferences": ["/proc/self/environ"], "LevelRepeatStartIndex": 0})",
         "AllLevelsReferences[0]: must be a path inside the assets folder (no leading '/', no '..' out of "
         "it)"},
        {"LevelsConfiguration",
         R"({"AllLevelsReferences": ["levels/../levels/./x/../../../outside.level"], "LevelRepeatStartIndex": 0})",
         "AllLevelsReferences[0]: must be a path inside the assets folder (no leading '/', no '..' out of "
         "it)"},
        {"LevelsConfiguration", R"({"AllLevelsReferences": ["a", "b"], "LevelRepeatStartIndex": 2})",
         "LevelRepeatStartIndex: is 2, but must be from 0 to 1 (an index of the 2 levels)"},
        {"LevelsConfiguration", R"({"AllLevelsReferences": ["a"], "LevelRepeatStartIndex": 4294967296})",
         "LevelRepeatStartIndex: must fit a 32-bit integer, but is 4294967296"},
        {"GUIConfiguration", R"({"losePanelDelay": -1})", "losePanelDelay: must be 0 seconds or more"},
        {"DifficultyConfiguration",
         R"({"LevelHeight": [1, 2], "DifficultyCurve": [[0, 0]], "MaxDifficulty": 1, "MaxDifficultyOnLevel": 0})",
         "MaxDifficultyOnLevel: must be greater than 0"},
        {"DifficultyConfiguration",
         R"({"LevelHeight": [1], "DifficultyCurve": [[0, 0]], "MaxDifficulty": 1, "MaxDifficultyOnLevel": 3})",
         "LevelHeight: must be a list of two numbers [x, y]"},
        {"EditorConfiguration", R"({"Anything": 1})", "Anything: is not a setting of this configuration"},
        // Deep enough to overflow the stack of anything walking it; refused while parsing.
        {"GameplayConfiguration", std::string(70000, '[') + std::string(70000, ']'),
         "values are nested more than 64 levels deep"},
        {"GameplayConfiguration", with("DEBUG_LEVEL", std::string(70000, '[') + std::string(70000, ']')),
         "values are nested more than 64 levels deep"},
    };
    for (const BrokenFile& broken : cases) {
        // Each case names its own file, so the original is read again each time and restored after
        // the check; the remaining files keep their shipped content throughout.
        const std::string original = ScratchFolder::read(File(broken.type));
        Write(broken.type, broken.text);
        try {
            // Load only returns null for a missing file or an unknown type, so for these files,
            // which are present, the expected outcome is an exception.
            Configuration::Load(broken.type);
            ADD_FAILURE() << "no error for " << broken.text;
        } catch (const ConfigurationError& error) {
            EXPECT_EQ(error.file(), File(broken.type).string());
            EXPECT_NE(error.problem().find(broken.problem), std::string::npos)
                << "problem: " << error.problem() << "\nexpected: " << broken.problem;
            // The message has to stay on one line even where the file content or the parser's own
            // text goes into it.
            EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
        }
        Write(broken.type, original);
    }
}

TEST(ConfigurationReaderTest, NestingIsRefusedOnlyBeyondTheDepthLimit) {
    // A nesting step as the text that opens it, the text at the innermost place and the text that
    // closes it. Lists may be empty inside, but an object key needs a value, so the object form
    // has "1" in the middle.
    struct Level {
        std::string open, middle, close;
    };
    for (const Level& level : {Level{"[", "", "]"}, Level{"{\"k\":", "1", "}"}}) {
        // Repeats the opening and closing texts depth times: depth 3 gives [[[]]] for lists, and
        // {"k":{"k":{"k":1}}} for objects. The innermost 1 is no level of its own.
        const auto text = [&level](int depth) {
            std::string built;
            for (int i = 0; i < depth; ++i)
                built += level.open;
            built += level.middle;
            for (int i = 0; i < depth; ++i)
                built += level.close;
            return built;
        };
        // Exactly at the limit passes and one more is refused, for lists and objects alike, so an
        // off-by-one in either count shows up.
        EXPECT_NO_THROW(ParseConfigurationJson(text(MaxConfigurationDepth), "deep.json")) << level.open;
        try {
            ParseConfigurationJson(text(MaxConfigurationDepth + 1), "deep.json");
            ADD_FAILURE() << "no error for " << MaxConfigurationDepth + 1 << " levels of " << level.open;
        } catch (const ConfigurationError& error) {
            EXPECT_EQ(error.file(), "deep.json");
            EXPECT_EQ(error.problem(), "values are nested more than 64 levels deep");
        }
    }
}

TEST_F(ConfigurationTest, ASyntaxErrorSaysWhereItIs) {
    Write("GUIConfiguration", "{\n  \"GuiVisible\": true\n  \"DebugGuiVisible\": false\n}\n");
    try {
        GUIConfiguration::instance();
        FAIL() << "no error";
    } catch (const ConfigurationError& error) {
        // rfind with start position 0 can match only at the very beginning, so this is a "starts
        // with" test. The column and the rest of the parser's message are left open.
        EXPECT_EQ(error.problem().rfind("parse error at line 3, column", 0), 0u) << error.problem();
    }
}

TEST_F(ConfigurationTest, CurvesTakeTangentsGivenOrTheStraightLineToTheirNeighbours) {
    // The keys are out of time order on purpose, and the last one gives its own incoming tangent
    // in the object form, while the pairs leave theirs to be worked out.
    Write("DifficultyConfiguration", R"({
        "LevelHeight": [0, 1],
        "DifficultyCurve": [[1, 3], [0, 1], {"time": 2, "value": 3, "in": 0}],
        "MaxDifficulty": 1, "MaxDifficultyOnLevel": 1
    })");
    const engine::Curve& curve = DifficultyConfiguration::instance().DifficultyCurve;
    ASSERT_EQ(curve.keys().size(), 3u);
    // Sorted by time; pairs get the slopes of the lines to their neighbours.
    EXPECT_FLOAT_EQ(curve.keys()[0].time, 0.0f);
    // The slope from (0, 1) to (1, 3) is (3 - 1) / (1 - 0) = 2, and it is both the outgoing
    // tangent here and the incoming one of the next key. From (1, 3) to (2, 3) the slope is 0.
    EXPECT_FLOAT_EQ(curve.keys()[0].out_tangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.keys()[1].in_tangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.keys()[1].out_tangent, 0.0f);
    EXPECT_FLOAT_EQ(curve.keys()[2].in_tangent, 0.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 2.0f); // on the straight line from (0, 1) to (1, 3)
    EXPECT_FLOAT_EQ(curve.evaluate(1.5f), 3.0f); // flat from (1, 3) to (2, 3)
    // Outside its keys the curve holds the nearest end value: 1 before time 0 and 3 after time 2,
    // with no extrapolation along the tangents.
    EXPECT_FLOAT_EQ(curve.evaluate(-4.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(9.0f), 3.0f);
}

// What a read of `object` at "Clips.pop" in "Audio.json" throws; "" when it throws nothing.
template <class Read>
std::string NestedReadError(const char* object, Read read, const char* path = "Clips.pop") {
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(object);
    try {
        ConfigurationReader reader(json, "Audio.json", path);
        // The reads come before Finish, because Finish refuses each key that no read has asked
        // for; called first, it would refuse keys that are about to be read.
        read(reader);
        reader.Finish();
    } catch (const ConfigurationError& error) {
        return error.what();
    }
    // Cannot be mistaken for an error, since each error text begins with the file name.
    return "";
}

TEST(ConfigurationReaderTest, ANestedObjectNamesEachKeyByItsPlaceInTheFile) {
    using Range = ConfigurationReader::Range;
    // The upper bound 0.3 has a little slack for rounding: 0.1 + 0.2 in doubles is
    // 0.30000000000000004 and is accepted, while 0.31 is refused.
    const auto number = [](ConfigurationReader& r) { r.ReadNumber("t", Range{0.0, 0.3, "seconds"}); };
    // Reads no key at all, so whatever the object holds counts as unknown, even "t", which the
    // other reader accepts.
    const auto nothing = [](ConfigurationReader&) {};
    EXPECT_EQ(NestedReadError(R"({"t": 0.30000000000000004})", number), ""); // a sum that should be 0.3
    EXPECT_EQ(NestedReadError(R"({"t": 0.31})", number),
              "Audio.json: Clips.pop.t: is 0.31, must be from 0 to 0.3 seconds");
    EXPECT_EQ(NestedReadError(R"({"t": "long"})", number),
              "Audio.json: Clips.pop.t: must be a number from 0 to 0.3 seconds");
    EXPECT_EQ(NestedReadError(R"({})", number), "Audio.json: Clips.pop.t: is missing");
    EXPECT_EQ(NestedReadError(R"({"t": 1, "volume": 1})", nothing),
              "Audio.json: Clips.pop.t: is not a known field");
    EXPECT_EQ(NestedReadError(R"([])", nothing), "Audio.json: Clips.pop: must be a JSON object");
    // An empty path means the whole file: the error then says "the file" for the object itself,
    // and keys are named without a leading dot.
    EXPECT_EQ(NestedReadError(R"([])", nothing, ""), "Audio.json: the file: must be a JSON object");
    EXPECT_EQ(NestedReadError(R"({"t": 1})", nothing, ""), "Audio.json: t: is not a known field");
    // The typed reads of a whole file name the key's place the same way.
    EXPECT_EQ(NestedReadError(R"({"f": true})", [](ConfigurationReader& r) { r.ReadFloat("f"); }),
              "Audio.json: Clips.pop.f: must be a number that fits a 32-bit float, but is true or false");
    EXPECT_EQ(NestedReadError(R"({"v": {"w": [1, 2]}})",
                              [](ConfigurationReader& r) {
                                  // The inner reader is given the full path of "v", so its own
                                  // errors continue from there: Clips.pop, then .v, then .w, then
                                  // the list index [0].
                                  ConfigurationReader inner = r.Nested(r.Find("v"), r.PathOf("v"));
                                  inner.ReadTextList("w");
                              }),
              "Audio.json: Clips.pop.v.w[0]: must be text, but is a whole number");
}

TEST_F(ConfigurationTest, DifficultyEvaluatesTheCurveAtLevelOverTheMaximumLevel) {
    Write("DifficultyConfiguration", R"({
        "LevelHeight": [4, 9],
        "DifficultyCurve": [[0, 0.2], [1, 0.9]],
        "MaxDifficulty": 10, "MaxDifficultyOnLevel": 40
    })");
    const DifficultyConfiguration& difficulty = DifficultyConfiguration::instance();
    EXPECT_FLOAT_EQ(difficulty.GetDifficultyOnLevel(0), 2.0f);  // the curve at exactly 0
    EXPECT_FLOAT_EQ(difficulty.GetDifficultyOnLevel(40), 9.0f); // and at exactly 1
    // Level 20 of 40 is time 0.5, where the curve is 0.2 + 0.7 * 0.5 = 0.55; times the maximum of
    // 10 that is 5.5. An integer division would make the time 0 and the result 2.
    EXPECT_FLOAT_EQ(difficulty.GetDifficultyOnLevel(20), 5.5f);
    EXPECT_FLOAT_EQ(difficulty.GetDifficultyOnLevel(400), 9.0f); // the curve holds past its last key
    EXPECT_EQ(difficulty.LevelHeight, engine::Vector2(4.0f, 9.0f));
}

TEST_F(ConfigurationTest, GuiSettingsLeftOutTakeTheValuesOfANewAsset) {
    // Only two keys are given. In this configuration the others may be left out and keep their
    // defaults, unlike the gameplay and difficulty files, where a missing key is an error.
    Write("GUIConfiguration", R"({"losePanelDelay": 2.25, "GuiVisible": false})");
    const GUIConfiguration& gui = GUIConfiguration::instance();
    EXPECT_FLOAT_EQ(gui.losePanelDelay, 2.25f);
    EXPECT_FALSE(gui.GuiVisible);
    EXPECT_FLOAT_EQ(gui.showScreenTime, 0.7f);
    EXPECT_FLOAT_EQ(gui.winPanelDelay, 1.5f);
    EXPECT_TRUE(gui.physicalBackButtonEnable);
    EXPECT_FALSE(gui.DebugGuiVisible);
}

TEST_F(ConfigurationTest, AVisibilityChangeLogsAndReachesTheInterfaceThroughItsHook) {
    const GUIConfiguration& gui = GUIConfiguration::instance();
    gui.OnGuiVisibleValueChanged(); // no interface yet: only the line
    int applied = 0;
    // Set once for the type, not on one asset. The lambda counts into a local variable, so the
    // calls that fire it have to happen while this test is running.
    GUIConfiguration::SetVisibilityChangedHook([&applied] { ++applied; });
    gui.OnGuiVisibleValueChanged();
    // One and not two: the change made before the hook was set is not replayed to it. Both changes
    // were logged, so the hook comes in addition to the log line.
    EXPECT_EQ(applied, 1);
    const auto lines = Lines(engine::LogLevel::info);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "OnGuiVisibleValueChanged");
    EXPECT_EQ(lines[1].text, "OnGuiVisibleValueChanged");
}

TEST_F(ConfigurationTest, TheLevelListBecomesAssetReferencesAndCanBeReplacedFromTheCommandLine) {
    Write("LevelsConfiguration",
          R"({"AllLevelsReferences": ["levels/001.level", "levels/002.level", "levels/003.level"],
              "LevelRepeatStartIndex": 1})");
    LevelsConfiguration& fromFile = LevelsConfiguration::instance();
    ASSERT_EQ(fromFile.AllLevelsReferences.size(), 3u);
    EXPECT_EQ(fromFile.AllLevelsReferences[2].key(), "levels/003.level");
    // Making a reference from a key starts no load; at this point the level file need not even
    // exist.
    EXPECT_FALSE(fromFile.AllLevelsReferences[2].operation_valid());
    EXPECT_EQ(fromFile.LevelRepeatStartIndex, 1);

    // Replaces the list and the repeat index together, and the index is checked against the new
    // list: 1 is the last valid index of two levels.
    LevelsConfiguration::Override({"my/a.level", "my/b.level"}, 1);
    const LevelsConfiguration& overridden = LevelsConfiguration::instance();
    ASSERT_EQ(overridden.AllLevelsReferences.size(), 2u);
    EXPECT_EQ(overridden.AllLevelsReferences[0].key(), "my/a.level");
    EXPECT_EQ(overridden.LevelRepeatStartIndex, 1);
    // What was handed out before the override is still whole.
    EXPECT_EQ(fromFile.AllLevelsReferences.size(), 3u);

    try {
        // One level allows only index 0, so 3 is refused. The error names "the command line" where
        // it would otherwise give a file path, because the values did not come from a file.
        LevelsConfiguration::Override({"my/a.level"}, 3);
        FAIL() << "no error";
    } catch (const ConfigurationError& error) {
        EXPECT_EQ(std::string(error.what()), "the command line: LevelRepeatStartIndex: is 3, but must be "
                                             "from 0 to 0 (an index of the 1 levels)");
    }
    // The same rules as for the file apply here: at least one level, and no empty path, not even
    // behind a good one.
    EXPECT_THROW(LevelsConfiguration::Override({}, 0), ConfigurationError);
    EXPECT_THROW(LevelsConfiguration::Override({"a", ""}, 0), ConfigurationError);
    // A refused override leaves the list in place.
    EXPECT_EQ(LevelsConfiguration::instance().AllLevelsReferences.size(), 2u);
}

TEST_F(ConfigurationTest, SetInstanceReplacesTheCachedAssetAndNullLoadsAgain) {
    // Built in code with no file read, so set_instance accepts an asset that was not loaded. The
    // test keeps its own share of the pointer for the address comparison.
    auto tuned = std::make_shared<GameplayConfiguration>();
    tuned->SwipeMinDistance = 5.0f;
    GameplayConfiguration::set_instance(tuned);
    EXPECT_EQ(&GameplayConfiguration::instance(), tuned.get());
    GameplayConfiguration::set_instance(nullptr);
    // Passing null empties the cache, so this access loads the file again; 5 here would mean the
    // replaced asset had survived.
    EXPECT_FLOAT_EQ(GameplayConfiguration::instance().SwipeMinDistance, 80.0f);
}

TEST_F(ConfigurationTest, ClearAllGameFilesRemovesTheSaveFileAndEveryPreference) {
    ScratchFolder::write(scratch.path() / "data" / "qxpp", "eyJMZXZlbCI6M30=");
    ScratchFolder::write(scratch.path() / "data" / "stars", R"({"format":1,"levels":{},"daily":{}})");
    world->preferences().set_int("music", 1);
    world->preferences().set_string("name", "x");

    // Returns true when the saved data could be removed.
    EXPECT_TRUE(GameplayConfiguration::ClearAllGameFiles());
    EXPECT_FALSE(fs::exists(scratch.path() / "data" / "qxpp"));
    EXPECT_FALSE(world->preferences().has("music"));
    EXPECT_FALSE(world->preferences().has("name"));
    // The data folder ends up empty, so the stars file has to go as well as the save file, and no
    // preferences file may remain.
    EXPECT_TRUE(scratch.names("data").empty());
    EXPECT_EQ(Lines(engine::LogLevel::info),
              (std::vector<engine::LogLine>{{engine::LogLevel::info, "All data cleared!"}}));
}

TEST_F(ConfigurationTest, ClearAllGameFilesWithoutASaveFileStillClearsThePreferences) {
    world->preferences().set_float("volume", 0.5f);
    // No configuration is needed to clear data, so a broken file cannot stand in the way.
    Write("GameplayConfiguration", "not json");

    // A save file that was not there in the first place is no failure: the result is still true,
    // the usual info line is logged and there is no warning.
    EXPECT_TRUE(GameplayConfiguration::ClearAllGameFiles());
    EXPECT_FALSE(world->preferences().has("volume"));
    EXPECT_EQ(Lines(engine::LogLevel::info),
              (std::vector<engine::LogLine>{{engine::LogLevel::info, "All data cleared!"}}));
    EXPECT_TRUE(Lines(engine::LogLevel::warning).empty());
}

TEST_F(ConfigurationTest, ClearAllGameFilesSaysSoWhenTheSaveFileCannotBeDeleted) {
    // A non-empty folder in the save file's place cannot be deleted as a file.
    ScratchFolder::write(scratch.path() / "data" / "qxpp" / "inside", "x");
    world->preferences().set_int("music", 1);

    EXPECT_FALSE(GameplayConfiguration::ClearAllGameFiles());
    // The preferences are cleared although the save file could not be deleted, so one failure does
    // not stop the rest of the clearing.
    EXPECT_FALSE(world->preferences().has("music"));
    // "All data cleared!" is logged only on full success; here a single warning takes its place
    // and has to name the save file.
    EXPECT_TRUE(Lines(engine::LogLevel::info).empty());
    const auto warnings = Lines(engine::LogLevel::warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find("qxpp"), std::string::npos) << warnings[0].text;
}

} // namespace
