// The interface around the board on phone, landscape and tablet screens: no part of the title
// screen or the HUD covers the board, every panel stays on the screen, and the balls and their
// numbers are big enough to read on the phones. Every shipped level, in the real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/AssetsConfiguration.h"
#include "board/Ball.h"
#include "board/LevelManager.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "gui/GUIPanel.h"
#include "gui/GUIToolsHud.h"
#include "gui/GuiMenuPanel.h"
#include "gui/PanelNameID.h"
#include "level/BoardView.h"
#include "level/LevelFormat.h"
#include "scenes/GameRunFixture.h"

namespace {

struct Shown {
    std::string name; // the element's path below its panel's view
    engine::Rect rect;
};

// Every element of a panel that shows when the panel does: active itself and all the way up to
// the panel's view (the view itself is hidden with the panel).
std::vector<Shown> ElementsOf(PanelNameID id) {
    std::vector<Shown> out;
    for (const GUIPanel* panel : engine::scene().find_all<GUIPanel>()) {
        if (panel->nameID != id)
            continue;
        const engine::SceneObject* view = panel->ViewObject();
        for (const engine::RectTransform* rect :
             view->find_components_in_children<engine::RectTransform>(true)) {
            bool shown = true;
            std::string name;
            const engine::SceneObject* o = &rect->object();
            for (; o && o != view; o = o->parent()) {
                shown = shown && o->active_self();
                name = name.empty() ? o->name() : std::string(o->name()).append("/").append(name);
            }
            if (shown && o == view && !name.empty())
                out.push_back({name, rect->screen_rect()});
        }
    }
    return out;
}

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.width > 0.0f && a.height > 0.0f && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const engine::Rect& r, int width, int height) {
    constexpr float pixel = 0.5f;
    return r.x >= -pixel && r.y >= -pixel && r.x + r.width <= static_cast<float>(width) + pixel &&
           r.y + r.height <= static_cast<float>(height) + pixel;
}

