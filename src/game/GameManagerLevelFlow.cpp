// GameManager's level flow: the endless level sequence, loading and preloading boards, and the
// routines that start a level, restart it and go back to the menu.
#include <cstdint>
#include <string>

#include "board/LevelManager.h"
#include "core/GameTrace.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "engine/run/log.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/analytics.h"
#include "game/GameManager.h"
#include "game/GameReports.h"
#include "gui/GuiMenuPanel.h"
#include "presentation/CameraManager.h"
#include "util/BehaviourExtensions.h"

namespace {

// The delay between a board arriving and the next level's template starting to load, so the
// preload does not compete with the board's first frames.
constexpr float kPreloadDelay = 0.5f;

// Held by a routine from its start until it reaches its screen; let go however the routine ends.
class ScreenChange {
public:
    explicit ScreenChange(std::int32_t& count) : count_(&count) { ++*count_; }
    ScreenChange(const ScreenChange&) = delete;
    ScreenChange& operator=(const ScreenChange&) = delete;
    ~ScreenChange() { Done(); }
    void Done() {
        if (count_)
            --*count_;
        count_ = nullptr;
    }

private:
    std::int32_t* count_;
};

} // namespace

// Maps an ever-growing level number onto a finite list of boards and swaps those boards in and out
// of the scene. LoadLevel picks the way to a template, and a successful load ends in
// LevelAlreadyLoaded, which replaces the board, clears _levelLoading and schedules the preload of
// the next one. StartLevel does nothing while _levelLoading is set. The start, restart and menu
// routines spread their state changes and board work over several frames.
std::int32_t GameManager::GetReapitingLevelIndex(std::int32_t index) const {
    const LevelsConfiguration& levels = LevelsConfiguration::instance();
    const auto count = static_cast<std::int32_t>(levels.AllLevelsReferences.size());
    const std::int32_t start = levels.LevelRepeatStartIndex;
    if (index < count)
        return index % count;
    // Past the end of the list only the boards from start onwards repeat. With count 10 and start
    // 3, index 10 gives 3 + 7 % 7 = 3, index 12 gives 3 + 9 % 7 = 5 and index 17 is back at 3. The
    // divisor is the length of the repeating part, so start must stay below count.
    return start + (index - start) % (count - start);
}

std::int32_t GameManager::CurrentLevelIndex() const {
    return GetReapitingLevelIndex(Progress.Level);
}

std::int32_t GameManager::NextLevelIndex() const {
    // Level is at most the 32-bit limit (a win stops there), so +1 is done in 64 bits.
    const std::int64_t next = static_cast<std::int64_t>(Progress.Level) + 1;
    return GetReapitingLevelIndex(next > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(next));
}

void GameManager::LoadLevel(std::int32_t index) {
    // Debug mode adopts a board already placed in the scene, so nothing is loaded, replaced or
    // preloaded. With no such board the normal load below runs.
    if (GameplayConfiguration::instance().DEBUG_LEVEL) {
        currentLevel = engine::scene().find_first<LevelManager>();
        if (LevelManager* level = currentLevel.get()) {
            CameraManager::instance().SetCameraSize(level->CameraSize, level->CameraPos);
            _levelLoading = false;
            return;
        }
    }
    // Raised before any waiting begins, so that StartLevel ignores requests until a board is in
    // place.
    _levelLoading = true;
    engine::AssetReference& reference =
        LevelsConfiguration::instance().AllLevelsReferences.at(static_cast<size_t>(index));
    if (!reference.asset()) {
        // Remembered because the load finishes later, when LevelAlreadyLoaded needs the index for
        // its trace.
        _loadingIndex = index;
        const engine::LoadOperationPtr operation = reference.load_template_async();
        // The load can finish after this manager is gone; the reference then yields null and the
        // callback does nothing.
        const engine::Ref<GameManager> self(this);
        operation->on_completed([self](const engine::LoadOperation& done) {
            if (GameManager* manager = self.get())
                manager->LevelLoaded(done);
        });
        return;
    }
    // The template is present but its operation has not reported done, so the board swap waits in
    // a routine.
    if (reference.operation_valid() && !reference.operation_done()) {
        _loadingIndex = index;
        start_routine(WaitForLevelPreloading(reference));
        return;
    }
    _loadingIndex = index;
    LevelAlreadyLoaded(reference.asset());
}

