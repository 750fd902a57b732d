// The in-level screens over the real level flow, as the InLevel scene builds them: the game
// canvas, the room window and its completion, going home, the offers, the progress pop-up and
// the click sounds.
#include <gtest/gtest.h>

#include "game/camera/AudioOnInteractiveClick.h"
#include "game/episodes/LogicTaskSpawner.h"
#include "game/episodes/MultiSpawner.h"
#include "game/episodes/OnceSpawner.h"
#include "game/episodes/OpenRoomObject.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "game/episodes/UiHiddenObject.h"
#include "game/persistence/SaveManager.h"
#include "game/screens/ConfettiManager.h"
#include "game/screens/FoundBoosterWindow.h"
#include "game/screens/InLevelWorld.h"
#include "game/screens/LevelItemsInfoPopUp.h"
#include "game/screens/LowVisibilityWindow.h"
#include "game/screens/MenuCanvas.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/services/StateDump.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"
#include "platform/ui/Image.h"

namespace QmTest {
// Stands in for the smoke of a low-visibility episode.
class SmokeStandIn : public Platform::Component, public Quillmere::IEpisodeLowVisibility {
public:
    QM_TYPE(SmokeStandIn)
    float left = 9.7f;
    // Read by the canvas when it colours its timer. Setting it raises no event, so a test that
    // needs LowVisibilityStateChanged must raise that itself.
    bool smoke = false;
    float timer() const override { return left; }
    bool isSmokeActivated() const override { return smoke; }
};
// Registration under this name is what lets a template's component list ask for "SmokeStandIn" by
// its type string, as the low-visibility test does.
QM_REGISTER_COMPONENT(SmokeStandIn);
}  // namespace QmTest

namespace {
using Platform::SceneObject;
using States = Quillmere::HiddenObjectStates;
using WindowState = VeskPack::UI::Window::WindowStatesRead;

// Turns each tool call into one line of text, so a test can look for "present Magnet 1" and check
// both the tool and the count. Describe builds its texts from the asset's name with a different
// prefix per field, which shows which field ended up in which label or event.
struct FakeTools : Quillmere::IToolOffers {
    std::vector<std::string> calls;
    Quillmere::ToolOffer Describe(const Platform::DataAsset& tool) override {
        return {nullptr, "Title of " + tool.AssetName(), "About " + tool.AssetName(), "T." + tool.AssetName()};
    }
    void Present(Platform::DataAsset& tool, int count) override { calls.push_back("present " + tool.AssetName() + " " + std::to_string(count)); }
    void ShowReward(Platform::DataAsset& tool, int count) override { calls.push_back("reward " + tool.AssetName() + " " + std::to_string(count)); }
    // The kind is logged as its enum number: opening a room logs "kind 2" and closing it logs
    // "kind 0".
    void SetToolBarKind(Quillmere::ToolBarKinds kind) override { calls.push_back("kind " + std::to_string(static_cast<int>(kind))); }
};
// Answers an ad request before ShowRewarded returns, with whatever complete holds at that moment.
// A test sets complete first, clicks, and can check the outcome without running a frame.
struct FakeAds : Quillmere::IRewardedAds {
    bool complete = true;
    std::vector<std::string> calls;
    void ShowRewarded(const std::string& placement, std::function<void(bool)> done) override {
        calls.push_back("ad " + placement);
        done(complete);
    }
    void SetBannerVisible(bool visible) override { calls.push_back(visible ? "banner on" : "banner off"); }
};
// Keeps the question and its yes callback instead of answering, so the code under test stays
// waiting until the test calls yes(). The no callback is dropped. A title that is still empty
// means nothing was asked.
struct FakeDialogs : Quillmere::IInLevelDialogs {
    std::string title, description;
    std::function<void()> yes;
    void Confirm(const std::string& t, const std::string& d, std::function<void()> y, std::function<void()>) override {
        title = t;
        description = d;
        yes = std::move(y);
    }
};
struct FakeAnalytics : Quillmere::IInLevelAnalytics {
    std::vector<std::string> events;
    void BoosterPopUpReward(const std::string& title) override { events.push_back(title); }
};

// Fixture for the in-level screens. The members, including the world w, are built before the
// constructor body hands the fakes to InLevelServices, so the fakes are in place before a test
// body loads its level. A fresh set is made for each test, so recorded calls don't carry over.
class InLevelTest : public ::testing::Test {
protected:
    InLevelTest() {
        Quillmere::InLevelServices::SetTools(tools);
        Quillmere::InLevelServices::SetAds(ads);
        Quillmere::InLevelServices::SetDialogs(dialogs);
        Quillmere::InLevelServices::SetAnalytics(analytics);
    }
    // Matches a whole recorded line anywhere in the list and says nothing about order. Where order
    // matters, the tests compare back() or the whole vector instead.
    bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Brings the door into view and taps it.
    void OpenRoom() {
        w.camera()->MoveToWithBounds({4, 3, 0});
        w.world().Step();
        w.Tap(*w.Find("Door"));
        // Waits until the window has fully opened, because the checks and taps that follow expect
        // a room in place. A failed ASSERT_TRUE returns from this helper alone; the calling test
        // goes on.
        ASSERT_TRUE(w.StepUntil([&] { return w.roomWindow()->Window()->CurrentWindowState == WindowState::Opened; }));
    }
    // Taps a picture and waits for its flight to land.
    void Collect(SceneObject& o) {
        w.Tap(o);
        // A flight with the default settings takes 0.5 seconds (see FlightTest), so 0.6 lets the
        // copy land and the object's state reach Collected.
        w.world().StepSeconds(0.6);
    }
    VeskPack::UI::Window* Overlay() { return w.roomWindow()->CompletedWindow.Get(); }
    // One living particle system is enough for true; empty slots in the list are skipped.
    bool ConfettiPlaying() {
        for (auto& p : Quillmere::ConfettiManager::Instance()->Particles)
            if (p && p->IsAlive()) return true;
        return false;
    }