std::string Show(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

class Layout : public GameRun {
protected:
    void StartShipped(const std::filesystem::path& level, int width, int height) {
        options.levels = {level.string()};
        options.dataDir = scratch.path() / "data";
        options.seed = 7;
        options.screenWidth = width;
        options.screenHeight = height;
        runner = std::make_unique<engine::Runner>(MakeWorldSettings(options, ShippedAssets()));
        const std::string error = PrepareGame(runner->world(), options);
        ASSERT_EQ(error, "");
        player = std::make_unique<ScriptPlayer>(*runner);
        Play("frames 2");
    }
};

TEST_F(Layout, EveryShippedLevelLeavesTheBoardUncoveredAndReadable) {
    const std::vector<std::filesystem::path> levels = ShippedLevelFiles();
    ASSERT_FALSE(levels.empty());
    for (const std::filesystem::path& file : levels) {
        const LevelParseResult parsed = LoadLevelFile(file.string());
        ASSERT_TRUE(parsed) << parsed.Error->ToString();
        const LevelData& data = *parsed.Level;
        for (const ScreenSize screen : LayoutScreens) {
            const std::string at = file.filename().string() + " at " + std::to_string(screen.Width) + "x" +
                                   std::to_string(screen.Height);
            StartShipped(file, screen.Width, screen.Height);
            ASSERT_NE(LevelManager::instance(), nullptr) << at;

            // The game's camera shows the board where the level tool's projection puts it.
            const engine::Rect board = GuiMenuPanel::BoardOnScreen();
            const BoardViewMeasure measure = MeasureBoard(data, screen.Width, screen.Height);
            EXPECT_NEAR(board.x, measure.Bounds.x, 1.0f) << at;
            EXPECT_NEAR(board.y, measure.Bounds.y, 1.0f) << at;
            EXPECT_NEAR(board.width, measure.Bounds.width, 1.0f) << at;
            EXPECT_NEAR(board.height, measure.Bounds.height, 1.0f) << at;
            EXPECT_TRUE(Inside(board, screen.Width, screen.Height)) << at << ": board " << Show(board);
            // And the camera drawing the frame stands where that projection has it.
            const engine::Vector3 eye = engine::main_camera()->transform().position();
            const engine::Vector3 framed =
                FrameBoard(data.CameraSize, data.CameraPos, screen.Width, screen.Height).Position;
            EXPECT_NEAR((eye - framed).length(), 0.0f, 1e-3f) << at;

            for (const PanelNameID id : {PanelNameID::Menu, PanelNameID::Gameplay})
                for (const Shown& e : ElementsOf(id))
                    EXPECT_FALSE(Overlaps(e.rect, board))
                        << at << ": " << PanelNameIDName(id) << " " << e.name << " " << Show(e.rect)
                        << " covers the board " << Show(board);
            for (const PanelNameID id :
                 {PanelNameID::Menu, PanelNameID::Gameplay, PanelNameID::GameoverWin,
                  PanelNameID::GameoverLose, PanelNameID::Pause, PanelNameID::Settings})
                for (const Shown& e : ElementsOf(id))
                    EXPECT_TRUE(Inside(e.rect, screen.Width, screen.Height))
                        << at << ": " << PanelNameIDName(id) << " " << e.name << " " << Show(e.rect)
                        << " leaves the screen";

            // The dead-end warning and the hint's words, laid out as they would come up: in a band
            // beside the board, whole on the screen, clear of the HUD's other parts.
            GUIToolsHud* tools = engine::scene().find_first<GUIToolsHud>();
            ASSERT_NE(tools, nullptr) << at;
            tools->LayOut();
            for (engine::SceneObject* shown : {tools->DeadEnd.get(), tools->HintPanel.get()}) {
                ASSERT_NE(shown, nullptr) << at;
                const std::string name(shown->name());
                shown->set_active(true);
                const std::vector<Shown> hud = ElementsOf(PanelNameID::Gameplay);
                shown->set_active(false);
                for (const Shown& e : hud) {
                    if (e.name != name && e.name.rfind(name + "/", 0) != 0)
                        continue;
                    EXPECT_FALSE(Overlaps(e.rect, board))
                        << at << ": " << e.name << " " << Show(e.rect) << " covers the board " << Show(board);
                    EXPECT_TRUE(Inside(e.rect, screen.Width, screen.Height))
                        << at << ": " << e.name << " " << Show(e.rect) << " leaves the screen";
                    for (const Shown& other : hud) {
                        if (other.name.find('/') != std::string::npos || other.name == name)
                            continue;
                        EXPECT_FALSE(Overlaps(e.rect, other.rect))
                            << at << ": " << e.name << " " << Show(e.rect) << " covers " << other.name << " "
                            << Show(other.rect);
                    }
                }
            }

            // The ball draws its number at the size the readability rules measure.
            const engine::TextLabel* number = LevelManager::instance()->MovingBall.get()->ValueText.get();
            ASSERT_NE(number, nullptr) << at;
            EXPECT_FLOAT_EQ(number->size(), BoardLook::NumberLineHeight) << at;
            runner.reset();
            player.reset();
        }
        for (const ScreenSize screen : PortraitScreens) {
            const BoardViewMeasure m = MeasureBoard(data, screen.Width, screen.Height);
            const std::string at = file.filename().string() + " at " + std::to_string(screen.Width) + "x" +
                                   std::to_string(screen.Height);
            EXPECT_GE(m.SmallestBall, ReadabilityGoal::BallOfWidth) << at;
            EXPECT_GE(m.SmallestNumber, ReadabilityGoal::NumberOfBall) << at;
        }
        // Every goal `check` holds the camera to, on every screen.
        EXPECT_EQ(ReadabilityProblems(data), std::vector<std::string>{}) << file.filename().string();
    }
}

// The first level's hint on every screen: its caption sits below the board, never on it, and the
// hand that shows the swipe stays on the screen all through its gesture.
TEST_F(Layout, TheFirstLevelsHintKeepsOffTheBoardAndOnTheScreen) {
    for (const ScreenSize screen : LayoutScreens) {
        const std::string at = "at " + std::to_string(screen.Width) + "x" + std::to_string(screen.Height);
        StartShipped(ShippedAssets() / "levels" / "001.level", screen.Width, screen.Height);
        Play("tap");
        Play("wait 1");
        const engine::Rect board = GuiMenuPanel::BoardOnScreen();
        bool captionSeen = false, handSeen = false;
        for (int frame = 0; frame < 150; ++frame) {
            Play("frames 1");
            for (const Shown& e : ElementsOf(PanelNameID::Gameplay)) {
                if (e.name == "L0P0/Caption") {
                    captionSeen = true;
                    EXPECT_FALSE(Overlaps(e.rect, board))
                        << at << ": caption " << Show(e.rect) << " on the board " << Show(board);
                }
                if (e.name == "L0P0/HandGesture/Hand") {
                    handSeen = true;
                    EXPECT_TRUE(Inside(e.rect, screen.Width, screen.Height))
                        << at << ": hand " << Show(e.rect) << " leaves the screen";
                }
            }
        }
        EXPECT_TRUE(captionSeen) << at;
        EXPECT_TRUE(handSeen) << at;
        runner.reset();
        player.reset();
    }
}

// The pause and lose cards hold their buttons whole and apart on the phones, in landscape and in the
// phone-sized browser: every part of a card (its title, its buttons) stays on the card and on the
// screen and covers no other part, so each button can be pressed.
TEST_F(Layout, ThePauseAndLoseCardsKeepTheirPartsOnTheCardAndApart) {
    const ScreenSize screens[] = {{540, 960}, {1080, 2340}, {1080, 608}, {390, 844}, {1170, 2532}};
    for (const ScreenSize screen : screens) {
        StartShipped(ShippedAssets() / "levels" / "001.level", screen.Width, screen.Height);
        for (const PanelNameID id : {PanelNameID::Pause, PanelNameID::GameoverLose}) {
            const std::string at = std::string(PanelNameIDName(id)) + " at " + std::to_string(screen.Width) +
                                   "x" + std::to_string(screen.Height);
            std::optional<engine::Rect> card;
            std::vector<Shown> parts;
            for (const Shown& e : ElementsOf(id)) {
                if (e.name == "Card")
                    card = e.rect;
                else if (e.name.rfind("Card/", 0) == 0 && e.name.find('/', 5) == std::string::npos)
                    parts.push_back(e);
            }
            ASSERT_TRUE(card) << at;
            EXPECT_TRUE(Inside(*card, screen.Width, screen.Height)) << at << ": card " << Show(*card);
            EXPECT_GE(parts.size(), 3u) << at;
            for (size_t i = 0; i < parts.size(); ++i) {
                const engine::Rect& r = parts[i].rect;
                const engine::Rect within{r.x - card->x, r.y - card->y, r.width, r.height};
                EXPECT_TRUE(Inside(within, static_cast<int>(card->width), static_cast<int>(card->height)))
                    << at << ": " << parts[i].name << " " << Show(r) << " leaves the card " << Show(*card);
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(Overlaps(r, parts[j].rect))
                        << at << ": " << parts[i].name << " " << Show(r) << " covers " << parts[j].name << " "
                        << Show(parts[j].rect);
            }
        }
        runner.reset();
        player.reset();
    }
}

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double Luminance(engine::Color c) {
    const auto channel = [](float v) {
        const double x = v;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Large bold text wants a contrast of 3 to 1; every ball's number has it against its ball.
TEST_F(Layout, EveryBallsNumberContrastsWithTheBall) {
    StartShipped(ShippedAssets() / "levels" / "001.level", 1080, 1920);
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    for (int value = 2; value <= 2048; value *= 2) {
        engine::MaterialPtr material;
        engine::Color outline;
        assets.GetBallMaterial(value, material, outline);
        ASSERT_TRUE(material) << value;
        const std::optional<engine::Color> label = assets.GetBallLabelColor(value);
        ASSERT_TRUE(label) << value;
        EXPECT_GE(Contrast(material->color(), *label), 3.0) << "ball " << value;
    }
    // The player's ball, as the board shows it.
    Play("frames 2");
    const Ball* moving = LevelManager::instance()->MovingBall.get();
    ASSERT_NE(moving, nullptr);
    const engine::MeshRenderer* body = moving->Renderer.get();
    const engine::TextLabel* number = moving->ValueText.get();
    ASSERT_TRUE(body && body->shared_material() && number);
    EXPECT_GE(Contrast(body->shared_material()->color(), number->color()), 3.0);
}

} // namespace
