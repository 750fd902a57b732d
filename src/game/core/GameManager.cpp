/*
 * Runs the game-wide start-up and keeps a few save-backed facts. Awake links the levels first,
 * since the pack requests rely on those links; Start then launches a routine that gives the
 * first-launch gifts, waits a frame and requests packs, once directly and again after each win.
 * The first-launch flag and date live in the save, and the date is also cached in a static for the
 * run.
 */
#include "game/core/GameManager.h"

#include "platform/anim/CurveFields.h"

#include <cstdio>

#include "game/boot/AssetBundlesManager.h"
#include "game/core/EventsManager.h"
#include "game/core/GamePorts.h"
#include "game/persistence/SaveManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(GameManager);

using Platform::Log;

namespace {
auto& ProgressStore() { return VeskSaveSystem::SaveManager::LikePlayerPrefs(); }
}  // namespace

// The date cache and the development switch belong to one run of the game.
QM_SERVICE_RESET("game manager statics", [] {
    GameManager::ClearFirstLaunchDateCache();
    GameManager::SetIsDevelopment(false);
});

// The flag is stored inverted: a new save has no key, reads 0 and counts as a first launch, while
// passing false to the setter writes 1.
bool GameManager::isFirstLaunch() { return ProgressStore().GetInt("IsFirstLaunch", 0) == 0; }
void GameManager::SetIsFirstLaunch(bool value) { ProgressStore().SetInt("IsFirstLaunch", 1 - (value ? 1 : 0)); }

// Looks in the run's cache, then in the save, and only then asks the clock, so a stored date is
// not overwritten. After the save is replaced the cache must be cleared, or the old date is still
// returned.
std::string GameManager::firstLaunchDate() {
    if (_firstLaunchDate.empty()) {
        std::string stored = ProgressStore().GetString("FirstLaunchDate", "");
        if (stored.empty()) {
            Platform::DateTime now = Platform::Engine::Get().GetClock().Now();
            char text[16];
            std::snprintf(text, sizeof text, "%04d:%02d:%02d", now.Year(), now.Month(), now.Day());
            stored = text;
            ProgressStore().SetString("FirstLaunchDate", stored);
        }
        _firstLaunchDate = stored;
    }
    return _firstLaunchDate;
}

void GameManager::ClearFirstLaunchDateCache() { _firstLaunchDate.clear(); }

// An empty entry breaks the chain but keeps its place: with A, empty, C, neither A nor C gets a
// neighbour, and C's challenges are numbered 3.
void GameManager::InitLevels() {
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (!Levels[i]) continue;
        Levels[i]->PreviousLevel = i > 0 ? Levels[i - 1] : nullptr;
        Levels[i]->NextLevel = i + 1 < Levels.size() ? Levels[i + 1] : nullptr;
    }
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (!Levels[i]) continue;
        for (auto& challenge : Levels[i]->ChallengeDatas)
            if (challenge) challenge->SetIndex(static_cast<int>(i) + 1);
    }
}

void GameManager::PresentItems() {
    for (auto& [id, amount] : PresentItemsOnFirstLaunch)
        if (!GamePorts::Items().PresentItem(id, amount)) Log::Error("Cant find item to Present: " + id);
}

// The first level has no predecessor, so it is not requested here. Levels already open can be
// asked for again.
void GameManager::ForcePreDownloadLevels() {
    for (LevelSO* level : Levels)
        if (level && level->PreviousLevel && level->PreviousLevel->isAvailable())
            AssetBundlesManager::ForceDownloadAssetBundle(level->Scene);
}

int GameManager::LevelNumber(const LevelSO* level) const {
    for (size_t i = 0; i < Levels.size(); ++i)
        if (Levels[i] == level) return static_cast<int>(i) + 1;
    return 0;
}

void GameManager::Describe(Platform::FieldVisitor& f) {
    f("Levels", Levels);
    f("TextSignColor", TextSignColor);
    f("AddTimeAfterAdOnLose", AddTimeAfterAdOnLose);
    f("SaveablesMaps", SaveablesMaps);
    f("HOAlphaAppearSpeed", HOAlphaAppearSpeed);
    f("HOAlphaAppearCurve", HOAlphaAppearCurve);
    f("PresentItemsOnFirstLaunch", PresentItemsOnFirstLaunch);
    f("RewardsOnWin", RewardsOnWin);
}

void GameManager::Awake() {
    SimpleSingleton::Awake();
    InitLevels();
    levelsDump.emplace("levels", [this] { return LevelsState(); });
}

Platform::StateDump::Value GameManager::LevelsState() const {
    Platform::StateDump::Value list = Platform::StateDump::Value::array();
    for (LevelSO* level : Levels) {
        if (!level) continue;
        list.push_back({{"name", level->AssetName()},
                        {"available", level->isAvailable()},
                        {"episode", level->CurrentEpisodeVisual()},
                        {"counter", level->CurrentEpisode()}});
    }
    return list;
}

void GameManager::Start() { StartRoutine(StartUp(), "GameManager.StartUp"); }

Platform::Routine GameManager::StartUp() {
    Platform::Engine::Get().targetFrameRate = 60;
    if (isFirstLaunch()) {
        Log::Info("First Launch!");
        PresentItems();
        // Cleared after the gifts, so later starts skip them; an unknown item does not keep the
        // flag set.
        SetIsFirstLaunch(false);
    }
    co_await Platform::WaitFrames(1);
    // Held as a member because dropping the subscription ends the listening.
    levelWonSubscription = EventsManager::Instance()->LevelWon.Add([this] { ForcePreDownloadLevels(); });
    ForcePreDownloadLevels();
}

}  // namespace Quillmere
