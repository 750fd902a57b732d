// The main menu and the win windows over the real level flow, as the InLevel scene builds them
// (both made in code from a bare MenuCanvas and WinCanvas): the planets with their state, Play,
// the win window's texts, Continue to the next episode and Home to the menu. Taps go through the
// input and the UI event system at the buttons' screen points.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/GameManager.h"
#include "game/screens/InLevelWorld.h"
#include "game/screens/LevelsCanvas.h"
#include "game/screens/MenuCanvas.h"
#include "game/screens/WinCanvas.h"
#include "platform/services/DevConsole.h"
#include "platform/services/StateDump.h"

namespace {
using Quillmere::LevelManager;
using WindowState = VeskPack::UI::Window::WindowStatesRead;

class MenuAndWinTest : public ::testing::Test {
protected:
    Quillmere::MenuCanvas* menu() { return Quillmere::MenuCanvas::Instance(); }
    Quillmere::WinCanvas* win() { return Quillmere::WinCanvas::Instance(); }
    Quillmere::LevelSO* Orchard() { return Platform::Assets::Get().Find<Quillmere::LevelSO>("Orchard"); }
    Quillmere::PlanetLevelBtn* Button(Quillmere::LevelSO* level) { return menu()->Levels()->ButtonOf(level); }
    Platform::Button* Play(Quillmere::LevelSO* level) { return Button(level)->Buttons.front().Get(); }
    Quillmere::CarrierWinWindow* Window() { return dynamic_cast<Quillmere::CarrierWinWindow*>(win()->CarrierWindow.Get()); }
    bool MenuOpened() { return menu()->MenuWindow->CurrentWindowState == WindowState::Opened; }
    bool WinOpened() { return Window()->Window()->CurrentWindowState == WindowState::Opened; }
    bool Running() { return LevelManager::IsGameRunning() && !w.levelManager->IsLoading(); }
    void OpenMenu() {
        Quillmere::GamePorts::Screens().OpenMenuCanvas(0);
        ASSERT_TRUE(w.StepUntil([&] { return MenuOpened(); }));
    }
    // Wins the episode through the flow and waits for the window to be fully open.
    void WinNow() {
        ASSERT_TRUE(w.Load());
        w.levelManager->Win();
        ASSERT_TRUE(w.StepUntil([&] { return WinOpened(); }));
    }
    Platform::StateDump::Value Dump(const char* section) { return Platform::StateDump::Produce(section, nullptr); }

    QmTest::InLevelWorld w;
};

TEST_F(MenuAndWinTest, TheMenuListsThePlanetsInOrderWithTheirState) {
    ASSERT_NE(menu(), nullptr);
    EXPECT_FALSE(menu()->IsOpen());  // closed until the flow opens it
    OpenMenu();
    auto* page = menu()->Levels();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->levels.size(), 2u);
    EXPECT_EQ(page->levels[0]->level, w.Garden());
    EXPECT_EQ(page->levels[1]->level, Orchard());
    EXPECT_EQ(page->levels[0]->Title->text, "Garden");
    EXPECT_EQ(page->levels[0]->EpisodeText->text, "Episode 1");
    // The first planet is open; the second waits for one episode of the first.
    EXPECT_TRUE(Play(w.Garden())->IsInteractable());
    EXPECT_TRUE(Play(w.Garden())->Object().IsActiveInHierarchy());
    EXPECT_FALSE(Button(w.Garden())->UnAvailableReason->ActiveSelf());
    EXPECT_FALSE(Play(Orchard())->interactable);
    EXPECT_FALSE(Play(Orchard())->Object().ActiveSelf());
    EXPECT_TRUE(Button(Orchard())->UnAvailablePanels.front()->ActiveSelf());
    EXPECT_TRUE(Button(Orchard())->UnAvailableReason->ActiveSelf());
    EXPECT_EQ(Button(Orchard())->UnAvailableReasonText->text(), Orchard()->UnAvailableReason());