    QmTest::InLevelWorld w;
    std::shared_ptr<FakeTools> tools = std::make_shared<FakeTools>();
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
};

TEST_F(InLevelTest, TheSceneAndTheLevelLoad) {
    ASSERT_TRUE(w.loaded);
    ASSERT_NE(w.canvas, nullptr);
    ASSERT_NE(w.levelManager, nullptr);
    ASSERT_TRUE(w.Load());
    EXPECT_EQ(w.canvas->currentObjectPanel(), w.canvas->CarrierPanel.Get());
    EXPECT_TRUE(w.canvas->CarrierPanel->Object().IsActiveInHierarchy());
    EXPECT_FALSE(w.canvas->ChallengePanel->Object().ActiveSelf());
    EXPECT_EQ(w.canvas->Window()->CurrentWindowState, WindowState::Opened);
    // Entries stand for kinds and the count below for objects, so the two numbers differ. The 8
    // objects match the five pictures of the scene plus the three in the room.
    EXPECT_EQ(w.canvas->CarrierPanel->Fields().size(), 5u);
    EXPECT_EQ(w.episode()->AllObjectCount(), 8);
    EXPECT_FALSE(w.canvas->LowVisibilityPanel->ActiveSelf());  // no smoke in this episode
    // The UI strips measured by the canvas shrink the camera's usable view.
    EXPECT_GT(w.camera()->BoundsOffsetY.x, 0.5f);
    EXPECT_LT(w.camera()->BoundsOffsetY.y, -0.3f);
}

TEST_F(InLevelTest, TheRoomOpensFromItsDoorAndCompletesOnItsLastPicture) {
    ASSERT_TRUE(w.Load());
    SceneObject* room = w.Find("Room");
    ASSERT_NE(room, nullptr);
    OpenRoom();
    Quillmere::RoomWindow* window = w.roomWindow();
    EXPECT_EQ(window->openedRoom(), room->GetComponent<Quillmere::RoomInLevel>());
    // An open room is moved out of the episode and into the window's folder; closing has to undo
    // this, which is checked further down.
    EXPECT_EQ(room->Parent(), window->RoomFolder.Get());
    // The room window shows one field per picture, not per kind: Candle1 and Candle2 have a field
    // each, which with Book1 makes three.
    EXPECT_EQ(window->RoomFields().size(), 3u);
    EXPECT_TRUE(Has(tools->calls, "kind 2"));  // the tool bar's room kind
    EXPECT_TRUE(Has(ads->calls, "banner off"));
    // The camera keeps still while the room is open.
    EXPECT_FALSE(w.camera()->canMove());
    auto* caster = Platform::FindObjectOfType<Quillmere::InteractiveRayCaster>();
    // The room hangs in the canvas while it is open, so taps have to be cast from the canvas
    // camera to hit its pictures.
    EXPECT_EQ(caster->currentCamera(), w.camera()->CanvasCamera.Get());

    // Two of three: no overlay yet.
    Collect(*room->Find("Candle1"));
    Collect(*room->Find("Book1"));
    auto state = [&](const char* name) { return room->Find(name)->GetComponent<Quillmere::HiddenObjectBehaviour>()->CurrentState(); };
    EXPECT_EQ(state("Candle1"), States::Collected);
    EXPECT_EQ(state("Book1"), States::Collected);
    EXPECT_EQ(state("Candle2"), States::Available);
    EXPECT_EQ(Overlay()->CurrentWindowState, WindowState::Closed);
    EXPECT_FALSE(ConfettiPlaying());
    int ticks = 0;
    // ActiveSelf adds 0 or 1 per field, so the sum is the number of ticked pictures, here 2 of 3.
    for (auto* f : window->RoomFields()) ticks += f->CollectedIcon->ActiveSelf();
    EXPECT_EQ(ticks, 2);
    // The last: confetti, and the overlay opens.
    Collect(*room->Find("Candle2"));
    EXPECT_TRUE(window->isCompleted());
    EXPECT_TRUE(ConfettiPlaying());
    // The overlay may still be fading in at this point, so the check is that it has left Closed,
    // not that it has reached Opened.
    EXPECT_NE(Overlay()->CurrentWindowState, WindowState::Closed);

    // Closing gives the room back to the level, out of view.
    window->Close();
    // The room is checked once the window has reached Closed, so the closing animation has to run
    // out first.
    ASSERT_TRUE(w.StepUntil([&] { return window->Window()->CurrentWindowState == WindowState::Closed; }));
    EXPECT_EQ(window->openedRoom(), nullptr);
    EXPECT_EQ(room->Parent(), &w.episode()->Object());
    EXPECT_EQ(room->GetTransform().Position(), Quillmere::RoomWindow::ParkedPosition);
    EXPECT_TRUE(Has(tools->calls, "kind 0"));
    // Compares the last call, because the banner must end up on; a search through the list would
    // also accept an "on" followed by another "off".
    EXPECT_EQ(ads->calls.back(), "banner on");
    EXPECT_TRUE(w.camera()->canMove());

    // Opened again, complete already: the overlay shows at once, without confetti.
    w.world().StepSeconds(2);
    // Confetti left from the first completion would look like new confetti after the second
    // opening, so it must have died out before the room is opened again.
    ASSERT_FALSE(ConfettiPlaying());
    OpenRoom();
    EXPECT_NE(Overlay()->CurrentWindowState, WindowState::Closed);
    EXPECT_FLOAT_EQ(Overlay()->m_canvasGroup()->alpha, 1);  // shown at once, not faded in
    EXPECT_FALSE(ConfettiPlaying());
}

// The window keeps its fields between rooms. After a room of three pictures, a room of one must
// complete on that one picture, without waiting for the two fields left over.
TEST_F(InLevelTest, ASmallRoomOpenedAfterALargeOneCompletes) {
    ASSERT_TRUE(w.Load());
    OpenRoom();
    // The first room has to be given back before the next Open, since the window refuses a second
    // room while it holds one.
    w.roomWindow()->Window()->Close_Instantly();
    // A one-picture room, made in code beside the designed one.
    SceneObject* shed = SceneObject::Create("Shed", &w.episode()->Object());
    shed->AddRectTransform().sizeDelta = {400, 400};
    SceneObject* candle = SceneObject::Create("Candle", shed);
    // Kept inactive until the image and the collider are assigned, so the picture doesn't become
    // active half built.
    candle->SetActive(false);
    candle->AddRectTransform().sizeDelta = {80, 160};
    auto* image = candle->AddComponent<Platform::Image>();
    // Borrows the sprite of the designed room's Candle1, which is found under the episode once
    // that room has left the window's folder. If the folder still holds a room, the sprite stays
    // null.
    image->sprite = w.roomWindow()->RoomFolder->ChildCount() ? nullptr : w.Hidden("Room/Candle1")->GetSprite();
    auto* collider = candle->AddComponent<Platform::BoxCollider2D>();
    collider->size = {80, 160};
    auto* hidden = candle->AddComponent<Quillmere::UiHiddenObject>();
    hidden->Image = image;
    hidden->Collider = collider;
    candle->SetActive(true);
    hidden->Init();
    auto* shedRoom = shed->AddComponent<Quillmere::RoomInLevel>();
    w.world().Step();  // its first frame: it finds its picture
    w.roomWindow()->Open(*shedRoom);
    ASSERT_TRUE(w.StepUntil([&] { return w.roomWindow()->Window()->CurrentWindowState == WindowState::Opened; }));
    ASSERT_EQ(w.roomWindow()->RoomFields().size(), 1u);
    // The two entries left from the large room are hidden and hold nothing.
    int surplus = 0;
    // Goes through the raw list, because RoomFields() has just reported one entry and would not
    // show the hidden ones. One in use and two surplus make the three created for the large room.
    for (auto& f : w.roomWindow()->fields)
        if (f && !f->Object().ActiveSelf()) {
            ++surplus;
            EXPECT_EQ(f->connectedObject(), nullptr);
        }
    EXPECT_EQ(surplus, 2);
    EXPECT_FALSE(w.roomWindow()->isCompleted());
    Collect(*candle);
    EXPECT_EQ(hidden->CurrentState(), States::Collected);
    // One landing out of one completes the room. A surplus field that still counted, or still held
    // a picture of the first room, would keep this false.
    EXPECT_TRUE(w.roomWindow()->isCompleted());
    EXPECT_NE(Overlay()->CurrentWindowState, WindowState::Closed);
}

// A refused Open must leave both rooms as they were: the first stays open, and the second is
// neither adopted nor moved out of the episode.
TEST_F(InLevelTest, ASecondRoomIsRefusedWhileOneIsOpen) {
    ASSERT_TRUE(w.Load());
    OpenRoom();
    SceneObject* other = SceneObject::Create("Other", &w.episode()->Object());
    other->AddRectTransform();
    auto* otherRoom = other->AddComponent<Quillmere::RoomInLevel>();
    w.world().Step();
    w.roomWindow()->Open(*otherRoom);
    EXPECT_TRUE(w.world().log().Contains(Platform::LogLevel::Error, "Room already opened!"));
    EXPECT_EQ(w.roomWindow()->openedRoom()->Object().Name(), "Room");
    EXPECT_EQ(other->Parent(), &w.episode()->Object());
}

TEST_F(InLevelTest, GoingHomeWithARoomOpenLeavesNoRoomBehind) {
    ASSERT_TRUE(w.Load());
    OpenRoom();
    // A Ref turns false once its object is destroyed, so it can be tested after the unload, when a
    // plain pointer would dangle.
    Platform::Ref<SceneObject> room = w.Find("Room");
    w.canvas->GoToMenu();
    EXPECT_TRUE(w.levelManager->InMenu());
    EXPECT_EQ(w.roomWindow()->openedRoom(), nullptr);
    // Checked before a frame has run: the room must leave the folder as part of going to the menu.
    // A room left there would be outside the level and would not be unloaded with it.
    EXPECT_EQ(w.roomWindow()->RoomFolder->ChildCount(), 0u);
    w.world().StepSeconds(1);
    EXPECT_FALSE(room);  // unloaded with its level
    EXPECT_EQ(w.levelManager->currentLevel(), nullptr);
    EXPECT_NE(w.canvas->Window()->CurrentWindowState, WindowState::Opened);
}

TEST_F(InLevelTest, GoingHomeAsksOnlyInAChallenge) {
    ASSERT_TRUE(w.Load());
    // From a main episode: at once.
    w.levelManager->OpenMenu();  // (reach the menu, then play a challenge)
    w.world().StepSeconds(1);
    auto challenge = std::make_shared<Quillmere::ChallengeData>();
    challenge->ItemName = "Apple";
    w.levelManager->LoadLevel(w.Garden(), challenge, false);
    // Both conditions are needed: after the trip to the menu there is no current level, so "not
    // loading" alone could hold before the challenge is there.
    ASSERT_TRUE(w.StepUntil([&] { return !w.levelManager->IsLoading() && w.levelManager->currentLevel(); }));
    w.world().StepSeconds(0.4);
    EXPECT_EQ(w.canvas->currentObjectPanel(), w.canvas->ChallengePanel.Get());
    EXPECT_TRUE(w.canvas->ChallengePanel->Object().ActiveSelf());
    EXPECT_FALSE(w.canvas->CarrierPanel->Object().ActiveSelf());
    w.canvas->GoToMenu();
    EXPECT_FALSE(w.levelManager->InMenu());  // waiting for the answer
    EXPECT_EQ(dialogs->title, "Quit?");
    EXPECT_EQ(dialogs->description, "Leave the challenge?");
    ASSERT_TRUE(dialogs->yes);
    dialogs->yes();
    EXPECT_TRUE(w.levelManager->InMenu());
    EXPECT_TRUE(Quillmere::MenuCanvas::Instance()->IsOpen());
    // Leaving a challenge brings the menu up on tab 1, while leaving a main episode brings it up
    // on tab 2, as the next test checks.
    EXPECT_EQ(Quillmere::MenuCanvas::Instance()->currentTab, 1);
}

TEST_F(InLevelTest, GoingHomeFromAMainEpisodeDoesNotAsk) {
    ASSERT_TRUE(w.Load());
    // Goes through the button itself and not GoToMenu, so the button's wiring is covered too.
    w.events.Click(w.canvas->HomeButton->Object());
    EXPECT_TRUE(w.levelManager->InMenu());
    EXPECT_TRUE(dialogs->title.empty());
    EXPECT_TRUE(Quillmere::MenuCanvas::Instance()->IsOpen());
    EXPECT_EQ(Quillmere::MenuCanvas::Instance()->currentTab, 2);
}

// The home button's label follows the player's language; a sheet without its key keeps the
// scene's words. The dump shows what the button says.
TEST_F(InLevelTest, TheHomeButtonSpeaksTheChosenLanguage) {
    auto* label = Platform::SceneObject::Create("Label", &w.canvas->HomeButton->Object())->AddComponent<Platform::Text>();
    label->SetText("scene Home");
    w.canvas->HomeLabel = label;
    Platform::Localization& texts = Platform::Localization::Current();
    // Drops the texts loaded so far, so that the sheet below is the one source of the label's
    // words.
    texts.Clear();
    texts.LoadSheetText("Key,English,German,French\n"
                        "Level.Home,Home,Start,Accueil\n",
                        "home");
    struct Case {
        const char* language;
        const char* home;
    };
    for (const Case& c : {Case{"German", "Start"}, Case{"French", "Accueil"}, Case{"English", "Home"}}) {
        SCOPED_TRACE(c.language);
        // No frame runs between the language change and the checks, so the label has to follow the
        // change at once.
        ASSERT_TRUE(texts.SetLanguage(c.language));
        EXPECT_EQ(label->text, c.home);
        EXPECT_EQ(Platform::StateDump::Produce("gameCanvas", nullptr)["home"], c.home);
    }
    texts.Clear();
    texts.LoadSheetText("Key,English,German\nLevel.Progress,Found,Gefunden\n", "other");
    // The loop ended on English and left "Home" in the label. Putting the scene's words back makes
    // it visible whether the next language change touches them.
    label->SetText("scene Home");
    ASSERT_TRUE(texts.SetLanguage("German"));
    EXPECT_EQ(label->text, "scene Home") << "a sheet without the key keeps the scene's words";
}

TEST_F(InLevelTest, TheFoundBoosterOfferGrantsOneForAWatchedAd) {
    ASSERT_TRUE(w.Load());
    auto* window = Quillmere::FoundBoosterWindow::Instance();
    ASSERT_NE(window, nullptr);
    window->Open(nullptr);  // no tool: no window
    w.world().Step();
    EXPECT_EQ(window->Window()->CurrentWindowState, WindowState::Closed);

    // The test owns the tool and hands over its address, so the asset has to live for as long as
    // the window refers to it.
    auto magnet = std::make_unique<Platform::DataAsset>();
    magnet->SetAssetName("Magnet");
    Quillmere::EpisodePorts::Screens().OpenFoundBooster(magnet.get());  // as a booster pickup does
    // The tool and its texts are checked without running a frame: they are filled in during the
    // open call, ahead of the animation.
    EXPECT_EQ(window->tool, magnet.get());
    EXPECT_EQ(window->ToolName->text, "Title of Magnet");
    EXPECT_EQ(window->ToolDescription->text, "About Magnet");
    ASSERT_TRUE(w.StepUntil([&] { return window->Window()->CurrentWindowState == WindowState::Opened; }));

    ads->complete = false;  // skipped: nothing
    // An ad that was not completed must leave the offer as it is, with the window still holding
    // its tool, because the second click below gets its reward from the same offer.
    w.events.Click(window->GetButton->Object());
    EXPECT_TRUE(tools->calls.empty() || !Has(tools->calls, "present Magnet 1"));
    ads->complete = true;
    w.events.Click(window->GetButton->Object());
    EXPECT_TRUE(Has(tools->calls, "present Magnet 1"));
    EXPECT_TRUE(Has(tools->calls, "reward Magnet 1"));
    // Comparing the whole list shows that the grant was reported once and the skipped ad not at
    // all. "T.Magnet" is the last field that FakeTools::Describe returns.
    EXPECT_EQ(analytics->events, std::vector<std::string>{"T.Magnet"});
    EXPECT_EQ(window->tool, nullptr);  // forgotten on close
    // The closing animation may still be running, so either state counts.
    EXPECT_TRUE(window->Window()->IsClosedOrClosing());
}

TEST_F(InLevelTest, TheLowVisibilityNoticeOpensWithTheSmokeEpisode) {
    // The episode template gets a smoke stand-in, as a low-visibility episode has its component;
    // playing the level again builds the episode from it.
    ASSERT_TRUE(w.Load());
    // FindTemplate hands out a read-only template, hence the cast. The edit reaches episodes built
    // from the template afterwards, not the one already playing, so the level is reloaded below.
    auto* t = const_cast<Platform::Template*>(Platform::Assets::Get().FindTemplate("Garden.Episode0"));
    ASSERT_NE(t, nullptr);
    t->root["components"].push_back({{"type", "SmokeStandIn"}});
    w.levelManager->Reload();
    ASSERT_TRUE(w.StepUntil([&] { return !w.levelManager->IsLoading(); }));
    w.world().StepSeconds(0.4);
    auto* window = Platform::FindObjectOfType<Quillmere::LowVisibilityWindow>(true);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Window()->IsClosedOrClosing());
    EXPECT_EQ(VeskSaveSystem::SaveManager::LikePlayerPrefs().GetInt("LowVisUsedInMapGarden"), 1);
    EXPECT_EQ(window->TimerText->text, "9");  // 9.7 seconds shows 9
    // The canvas shows the timer panel.
    EXPECT_TRUE(w.canvas->LowVisibilityPanel->ActiveSelf());
    EXPECT_EQ(w.canvas->LowVisibilityTimer->text, "00:09");
    EXPECT_EQ(w.canvas->LowVisibilityTimer->color, w.canvas->LowVisibilityTimerNormalColor);
    auto* smoke = w.episode()->Object().GetComponent<QmTest::SmokeStandIn>();
    smoke->smoke = true;
    // The canvas picks up the smoke flag in its frame update, so one step is needed before the
    // colour changes.
    w.world().Step();
    EXPECT_EQ(w.canvas->LowVisibilityTimer->color, w.canvas->LowVisibilityTimerEnableColor);
    // The smoke coming closes the notice.
    ASSERT_TRUE(w.StepUntil([&] { return window->Window()->CurrentWindowState == WindowState::Opened; }));
    w.hub().LowVisibilityStateChanged.Raise(true);
    EXPECT_TRUE(window->Window()->IsClosedOrClosing());
}

