// The launch sequence in-process: the start scene's loading screen over a small main scene, the
// level flow's packs and the recording screens of the flow tests.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

#include "game/boot/StartLoadingScreen.h"
#include "game/fixtures/FlowWorld.h"
#include "game/ui/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace Quillmere;

namespace {

class BootTest : public QmTest::FlowTest {
protected:
    BootTest() {
        Platform::Assets::Get().LoadText(R"({"scene": "Main", "objects": [{"name": "MainMarker"}]})", "Main.json", "test");
        gameManager = Platform::SceneObject::Create("GameManager")->AddComponent<GameManager>();
        first = MakeLevel("Forest", "forest");
        gameManager->Levels = {first};
    }

    // The start scene: the screen on its own object, its visuals, a bar and the first-level notice.
    StartLoadingScreen* MakeScreen(bool simulate) {
        Platform::Scene& start = world.engine().CreateScene("Start");
        start.loaded = true;
        // The visuals sit outside the start scene here, so that their deactivation can be seen.
        visuals = Platform::SceneObject::Create("Visuals");
        bar = Platform::SceneObject::CreateIn(start, "Bar")->AddComponent<Platform::Image>();
        bar->fillAmount = 0;
        Platform::SceneObject* noticeObject = Platform::SceneObject::CreateIn(start, "Notice");
        notice = noticeObject->AddComponent<VeskPack::UI::Window>();
        notice->Close_OpenMethod = VeskPack::UI::Window::PanelOpenCloseMethods::Instantly;
        retry = Platform::SceneObject::Create("Retry", noticeObject)->AddComponent<Platform::Button>();
        menu = Platform::SceneObject::Create("Menu", noticeObject)->AddComponent<Platform::Button>();
        auto* screen = Platform::SceneObject::CreateIn(start, "Boot")->AddComponent<StartLoadingScreen>();
        screen->DisableObjectOnLoad = visuals;
        screen->ThisScene = "Start";
        screen->SceneToLoad = "Main";
        screen->ProgressBar = bar;
        screen->simulateLoad = simulate;
        screen->FirstLevelNotice = notice;
        screen->NoticeRetryButton = retry;
        screen->NoticeMenuButton = menu;
        return screen;
    }
    bool Finished(int frames = 3000) {
        return StepUntil([] { return BootStatus::Current().finished; }, frames);
    }
    bool StartSceneLoaded() { return world.engine().FindScene("Start") != nullptr; }

    GameManager* gameManager = nullptr;
    LevelSO* first = nullptr;
    Platform::Ref<Platform::SceneObject> visuals;
    Platform::Ref<Platform::Image> bar;
    // References: the start scene and its objects go when the launch ends.
    Platform::Ref<VeskPack::UI::Window> notice;
    Platform::Ref<Platform::Button> retry;
    Platform::Ref<Platform::Button> menu;
};

TEST_F(BootTest, ANewPlayerLandsInTheFirstLevelWithoutTheMenu) {
    MakeScreen(true);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(BootStatus::Current().outcome, "level");
    ASSERT_NE(SceneLevel(), nullptr);
    EXPECT_EQ(levelManager->currentLevelSO(), first);
    EXPECT_FALSE(screens->Called("open menu 0"));
    world.Step(2);
    EXPECT_FALSE(StartSceneLoaded()) << "the start scene is unloaded at the end";
    ASSERT_NE(visuals.Get(), nullptr);
    EXPECT_FALSE(visuals->IsActiveInHierarchy()) << "the loading visuals are hidden";
    EXPECT_NE(world.engine().FindScene("Main"), nullptr);
}

// The menu for a player who finished the first guide, after the pause before the menu.
TEST_F(BootTest, AReturningPlayerSeesTheMenuAfterThePause) {
    game.Prefs().SetInt(StartLoadingScreen::GuideCompletedKey, 1);
    MakeScreen(true);
    ASSERT_TRUE(StepUntil([] { return BootStatus::Current().stage == "revealingMenu"; }));
    double revealAt = world.engine().Time().time;
    ASSERT_TRUE(Finished());
    EXPECT_GE(world.engine().Time().time - revealAt, 0.3 - 1e-6);
    EXPECT_EQ(BootStatus::Current().outcome, "menu");
    EXPECT_TRUE(screens->Called("open menu 0"));
    EXPECT_EQ(SceneLevel(), nullptr);
    EXPECT_FALSE(levelManager->IsLoading());
}

// Without the canned curve the bar eases toward the real progress and ends at 1; with it the bar
// follows the curve whatever the load does.
class BootBarTest : public BootTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BootBarTest, TheBarMovesForwardAndEndsFull) {
    bool simulate = GetParam();
    auto* screen = MakeScreen(simulate);
    screen->LoadCurves = {Platform::AnimationCurve::Linear(0, 0, 1, 1)};
    screen->SumilateLoadDuration = 0.5f;
    // The save's start-up takes half a second, so the eased bar shows its approach.
    VeskSaveSystem::SaveManager::Instance()->successfullyLoaded = -1;
    std::vector<float> seen;
    int frames = 0;
    ASSERT_TRUE(StepUntil([&] {
        if (bar) seen.push_back(bar->fillAmount);
        if (++frames == 30) {
            if (!simulate) {
                EXPECT_GT(bar->fillAmount, 0.05f) << "eases toward the main scene's progress";
                EXPECT_LT(bar->fillAmount, 0.9f);
            }
            VeskSaveSystem::SaveManager::Instance()->successfullyLoaded = 1;
        }
        return BootStatus::Current().finished;
    }));
    EXPECT_EQ(seen.front(), 0.0f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "the bar never moves back";
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 1.0f) << "full when the screen goes";
    EXPECT_FLOAT_EQ(BootStatus::Current().bar, 1.0f);
    std::set<float> distinct(seen.begin(), seen.end());
    EXPECT_GT(distinct.size(), 2u) << "the bar visibly moves";
}

