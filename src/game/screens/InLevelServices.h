#pragma once
// What the in-level windows need from parts that later issues build: the tool items they offer
// (their look, the present, the reward window, the tool bar's kind), the rewarded advertisement
// that pays for an offer and the banner, the confirm dialog, and the analytics event of a found
// booster. Each has a desktop stand-in that really does what can be done now (the present goes
// to the item catalogue, the advertisement completes at once unless a fault is set for "Ads"
// (Platform::ServiceFaults: then it fails), the dialog says yes) and logs
// the rest, so every screen can be tried before those parts exist; the part that builds one
// installs itself here.
#include <functional>
#include <memory>
#include <string>

#include "game/core/CoreTypes.h"

namespace Platform {
class DataAsset;
}

namespace Quillmere {

enum class ToolBarKinds { Carrier, Challenge, RoomLevel };

// How a tool item shows itself in an offer.
struct ToolOffer {
    SpritePtr Icon;
    std::string Title;        // localized
    std::string Description;  // localized
    std::string AnalyticsTitle;
};

class IToolOffers {
public:
    virtual ~IToolOffers() = default;
    virtual ToolOffer Describe(const Platform::DataAsset& tool) = 0;
    // The item's saved count grows by count.
    virtual void Present(Platform::DataAsset& tool, int count) = 0;
    // The reward window showing the item.
    virtual void ShowReward(Platform::DataAsset& tool, int count) = 0;
    virtual void SetToolBarKind(ToolBarKinds kind) = 0;
};

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    // Shows a rewarded advertisement; done(true) once it was watched to the end.
    virtual void ShowRewarded(const std::string& placement, std::function<void(bool completed)> done) = 0;
    virtual void SetBannerVisible(bool visible) = 0;
};

class IInLevelDialogs {
public:
    virtual ~IInLevelDialogs() = default;
    virtual void Confirm(const std::string& title, const std::string& description, std::function<void()> yes,
                         std::function<void()> no) = 0;
};

class IInLevelAnalytics {
public:
    virtual ~IInLevelAnalytics() = default;
    virtual void BoosterPopUpReward(const std::string& toolTitle) = 0;
};

class InLevelServices {
public:
    static IToolOffers& Tools();
    static IRewardedAds& Ads();
    static IInLevelDialogs& Dialogs();
    static IInLevelAnalytics& Analytics();
    // Null puts the stand-in back.
    static void SetTools(std::shared_ptr<IToolOffers> tools);
    static void SetAds(std::shared_ptr<IRewardedAds> ads);
    static void SetDialogs(std::shared_ptr<IInLevelDialogs> dialogs);
    static void SetAnalytics(std::shared_ptr<IInLevelAnalytics> analytics);
    static void Reset();
    // Whether the banner is shown, as the stand-in was last told (true before anything said).
    static bool StandInBannerVisible();
};

}  // namespace Quillmere
