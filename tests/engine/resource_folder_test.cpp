// The resource folder: JSON assets by folder, in file-name order, with the broken ones reported.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/resource_folder.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(ResourceFolderTest, LoadsEveryJsonFileOfAFolderInNameOrderAndReportsBrokenOnes) {
    ScratchFolder scratch;
    write(scratch.path() / "things" / "b.json", R"({"n": 2})");
    write(scratch.path() / "things" / "a.json", R"({"n": 1})");
    write(scratch.path() / "things" / "broken.json", R"({"n": )");
    write(scratch.path() / "things" / "notes.txt", "not a resource");
    const ResourceFolder folder(scratch.path());
    std::vector<ResourceError> errors;
    const auto all = folder.load_all("things", &errors);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].path, "things/a");
    EXPECT_EQ(all[1].data["n"], 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("broken.json"), std::string::npos);
    EXPECT_EQ(errors[0].message, "is not valid JSON");
    EXPECT_FALSE(folder.load("things/missing"));

    // Nesting past any resource's is refused while parsing, before a walk could run the stack out.
    write(scratch.path() / "deep.json", std::string(100000, '[') + std::string(100000, ']'));
    ResourceError deep;
    EXPECT_FALSE(folder.load("deep", &deep));
    EXPECT_EQ(deep.message, "nests values more than 64 levels deep");
    write(scratch.path() / "fine.json", std::string(63, '[') + std::string(63, ']'));
    EXPECT_TRUE(folder.load("fine"));
    EXPECT_TRUE(folder.load_all("nowhere").empty());
}

} // namespace
