// A traced run whose strings are not UTF-8 (a level file's path here) goes on, the bytes escaped.
#include "scenes/GameRunFixture.h"

#include <filesystem>

#include "game/GameManager.h"

namespace {

TEST_F(GameRun, ALevelPathWithAByteThatIsNotUtf8IsTracedEscapedAndTheLevelPlays) {
    const std::filesystem::path level = scratch.path() / "lvl\xff.level";
    std::filesystem::copy_file(std::string(DOUBLEROLL_TEST_FIXTURES) + "/scenes/one_merge.level", level);
    options.levels.push_back(level.string());
    Start({});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle");
    const auto loaded = Events("level_loaded");
    ASSERT_FALSE(loaded.empty());
    const std::string file = loaded[0]["file"];
    EXPECT_NE(file.find("lvl\\xff.level"), std::string::npos) << file;
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
}

} // namespace
