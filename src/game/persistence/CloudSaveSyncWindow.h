#pragma once
// The choice between the cloud copy and the local save when they belong to different lines of
// play: two panels (episodes won, time played, the icon of the last level reached), a mark on
// the copy with more time played, and a confirmation that shows the save being left next to the
// one being taken. Confirming makes the chosen copy the local save and restarts the game on it.
#include <memory>
#include <string>
#include <vector>

#include "game/core/SimpleSingleton.h"
#include "game/persistence/CloudSaveManager.h"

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
        void Describe(Platform::FieldVisitor& f);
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

    std::shared_ptr<CloudSaveData> cloudData, localData, oldData, newData;
    bool opened = false;

    void Describe(Platform::FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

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
    Platform::SubscriptionBag clicks;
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