// On failure the old board is left alone and _levelLoading stays true, so StartLevel keeps
// returning early until a later load succeeds.
void GameManager::LevelLoaded(const engine::LoadOperation& operation) {
    if (!operation.succeeded()) {
        // A board that cannot be loaded leaves the game in the menu with nothing to play; say so
        // once, plainly, rather than leave a silent empty screen.
        engine::log_error("Level " + operation.key() + " could not be loaded: " + operation.error());
        return;
    }
    LevelAlreadyLoaded(operation.result());
}

void GameManager::LevelAlreadyLoaded(const engine::TemplatePtr& levelAsset) {
    // The finger may be on the screen already, with a swipe made for this board while it came.
    const LevelManager* previous = currentLevel.get();
    const LevelManager::PressRecord press = previous ? previous->Press() : LevelManager::PressRecord{};
    DestroyCurrentLevel();
    engine::SceneObject& board = engine::scene().instantiate(*levelAsset);
    currentLevel = board.find_component<LevelManager>();
    if (LevelManager* level = currentLevel.get()) {
        level->TakeOverPress(press);
        CameraManager::instance().SetCameraSize(level->CameraSize, level->CameraPos);
    }
    GuiMenuPanel::instance().OnLevelLoaded();
    _levelLoading = false;
    const auto& references = LevelsConfiguration::instance().AllLevelsReferences;
    const std::string file = static_cast<size_t>(_loadingIndex) < references.size()
                                 ? references[static_cast<size_t>(_loadingIndex)].key()
                                 : levelAsset->name();
    GameTrace::Emit("level_loaded", {{"index", _loadingIndex}, {"file", file}});
    BehaviourExtensions::Invoke(
        *this, [this] { PreloadLevel(NextLevelIndex()); }, kPreloadDelay);
}

// No completion is attached: LoadLevel looks at asset() itself when the board is wanted, and
// starts a load of its own if the template is not there.
void GameManager::PreloadLevel(std::int32_t levelIndex) {
    engine::AssetReference& reference =
        LevelsConfiguration::instance().AllLevelsReferences.at(static_cast<size_t>(levelIndex));
    if (!reference.asset())
        reference.load_template_async();
}

// Checks once per frame. The reference is an element of AllLevelsReferences, so that list must not
// be resized while this routine waits.
engine::Routine GameManager::WaitForLevelPreloading(engine::AssetReference& levelReference) {
    while (!levelReference.operation_done())
        co_await engine::next_frame();
    // Without a template the finished operation goes to LevelLoaded, so a failure is logged in the
    // same way as for a direct load.
    if (levelReference.asset())
        LevelAlreadyLoaded(levelReference.asset());
    else
        LevelLoaded(*levelReference.operation());
}

void GameManager::DestroyCurrentLevel() {
    LevelManager* level = currentLevel.get();
    if (!level)
        return;
    // The coins still flying go with their board; they are the player's all the same.
    if (const std::int32_t flying = CoinsOnTheWay(); flying > 0)
        AddCoins(flying);
    engine::scene().destroy(level->object());
}

// Rebuilds the board within this call and, unlike LevelAlreadyLoaded, leaves the camera, the menu
// panel, the trace and the preload alone.
void GameManager::ReloadLevel(std::int32_t index) {
    DestroyCurrentLevel();
    const engine::TemplatePtr levelAsset =
        LevelsConfiguration::instance().AllLevelsReferences.at(static_cast<size_t>(index)).asset();
    // Only ever asked for the level just played, whose template is loaded.
    if (!levelAsset)
        return;
    currentLevel = engine::scene().instantiate(*levelAsset).find_component<LevelManager>();
}

void GameManager::StartLevel() {
    // A request made during a load is dropped, not queued.
    if (_levelLoading)
        return;
    start_routine(StartLevelRoutine());
}

void GameManager::StartFirstLevel() {
    StartLevel();
}

void GameManager::RestartLevel() {
    start_routine(RestartLevelRoutine());
}