INSTANTIATE_TEST_SUITE_P(Boot, BootBarTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CannedCurve" : "RealProgress"; });

// A first level whose pack cannot be loaded leaves nobody behind the loading screen: a notice asks
// to try again or go to the menu.
TEST_F(BootTest, AFirstLevelThatCannotLoadShowsANoticeWithRetryAndMenu) {
    first->Scene = "broken";
    MakeScreen(true);
    ASSERT_TRUE(StepUntil([] { return BootStatus::Current().stage == "firstLevelFailed"; }));
    world.Step(2);
    EXPECT_FALSE(notice->IsClosedOrClosing());
    EXPECT_TRUE(StartSceneLoaded()) << "the loading screen stays under the notice";
    EXPECT_TRUE(world.log().Contains("could not be loaded; asking the player"));
    retry->Press();
    ASSERT_TRUE(StepUntil([] { return BootStatus::Current().firstLevelAttempts == 2 && BootStatus::Current().stage == "firstLevelFailed"; }));
    world.Step(2);
    menu->Press();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(BootStatus::Current().outcome, "menu");
    EXPECT_TRUE(screens->Called("open menu 0"));
    world.Step(2);
    EXPECT_FALSE(StartSceneLoaded()) << "the notice went with the loading screen";
}

// The same notice when the pack arrives only on the second try.
TEST_F(BootTest, RetryLoadsTheFirstLevelOnceItsPackIsThere) {
    first->Scene = "missing";
    MakeScreen(true);
    ASSERT_TRUE(StepUntil([] { return BootStatus::Current().stage == "firstLevelFailed"; }));
    first->Scene = "forest";
    retry->Press();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(BootStatus::Current().outcome, "level");
    EXPECT_EQ(BootStatus::Current().firstLevelAttempts, 2);
    EXPECT_NE(SceneLevel(), nullptr);
}

// Without the main scene nothing can be played: the launch says so instead of loading for ever.
TEST_F(BootTest, AMainSceneThatCannotLoadIsSaidPlainly) {
    MakeScreen(true)->SceneToLoad = "NoSuchScene";
    ASSERT_TRUE(StepUntil([] { return BootStatus::Current().stage == "mainSceneFailed"; }));
    world.Step(2);
    EXPECT_FALSE(notice->IsClosedOrClosing());
    EXPECT_FALSE(retry->Object().ActiveSelf()) << "nothing to try again";
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "The main scene \"NoSuchScene\" could not be loaded"));
    EXPECT_FALSE(BootStatus::Current().finished);
}

// The start-up list never holds the launch for ever: a pack that does not arrive in time is
// recorded and the start goes on; when it arrives later the record says so.
TEST_F(BootTest, AStartUpPackThatDoesNotArriveInTimeIsRecordedAndTheStartGoesOn) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    loader->OnChunk = [&](const std::string&, uint64_t, uint64_t) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
    };
    auto* manager = AssetBundlesManager::Instance();
    manager->LoadAssetsOnStart = {"meadow", "nowhere"};
    manager->StartUpTimeoutSeconds = 1;
    world.Step();
    world.StepSeconds(0.5);
    EXPECT_FALSE(AssetBundlesManager::AllAssetsLoaded());
    ASSERT_TRUE(StepUntil([] { return AssetBundlesManager::AllAssetsLoaded(); }, 400));
    ASSERT_EQ(manager->StartUpPacks().size(), 2u);
    EXPECT_EQ(manager->StartUpPacks()[0].outcome, AssetBundlesManager::StartUpOutcome::TimedOut);
    EXPECT_EQ(manager->StartUpPacks()[1].outcome, AssetBundlesManager::StartUpOutcome::Failed);
    EXPECT_TRUE(world.log().Contains("Content pack \"meadow\" did not arrive within 1 seconds"));
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(StepUntil([&] { return manager->StartUpPacks()[0].outcome == AssetBundlesManager::StartUpOutcome::Loaded; }));
    EXPECT_TRUE(manager->IsLoaded("meadow"));
}

}  // namespace
