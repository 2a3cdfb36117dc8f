// The HUD's level caption while the win card comes in: the level just won, until the next starts.
#include "scenes/GameRunFixture.h"

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"

namespace {

// The HUD caption's texts as the trace shows them, with the states between them.
std::vector<std::string> CaptionRoad(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e["ev"] == "state")
            out.push_back("state " + e["to"].get<std::string>());
        else if (e["ev"] == "text" && e["panel"] == "Gameplay" && e["name"] == "LevelPanel/LevelText")
            out.push_back(e["text"].get<std::string>());
    }
    return out;
}

TEST_F(GameRun, TheHudNamesTheLevelJustWonUntilTheNextOneStarts) {
    Start({"one_merge.level", "one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    engine::SceneObject* panel = runner->world().scene().find_object("LevelPanel");
    ASSERT_TRUE(panel);
    const engine::UIText* caption = panel->find_component_in_children<engine::UIText>();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "Level 1");
    Play("button Next\nwait 1\ntap\nwait 1");
    EXPECT_EQ(caption->text(), "Level 2");
    EXPECT_EQ(CaptionRoad(Events()),
              (std::vector<std::string>{"state Menu", "state PreGameplay", "state Gameplay", "Level 1",
                                        "state GameOverWin", "state Menu", "state PreGameplay",
                                        "state Gameplay", "Level 2"}));
}

} // namespace
