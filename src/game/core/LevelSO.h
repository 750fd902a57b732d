#pragma once
// One playable level (a planet in the menus), made by the designers as a data asset. It names
// the content pack of the level's scene, how many carrier episodes it has and how they repeat,
// after how many episodes of the previous level it opens, and its timed challenges. It also
// owns the level's progress, which lives in the save's key-value store: every property reads
// or writes the store on each call and nothing is cached, so replacing the save (a cloud
// restore) changes every level at once. The asset name is the level's identity in those keys.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/EpisodeData.h"
#include "platform/anim/Gradient.h"
#include "platform/assets/AssetRef.h"
#include "platform/assets/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Quillmere {

class LevelSO : public Platform::DataAsset {
public:
    QM_TYPE(LevelSO)
    using EpisodeData = Quillmere::EpisodeData;
    using CarrierData = Quillmere::CarrierData;
    using ChallengeData = Quillmere::ChallengeData;

    // A level opens when its unlock value reaches this, not exactly 1.
    static constexpr double AvailableThreshold = 0.9999;

    std::string OverrideLevelName;
    float PlanetRotation = 0;
    // Sprite resource names of the level's pack or the built-in content.
    std::string PlanetIcon;
    std::string BackgroundIcon;
    std::string BackgroundIconMini;
    std::map<std::string, Platform::Color> Colors;
    Platform::Gradient Gradient;
    std::string Scene;            // the content pack that holds the level's scene
    int StartEpisodeAt = 0;
    int EpisodeVisualOffset = 0;
    int EpisodesCount = 9;
    int UnlockAfterEpisodes = 2;
    int RepeatEpisodesAt = 1;
    // Items (PurchasableSO) offered after winning the carrier episode of the same index.
    std::vector<Platform::AssetRef<Platform::DataAsset>> RewardsOnWin;
    std::vector<std::shared_ptr<ChallengeData>> ChallengeDatas;
    std::vector<int> CustomInterstitialAdDelays;
    // Linked by the game manager at start-up.
    Platform::AssetRef<LevelSO> PreviousLevel;
    Platform::AssetRef<LevelSO> NextLevel;

    const std::string& ID() const { return AssetName(); }

    // The number of carrier episodes won, never below StartEpisodeAt (nor 0).
    int CurrentEpisode() const;
    void SetCurrentEpisode(int value);
    int CurrentEpisodeVisual() const { return CurrentEpisode() + EpisodeVisualOffset + 1; }
    void DeleteProgress();
    std::string LocalizedLevelName() const;
    // Whether the level's pack is on the device.
    bool IsDownloaded() const;
    // Which carrier episode the counter designates (the wrap rule with n = EpisodesCount).
    int CarrierEpisodeIndex() const;
    // The reward of a carrier episode: this level's list, else the game-wide list; null when
    // neither list reaches the index.
    Platform::DataAsset* GetRewardOnWin(int episodeIndex) const;
    Platform::DataAsset* GetRewardOnWin() const;
    // A named colour of the level; a missing one logs and gives white.
    Platform::Color GetColor(const std::string& id) const;

    // Unlock values: how far the previous level's progress has opened this one.
    float availableStep() const;
    float availableValue() const;
    float availableValueVisual() const;
    float availableStepVisual() const;
    bool isAvailableInStack() const;
    bool isAvailable() const;
    bool willAvailable() const;
    // Why the level is closed ("win N episodes of level X"); empty when it is open.
    std::string UnAvailableReason() const;

    // The remote configuration's unlock count; 0 or less is refused with a warning.
    bool SetUnlockAfterEpisodes(int value);

    // Turns an episode counter c into an episode index for n distinct episodes that repeat from
    // r on: c itself while c < n, then r + ((c - r) mod (n - r)). A negative counter counts as 0;
    // when r is not below n the index is c mod n; -1 when there are no episodes at all.
    static int WrapEpisodeIndex(int counter, int count, int repeatAt);

    void Describe(Platform::FieldVisitor& f) override;
    void OnLoaded() override;

private:
    std::string CurrentEpisodeKey() const { return "Level_" + AssetName() + "_CurrentEpisode"; }
};

}  // namespace Quillmere
