// The preference store: values survive a restart, kinds do not mix, clearing forgets all, and
// a damaged file is kept aside rather than overwritten.
#include "engine/io/preference_store.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/io/data_folder.h"
#include "engine/run/log.h"
#include "support/TestSupport.h"

namespace {

using engine::DataFolder;
using engine::PreferenceStore;

// Drives a PreferenceStore over a data folder inside a scratch directory and checks what it
// returns, what it leaves on disk and what it logs. Log capture is switched on and emptied before
// each test, so warnings() sees only lines from that test. Where a value must have reached the
// disk, a second store is opened on the same folder, since it can know only what the file holds.
// Other tests put the file in place before the store opens, or make its writes fail partway
// through.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log().start_capture();
        engine::log().clear_captured();
    }
    std::vector<engine::LogLine> warnings() const {
        std::vector<engine::LogLine> out;
        for (const auto& line : engine::log().captured()) {
            if (line.level == engine::LogLevel::warning)
                out.push_back(line);
        }
        return out;
    }

    ScratchFolder scratch;
    // Built from scratch.path(), so it must stay declared after scratch: members are initialised
    // in declaration order.
    DataFolder folder{scratch.path() / "data"};
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestartExactly) {
    {
        // The inner block destroys this store before the next one opens, so the values read below
        // can come only from the file.
        PreferenceStore prefs(folder);
        prefs.set_int("coins", -42);
        prefs.set_int("max", std::numeric_limits<int>::max());
        // 0.1 has no exact float form and is compared with plain equality below, so the saved text
        // needs enough digits to give back the same float.
        prefs.set_float("volume", 0.1f);
        prefs.set_string("name", "Zoë \"quoted\"");
        prefs.set_int("gone", 1);
        prefs.remove("gone");
    }
    PreferenceStore reread(folder);
    EXPECT_EQ(reread.get_int("coins"), -42);
    EXPECT_EQ(reread.get_int("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(reread.get_float("volume"), 0.1f);
    EXPECT_EQ(reread.get_string("name"), "Zoë \"quoted\"");
    EXPECT_FALSE(reread.has("gone"));
    EXPECT_TRUE(reread.has("coins"));
    // The folder holds this one name and nothing else, so saving may not leave a temporary file
    // behind.
    EXPECT_EQ(scratch.names("data"), (std::set<std::string>{"prefs.json"}));
}

TEST_F(PreferenceStoreTest, GettersFallBackOnMissingKeysAndOtherKinds) {
    // 4294967296 is 2^32: cut down to 32 bits it would become 0, as would its negative, so getting
    // the fallback 5 shows the range is checked before narrowing.
    ScratchFolder::write(
        folder.path_of("prefs.json"),
        R"({"text":"7","whole":7,"fraction":2.5,"huge":4294967296,"low":-4294967296,"flag":true})");
    PreferenceStore prefs(folder);
    EXPECT_EQ(prefs.get_int("missing", 5), 5);
    EXPECT_EQ(prefs.get_int("text", 5), 5);
    EXPECT_EQ(prefs.get_int("fraction", 5), 5);
    EXPECT_EQ(prefs.get_int("huge", 5), 5) << "out of int range";
    EXPECT_EQ(prefs.get_int("low", 5), 5) << "out of int range";
    EXPECT_EQ(prefs.get_int("flag", 5), 5);
    EXPECT_EQ(prefs.get_float("whole", 1.5f), 7.0f) << "a float key reads any number";
    EXPECT_EQ(prefs.get_float("text", 1.5f), 1.5f);
    EXPECT_EQ(prefs.get_string("whole", "none"), "none");
    EXPECT_EQ(prefs.get_string("text"), "7");
    // A missing key or a value of another kind is an ordinary answer, not something to log.
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PreferenceStoreTest, ClearAllForgetsEveryEntryAndDeletesTheFile) {
    PreferenceStore prefs(folder);
    prefs.set_int("a", 1);
    prefs.set_string("b", "x");
    ASSERT_TRUE(folder.exists("prefs.json"));
    prefs.clear_all();
    EXPECT_FALSE(prefs.has("a"));
    EXPECT_FALSE(prefs.has("b"));
    EXPECT_FALSE(folder.exists("prefs.json"));
    // A fresh store shows that the clearing reached the disk and not just the memory of prefs.
    EXPECT_FALSE(PreferenceStore(folder).has("a"));
    prefs.clear_all(); // with no file left
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PreferenceStoreTest, ADamagedFileIsMovedAsideWithAWarning) {
    // The last is nested past any depth a preference needs, deep enough to overflow a stack walking it.
    for (const std::string& damaged :
         {std::string("{\"a\":1"), std::string("[1,2]"), std::string(), std::string("\"text\""),
          "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        SCOPED_TRACE(damaged.substr(0, 16));
        // A folder per case, so the single name expected below is this case's moved file and not
        // one left by an earlier case.
        ScratchFolder own;
        DataFolder data(own.path());
        // SetUp runs once for the whole test, so the capture is emptied here for each case to
        // count one warning of its own.
        engine::log().clear_captured();
        ScratchFolder::write(data.path_of("prefs.json"), damaged);

        PreferenceStore prefs(data);
        EXPECT_FALSE(prefs.has("a"));
        const auto names = own.names();
        ASSERT_EQ(names.size(), 1u);
        const std::string aside = *names.begin();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; the rest of the name is left open.
        EXPECT_EQ(aside.rfind("prefs.json.unreadable-", 0), 0u) << aside;
        EXPECT_EQ(data.read_text(aside), damaged);
        ASSERT_EQ(warnings().size(), 1u);
        EXPECT_NE(warnings()[0].text.find(aside), std::string::npos) << warnings()[0].text;

        prefs.set_int("a", 2);
        EXPECT_EQ(data.read_text(aside), damaged) << "a later change leaves the damaged file alone";
    }
}

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheValueForThisRunAndWarns) {
    PreferenceStore prefs(folder);
    prefs.set_int("kept", 1);
    // Answering true at every write step makes each save from here on fail, while the file keeps
    // what was saved before.
    folder.set_fault_hook([](engine::WriteStep, std::string_view) { return true; });
    prefs.set_int("kept", 2);
    prefs.set_int("kept", 3);
    prefs.set_string("other", "x");
    EXPECT_EQ(prefs.get_int("kept"), 3);
    ASSERT_EQ(warnings().size(), 1u) << "once, not at every write";
    EXPECT_NE(warnings()[0].text.find("prefs.json"), std::string::npos) << warnings()[0].text;
    folder.set_fault_hook(nullptr);
    // prefs still holds 3 in memory, but the new store reads 1 from the file, so the failed writes
    // did not touch it.
    EXPECT_EQ(PreferenceStore(folder).get_int("kept"), 1) << "the file still holds the last good save";
}

} // namespace
