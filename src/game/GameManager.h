// GameManager: the game state machine, the player record it owns, coins, and the level flow.
#pragma once

#include <cstdint>
#include <string>

#include "core/PlayerProgress.h"
#include "core/SingletonBehaviour.h"
#include "engine/io/asset_loader.h"
#include "engine/run/routine.h"
#include "engine/scene/ref.h"
#include "game/GameState.h"

class LevelManager;

// Every change of state is broadcast twice on the bus with (new state, old state):
// "PreGameStateChange" while GameState() still reads the old value, then "PostGameStateChange"
// once it reads the new one. Setting the current state again broadcasts both all the same.
// A listener may change the state again; that nested change runs to completion inside the outer
// broadcast, and the outer change then goes on with the fields as the nested one left them.
// An exception thrown by a listener is not caught: it leaves the setter towards its caller, with
// the state already changed if the second broadcast threw.
//
// The player record is read from the save file at creation and written at the very first start,
// when the application is paused or quits, and when a level ends, so that a won level or the
// coins of a level are not lost if the game is killed before it is paused; coins still flying to
// the counter are in every save.
//
// Inside the class the state type is spelled ::GameState, because the property GameState() hides
// the type's name there.
class GameManager : public SingletonBehaviour<GameManager> {
public:
    PlayerProgress Progress;

    ::GameState GameState() const { return _gameState; }
    ::GameState PreviousGameState() const { return _previousGameState; }

    // Level outcome, called by the board: the state, the sound, the game-finished report; a win
    // also moves the player on to the next level.
    void OnLevelWin();
    void OnLevelLose();
    void OnPostGameplay();
    // The loss taken back (undo on the lose card or before it comes): play goes on, in Gameplay again,
    // on the board the player's tools have put back. It is the same try, not a new start (no
    // PreGameplay: the try's coins and swipes stay), but the loss was reported finished, so the try
    // going on is reported started again, as a restart is. False, and nothing happens, unless the
    // game stands in GameOverLose with a board.
    bool ResumeAfterLoss();

    // Coins collected in play; each one also counts for the level now in play.
    void AddCoins(std::int32_t coins);
    // A coin the board has collected is the player's from then on, though it is added (and the
    // counter shows it) only when its flight lands: every save until then holds it, and a board
    // that goes away with coins still flying counts them as it goes. Undo's coins, which go from
    // the board uncounted, are no longer flying.
    std::int32_t CoinsOnTheWay() const;
    // The record a save writes now: Progress, with the coins still flying to the counter.
    PlayerProgress RecordToSave() const;
    // Adds the level's collected coins times `multiplier`, rounded up, on top of what they already
    // added, and starts the level's count again (so a second call adds nothing).
    void AddBonusCoins(float multiplier);
    // False, and nothing changes, when the player has fewer than `coins`.
    bool SpendCoins(std::int32_t coins);
    // Coins counted since the try began (a start or a restart of the level); spending takes none off.
    std::int32_t CoinsThisTry() const { return _coinsThisTry; }
    // Undo's side of the coins: the try's count becomes `coins`, and the player's total and the
    // level's count move by as much, so coins undone are not kept. Nothing is broadcast or saved.
    void PutBackCoinsThisTry(std::int32_t coins);
    // The coins that left the total on purpose since this game started: spent (hints) or taken
    // back by undo. Every other change of the total adds to it.
    std::int64_t CoinsSpentOrUndone() const { return _coinsSpentOrUndone; }

    // Writes Progress to the save file.
    void UpdateProgress();

