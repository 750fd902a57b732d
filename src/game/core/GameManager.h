#pragma once
// The game-wide settings holder: the ordered list of levels (linked into a chain when the
// manager is created), first-launch gifts, the default episode rewards and a few tuning values
// that other parts read. After every win it asks for the packs of the levels that are about to
// open, so they are on the device before the player gets there.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/LevelSO.h"
#include "game/core/SimpleSingleton.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/services/StateDump.h"

namespace Quillmere {

class GameManager : public VeskPack::SimpleSingleton<GameManager> {
public:
    QM_TYPE(GameManager)

    std::vector<Platform::AssetRef<LevelSO>> Levels;
    Platform::Color TextSignColor = Platform::Color::White();
    int AddTimeAfterAdOnLose = 30;
    bool SaveablesMaps = true;
    float HOAlphaAppearSpeed = -1;
    Platform::AnimationCurve HOAlphaAppearCurve;
    std::map<std::string, int> PresentItemsOnFirstLaunch;
    // Items (PurchasableSO) by episode index, for levels whose own list is too short.
    std::vector<Platform::AssetRef<Platform::DataAsset>> RewardsOnWin;

    // True until the first-launch gifts were given in this save ("IsFirstLaunch").
    static bool isFirstLaunch();
    static void SetIsFirstLaunch(bool value);
    // The local date of the first launch, "yyyy:MM:dd", stored once and cached for the run.
    static std::string firstLaunchDate();
    // Forgets the cached date, e.g. after the save was replaced.
    static void ClearFirstLaunchDateCache();
    static bool IsDevelopment() { return isDevelopment; }
    static void SetIsDevelopment(bool value) { isDevelopment = value; }

    // Links PreviousLevel / NextLevel along Levels and numbers every challenge by its level's position.
    void InitLevels();
    // Gives every first-launch gift; an unknown item is logged and the others are still given.
    void PresentItems();
    // Asks for the pack of every level whose previous level is open.
    void ForcePreDownloadLevels();
    // The 1-based position of a level in Levels, 0 when it is not listed.
    int LevelNumber(const LevelSO* level) const;
    // The "levels" dump section: name, whether it is open, the episode number shown and the
    // counter of every level, in list order.
    Platform::StateDump::Value LevelsState() const;

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;

private:
    Platform::Routine StartUp();
    static inline std::string _firstLaunchDate;
    static inline bool isDevelopment = false;
    Platform::Subscription levelWonSubscription;
    // "levels": every level of the list in order, as the level menu shows it.
    std::optional<Platform::StateDumpSection> levelsDump;
};

}  // namespace Quillmere