// Shared by the two tests below, which choose where the counting runs before they call it.
// Collects the five pictures in stages, so the expected text goes from "0/5" to "5/5" while
// updates are started, interrupted and overlapped.
void ProgressPopUpCounts(QmTest::InLevelWorld& w) {
    ASSERT_TRUE(w.Load());
    auto* popUp = Platform::FindObjectOfType<Quillmere::LevelItemsInfoPopUp>(true);
    ASSERT_NE(popUp, nullptr);
    popUp->Open();
    ASSERT_TRUE(w.StepUntil([&] { return !popUp->updateInfoCor.IsRunning(); }, 200));
    // The three pictures inside the room are not part of this figure, although the episode's own
    // count of 8 is larger.
    EXPECT_EQ(popUp->ItemsField->CountText->text, "0/5");  // the five pictures of the scene
    EXPECT_TRUE(popUp->ItemsField->Object().ActiveSelf());
    EXPECT_FALSE(popUp->SpawnersField->Object().ActiveSelf());  // no spawners here
    EXPECT_FALSE(popUp->LogicRoomSpawnersField->Object().ActiveSelf());
    // A state change updates it.
    w.Tap(*w.Find("Mushroom2"));
    ASSERT_TRUE(w.StepUntil([&] { return popUp->ItemsField->CountText->text == "1/5"; }, 200));
    // Deactivated mid-update, it still updates later.
    popUp->UpdateInfo();
    // Deactivating cuts the running count short. If the pop-up went on believing that a count was
    // under way, it would ignore the next change and the text would stay at "1/5".
    popUp->Object().SetActive(false);
    w.world().Step(3);
    popUp->Object().SetActive(true);
    // Sets the state directly, so the change arrives without a tap or a flight to wait for.
    w.Hidden("Mushroom1")->SetState(States::Collected);
    ASSERT_TRUE(w.StepUntil([&] { return popUp->ItemsField->CountText->text == "2/5"; }, 200));
    // Changes that come frame after frame while a count is running (some after its snapshot) are
    // counted too, not dropped.
    popUp->UpdateInfo();
    // Mushroom2 and Mushroom1 are collected already; the three pictures below bring the total to
    // 5.
    int collected = 2;
    for (const char* name : {"Apple1", "Apple2", "Key1"}) {
        // The frame between two changes lets the running count move on, so the changes fall at
        // different points of it.
        w.world().Step(1);
        w.Hidden(name)->SetState(States::Collected);
        ++collected;
    }
    // The text is compared as soon as the routine ends, so a change that missed the snapshot must
    // be counted before the routine finishes, not on some later update.
    ASSERT_TRUE(w.StepUntil([&] { return !popUp->updateInfoCor.IsRunning(); }, 200));
    EXPECT_EQ(popUp->ItemsField->CountText->text, std::to_string(collected) + "/5");
}