    auto dump = Dump("menu");
    EXPECT_EQ(dump["open"], true);
    EXPECT_EQ(dump["tab"], 0);
    ASSERT_EQ(dump["levels"].size(), 2u);
    EXPECT_EQ(dump["levels"][0]["name"], "Garden");
    EXPECT_EQ(dump["levels"][0]["available"], true);
    EXPECT_EQ(dump["levels"][0]["episode"], 1);
    EXPECT_EQ(dump["levels"][0]["play"]["path"], Play(w.Garden())->Object().Path());
    EXPECT_EQ(dump["levels"][0]["play"]["interactable"], true);
    EXPECT_EQ(dump["levels"][1]["available"], false);
    EXPECT_EQ(dump["levels"][1]["play"]["interactable"], false);
    EXPECT_FALSE(dump["levels"][1]["reason"].get<std::string>().empty());
}

TEST_F(MenuAndWinTest, PlayOnAnOpenPlanetStartsItAndAClosedOneDoesNothing) {
    OpenMenu();
    w.Tap(Platform::EventSystem::ScreenCenterOf(Button(Orchard())->Object()));  // where its button would be
    w.world().Step(3);
    EXPECT_TRUE(w.levelManager->InMenu());
    EXPECT_TRUE(menu()->IsOpen());

    w.Tap(Platform::EventSystem::ScreenCenterOf(Play(w.Garden())->Object()));
    ASSERT_TRUE(w.StepUntil([&] { return Running(); }));
    EXPECT_EQ(w.levelManager->currentLevelSO(), w.Garden());
    EXPECT_FALSE(menu()->IsOpen());  // closed at once when the load starts
    EXPECT_EQ(Dump("menu")["open"], false);
    ASSERT_TRUE(w.StepUntil([&] { return w.canvas->Window()->CurrentWindowState == WindowState::Opened; }));
}

TEST_F(MenuAndWinTest, PlayOnAPlanetWhosePackIsNotHereYetWaitsForItThenPlays) {
    std::filesystem::remove_all(w.world().dataDir() / "Packs" / "Garden");
    ASSERT_FALSE(w.Garden()->IsDownloaded());
    OpenMenu();
    EXPECT_FALSE(Button(w.Garden())->DownloadingPanel->ActiveSelf());  // nothing is shown before a tap
    w.Tap(Platform::EventSystem::ScreenCenterOf(Play(w.Garden())->Object()));
    EXPECT_TRUE(Button(w.Garden())->WaitingForPack() || w.levelManager->IsLoading());
    ASSERT_TRUE(w.StepUntil([&] { return Running(); }));
    EXPECT_TRUE(w.Garden()->IsDownloaded());
    EXPECT_EQ(w.levelManager->currentLevelSO(), w.Garden());
    EXPECT_FALSE(Button(w.Garden())->WaitingForPack());
    EXPECT_FALSE(Button(w.Garden())->DownloadingPanel->ActiveSelf());
}

TEST_F(MenuAndWinTest, AWinOpensTheWindowWithWhatWasWonAndPausesPlay) {
    WinNow();
    EXPECT_FALSE(LevelManager::IsGameRunning());
    EXPECT_EQ(Window()->LevelNameText->text, "Garden");
    EXPECT_EQ(Window()->EpisodeText->text, "Episode 1");
    EXPECT_EQ(Window()->FoundText->text, "Found 0 / 8");
    // The next planet opens with this win: it is announced by name.
    EXPECT_TRUE(Window()->ObjectsOnUnLocked.front()->ActiveSelf());
    EXPECT_FALSE(Window()->ObjectsOnLocked.front()->ActiveSelf());
    EXPECT_TRUE(Window()->ObjectsOnJustUnLocked.front()->ActiveSelf());
    EXPECT_EQ(Window()->NextLevelNameText->text, "Orchard");

    auto dump = Dump("win");
    EXPECT_EQ(dump["open"], true);
    EXPECT_EQ(dump["level"], "Garden");
    EXPECT_EQ(dump["kind"], "carrier");
    EXPECT_EQ(dump["episode"], 1);
    EXPECT_EQ(dump["all"], 8);
    EXPECT_EQ(dump["buttons"]["continue"]["path"], Window()->ContinueButton->Object().Path());
    EXPECT_EQ(dump["buttons"]["home"]["path"], Window()->HomeButton->Object().Path());
    EXPECT_EQ(dump["buttons"]["continue"]["screen"].size(), 2u);
}

