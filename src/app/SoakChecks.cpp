// The soak player's checks of every frame.
#include "app/SoakChecks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/ScriptPlayer.h"
#include "core/Emergencies.h"
#include "core/Encryptor.h"
#include "core/GameTrace.h"
#include "core/PlayerProgress.h"
#include "core/PlayerProgressHelper.h"
#include "engine/io/data_folder.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/GUISystem.h"

namespace {

// CheckFrame adds up the time spent in these states as one stretch: going straight from one of
// them to another does not restart the count, only leaving all three does.
bool BetweenScreens(GameState state) {
    return state == GameState::SplashScreen || state == GameState::PreGameplay ||
           state == GameState::PostGameplay;
}

// With no GUISystem the answer is false, so stopped time then counts as frozen.
bool PauseCardOnScreen() {
    const GUISystem* system = GUISystem::instance();
    return system && system->IsOnScreen(PanelNameID::Pause);
}

} // namespace

// The hook and the sink both keep this object's address, so it must stay where it is while they
// are installed, and the world must outlive it, since the destructor calls the world again.
SoakChecks::SoakChecks(engine::World& world) : world_(world) {
    world_.set_render_hook(&SoakChecks::OnRender, this);
    // A panel is on screen from the beginning of its show to the beginning of its hide: a card
    // fading out as play begins is on its way off, not over the level.
    GameTrace::SetSink([this](std::string_view event, const GameTrace::Fields& fields) {
        if (event != "panel")
            return;
        // A panel that has not been traced yet has no entry and counts as not shown.
        panelsShown_[fields.at("name").get<std::string>()] = fields.at("shown").get<bool>();
    });
}

// Both callbacks are cleared, not put back to what was there before; left in place, they would
// call a destroyed object.
SoakChecks::~SoakChecks() {
    GameTrace::ClearSink();
    world_.set_render_hook(nullptr, nullptr);
}

// The hook carries a plain function and a pointer, so this static function turns the pointer given
// in the constructor back into the object.
void SoakChecks::OnRender(void* self) {
    static_cast<SoakChecks*>(self)->CheckFrame();
}

// `describe` runs only for the first failure, so passing frames build no message, and a message
// may rely on its check having failed. Later checks are still counted, but cannot replace the
// first failure.
template <class Describe>
void SoakChecks::Check(bool holds, Describe describe) {
    ++checks_;
    if (!holds && !failure_)
        failure_ = "frame " + std::to_string(world_.time().frame_count()) + ": " + describe();
}