TEST_F(InLevelTest, TheProgressPopUpCountsOnAWorker) {
    Quillmere::LevelItemsInfoPopUp::UseWorkerThread = true;
    ProgressPopUpCounts(w);
}

TEST_F(InLevelTest, TheProgressPopUpCountsOnTheMainThreadWhereThreadsAreNotAvailable) {
    Quillmere::LevelItemsInfoPopUp::UseWorkerThread = false;
    ProgressPopUpCounts(w);
    // The flag is static and outlives the test, so it is set back for those that run after. This
    // line is reached even when an ASSERT inside the shared function fails, since that returns
    // from the function alone.
    Quillmere::LevelItemsInfoPopUp::UseWorkerThread = true;
}

// Count works on plain data, so no scene or fixture is needed. Each result is a pair of done and
// total: two of the three items are no longer available, giving {2, 3}, and one of the two
// spawners is done, giving {1, 2}. The logic room list is left empty and gives {0, 0}.
TEST(LevelItemsInfoPopUpCount, CountsTheSnapshot) {
    Quillmere::LevelItemsInfoPopUp::Snapshot s;
    s.itemNotAvailable = {true, false, true};
    s.spawnerDone = {false, true};
    auto d = Quillmere::LevelItemsInfoPopUp::Count(s);
    EXPECT_EQ(d.Items, (std::array<int, 2>{2, 3}));
    EXPECT_EQ(d.Spawners, (std::array<int, 2>{1, 2}));
    EXPECT_EQ(d.LogicRoomSpawners, (std::array<int, 2>{0, 0}));
}

