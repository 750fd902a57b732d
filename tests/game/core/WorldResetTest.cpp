// Every process-wide slot that used to keep its value from one test world to the next: set in
// one world, gone in the next. The application runs the same reset.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/core/GameManager.h"
#include "game/core/GamePorts.h"
#include "game/persistence/SaveManager.h"
#include "game/episodes/EpisodePorts.h"
#include "game/episodes/EpisodeSeams.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenManager.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/services/DevConsole.h"
#include "platform/services/StateDump.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {
using namespace Quillmere;

// Answers true to both window queries, the opposite of the default that the "game screens" check
// expects. If this object survived into the next world, IsAnyLoadingWindowOpen would still say
// true and the row would fail.
struct SilentScreens : IGameScreens {
    void ShowInfo(const std::string&, const std::string&) override {}
    void OpenLoadingWindow(const std::string&, bool, float) override {}
    void CloseLoadingWindow(const std::string&) override {}
    bool IsAnyLoadingWindowOpen() const override { return true; }
    bool IsAnyGameLockingWindowOpen() const override { return true; }
    void OpenMenuCanvas(int) override {}
    void CloseMenuCanvas() override {}
    void OpenGameCanvas() override {}
    void CloseGameCanvas() override {}
    void OpenWinWindow(LevelSO*, const std::shared_ptr<EpisodeData>&) override {}
    Platform::SceneObject* OpenedRoom() const override { return nullptr; }
};
// Says yes to whatever item and amount it is asked about, so the check can tell it apart from the
// default by asking for one "Magnet" and expecting false.
struct KnowsEverything : IGameItems {
    bool PresentItem(const std::string&, int) override { return true; }
};
// None of these methods returns anything that could be compared, so the check looks at the dynamic
// type instead: the slot counts as reset once Analytics() refers to an object that isn't a
// QuietAnalytics. The two episode ports below without return values are recognised in the same
// way.
struct QuietAnalytics : IAnalytics {
    void EpisodeCompleted(int, int, float) override {}
    void ChallengeStarted(int, int) override {}
    void ChallengeCompleted(int, int, float) override {}
};
struct QuietEpisodeScreens : IEpisodeScreens {
    void OpenStartChallenge(const std::shared_ptr<ChallengeData>&) override {}
    void OpenLoseChallenge(ChallengeLevelEpisode&) override {}
    void OpenFoundBooster(Platform::DataAsset*) override {}
    void OpenRoom(RoomInLevel&) override {}
};
struct QuietEpisodeAnalytics : IEpisodeAnalytics {
    void ChallengeTimeAdded(int, int) override {}
};
// The default of this slot is null, so the check compares the pointer and calls none of these
// methods.
struct Panel : IHiddenObjectsPanel {
    bool hiddenObjectsBarEnabled() const override { return true; }
    void ShowFieldInScroll(const std::string&) override {}
    Platform::SceneObject* GetField(const std::string&) override { return nullptr; }
    // The co_return is what makes this body a coroutine that yields a Routine; an empty body would
    // run off the end of a function that has to return a value.
    Platform::Routine MoveToField(IHiddenObject&, Platform::Ref<Platform::SceneObject>) override { co_return; }
};
// Keeps the behaviour of NullAudioBackend and changes just the name, because the check tells
// backends apart by Name(): "named" here against "null" for the default.
struct NamedBackend : Platform::NullAudioBackend {
    std::string Name() const override { return "named"; }
};

// One row of the table. A row proves something only if set leaves a value that isDefault rejects;
// with a value equal to the default it would pass even when nothing is reset.
struct Slot {
    const char* name;
    std::function<void()> set;        // in the first world
    std::function<bool()> isDefault;  // in the next world
};

