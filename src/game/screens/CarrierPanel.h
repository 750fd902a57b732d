#pragma once
// The panel of a main episode: the entries of its kinds, the progress bar, and the title
// "<level>: Episode <n>" (localized, and renamed when the language changes).
#include "game/screens/HiddenObjectsPanel.h"

namespace Quillmere {

class CarrierPanel : public HiddenObjectsPanel {
public:
    QM_TYPE(CarrierPanel)

    void OnLevelLoaded(LevelSO* level, Level* scene, const std::shared_ptr<EpisodeData>& data) override;
    void UpdateNameText();

    void Start() override;
    void OnDestroy() override { languageChanged.Reset(); }

private:
    Platform::Subscription languageChanged;
};

}  // namespace Quillmere
