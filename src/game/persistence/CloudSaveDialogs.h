#pragma once
// The two dialogs the cloud save asks the player through: an information window and a yes/no
// confirmation. The game's dialog windows install themselves here; until they do, information
// goes to the game screens' information window and a question is answered "no" (so nothing
// that cannot be undone happens without the player's yes), with a log line each.
#include <functional>
#include <memory>
#include <string>

namespace VeskSaveSystem::GoogleCloudSave {

class ICloudSaveDialogs {
public:
    virtual ~ICloudSaveDialogs() = default;
    virtual void ShowInfo(const std::string& title, const std::string& message) = 0;
    virtual void Confirm(const std::string& title, const std::string& description, std::function<void()> yes,
                         std::function<void()> no) = 0;
};

class CloudSaveDialogs {
public:
    static ICloudSaveDialogs& Current();
    // Null puts the default back.
    static void Set(std::shared_ptr<ICloudSaveDialogs> dialogs);
    // The localized text of a key, or the fallback when the key has no text.
    static std::string Localized(const std::string& key, const std::string& fallback);
};

}  // namespace VeskSaveSystem::GoogleCloudSave