// Building the table touches no slot, as the work waits inside the lambdas until the test calls
// them. A new process-wide slot gets its coverage by adding a row here.
std::vector<Slot> Slots() {
    return {
        {"game screens", [] { GamePorts::SetScreens(std::make_shared<SilentScreens>()); },
         [] { return !GamePorts::Screens().IsAnyLoadingWindowOpen(); }},
        {"game items", [] { GamePorts::SetItems(std::make_shared<KnowsEverything>()); },
         [] { return !GamePorts::Items().PresentItem("Magnet", 1); }},
        {"game analytics", [] { GamePorts::SetAnalytics(std::make_shared<QuietAnalytics>()); },
         [] { return dynamic_cast<QuietAnalytics*>(&GamePorts::Analytics()) == nullptr; }},
        {"episode screens", [] { EpisodePorts::SetScreens(std::make_shared<QuietEpisodeScreens>()); },
         [] { return dynamic_cast<QuietEpisodeScreens*>(&EpisodePorts::Screens()) == nullptr; }},
        {"episode analytics", [] { EpisodePorts::SetAnalytics(std::make_shared<QuietEpisodeAnalytics>()); },
         [] { return dynamic_cast<QuietEpisodeAnalytics*>(&EpisodePorts::Analytics()) == nullptr; }},
        {"hidden objects panel", [] { EpisodePorts::SetPanel(std::make_shared<Panel>()); },
         [] { return EpisodePorts::Panel() == nullptr; }},
        {"low visibility switch", [] { IEpisodeLowVisibility::SetSwitchedOn(false); },
         [] { return IEpisodeLowVisibility::SwitchedOn(); }},
        {"first launch date cache", [] { (void)GameManager::firstLaunchDate(); },
         [] {
             // A fresh save in a fresh world: the date is worked out (and stored) again.
             std::string date = GameManager::firstLaunchDate();
             // Both halves are needed. A date still cached from the first world isn't in the new
             // save, so GetString gives "" and the comparison fails. An empty date would equal
             // that same "" fallback, so it has to be ruled out separately.
             return !date.empty() && VeskSaveSystem::SaveManager::LikePlayerPrefs().GetString("FirstLaunchDate", "") == date;
         }},
        {"development switch", [] { GameManager::SetIsDevelopment(true); }, [] { return !GameManager::IsDevelopment(); }},
        {"audio mixer", [] { Platform::Audio::SetBackend(std::make_unique<NamedBackend>()); },
         [] { return Platform::Audio::Backend().Name() == "null"; }},
        {"tweens",
         [] {
             float value = 0;
             (void)Platform::Tween::To([] { return 0.0f; }, [&value](float v) { value = v; }, 1.0f, 10.0f);
         },
         [] { return Platform::TweenManager::Get().ActiveCount() == 0; }},
        {"localization",
         [] {
             Platform::Localization::Current().LoadSheetText("Key,English\nHello,Hi\n", "sheet.csv");
         },
         [] { return !Platform::Localization::Current().HasKey("Hello"); }},
        {"console",
         [] {
             // A command left registered by a token that was never destroyed (kept by a leaked owner).
             static Platform::Subscription leaked;
             // The static token outlives this lambda and the first world, so the command can't
             // vanish merely because its owner was destroyed; the reset itself has to remove it.
             leaked = Platform::DevConsole::Current().Register("leak.test", "x", [](const auto&) {});
         },
         [] { return !Platform::DevConsole::Current().Has("leak.test"); }},
        {"dump",
         [] {
             static Platform::StateDumpSection leaked;
             // Assigning to the static keeps the section alive after set returns. With a local
             // one, Has("leak") could turn false through the destructor and the row would say
             // nothing about the reset.
             leaked = Platform::StateDumpSection("leak", [] { return Platform::StateDump::Value(1); });
         },
         [] { return !Platform::StateDump::Has("leak"); }},
        {"screen", [] { Platform::Screen::SetSize(100, 200); },
         [] { return Platform::Screen::Width() == Platform::Screen::DefaultWidth; }},
        {"sorting layers", [] { Platform::SortingLayers::SetNames({"Back", "Front"}); },
         [] { return !Platform::SortingLayers::Exists("Front"); }},
        {"text measurer",
         [] { Platform::Text::SetMeasurer({[](std::string_view, float, const std::string&) { return 999.0f; }, nullptr}); },
         [] { return Platform::Text::Measurer().width("ab", 10, "") != 999.0f; }},
        {"assets",
         [] { Platform::Assets::Get().AddTemplate(Platform::Template{"Leak", "Leak.json", nlohmann::json::object()}); },
         [] { return Platform::Assets::Get().FindTemplate("Leak") == nullptr; }},
    };
}

TEST(WorldReset, AValueSetInOneWorldIsGoneInTheNext) {
    for (const Slot& slot : Slots()) {
        // The expectation below reads the same for each row, so the trace is what tells a
        // failure's slot by name.
        SCOPED_TRACE(slot.name);
        {
            // The inner block destroys this world before the next one is built. Without it the two
            // would overlap, and the check would run while the world that set the value was still
            // alive.
            QmTest::TestWorld first;
            slot.set();
        }
        QmTest::TestWorld next;
        // EXPECT lets the loop carry on after a failure, so one run reports each slot that kept
        // its value.
        EXPECT_TRUE(slot.isDefault());
    }
}

}  // namespace
