/*
 * Keeps the installed dialogs in one shared slot and falls back to a built-in object while that
 * slot is empty. Current looks at the slot on each call, so dialogs installed later take over from
 * the next request. The fallback answers a question inside Confirm itself, before it returns, so a
 * caller has to be ready for its "no" callback at once.
 */
#include "game/persistence/CloudSaveDialogs.h"

#include "game/core/GamePorts.h"
#include "platform/engine/Log.h"
#include "platform/text/Localization.h"

namespace VeskSaveSystem::GoogleCloudSave {
namespace {

class DefaultDialogs : public ICloudSaveDialogs {
public:
    void ShowInfo(const std::string& title, const std::string& message) override {
        Platform::Log::Info("[Cloud Save]: information: " + title + (message.empty() ? "" : " / " + message));
        Quillmere::GamePorts::Screens().ShowInfo(title, message);
    }
    void Confirm(const std::string& title, const std::string& description, std::function<void()>,
                 std::function<void()> no) override {
        Platform::Log::Warning("[Cloud Save]: no confirmation window to ask \"" + title + "\"; taken as no");
        if (no) no();
    }
};

std::shared_ptr<ICloudSaveDialogs>& Slot() {
    static std::shared_ptr<ICloudSaveDialogs> slot;
    return slot;
}

}  // namespace

ICloudSaveDialogs& CloudSaveDialogs::Current() {
    static DefaultDialogs fallback;
    auto& slot = Slot();
    // The reference is borrowed from the slot, and a later Set can release its object, so ask for
    // it anew at each use.
    return slot ? *slot : static_cast<ICloudSaveDialogs&>(fallback);
}

void CloudSaveDialogs::Set(std::shared_ptr<ICloudSaveDialogs> dialogs) { Slot() = std::move(dialogs); }

std::string CloudSaveDialogs::Localized(const std::string& key, const std::string& fallback) {
    bool found = false;
    std::string text = Platform::Localization::Current().Get(key, &found);
    // A key that is found with an empty text counts as missing, so a window is not shown with a
    // blank line.
    return found && !text.empty() ? text : fallback;
}

}  // namespace VeskSaveSystem::GoogleCloudSave
