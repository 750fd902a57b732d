#include "game/screens/InLevelServices.h"

#include "game/core/GamePorts.h"
#include "platform/assets/DataAsset.h"
#include "platform/engine/Log.h"
#include "platform/services/ServiceFaults.h"
#include "platform/text/Localization.h"

namespace Quillmere {
namespace {
using Platform::Log;

bool bannerVisible = true;

// The second text is used when the key has no translation: a tool "Hammer" without
// "Item.Hammer.Name" is shown as "Hammer".
std::string Localized(const std::string& key, const std::string& otherwise) {
    std::string text;
    return Platform::Localization::Current().TryGet(key, text) ? text : otherwise;
}

class StandInTools : public IToolOffers {
public:
    ToolOffer Describe(const Platform::DataAsset& tool) override {
        const std::string& id = tool.AssetName();
        // The icon is null, so whoever draws the offer must cope with that. The analytics title is
        // the bare asset name, which stays the same in every language.
        return {nullptr, Localized("Item." + id + ".Name", id), Localized("Item." + id + ".Description", ""), id};
    }
    void Present(Platform::DataAsset& tool, int count) override { GamePorts::Items().PresentItem(tool.AssetName(), count); }
    void ShowReward(Platform::DataAsset& tool, int count) override {
        Log::Info("[Screens] reward window: " + std::to_string(count) + " x " + tool.AssetName());
    }
    void SetToolBarKind(ToolBarKinds kind) override {
        // Indexed by the enum's value, so the names must match ToolBarKinds in order and number;
        // RoomLevel is 2 and picks the third.
        static const char* names[] = {"Carrier", "Challenge", "RoomLevel"};
        Log::Info(std::string("[Tools] tool bar kind ") + names[static_cast<int>(kind)]);
    }
};

class StandInAds : public IRewardedAds {
public:
    // The callback runs inside this call, so the caller must have its own state ready before
    // asking.
    void ShowRewarded(const std::string& placement, std::function<void(bool)> done) override {
        // Scriptable: a fault set for "Ads" (setting or console) makes the advertisement fail.
        if (Platform::ServiceFault fault = Platform::ServiceFaults::Fault("Ads"); fault != Platform::ServiceFault::None) {
            Log::Info("[Ads] rewarded advertisement \"" + placement + "\" not shown: " + Platform::ServiceFaultName(fault) +
                      " (desktop stand-in)");
            if (done) done(false);
            return;
        }
        Log::Info("[Ads] rewarded advertisement \"" + placement + "\" watched (desktop stand-in)");
        if (done) done(true);
    }
    void SetBannerVisible(bool visible) override {
        bannerVisible = visible;
        Log::Info(std::string("[Ads] banner ") + (visible ? "shown" : "hidden"));
    }
};

class StandInDialogs : public IInLevelDialogs {
public:
    void Confirm(const std::string& title, const std::string& description, std::function<void()> yes,
                 std::function<void()>) override {
        Log::Info("[Screens] confirm window \"" + title + "\" answered yes (no dialog yet)");
        if (yes) yes();
    }
};

class StandInAnalytics : public IInLevelAnalytics {
public:
    void BoosterPopUpReward(const std::string& toolTitle) override {
        Log::Info("[Analytics] booster pop-up reward: " + toolTitle);
    }
};

struct Slots {
    std::shared_ptr<IToolOffers> tools = std::make_shared<StandInTools>();
    std::shared_ptr<IRewardedAds> ads = std::make_shared<StandInAds>();
    std::shared_ptr<IInLevelDialogs> dialogs = std::make_shared<StandInDialogs>();
    std::shared_ptr<IInLevelAnalytics> analytics = std::make_shared<StandInAnalytics>();
};
// Built on the first use, so it does not depend on the order in which static objects are
// initialized.
Slots& Current() {
    static Slots slots;
    return slots;
}
}  // namespace

IToolOffers& InLevelServices::Tools() { return *Current().tools; }
IRewardedAds& InLevelServices::Ads() { return *Current().ads; }
IInLevelDialogs& InLevelServices::Dialogs() { return *Current().dialogs; }
IInLevelAnalytics& InLevelServices::Analytics() { return *Current().analytics; }
void InLevelServices::SetTools(std::shared_ptr<IToolOffers> t) { Current().tools = t ? std::move(t) : Slots{}.tools; }
void InLevelServices::SetAds(std::shared_ptr<IRewardedAds> a) { Current().ads = a ? std::move(a) : Slots{}.ads; }
void InLevelServices::SetDialogs(std::shared_ptr<IInLevelDialogs> d) { Current().dialogs = d ? std::move(d) : Slots{}.dialogs; }
void InLevelServices::SetAnalytics(std::shared_ptr<IInLevelAnalytics> a) {
    Current().analytics = a ? std::move(a) : Slots{}.analytics;
}
void InLevelServices::Reset() {
    Current() = Slots{};
    // The flag lies outside Slots, so replacing the slots does not restore it.
    bannerVisible = true;
}
bool InLevelServices::StandInBannerVisible() { return bannerVisible; }

}  // namespace Quillmere
