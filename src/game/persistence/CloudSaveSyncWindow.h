#pragma once
// The choice between the cloud copy and the local save when they belong to different lines of
// play: two panels (episodes won, time played, the icon of the last level reached), a mark on
// the copy with more time played, and a confirmation that shows the save being left next to the
// one being taken. Confirming makes the chosen copy the local save and restarts the game on it.
// Its words (titles, labels, buttons, the mark's text on TheBestIs objects) come from the text
// sheets ("Saves.*") in the current language and follow a language change; a key the sheets lack
// leaves the scene's words. The driver's dump shows what it says as "saveChoice".
#include <memory>
#include <string>
#include <vector>

#include "game/core/SimpleSingleton.h"
#include "game/persistence/CloudSaveManager.h"
#include "platform/engine/Event.h"
#include "platform/services/StateDumpSection.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform
namespace VeskPack::UI {
class Window;
}

namespace VeskSaveSystem::GoogleCloudSave {

class CloudSaveSyncWindow : public VeskPack::SimpleSingleton<CloudSaveSyncWindow>, public ISaveChoice {
public:
    QM_TYPE(CloudSaveSyncWindow)

    // What a panel shows of one save.
    struct SaveInfoPanel {
        Platform::Ref<Platform::Image> Icon;
        Platform::Ref<Platform::Text> EpisodesCountText;
        Platform::Ref<Platform::Text> PlayedTimeText;
        // Optional: the panel's own words.
        Platform::Ref<Platform::Text> Title;
        Platform::Ref<Platform::Text> EpisodesLabel;
        Platform::Ref<Platform::Text> TimeLabel;
        void Describe(Platform::FieldVisitor& f);
        // Puts the sheets' words on the labels, the title from titleKey.
        void ShowTexts(const char* titleKey) const;
        // Fills the panel from a save (a default one when the save is missing).
        void Fill(const std::shared_ptr<CloudSaveData>& save) const;
    };

    Platform::Ref<VeskPack::UI::Window> SelectSaveWindow;
    SaveInfoPanel CloudSavePanel;
    std::vector<Platform::Ref<Platform::Button>> UseCloudSaveButton;
    SaveInfoPanel LocalSavePanel;
    std::vector<Platform::Ref<Platform::Button>> UseLocalSaveButton;
    Platform::Ref<Platform::SceneObject> TheBestIsCloudObject;
    Platform::Ref<Platform::SceneObject> TheBestIsLocalObject;
    Platform::Ref<VeskPack::UI::Window> ConfirmWindow;
    SaveInfoPanel OldSavePanel;
    SaveInfoPanel NewSavePanel;
    Platform::Ref<Platform::Button> CancelButton;
    Platform::Ref<Platform::Button> ConfirmButton;
    // Optional: the words of the two windows and their buttons.
    Platform::Ref<Platform::Text> SelectTitle;
    Platform::Ref<Platform::Text> SelectMessage;
    Platform::Ref<Platform::Text> UseCloudSaveLabel;
    Platform::Ref<Platform::Text> UseLocalSaveLabel;
    Platform::Ref<Platform::Text> ConfirmTitle;
    Platform::Ref<Platform::Text> CancelLabel;
    Platform::Ref<Platform::Text> ConfirmLabel;

    std::shared_ptr<CloudSaveData> cloudData, localData, oldData, newData;
    bool opened = false;

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsOpened() const override { return opened; }
    void Open(std::shared_ptr<CloudSaveData> cloud, std::shared_ptr<CloudSaveData> local) override;
    // The player's buttons.
    void UseCloudSave();
    void UseLocalSave();
    void Confirm();
    void Cancel();

    // What the panels read from a save.
    static double PlayedTime(const std::shared_ptr<CloudSaveData>& save);
    static int LastUnlockedMapIndex(const std::shared_ptr<CloudSaveData>& save);
    static int EpisodesCount(const std::shared_ptr<CloudSaveData>& save);
    // Seconds as days, hours, minutes and seconds: "DD:HH:MM:SS".
    static std::string FormatPlayedTime(double seconds);

private:
    void AskConfirmation(std::shared_ptr<CloudSaveData> oldSave, std::shared_ptr<CloudSaveData> newSave);
    void ShowTexts();
    Platform::SubscriptionBag clicks;
    Platform::Subscription languageChanged;
    Platform::StateDumpSection dump;
};

// A settings-screen button that syncs the saves or deletes the cloud copy.
class CloudSaveButton : public Platform::Component {
public:
    QM_TYPE(CloudSaveButton)
    enum class Types { SyncSave = 0, DeleteSave = 1 };
    Platform::Ref<Platform::Button> Button;  // the button on the same object when empty
    Types Type = Types::SyncSave;

    void Describe(Platform::FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClick();

private:
    Platform::Subscription click;
};

}  // namespace VeskSaveSystem::GoogleCloudSave

QM_ENUM_NAMES(VeskSaveSystem::GoogleCloudSave::CloudSaveButton::Types,
              {VeskSaveSystem::GoogleCloudSave::CloudSaveButton::Types::SyncSave, "SyncSave"},
              {VeskSaveSystem::GoogleCloudSave::CloudSaveButton::Types::DeleteSave, "DeleteSave"});
