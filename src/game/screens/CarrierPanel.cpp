/*
 * Keeps the panel's title in step with the current level and the language. Loading a level and
 * changing the language both end in UpdateNameText, which asks the level manager for the level
 * instead of keeping its own copy.
 */
#include "game/screens/CarrierPanel.h"

#include "game/core/LevelManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(CarrierPanel);

void CarrierPanel::Start() {
    HiddenObjectsPanel::Start();
    languageChanged = Platform::Localization::Current().LanguageChanged.Add([this] { UpdateNameText(); });
}

void CarrierPanel::OnLevelLoaded(LevelSO* level, Level* scene, const std::shared_ptr<EpisodeData>& data) {
    HiddenObjectsPanel::OnLevelLoaded(level, scene, data);
    UpdateNameText();
}

void CarrierPanel::UpdateNameText() {
    LevelManager* manager = LevelManager::Instance();
    // Any other kind of episode leaves the title as it was.
    if (!manager || !std::dynamic_pointer_cast<CarrierData>(manager->currentLevelData())) return;
    LevelSO* level = manager->currentLevelSO();
    Platform::Text* name = NameText.Get();
    if (!level || !name) return;
    std::string word;
    // Without a translation the English word stands in.
    if (!Platform::Localization::Current().TryGet("Episode", word)) word = "Episode";
    name->SetText(Platform::Format("<color=#FF5052>{0}:</color> {1} {2}", level->LocalizedLevelName(), word,
                                   level->CurrentEpisodeVisual()));
}

}  // namespace Quillmere
