/*
 * Turns a challenge's fields into its saved progress, its state and its display texts. The
 * progress flags go through the save's key-value store on every call, so nothing is cached in the
 * object. The state combines those flags with the owning level's availability, and the item and
 * group names fall back when a translation is missing.
 */
#include "game/core/EpisodeData.h"

#include <algorithm>

#include "game/core/GameManager.h"
#include "game/core/LevelSO.h"
#include "game/persistence/SaveManager.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"

namespace Quillmere {
namespace {
auto& EpisodeStore() { return VeskSaveSystem::SaveManager::LikePlayerPrefs(); }
auto& Texts() { return Platform::Localization::Current(); }

// Truncates, so 0.5 becomes 127, and clamps so the colour code keeps two digits per channel.
int Channel(float value) { return std::clamp(static_cast<int>(value * 255.0f), 0, 255); }
}  // namespace

// Asset name and ItemName are part of the stored key, for example L1_Challenge_Key_Completed, so
// renaming either loses sight of earlier progress.
std::string ChallengeData::Key(const char* suffix) const {
    return (Level ? Level->AssetName() : std::string()) + "_Challenge_" + ItemName + suffix;
}

bool ChallengeData::WasPlayed() const { return EpisodeStore().GetInt(Key("_WasPlayed"), 0) == 1; }
void ChallengeData::SetWasPlayed(bool value) { EpisodeStore().SetInt(Key("_WasPlayed"), value ? 1 : 0); }
bool ChallengeData::Completed() const { return EpisodeStore().GetInt(Key("_Completed"), 0) == 1; }
void ChallengeData::SetCompleted(bool value) { EpisodeStore().SetInt(Key("_Completed"), value ? 1 : 0); }

// Order matters: a completed challenge stays Done even if its level is unavailable, and Locked
// hides an earlier attempt.
ChallengeData::States ChallengeData::CurrentState() const {
    if (Completed()) return States::Done;
    if (!Level || !Level->isAvailable()) return States::Locked;
    if (WasPlayed()) return States::OpenedForRetry;
    return States::Opened;
}

std::string ChallengeData::localizedItemName() const {
    std::string text;
    return Texts().TryGet("Challenge.ItemName." + ItemName, text) ? text : ItemName;
}

// With neither text translated, the ItemName Key gives Key Hunt.
std::string ChallengeData::GroupName() const {
    std::string text;
    return Texts().TryGet("Challenge.GroupName." + ItemName, text) ? text : localizedItemName() + " Hunt";
}

std::string ChallengeData::GroupNameWithNum() const { return Platform::Format("{0} - {1:D2}", GroupName(), index); }

std::string ChallengeData::NameText() const { return Platform::Format("{0} - {1:D2}", Texts().Get("Episode"), index); }

std::string ChallengeData::TaskText() const {
    Platform::Color sign = Platform::Color::White();
    if (GameManager* game = GameManager::Instance()) sign = game->TextSignColor;
    std::string code = Platform::Format("#{0:X2}{1:X2}{2:X2}{3:X2}", Channel(sign.r), Channel(sign.g), Channel(sign.b),
                                        Channel(sign.a));
    return Texts().GetFormatted("TaskDescription", "<color=" + code + ">", Count, "</color>", localizedItemName());
}

void ChallengeData::Describe(Platform::FieldVisitor& f) {
    f("GroupIndex", GroupIndex);
    f("ItemName", ItemName);
    f("Count", Count);
    f("Time", Time);
    f("Level", Level);
}

}  // namespace Quillmere