    // Level loading and sequencing. The level list repeats after LevelRepeatStartIndex for ever;
    // the next level's template is preloaded half a second after each board arrives.
    std::int32_t CurrentLevelIndex() const;
    std::int32_t NextLevelIndex() const;
    void LoadLevel(std::int32_t index);
    void ReloadLevel(std::int32_t index);
    void StartLevel();
    void StartFirstLevel();
    void RestartLevel();
    void GoToMenu();
    // GoToMenu without its first frame's wait, for a menu already put on screen (the back key):
    // the state is Menu when this returns.
    void GoToMenuNow();
    // From the moment a board is asked for (going to the menu asks for one) until it is in the scene.
    bool IsLevelLoading() const { return _levelLoading; }
    // A start, restart or way to the menu has begun and has not reached its screen yet (Gameplay,
    // or Menu): a press of the back key waits for it, and a swipe made meanwhile is for that screen.
    bool IsChangingScreen() const { return _screenChanges > 0; }
    // The board now in the scene, or nullptr.
    LevelManager* CurrentLevel() const { return currentLevel.get(); }

    // Plays the level at `index` of the level list again from the menu (the Levels screen): its
    // board is loaded and started. A win there rates it but never moves Progress.Level; the next
    // way back to the menu returns to the player's own level. The player's own level is simply
    // started. False, and nothing happens, outside the menu, while a board loads, or for an index
    // beyond the list.
    bool PlayLevel(std::int32_t index);
    // Plays a board from outside the level list (the board of the day) from the menu, the way a
    // level is played again: it is placed at once and started, a win never moves Progress.Level, a
    // restart places it again, and the next way back to the menu returns to the player's own level.
    // False, and nothing happens, outside the menu, while a board loads, or without a board.
    bool PlayDaily(const engine::TemplatePtr& board);
    // True while the board of the day is being played.
    bool IsPlayingDaily() const { return _dailyBoard != nullptr; }
    // True while a level other than the player's own is being played again (or the day's board).
    bool IsReplaying() const { return _replayIndex >= 0 || IsPlayingDaily(); }
    // The index of the level whose board is in play: the replayed one, else CurrentLevelIndex().
    std::int32_t PlayedLevelIndex() const;
    // The number the HUD, the win card and the reports give the level in play; 0 for the day's board.
    std::int32_t PlayedGUILevel() const;
    // The reports' level text: PlayedGUILevel() in decimal, "daily" for the day's board.
    std::string PlayedLevelText() const;

protected:
    void on_create() override;
    void on_start() override;
    void on_application_pause(bool paused) override;
    void on_application_quit() override;

private:
    // Runs the change: both broadcasts, the log line, the trace.
    void SetGameState(::GameState value);
    // Stamps the moment of leaving (appQuitTime) and saves.
    void SaveOnLeaving();
    void LeavePauseForLevelEnd();

    // The level flow's own steps, filled in with it.
    std::int32_t GetReapitingLevelIndex(std::int32_t index) const;
    void PreloadLevel(std::int32_t levelIndex);
    void LevelLoaded(const engine::LoadOperation& operation);
    void LevelAlreadyLoaded(const engine::TemplatePtr& levelAsset);
    engine::Routine WaitForLevelPreloading(engine::AssetReference& levelReference);
    void DestroyCurrentLevel();
    engine::Routine StartLevelRoutine();
    engine::Routine RestartLevelRoutine();
    engine::Routine GoToMenuRoutine(bool waitFirst);
    engine::Routine StartWhenLoaded();

    ::GameState _previousGameState = ::GameState::SplashScreen;
    // The value the scene holds until start, when the game enters Menu.
    ::GameState _gameState = ::GameState::SplashScreen;
    // The board now in the scene; reads as none once that board is destroyed.
    engine::Ref<LevelManager> currentLevel;
    // From the moment a load is requested until its board is in the scene.
    bool _levelLoading = false;
    // Coins collected since the level was started.
    std::int32_t _coinsThisLvl = 0;
    // The index of the board being loaded, for the trace's level_loaded.
    std::int32_t _loadingIndex = 0;
    // Routines on their way to a screen (see IsChangingScreen).
    std::int32_t _screenChanges = 0;
    // Coins counted since the try began.
    std::int32_t _coinsThisTry = 0;
    std::int64_t _coinsSpentOrUndone = 0;
    // The level played again from the Levels screen, or -1.
    std::int32_t _replayIndex = -1;
    // The board of the day while it is played, else none.
    engine::TemplatePtr _dailyBoard;
};