TEST_F(InLevelTest, ClickSoundsFollowTheKindOfTheObject) {
    auto* sounds = Quillmere::AudioOnInteractiveClick::Instance();
    ASSERT_NE(sounds, nullptr);
    SceneObject* o = SceneObject::Create("Kinds");
    // The children are created under an inactive parent, so they stay out of play; the sound
    // depends on their type alone.
    o->SetActive(false);
    auto* multi = SceneObject::Create("Multi", o)->AddComponent<Quillmere::MultiSpawner>();
    auto* logic = SceneObject::Create("Logic", o)->AddComponent<Quillmere::LogicTaskSpawner>();
    auto* once = SceneObject::Create("Once", o)->AddComponent<Quillmere::OnceSpawner>();
    auto* item = SceneObject::Create("Item", o)->AddComponent<Quillmere::SpriteHiddenObject>();
    auto* door = SceneObject::Create("Door", o)->AddComponent<Quillmere::OpenRoomObject>();
    // Compares addresses, which tells which of the sound fields was chosen even if two of them
    // hold equal values.
    EXPECT_EQ(sounds->SoundFor(multi), &sounds->On_ak_Click);
    EXPECT_EQ(sounds->SoundFor(logic), &sounds->On_LogicTask_Click);
    EXPECT_EQ(sounds->SoundFor(once), &sounds->On_aa_Click);
    EXPECT_EQ(sounds->SoundFor(item), &sounds->On_item_Click);
    // A door is interactive but has no sound of its own here, so the answer is null, the same as
    // for no object at all.
    EXPECT_EQ(sounds->SoundFor(door), nullptr);
    EXPECT_EQ(sounds->SoundFor(nullptr), nullptr);
    w.hub().InteractiveDown.Raise(nullptr);  // a missing payload is ignored
}

}  // namespace