void GameManager::GoToMenu() {
    start_routine(GoToMenuRoutine(true));
}

void GameManager::GoToMenuNow() {
    // The state changes within this call, so the routine is told to skip its own change and only
    // load the board.
    SetGameState(::GameState::Menu);
    start_routine(GoToMenuRoutine(false));
}

engine::Routine GameManager::StartLevelRoutine() {
    const ScreenChange change(_screenChanges);
    engine::world().analytics().send(GameStartedReport(PlayedLevelText()));
    co_await engine::end_of_frame();
    SetGameState(::GameState::PreGameplay);
    _coinsThisLvl = 0;
    _coinsThisTry = 0;
    co_await engine::end_of_frame();
    SetGameState(::GameState::Gameplay);
    // A count read from an old or edited save may already stand at the top of its range: it stays
    // there instead of wrapping round.
    if (Progress.globalLevelDoneCount < INT32_MAX)
        ++Progress.globalLevelDoneCount;
}

engine::Routine GameManager::RestartLevelRoutine() {
    const ScreenChange change(_screenChanges);
    DestroyCurrentLevel();
    engine::world().analytics().send(GameStartedReport(PlayedLevelText()));
    co_await engine::end_of_frame();
    if (_dailyBoard)
        currentLevel = engine::scene().instantiate(*_dailyBoard).find_component<LevelManager>();
    else
        ReloadLevel(PlayedLevelIndex());
    _coinsThisTry = 0;
    SetGameState(::GameState::PreGameplay);
    co_await engine::end_of_frame();
    SetGameState(::GameState::Gameplay);
}

engine::Routine GameManager::GoToMenuRoutine(bool waitFirst) {
    // The menu's board is on its way from here: a press on the menu waits for it rather than
    // start the level of the board it replaces.
    _levelLoading = true;
    if (waitFirst) {
        ScreenChange change(_screenChanges);
        co_await engine::next_frame();
        SetGameState(::GameState::Menu);
        change.Done();
    }
    // Back at the menu the player's own level is the one shown, whatever was played again.
    _replayIndex = -1;
    _dailyBoard = nullptr;
    co_await engine::next_frame();
    LoadLevel(CurrentLevelIndex());
}

std::int32_t GameManager::PlayedLevelIndex() const {
    return _replayIndex >= 0 ? _replayIndex : CurrentLevelIndex();
}

std::int32_t GameManager::PlayedGUILevel() const {
    if (IsPlayingDaily())
        return 0;
    return _replayIndex >= 0 ? _replayIndex + 1 : Progress.GUILevel();
}

std::string GameManager::PlayedLevelText() const {
    return IsPlayingDaily() ? std::string("daily") : std::to_string(PlayedGUILevel());
}

bool GameManager::PlayLevel(std::int32_t index) {
    const auto count = static_cast<std::int32_t>(LevelsConfiguration::instance().AllLevelsReferences.size());
    if (_gameState != ::GameState::Menu || _levelLoading || index < 0 || index >= count)
        return false;
    // The board on the title screen is the one last loaded for it.
    const std::int32_t shown = PlayedLevelIndex();
    _dailyBoard = nullptr;
    _replayIndex = index == CurrentLevelIndex() ? -1 : index;
    if (index != shown || !currentLevel)
        LoadLevel(index);
    start_routine(StartWhenLoaded());
    return true;
}

bool GameManager::PlayDaily(const engine::TemplatePtr& board) {
    if (_gameState != ::GameState::Menu || _levelLoading || !board)
        return false;
    _replayIndex = -1;
    _dailyBoard = board;
    // Made in memory, so it is placed at once; not a level load of the list (no level_loaded, no
    // preload), but framed and shown on the title screen as one.
    DestroyCurrentLevel();
    currentLevel = engine::scene().instantiate(*board).find_component<LevelManager>();
    if (LevelManager* level = currentLevel.get())
        CameraManager::instance().SetCameraSize(level->CameraSize, level->CameraPos);
    GuiMenuPanel::instance().OnLevelLoaded();
    start_routine(StartWhenLoaded());
    return true;
}

engine::Routine GameManager::StartWhenLoaded() {
    while (_levelLoading)
        co_await engine::next_frame();
    StartLevel();
}
