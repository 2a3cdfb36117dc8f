// A fresh world per test with the shipped configuration, the trace's panel events recorded, and
// panels built the way the interface builds them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GUIConfiguration.h"
#include "core/GameTrace.h"
#include "engine/run/log.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "gui/GUIPanel.h"
#include "gui/GUISystem.h"
#include "support/TestSupport.h"

class GuiFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override {
        world = std::make_unique<engine::World>(TestWorldSettings(scratch));
        world->log().start_capture();
        GameTrace::SetSink([this](std::string_view event, const GameTrace::Fields& fields) {
            if (event == "panel")
                trace.push_back(fields.at("name").get<std::string>() +
                                (fields.at("shown").get<bool>() ? "+" : "-"));
        });
    }
    void TearDown() override { world.reset(); }

    // Durations told apart, so a test sees which one a fade used.
    void UseTimings(float showScreen, float hideScreen, float showPopup, float hidePopup) {
        auto config = std::make_shared<GUIConfiguration>(GUIConfiguration::instance());
        config->showScreenTime = showScreen;
        config->hideScreenTime = hideScreen;
        config->showPopupTime = showPopup;
        config->hidePopusTime = hidePopup;
        GUIConfiguration::set_instance(config);
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            world->run_frame(Frame);
    }
    // Whole frames covering `seconds` (the frame that reaches it included).
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(std::ceil(seconds / Frame - 1e-3f))); }

    GUISystem& MakeSystem() { return world->scene().create_object("GUISystem").add_component<GUISystem>(); }

    struct Options {
        PanelNameID id = PanelNameID::Menu;
        PanelType type = PanelType::Screen;
        GUIPanelAnimType hide = GUIPanelAnimType::Fade;
        bool visible = false;
        bool switchInteractable = true;
        bool enableAndDisable = true;
        // Give it a view (with the canvas group) at all.
        bool withView = true;
    };

    // The panel's root is made inactive and switched on once set up, so its creation sees the
    // settings, as a panel loaded with a scene does. Its event lists write into `events`.
    GUIPanel& MakePanel(const Options& options) {
        engine::SceneObject& root = world->scene().create_object(PanelNameIDName(options.id) + "Panel");
        root.set_active(false);
        if (options.withView)
            world->scene().create_object("View", &root.transform()).add_component<engine::CanvasGroup>();
        GUIPanel& panel = root.add_component<GUIPanel>();
        panel.nameID = options.id;
        panel.panelType = options.type;
        panel.guiPanelAnimType = options.hide;
        panel.isPanelVisible = options.visible;
        panel.switchInteractable = options.switchInteractable;
        panel.enabelAndDisableGO = options.enableAndDisable;
        const std::string name = PanelNameIDName(options.id);
        panel.PreShowEvent.AddListener([this, name] { events.push_back(name + ".PreShow"); });
        panel.PostShowEvent.AddListener([this, name] { events.push_back(name + ".PostShow"); });
        panel.PreHideEvent.AddListener([this, name] { events.push_back(name + ".PreHide"); });
        panel.PostHideEvent.AddListener([this, name] { events.push_back(name + ".PostHide"); });
        root.set_active(true);
        return panel;
    }
    GUIPanel& MakePanel(PanelNameID id, bool visible = false) {
        Options options;
        options.id = id;
        options.visible = visible;
        return MakePanel(options);
    }

    static float Alpha(const GUIPanel& panel) { return panel.ViewCanvasGroup()->alpha(); }
    static bool ViewActive(const GUIPanel& panel) { return panel.ViewObject()->active_self(); }
    static bool Interactable(const GUIPanel& panel) { return panel.ViewCanvasGroup()->interactable(); }

    std::vector<engine::LogLine> Lines(engine::LogLevel level) const {
        std::vector<engine::LogLine> out;
        for (const engine::LogLine& line : world->log().captured())
            if (line.level == level)
                out.push_back(line);
        return out;
    }
    std::vector<std::string> InfoTexts() const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : Lines(engine::LogLevel::info))
            out.push_back(line.text);
        return out;
    }

    ScratchFolder scratch;
    std::unique_ptr<engine::World> world;
    // "Menu+" when the menu's show begins, "Menu-" when its hide begins.
    std::vector<std::string> trace;
    std::vector<std::string> events;
};
