#pragma once
// A level's button in the menus: the level's name and icon, whether it can be played (and why
// not), and the buttons that start it. A tap on an open level whose pack is not on the device
// yet starts its download and plays the level once it is there (the button says so meanwhile). LevelBtn is the part every level button shares;
// PlanetLevelBtn is a planet of the level menu, with its episode number and the reason a closed
// level gives. A tap on an open level loads it through the level flow, with the loading
// animation; with the empty carrier descriptor the menu gives, that is the level's current main
// episode.
//
// Build() makes a planet button in code (a row of the menu's list) for scenes that do not lay
// one out themselves.
#include <algorithm>
#include <memory>
#include <vector>

#include "game/core/EpisodeData.h"
#include "game/core/LevelSO.h"
#include "game/screens/TextWidthPanel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class LevelBtn : public Platform::Component {
public:
    QM_TYPE(LevelBtn)

    std::vector<Platform::Ref<Platform::Button>> Buttons;  // each starts the level
    Platform::Ref<Platform::Text> Title;                   // optional
    Platform::Ref<Platform::Image> Icon;                   // optional
    std::vector<Platform::Ref<Platform::SceneObject>> AvailablePanels;
    std::vector<Platform::Ref<Platform::SceneObject>> UnAvailablePanels;
    LevelSO* level = nullptr;
    std::shared_ptr<EpisodeData> data;  // what a tap loads

    virtual void Init(LevelSO* levelSo, std::shared_ptr<EpisodeData> episodeData);
    virtual void UpdateStaticUI();
    virtual void UpdateDynamicUI();
    void UpdateAllUI();
    void OnClick();
    // A tap is waiting for the level's pack.
    bool WaitingForPack() const { return waitingForPack; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    void Play();
    Platform::SubscriptionBag clicks;
    Platform::SubscriptionBag hub;
    bool waitingForPack = false;
};

class PlanetLevelBtn : public LevelBtn {
public:
    QM_TYPE(PlanetLevelBtn)

    Platform::Ref<Platform::Text> EpisodeText;        // optional: "Episode N"
    Platform::Ref<Platform::SceneObject> UnAvailableReason;
    Platform::Ref<TextWidthPanel> UnAvailableReasonText;
    // Shown while a tap waits for the level's pack to reach the device.
    Platform::Ref<Platform::SceneObject> DownloadingPanel;

    void UpdateStaticUI() override;
    void UpdateDynamicUI() override;
    void Update() override;
    void Describe(Platform::FieldVisitor& f) override;

    // A row of the menu's list under parent, named after the level, with every field set.
    static PlanetLevelBtn* Build(Platform::SceneObject& parent, const std::string& name, float height);

private:
    int shownWaiting = -1;  // what the downloading panel shows (-1: not shown yet)
};

}  // namespace Quillmere