void SoakChecks::CheckFrame() {
    ++frames_;
    const GameManager& game = GameManager::instance();
    const PlayerProgress& progress = game.Progress;
    const GameState state = game.GameState();
    // The baseline is the first rendered frame, not construction, so the save must be loaded by
    // then. A first frame already in GameOverWin counts as no win.
    if (!started_) {
        started_ = true;
        startLevel_ = progress.Level;
        lastCoins_ = progress.coins + game.CoinsSpentOrUndone();
        lastState_ = static_cast<std::int32_t>(state);
    }

    // The Main scene holds every singleton and the configuration every template: an emergency
    // stand-in means the game was put together wrong, however well it plays on.
    const std::vector<std::string> emergencies = Emergencies::In(world_);
    // `front()` needs a non-empty list, which holds because the message is built only when this
    // check fails.
    Check(emergencies.empty(),
          [&] { return "the game stood in for a missing part: " + emergencies.front(); });

    // Coins go down only when the player spends them (a hint) or undoes a swipe that collected them.
    const std::int64_t kept = progress.coins + game.CoinsSpentOrUndone();
    // If 20 coins drop to 15 and CoinsSpentOrUndone() rises by 5, `kept` stays 20 and the check
    // holds; without that rise it is 15 and fails.
    Check(kept >= lastCoins_, [&] {
        return "coins went down from " + std::to_string(lastCoins_) + " to " + std::to_string(kept) +
               " (coins spent or undone counted back in)";
    });
    // Coins gained raise the floor, so losing them later is caught too.
    lastCoins_ = kept;

    // A level played again from the Levels screen moves nobody on: only wins of the player's own
    // level count.
    if (state == GameState::GameOverWin && lastState_ != static_cast<std::int32_t>(GameState::GameOverWin) &&
        !game.IsReplaying())
        ++wins_;
    // Must follow the win test above, which counts a win only on the frame that enters
    // GameOverWin, however long the state lasts.
    lastState_ = static_cast<std::int32_t>(state);
    // From level 4, two wins expect 6; past MaxLevel the expected value stays there however many
    // more wins follow.
    const std::int64_t expected =
        std::min<std::int64_t>(std::int64_t{startLevel_} + wins_, PlayerProgress::MaxLevel);
    // Level must already have risen on the first frame rendered in GameOverWin, as the win is
    // counted on that same frame.
    Check(progress.Level == expected, [&] {
        return "Level is " + std::to_string(progress.Level) + " after " + std::to_string(wins_) +
               " wins from " + std::to_string(startLevel_);
    });

    if (state == GameState::Gameplay) {
        for (const auto& panel : panelsShown_) {
            const std::string& name = panel.first;
            if (panel.second)
                Check(name == "Gameplay" || name == "Pause",
                      [&] { return "the " + name + " panel is on screen during play"; });
        }
    }

    const engine::Time& time = world_.time();
    // One idle frame sets the count back to zero, so only an unbroken busy stretch can pass the
    // limit.
    busySeconds_ = ScriptPlayer::GameIsIdle() ? 0.0 : busySeconds_ + time.delta();
    Check(busySeconds_ <= StuckSeconds, [&] {
        return "the game has been busy for " + std::to_string(static_cast<int>(StuckSeconds)) +
               " s of game time (in " + GameStateName(state) + ")";
    });
    betweenSeconds_ = BetweenScreens(state) ? betweenSeconds_ + time.delta() : 0.0;
    Check(betweenSeconds_ <= StuckSeconds, [&] {
        return "the game has stayed in " + GameStateName(state) + " for " +
               std::to_string(static_cast<int>(StuckSeconds)) + " s of game time";
    });
    // Counted in unscaled time because `delta()` adds nothing while the scale is zero, which would
    // hide a freeze from the two counts above.
    frozenSeconds_ =
        time.time_scale() == 0.0f && !PauseCardOnScreen() ? frozenSeconds_ + time.unscaled_delta() : 0.0;
    Check(frozenSeconds_ <= FrozenSeconds, [&] {
        return "game time has stood still for " + std::to_string(static_cast<int>(FrozenSeconds)) +
               " s with no pause card to resume it (in " + GameStateName(state) + ")";
    });
}

// The comparison is of JSON text, so `expected` must come from ToJson as well.
void SoakChecks::CheckStartRecord(const std::string& expected) {
    const std::string started = GameManager::instance().Progress.ToJson();
    Check(started == expected, [&] {
        return "the game started with the record " + started + ", but the last run left " + expected;
    });
}

void SoakChecks::CheckSaveMatchesRecord() {
    const std::string name(PlayerProgressHelper::SaveFileName);
    const std::optional<std::string> text = world_.data_folder().read_text(name);
    const std::string json = text ? Encryptor::DecryptBase64(*text) : std::string();
    const std::optional<PlayerProgress> saved = PlayerProgress::FromJson(json);
    const std::string inMemory = GameManager::instance().RecordToSave().ToJson();
    // The saved record is parsed and written out again, so both sides have ToJson's formatting; a
    // file that gives no record fails here too, and is told as "no record".
    Check(saved && saved->ToJson() == inMemory, [&] {
        return "the save written at the pause holds " + (saved ? saved->ToJson() : "no record") +
               ", but the record in memory is " + inMemory;
    });
}
