#pragma once
// The challenge menu, the menu's second tab. Every challenge of every level is put in a group
// by the item it asks for (groups in the order their item first appears, levels in the game's
// order, each level's challenges in its list order). The first panel shows one button per
// group, each in the next colour pair of GroupsColorPairs (cycling); tapping one slides in the
// second panel with one button per challenge of that group. The challenge buttons are made
// once per position and reused by every group: a smaller group only hides the rest. A
// challenge button shows its level, the task and the time, and the objects of its current
// state (locked, to retry, new, done); a tap on one of an open level plays the challenge.
//
// Build() makes the page in code inside the menu (MenuCanvas), with its templates.
#include <memory>
#include <string>
#include <vector>

#include "game/core/EpisodeData.h"
#include "game/screens/LevelBtn.h"
#include "game/screens/WindowSelector.h"
#include "game/ui/ButtonBehaviour.h"
#include "game/ui/PanelSwitcher.h"
#include "game/ui/WindowSingleton.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Quillmere {

class ChallengeLevelsCanvas;

// The two colours of a group button: its card and the disc behind its icon.
struct ChallengeColorPair {
    Platform::Color MainColor{0, 0, 0, 0};
    Platform::Color AssisColor{0, 0, 0, 0};
    void Describe(Platform::FieldVisitor& f);
};

class ChallengeGroupButton : public Quillmere::UI::ButtonBehaviour {
public:
    QM_TYPE(ChallengeGroupButton)

    Platform::Ref<Platform::Text> Title;
    Platform::Ref<Platform::Image> MainImageColor;
    Platform::Ref<Platform::Image> AssistImageColor;
    Platform::Ref<Platform::Image> Icon;
    std::shared_ptr<ChallengeData> _challengeData;  // the group's first challenge
    ChallengeLevelsCanvas* owner = nullptr;         // the menu that opens the group (else the one menu)

    void Init(const ChallengeColorPair& colorPair, const std::shared_ptr<ChallengeData>& challenge);
    void UpdateUI();
    void OnClick() override;

    void Start() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Subscription language;
};

class ChallengeLevelBtn : public LevelBtn {
public:
    QM_TYPE(ChallengeLevelBtn)

    struct State {
        ChallengeData::States state = ChallengeData::States::Locked;
        std::vector<Platform::Ref<Platform::SceneObject>> Objects;  // shown in that state
        void Describe(Platform::FieldVisitor& f);
    };

    Platform::Ref<Platform::Image> AssistBackground;
    Platform::Ref<Platform::Button> StyleButton;
    Platform::Ref<Platform::Image> LevelMiniature;
    Platform::Ref<TextWidthPanel> TaskText;
    Platform::Ref<Platform::Text> TimeText;
    std::vector<State> States;
    Platform::Ref<Platform::SceneObject> StickerpackHolder;
    Platform::Ref<Platform::SceneObject> currentStickerpack;
    Platform::Ref<Platform::Text> ReasonText;  // optional: why the level is closed, while it is

    std::shared_ptr<ChallengeData> challengeData() const { return std::dynamic_pointer_cast<ChallengeData>(data); }

    void Init(LevelSO* levelSo, std::shared_ptr<EpisodeData> episodeData) override;
    void UpdateStaticUI() override;
    void UpdateDynamicUI() override;
    void Describe(Platform::FieldVisitor& f) override;

    // The template of a challenge's row, inactive, under parent.
    static ChallengeLevelBtn* Build(Platform::SceneObject& parent, const std::string& name);
};

class ChallengeLevelsCanvas : public VeskPack::WindowSingleton<ChallengeLevelsCanvas> {
public:
    QM_TYPE(ChallengeLevelsCanvas)

    using ColorPair = ChallengeColorPair;
    struct GroupData {
        std::string id;  // the item name
        Platform::Ref<ChallengeGroupButton> button;
        std::vector<std::shared_ptr<ChallengeData>> ChallengeDatas;
    };

    Platform::Ref<Platform::SceneObject> GroupButtonsFolder;
    Platform::Ref<ChallengeGroupButton> GroupButtonPrefab;
    Platform::Ref<ChallengeLevelBtn> ChallengeLevelBtnPrefab;
    Platform::Ref<Platform::SceneObject> LevelButtonsFolder;
    Platform::Ref<Quillmere::UI::PanelSwitcher> PanelSwitcher;
    Platform::Ref<SelectableSystem::WindowSelector> UpPanelSelector;
    Platform::Ref<Platform::Button> CloseGroupButton;
    Platform::Ref<Platform::Text> GroupTitle;
    std::vector<ColorPair> GroupsColorPairs;
    std::vector<GroupData> Groups;  // in order of first appearance
    std::vector<Platform::Ref<ChallengeLevelBtn>> btns;
    std::string nowGroup;

    // Builds the groups now when they were not built yet (a no-op after that).
    void InitGroups();
    const GroupData* FindGroup(const std::string& id) const;
    void OpenGroup(const std::string& id);
    void InitGroup(const std::string& id);
    void CloseGroup();
    void UpdateUpPanel();
    // The second panel (a group) is shown.
    bool GroupOpen() const;
    // The challenge buttons that show the opened group (the rest are hidden).
    size_t ShownButtons() const;

    void OnOpen() override;
    void OnClose() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

    // The page in code under parent (a rectangle), with its templates; the window on it is closed.
    static ChallengeLevelsCanvas* Build(Platform::SceneObject& parent, const std::string& name);

private:
    Platform::Routine StartUp();
    void TryCreateNewGroup(const std::string& id);
    bool built = false;
    Platform::Subscription closeClick;
};

}  // namespace Quillmere
