// Two games alive at once: every singleton and cached instance answers from its own world.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "board/LevelManager.h"
#include "board/MaterialAnimator.h"
#include "core/Emergencies.h"
#include "core/TimeManager.h"
#include "engine/run/runner.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "game/GameManager.h"
#include "gui/GUIEventSystemLock.h"
#include "gui/GUIGameplayPanel.h"
#include "gui/GUIManager.h"
#include "gui/GUISystem.h"
#include "gui/GuiMenuPanel.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraShake.h"
#include "presentation/EffectsManager.h"
#include "presentation/HapticsManager.h"
#include "support/TestSupport.h"

namespace {

struct Lookup {
    std::string name;
    std::function<const engine::Component*()> find;
};

// Every instance the game reaches by its class: the SingletonBehaviour ones and the hand-kept caches.
const std::vector<Lookup>& Lookups() {
    static const std::vector<Lookup> lookups = {
        {"GameManager", [] { return &GameManager::instance(); }},
        {"AudioManager", [] { return &AudioManager::instance(); }},
        {"CameraManager", [] { return &CameraManager::instance(); }},
        {"EffectsManager", [] { return &EffectsManager::instance(); }},
        {"HapticsManager", [] { return &HapticsManager::instance(); }},
        {"MaterialAnimator", [] { return &MaterialAnimator::instance(); }},
        {"TimeManager", [] { return &TimeManager::instance(); }},
        {"GUIGameplayPanel", [] { return &GUIGameplayPanel::instance(); }},
        {"GuiMenuPanel", [] { return &GuiMenuPanel::instance(); }},
        {"LevelManager", [] { return LevelManager::instance(); }},
        {"GUISystem", [] { return GUISystem::instance(); }},
        {"GUIManager", [] { return GUIManager::instance(); }},
        {"GUIEventSystemLock", [] { return GUIEventSystemLock::instance(); }},
        {"CameraShake", [] { return CameraShake::instance(); }},
    };
    return lookups;
}

// A game prepared as `doubleroll --headless` prepares it, run until its first board stands.
struct Game {
    explicit Game(const ScratchFolder& scratch) {
        options.dataDir = scratch.path() / "data";
        options.seed = 3;
        runner = std::make_unique<engine::Runner>(MakeWorldSettings(options, ShippedAssets()));
        error = PrepareGame(runner->world(), options);
        if (error.empty())
            boardStands = runner->run_until([] { return LevelManager::instance() != nullptr; }, 600);
    }

    // Each lookup's answer in the current world, and whether it is a component of this game's scene.
    std::vector<const engine::Component*> Answers() const {
        std::vector<const engine::Component*> out;
        for (const Lookup& lookup : Lookups()) {
            const engine::Component* found = lookup.find();
            EXPECT_NE(found, nullptr) << lookup.name;
            if (found != nullptr) {
                EXPECT_EQ(&found->scene(), &runner->world().scene()) << lookup.name << " is another world's";
            }
            out.push_back(found);
        }
        return out;
    }

    GameOptions options;
    std::unique_ptr<engine::Runner> runner;
    std::string error;
    bool boardStands = false;
};

TEST(TwoWorlds, EachLookupAnswersFromItsOwnWorldAndTheOuterOneIsKeptWhileTheInnerLives) {
    ScratchFolder outerScratch;
    Game outer(outerScratch);
    ASSERT_EQ(outer.error, "");
    ASSERT_TRUE(outer.boardStands);
    const std::vector<const engine::Component*> outerAnswers = outer.Answers();
    {
        ScratchFolder innerScratch;
        Game inner(innerScratch);
        ASSERT_EQ(inner.error, "");
        ASSERT_TRUE(inner.boardStands);
        const std::vector<const engine::Component*> innerAnswers = inner.Answers();
        for (size_t i = 0; i < Lookups().size(); ++i)
            EXPECT_NE(innerAnswers[i], outerAnswers[i]) << Lookups()[i].name;
        EXPECT_EQ(Emergencies::In(inner.runner->world()), std::vector<std::string>{});
    }
    // The inner game has ended; the outer one is current again and finds what it had.
    EXPECT_EQ(outer.Answers(), outerAnswers);
    EXPECT_EQ(Emergencies::In(outer.runner->world()), std::vector<std::string>{});
}

} // namespace