TEST_F(MenuAndWinTest, TheLastPlanetsWinAnnouncesNoNextPlanet) {
    w.Garden()->SetCurrentEpisode(1);  // the second planet is open
    w.levelManager->LoadLevel(Orchard(), std::make_shared<Quillmere::CarrierData>(), false);
    ASSERT_TRUE(w.StepUntil([&] { return Running(); }));
    EXPECT_EQ(win()->CurrentWindow(), win()->LastCarrierEpisodeWindow.Get());
    w.levelManager->Win();
    ASSERT_TRUE(w.StepUntil([&] { return WinOpened(); }));
    EXPECT_EQ(Window()->LevelNameText->text, "Orchard");
    EXPECT_FALSE(Window()->NextLevelPanel->ActiveSelf());
    // The first planet's win shows it again.
    Window()->OnHome();
    ASSERT_TRUE(w.StepUntil([&] { return w.levelManager->currentLevelSO() == nullptr; }));
    ASSERT_TRUE(w.Load());
    w.levelManager->Win();
    ASSERT_TRUE(w.StepUntil([&] { return WinOpened(); }));
    EXPECT_TRUE(Window()->NextLevelPanel->ActiveSelf());
    EXPECT_TRUE(Window()->ObjectsOnUnLocked.front()->ActiveSelf());
    EXPECT_FALSE(Window()->ObjectsOnJustUnLocked.front()->ActiveSelf());  // it was open before this win
}

TEST_F(MenuAndWinTest, ContinuePlaysTheNextEpisodeOfTheSameLevelOnce) {
    WinNow();
    Platform::Vec2 at = Platform::EventSystem::ScreenCenterOf(Window()->ContinueButton->Object());
    w.Tap(at);
    w.Tap(at);  // a second tap while the window closes counts nothing
    ASSERT_TRUE(w.StepUntil([&] { return Running(); }));
    EXPECT_EQ(w.Garden()->CurrentEpisode(), 1);
    EXPECT_FALSE(w.levelManager->InMenu());
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_EQ(Dump("win")["open"], false);
    EXPECT_EQ(w.episode()->CollectedObjectCount(), 0);  // a fresh episode, not the one won
    EXPECT_TRUE(LevelManager::IsGameRunning());
}

TEST_F(MenuAndWinTest, HomeCountsTheWinAndTheMenuShowsTheOpenedPlanet) {
    WinNow();
    w.Tap(Platform::EventSystem::ScreenCenterOf(Window()->HomeButton->Object()));
    ASSERT_TRUE(w.StepUntil([&] { return MenuOpened(); }));
    EXPECT_TRUE(w.levelManager->InMenu());
    EXPECT_EQ(w.Garden()->CurrentEpisode(), 1);
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_EQ(Button(w.Garden())->EpisodeText->text, "Episode 2");
    EXPECT_TRUE(Orchard()->isAvailable());
    EXPECT_TRUE(Play(Orchard())->IsInteractable());
    EXPECT_FALSE(Button(Orchard())->UnAvailableReason->ActiveSelf());
    ASSERT_TRUE(w.StepUntil([&] { return w.levelManager->currentLevelSO() == nullptr; }));  // the level unloaded

    // The opened planet plays from the menu.
    w.Tap(Platform::EventSystem::ScreenCenterOf(Play(Orchard())->Object()));
    ASSERT_TRUE(w.StepUntil([&] { return Running(); }));
    EXPECT_EQ(w.levelManager->currentLevelSO(), Orchard());
}

TEST_F(MenuAndWinTest, TheConsoleOpensTheMenuOnATab) {
    auto result = Platform::DevConsole::Current().Execute("menu.open 1");
    EXPECT_TRUE(result.Ok);
    ASSERT_TRUE(w.StepUntil([&] { return MenuOpened(); }));
    EXPECT_EQ(menu()->currentTab, 1);
    EXPECT_FALSE(Platform::DevConsole::Current().Execute("menu.open x").Ok);
    EXPECT_EQ(menu()->currentTab, 1);
    Quillmere::GamePorts::Screens().CloseMenuCanvas();
    EXPECT_EQ(menu()->MenuWindow->CurrentWindowState, WindowState::Closed);  // closed at once
    EXPECT_EQ(menu()->currentTab, -1);
}

}  // namespace
