// A whole game in the headless backend: the game manager, a camera over the board, a floor under
// the HUD, and the real interface, playing small fixture boards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "board/LevelTemplate.h"
#include "core/GameTrace.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "core/TimeManager.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/run/log.h"
#include "engine/run/runner.h"
#include "engine/run/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_event_system.h"
#include "game/GameManager.h"
#include "gui/Interface.h"
#include "support/TestSupport.h"

class GameWorld : public ::testing::Test {
protected:
    // Level index 0: one swipe right merges (and wins); a swipe down is a plain slide.
    static constexpr const char* WinLevel = "Format: 1\nCameraSize: 7\n\n#####\n#A-a#\n#---#\n#####\n";
    // Level index 1: a swipe right breaks the ball on the obstacle.
    static constexpr const char* LoseLevel = "Format: 1\nCameraSize: 7\n\n#####\n#A-!#\n#####\n";

    void SetUp() override {
        const std::filesystem::path assets = scratch.path() / "assets";
        CopyShippedConfiguration(assets);
        ScratchFolder::write(assets / "levels" / "win.level", WinLevel);
        ScratchFolder::write(assets / "levels" / "lose.level", LoseLevel);
        std::filesystem::remove(assets / "_Configuration" / "LevelsConfiguration.json");
        ScratchFolder::write(
            assets / "_Configuration" / "LevelsConfiguration.json",
            R"({"AllLevelsReferences": ["levels/win.level", "levels/lose.level"], "LevelRepeatStartIndex": 0})");

        runner = std::make_unique<engine::Runner>(TestWorldSettings(scratch, assets));
        runner->world().assets().set_template_source(LevelTemplateSource());
        runner->world().log().start_capture();
        // The sink is the world's and hears its teardown too (a hint stopping as its panel goes), when
        // `runner` already reads as empty: it keeps the world itself.
        GameTrace::SetSink(
            [this, &world = runner->world()](std::string_view event, const GameTrace::Fields& fields) {
                const double now = world.time().time();
                if (event == "panel")
                    trace.push_back({PanelEvent(fields), now});
                else if (event == "state")
                    trace.push_back({"state " + fields.at("to").get<std::string>(), now});
            });
    }
    void TearDown() override {
        if (HasFailure())
            for (const engine::LogLine& line : runner->world().log().captured())
                std::cerr << engine::log_level_name(line.level) << ": " << line.text << '\n';
        runner.reset();
    }

    static std::string PanelEvent(const GameTrace::Fields& fields) {
        return fields.at("name").get<std::string>() + (fields.at("shown").get<bool>() ? "+" : "-");
    }

    // The scene as the game assembles it, with `level` as the player's level.
    void Build(int level = 0) {
        const engine::Template scene("Main", [](engine::SceneObject& root) {
            engine::Scene& s = engine::scene();
            s.create_object("GameManager", &root.transform()).add_component<GameManager>();
            s.create_object("Managers", &root.transform()).add_component<TimeManager>();
            engine::SceneObject& camera = s.create_object("Main Camera", &root.transform());
            camera.set_tag(Tags::MAIN_CAMERA);
            camera.add_component<engine::Camera>();
            camera.transform().set_position({0.0f, 11.6f, -4.7f});
            camera.transform().set_rotation(engine::Quaternion::from_euler(68.0f, 0.0f, 0.0f));
            engine::SceneObject& floor = s.create_object("CoinTargetFloor", &root.transform());
            floor.set_layer(Layers::FLOOR_INT);
            floor.transform().set_position({0.0f, -0.55f, 0.0f});
            floor.add_component<engine::BoxCollider>().size = {200.0f, 0.1f, 200.0f};
            BuildInterface(&s.create_object("Interface", &root.transform()).transform());
        });
        runner->world().scene().instantiate(scene);
        GameManager::instance().Progress.Level = level;
    }

    GameManager& Game() { return GameManager::instance(); }
    engine::SceneObject* Find(std::string_view name) { return runner->world().scene().find_object(name); }
    bool HintShown() {
        engine::SceneObject* hint = Find("L0P0");
        return hint && hint->active_in_hierarchy();
    }

    bool RunUntil(const std::function<bool()>& done, float seconds = 5.0f) {
        return runner->run_until(done, static_cast<int>(seconds * 60.0f));
    }
    bool RunUntilState(GameState state) {
        return RunUntil([&] { return Game().GameState() == state; });
    }
    // A tap where the menu has no controls, once the board is there (a tap during the load is
    // over before the level could start).
    void TapToPlay() {
        RunUntil([&] { return !Game().IsLevelLoading() && Game().CurrentLevel(); });
        runner->tap({540.0f, 800.0f});
    }
    void SwipeRight() { runner->drag({300.0f, 900.0f}, {800.0f, 900.0f}, 5); }
    void SwipeDown() { runner->drag({540.0f, 1100.0f}, {540.0f, 600.0f}, 5); }
    // Presses the button as a finger would, once it is on screen and takes presses.
    bool Press(const std::string& label) {
        const bool ready = RunUntil([&] {
            engine::Button* button = engine::find_button_by_label(label);
            return button && button->takes_presses() && runner->world().ui_events().enabled();
        });
        if (!ready)
            return false;
        runner->tap(engine::find_button_by_label(label)->screen_center());
        runner->run_frames(2);
        return true;
    }
    std::vector<std::string> PanelEvents() const {
        std::vector<std::string> out;
        for (const auto& [text, at] : trace)
            if (text.rfind("state ", 0) != 0)
                out.push_back(text);
        return out;
    }
    // When `text` was last traced.
    double TimeOf(const std::string& text) const {
        double last = -1.0;
        for (const auto& [t, at] : trace)
            if (t == text)
                last = at;
        return last;
    }

    ScratchFolder scratch;
    std::unique_ptr<engine::Runner> runner;
    std::vector<std::pair<std::string, double>> trace;
};
