/*
 * Keeps a level's episode counter in the save and derives from it which episode to play, which
 * reward it brings and whether the level is open. The counter keeps growing with wins, and
 * WrapEpisodeIndex folds it onto the episodes that exist. Levels form a chain through
 * PreviousLevel: a level opens by the counter of the one before it, and the availability methods
 * walk that chain backwards. OnLoaded repairs the loaded data that these calculations depend on.
 */
#include "game/core/LevelSO.h"

#include "platform/anim/CurveFields.h"

#include "game/boot/AssetBundlesManager.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"

namespace Quillmere {
QM_REGISTER_ASSET(LevelSO);

namespace {
auto& LevelStore() { return VeskSaveSystem::SaveManager::LikePlayerPrefs(); }

// Walks of the level chain stop after this many steps, so a level listed twice (which links
// the chain into a loop) cannot hang the game.
constexpr int MaxChainSteps = 100000;
}  // namespace

// The lower bound is applied on reading, so a missing key or a smaller stored value yields
// StartEpisodeAt, and a negative StartEpisodeAt counts as 0.
int LevelSO::CurrentEpisode() const {
    int stored = LevelStore().GetInt(CurrentEpisodeKey(), 0);
    int lowest = StartEpisodeAt > 0 ? StartEpisodeAt : 0;
    return stored < lowest ? lowest : stored;
}

void LevelSO::SetCurrentEpisode(int value) { LevelStore().SetInt(CurrentEpisodeKey(), value); }

void LevelSO::DeleteProgress() { LevelStore().DeleteKey(CurrentEpisodeKey()); }

std::string LevelSO::LocalizedLevelName() const { return OverrideLevelName.empty() ? AssetName() : OverrideLevelName; }

bool LevelSO::IsDownloaded() const { return AssetBundlesManager::IsDownloaded(Scene); }

// Gives -1 when there are no episodes. Counters below count map to themselves; later ones cycle
// through repeatAt to count - 1. With count 5 and repeatAt 2, counter 5 gives 2, 7 gives 4 and 8
// gives 2 again.
int LevelSO::WrapEpisodeIndex(int counter, int count, int repeatAt) {
    if (count <= 0) return -1;
    if (counter < 0) counter = 0;
    if (counter < count) return counter;
    if (repeatAt < 0) repeatAt = 0;
    // Without this case the modulo below would divide by zero when repeatAt equals count.
    if (repeatAt >= count) return counter % count;
    return repeatAt + (counter - repeatAt) % (count - repeatAt);
}

int LevelSO::CarrierEpisodeIndex() const { return WrapEpisodeIndex(CurrentEpisode(), EpisodesCount, RepeatEpisodesAt); }

// The game-wide list is read at the same index, not restarted: with two rewards here, index 2
// takes the game's third entry. A null entry in the level's own list is returned without that
// fallback.
Platform::DataAsset* LevelSO::GetRewardOnWin(int episodeIndex) const {
    if (episodeIndex < 0) return nullptr;
    if (episodeIndex < static_cast<int>(RewardsOnWin.size())) return RewardsOnWin[episodeIndex];
    GameManager* game = GameManager::Instance();
    if (game && episodeIndex < static_cast<int>(game->RewardsOnWin.size())) return game->RewardsOnWin[episodeIndex];
    return nullptr;
}

// Follows the saved counter, so once LevelManager::OnWin has raised it this is the next episode's
// reward.
Platform::DataAsset* LevelSO::GetRewardOnWin() const { return GetRewardOnWin(CarrierEpisodeIndex()); }

Platform::Color LevelSO::GetColor(const std::string& id) const {
    auto it = Colors.find(id);
    if (it != Colors.end()) return it->second;
    Platform::Log::Error("Cant find color with id: " + id);
    return Platform::Color::White();
}

// The divisor is kept at 1 or more by OnLoaded and SetUnlockAfterEpisodes.
float LevelSO::availableStep() const { return 1.0f / static_cast<float>(UnlockAfterEpisodes); }

// Exceeds 1 once the previous level is played past the requirement: 3 episodes of 4 give 0.75, 6
// give 1.5.
float LevelSO::availableValue() const {
    if (!PreviousLevel) return 1.0f;
    return availableStep() * static_cast<float>(PreviousLevel->CurrentEpisode());
}

// The offset is added to both sides of the fraction, to match the shown episode numbers. With 1
// episode done of 4 and an offset of 2 this is 3/6, while availableValue is 1/4.
float LevelSO::availableValueVisual() const {
    if (!PreviousLevel) return 1.0f;
    int shown = PreviousLevel->EpisodeVisualOffset + UnlockAfterEpisodes;
    if (shown <= 0) return availableValue();
    return static_cast<float>(PreviousLevel->CurrentEpisode() + PreviousLevel->EpisodeVisualOffset) *
           (1.0f / static_cast<float>(shown));
}

float LevelSO::availableStepVisual() const {
    if (!PreviousLevel) return 0.0f;
    int shown = UnlockAfterEpisodes + PreviousLevel->EpisodeVisualOffset;
    return shown > 0 ? 1.0f / static_cast<float>(shown) : availableStep();
}

// Every link back to the first level must meet its requirement; a level's own progress does not
// excuse it here, unlike in isAvailable.
bool LevelSO::isAvailableInStack() const {
    const LevelSO* level = this;
    for (int steps = 0; steps < MaxChainSteps; ++steps) {
        if (!level->PreviousLevel) return true;
        if (static_cast<double>(level->availableValue()) < AvailableThreshold) return false;
        level = level->PreviousLevel;
    }
    Platform::Log::Error("Level chain of " + AssetName() + " loops; the level counts as closed");
    return false;
}

bool LevelSO::isAvailable() const {
    if (!PreviousLevel) return true;
    if (CurrentEpisode() > 0) return true;  // a level with progress stays open
    return static_cast<double>(availableValue()) >= AvailableThreshold && PreviousLevel->isAvailableInStack();
}

// Looks one finished episode of the previous level ahead, and does not check the levels further
// back.
bool LevelSO::willAvailable() const {
    if (!PreviousLevel) return true;
    return static_cast<double>(availableValue() + availableStep()) >= AvailableThreshold;
}

std::string LevelSO::UnAvailableReason() const {
    if (isAvailable()) return {};
    const LevelSO* blocked = this;
    // Stops at the nearest level whose own requirement is unmet, which may lie well before this
    // one.
    for (int steps = 0; blocked && steps < MaxChainSteps; ++steps, blocked = blocked->PreviousLevel)
        if (blocked->availableValue() < 1.0f) break;
    if (!blocked || !blocked->PreviousLevel) return {};
    const LevelSO* before = blocked->PreviousLevel;
    // The total in shown numbering, not what remains: 4 episodes with an offset of 2 read as 6.
    std::string count = Platform::Format("{0}", blocked->UnlockAfterEpisodes + before->EpisodeVisualOffset);
    return Platform::Localization::Current().GetFormatted("Menu.Home.UAR_EP", count, before->LocalizedLevelName());
}

bool LevelSO::SetUnlockAfterEpisodes(int value) {
    if (value <= 0) {
        Platform::Log::Warning("Level " + AssetName() + ": UnlockAfterEpisodes " + std::to_string(value) +
                               " ignored (must be at least 1); keeping " + std::to_string(UnlockAfterEpisodes));
        return false;
    }
    UnlockAfterEpisodes = value;
    return true;
}

void LevelSO::Describe(Platform::FieldVisitor& f) {
    f("OverrideLevelName", OverrideLevelName);
    f("PlanetRotation", PlanetRotation);
    f("Gradient", Gradient);
    f("PlanetIcon", PlanetIcon);
    f("BackgroundIcon", BackgroundIcon);
    f("BackgroundIconMini", BackgroundIconMini);
    f("Colors", Colors);
    f("Scene", Scene);
    f("StartEpisodeAt", StartEpisodeAt);
    f("EpisodeVisualOffset", EpisodeVisualOffset);
    f("EpisodesCount", EpisodesCount);
    f("UnlockAfterEpisodes", UnlockAfterEpisodes);
    f("RepeatEpisodesAt", RepeatEpisodesAt);
    f("RewardsOnWin", RewardsOnWin);
    f("ChallengeDatas", ChallengeDatas);
    f("CustomInterstitialAdDelays", CustomInterstitialAdDelays);
}

void LevelSO::OnLoaded() {
    if (UnlockAfterEpisodes <= 0) {
        Platform::Log::Error("Level " + AssetName() + ": UnlockAfterEpisodes must be at least 1; using 2");
        UnlockAfterEpisodes = 2;
    }
    // Only a warning, since WrapEpisodeIndex handles such a value by cycling through all episodes.
    if (EpisodesCount > 0 && RepeatEpisodesAt >= EpisodesCount)
        Platform::Log::Warning("Level " + AssetName() + ": RepeatEpisodesAt " + std::to_string(RepeatEpisodesAt) +
                               " is not below EpisodesCount " + std::to_string(EpisodesCount) +
                               "; episodes repeat from the first");
    // Null entries go first because the loop below dereferences each one.
    std::erase(ChallengeDatas, nullptr);
    for (auto& challenge : ChallengeDatas)
        if (!challenge->Level) challenge->Level = this;
}

}  // namespace Quillmere
