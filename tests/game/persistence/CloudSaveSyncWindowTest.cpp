/*
 * Plays the cloud save choice through a window built in code, together with the settings buttons
 * and the saving indicator. Device A usually boots first and saves, which puts a copy in the
 * shared cloud; device B then boots with progress of its own, and the window opens to ask which
 * copy to keep. A press leads from the selection window to the confirmation window, and OK there
 * hands the chosen copy to the manager. Frames pass only through the world's steps, so most
 * presses are followed by a step before the result is checked.
 */
#include <gtest/gtest.h>

#include "game/persistence/CloudSaveDialogs.h"
#include "game/persistence/CloudSaveSyncWindow.h"
#include "game/persistence/CloudWorld.h"
#include "game/persistence/SaveLoadIndicator.h"
#include "game/ui/Window.h"
#include "platform/engine/Transform.h"
#include "platform/services/StateDump.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using QmTest::CloudSaveData;
using VeskPack::UI::Window;
using VeskSaveSystem::GoogleCloudSave::CloudSaveButton;
using VeskSaveSystem::GoogleCloudSave::CloudSaveSyncWindow;
using VeskSaveSystem::KeptSaveEntry;
using States = QmTest::CloudSaveManager::SyncStates;

namespace {

// The statistics and level entries the panels read, as another part of the game writes them.
void AddProgress(CloudSaveData& save, double timePlayed, std::vector<int> episodes) {
    // Entries are appended, so a save should get this call once: a second call would add another
    // statistics entry and start the level IDs at Level0 again. timePlayed is in seconds.
    save.AllDatas.push_back(std::make_shared<KeptSaveEntry>(
        "Quillmere.StatisticManager+StatisticData",
        Platform::Json{{"$type", "Quillmere.StatisticManager+StatisticData, Quillmere"}, {"TimePlayed", timePlayed}, {"LastUnlockedMapIndex", 0}, {"ID", ""}}));
    int i = 0;
    // One level entry per number: {4, 6} makes Level0 with 4 and Level1 with 6, which the window
    // adds up to 10 episodes.
    for (int e : episodes) {
        auto level = std::make_shared<KeptSaveEntry>(
            "Quillmere.CarrierLevelEpisode+NewLevelSaveData",
            Platform::Json{{"$type", "Quillmere.CarrierLevelEpisode+NewLevelSaveData, Quillmere"}, {"SavedEpisodeIndex", e},
                           {"ID", "Level" + std::to_string(i++)}});
        save.AllDatas.push_back(level);
    }
}

// Keeps the two texts of one panel, so that a test can read what the window wrote without going
// through the window's own fields.
struct Panel {
    Platform::Text* episodes;
    Platform::Text* time;
};

// The choice window built in code: a selection window with both panels and their buttons, a
// confirmation window with the old and new panels.
struct SyncWindowScene {
    // The struct has no destructor: these pointers refer to objects and components made in the
    // scene, and they are not destroyed when the struct goes out of scope.
    CloudSaveSyncWindow* window = nullptr;
    Window* select = nullptr;
    Window* confirm = nullptr;
    Platform::Button *useCloud = nullptr, *useLocal = nullptr, *ok = nullptr, *cancel = nullptr;
    Platform::SceneObject *bestCloud = nullptr, *bestLocal = nullptr;
    Panel cloud{}, local{}, oldPanel{}, newPanel{};

    // Static, so that a test can also hang further objects, such as labels, under a scene that is
    // already built.
    static Platform::SceneObject* Rect(const std::string& name, Platform::SceneObject* parent) {
        auto* o = Platform::SceneObject::Create(name, parent);
        o->AddRectTransform();
        return o;
    }
    // Fills the two value texts of the window's panel and returns the same pointers. The panel's
    // title and labels stay unset here; the language test adds the ones it needs.
    static Panel MakePanel(CloudSaveSyncWindow::SaveInfoPanel& p, Platform::SceneObject* parent, const std::string& name) {
        auto* o = Rect(name, parent);
        Panel made{Rect("Episodes", o)->AddComponent<Platform::Text>(), Rect("Time", o)->AddComponent<Platform::Text>()};
        p.EpisodesCountText = made.episodes;
        p.PlayedTimeText = made.time;
        return made;
    }
    SyncWindowScene() {
        auto* canvasObject = Platform::SceneObject::Create("Canvas");
        canvasObject->AddRectTransform();
        canvasObject->AddComponent<Platform::Canvas>();
        auto* root = Rect("Cloud Sync", canvasObject);
        window = root->AddComponent<CloudSaveSyncWindow>();
        auto* selectObject = Rect("Select", root);
        select = selectObject->AddComponent<Window>();
        // Both windows use the instant method, since the tests check whether they are open as
        // little as one frame after a press.
        select->Close_OpenMethod = Window::PanelOpenCloseMethods::Instantly;
        auto* confirmObject = Rect("Confirm", root);
        confirm = confirmObject->AddComponent<Window>();
        confirm->Close_OpenMethod = Window::PanelOpenCloseMethods::Instantly;
        window->SelectSaveWindow = select;
        window->ConfirmWindow = confirm;
        cloud = MakePanel(window->CloudSavePanel, selectObject, "Cloud");
        local = MakePanel(window->LocalSavePanel, selectObject, "Local");
        oldPanel = MakePanel(window->OldSavePanel, confirmObject, "Old");
        newPanel = MakePanel(window->NewSavePanel, confirmObject, "New");
        useCloud = Rect("Use Cloud", selectObject)->AddComponent<Platform::Button>();
        useLocal = Rect("Use Local", selectObject)->AddComponent<Platform::Button>();
        ok = Rect("OK", confirmObject)->AddComponent<Platform::Button>();
        cancel = Rect("Cancel", confirmObject)->AddComponent<Platform::Button>();
        window->UseCloudSaveButton = {useCloud};
        window->UseLocalSaveButton = {useLocal};
        window->ConfirmButton = ok;
        window->CancelButton = cancel;
        bestCloud = Rect("Best Cloud", selectObject);
        bestLocal = Rect("Best Local", selectObject);
        window->TheBestIsCloudObject = bestCloud;
        window->TheBestIsLocalObject = bestLocal;
        // The buttons were set after OnEnable: listen again.
        window->SetEnabled(false);
        window->SetEnabled(true);
    }
};

class SyncWindow : public QmTest::CloudTest {
protected:
    // Lets the manager find its choice through cloud.findChoice. This runs before the test body,
    // so it is in place before a device boots and may need to ask the player.
    void SetUp() override { QmTest::CloudSaveManager::FindChoice() = cloud.findChoice; }
    // A window that has begun to close already counts as not open.
    bool IsOpen(Window* w) { return !w->IsClosedOrClosing(); }
};

// The format is days:hours:minutes:seconds. 93784 is 86400 + 2 * 3600 + 3 * 60 + 4, so it reads
// 01:02:03:04. Fractions are cut, not rounded (59.9 gives 59), a negative time shows as zero, and
// the days grow past two digits instead of wrapping at 100.
TEST(SyncWindowFormat, PlayedTimeAsDaysHoursMinutesSeconds) {
    const std::pair<double, const char*> cases[] = {
        {93784, "01:02:03:04"}, {0, "00:00:00:00"}, {59.9, "00:00:00:59"}, {86399, "00:23:59:59"}, {-5, "00:00:00:00"}, {100 * 86400.0, "100:00:00:00"},
    };
    for (auto& [seconds, text] : cases) EXPECT_EQ(CloudSaveSyncWindow::FormatPlayedTime(seconds), text) << seconds;
}

TEST_F(SyncWindow, TheChoiceWindowShowsBothCopiesAndConfirmsTheChosenOne) {
    auto* a = cloud.Boot("A");
    AddProgress(a->Data(), 93784, {4, 6});
    cloud.SaveNow(a);

    SyncWindowScene scene;
    world.Step();
    auto* b = cloud.Boot("B");
    // B gets its progress after Boot but before the steps in which the window opens, so the local
    // panel can show these 120 seconds.
    AddProgress(b->Data(), 120, {1});
    EXPECT_EQ(b->SyncState, States::NeedsSyncByUser);
    world.Step(2);
    ASSERT_TRUE(scene.window->opened);
    EXPECT_TRUE(IsOpen(scene.select));
    EXPECT_EQ(scene.cloud.time->text, "01:02:03:04");
    // The sum of both level entries, 4 + 6, not the number of levels.
    EXPECT_EQ(scene.cloud.episodes->text, "10");
    EXPECT_EQ(scene.local.time->text, "00:00:02:00");
    EXPECT_EQ(scene.local.episodes->text, "1");
    // The mark goes to the copy played longer, 93784 seconds in the cloud against 120 here, and
    // the other mark is switched off.
    EXPECT_TRUE(scene.bestCloud->ActiveSelf());
    EXPECT_FALSE(scene.bestLocal->ActiveSelf());
    world.Step(5);
    // Compares with the copy the manager holds now: after five more frames the window still has
    // that same object and was not given a new one.
    EXPECT_EQ(scene.window->cloudData, b->cloudSaveData()) << "the prompt opens once";

    // Choosing does not apply anything yet. It fills the confirmation window, where the old panel
    // shows the copy that would be given up, here the local one, and the new panel the copy that
    // would take its place.
    scene.useCloud->Press();
    world.Step();
    EXPECT_TRUE(IsOpen(scene.confirm));
    EXPECT_EQ(scene.oldPanel.time->text, "00:00:02:00");
    EXPECT_EQ(scene.newPanel.time->text, "01:02:03:04");
    scene.cancel->Press();
    world.Step();
    EXPECT_FALSE(IsOpen(scene.confirm));
    EXPECT_TRUE(IsOpen(scene.select)) << "cancel leaves the choice open";
    EXPECT_EQ(cloud.restarts, 0);

    // After the cancel the choice has to be made again before OK. This time it is applied: one
    // restart, a closed window, and the manager's data now carries the cloud copy's 93784 seconds.
    scene.useCloud->Press();
    world.Step();
    scene.ok->Press();
    world.Step();
    EXPECT_EQ(cloud.restarts, 1);
    EXPECT_FALSE(scene.window->opened);
    EXPECT_EQ(b->SyncState, States::Synced);
    EXPECT_EQ(CloudSaveSyncWindow::PlayedTime(b->DataPointer()), 93784);
}

// The windows' words come from the sheets in the current language and follow a language change;
// a key the sheets lack leaves the scene's words. The dump shows them.
TEST_F(SyncWindow, TheChoiceSpeaksTheChosenLanguage) {
    Platform::Localization& texts = Platform::Localization::Current();
    // The texts are shared by the whole process, so sheets loaded earlier are dropped first; the
    // clear at the end does the same for the tests that follow.
    texts.Clear();
    // Saves.TakeIt is split into two literals because a hex escape takes in as many hex digits as
    // follow it: the b and e of the next word would otherwise become part of the escape. There is
    // no row for the time label, which the test relies on further down.
    texts.LoadSheetText("Key,English,German\n"
                        "Saves.Title,Two saves found,Zwei Spielst\xC3\xA4nde gefunden\n"
                        "Saves.Cloud,In your account,In deinem Konto\n"
                        "Saves.EpisodesWon,Episodes won,Gewonnene Episoden\n"
                        "Saves.MorePlayed,more played,l\xC3\xA4nger gespielt\n"
                        "Saves.UseDevice,Use this device,Dieses Ger\xC3\xA4t nutzen\n"
                        "Saves.Take,You take,Du nimmst\n"
                        "Saves.TakeIt,Take it,\xC3\x9C" "bernehmen\n",
                        "saves");
    ASSERT_TRUE(texts.SetLanguage("German"));
    SyncWindowScene scene;
    CloudSaveSyncWindow* w = scene.window;
    // Gives each label its own starting words, such as "scene Local time", so that a label the
    // window left alone can be told from one it has written.
    auto label = [](Platform::SceneObject& parent, const char* name) {
        auto* t = SyncWindowScene::Rect(name, &parent)->AddComponent<Platform::Text>();
        t->SetText(std::string("scene ") + name);
        return t;
    };
    w->SelectTitle = label(scene.select->Object(), "Title");
    w->CloudSavePanel.Title = label(scene.select->Object(), "Cloud title");
    w->CloudSavePanel.EpisodesLabel = label(scene.select->Object(), "Cloud episodes");
    w->LocalSavePanel.TimeLabel = label(scene.select->Object(), "Local time");
    w->UseLocalSaveLabel = label(scene.useLocal->Object(), "Label");
    w->NewSavePanel.Title = label(scene.confirm->Object(), "New title");
    w->ConfirmLabel = label(scene.ok->Object(), "Label");
    // The text sits on the mark object itself. The local mark gets none and is switched off, which
    // the dump shows as null.
    Platform::Text* mark = scene.bestCloud->AddComponent<Platform::Text>();
    mark->SetText("scene mark");
    scene.bestLocal->SetActive(false);
    world.Step();
    struct Case {
        const char* language;
        const char* title;
        const char* cloud;
        const char* episodes;
        const char* mark;
        const char* useLocal;
        const char* take;
        const char* takeIt;
    };
    const Case cases[] = {
        {"German", "Zwei Spielst\xC3\xA4nde gefunden", "In deinem Konto", "Gewonnene Episoden", "l\xC3\xA4nger gespielt", "Dieses Ger\xC3\xA4t nutzen",
         "Du nimmst", "\xC3\x9C" "bernehmen"},
        {"English", "Two saves found", "In your account", "Episodes won", "more played", "Use this device", "You take", "Take it"},
    };
    // German is already the current language when the loop starts, while English is a change made
    // under a living window. No frame passes between SetLanguage and the checks, so the labels
    // must follow at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(texts.SetLanguage(c.language));
        EXPECT_EQ(w->SelectTitle->text, c.title);
        EXPECT_EQ(w->CloudSavePanel.Title->text, c.cloud);
        EXPECT_EQ(w->CloudSavePanel.EpisodesLabel->text, c.episodes);
        EXPECT_EQ(mark->text, c.mark);
        EXPECT_EQ(w->UseLocalSaveLabel->text, c.useLocal);
        EXPECT_EQ(w->NewSavePanel.Title->text, c.take);
        EXPECT_EQ(w->ConfirmLabel->text, c.takeIt);
        EXPECT_EQ(w->LocalSavePanel.TimeLabel->text, "scene Local time") << "no text for the time: the scene's words stay";
        Platform::StateDump::Value dump = Platform::StateDump::Produce("saveChoice", nullptr);
        // The window was never opened in this test: its labels get their words, and the dump
        // reports them, while it is closed.
        EXPECT_EQ(dump["state"], "Closed");
        EXPECT_EQ(dump["title"], c.title);
        EXPECT_EQ(dump["message"], nullptr) << "a label the scene lacks shows as null";
        EXPECT_EQ(dump["cloud"]["title"], c.cloud);
        EXPECT_EQ(dump["cloud"]["episodesLabel"], c.episodes);
        EXPECT_EQ(dump["cloud"]["mark"], c.mark);
        EXPECT_EQ(dump["local"]["mark"], nullptr) << "the hidden mark";
        EXPECT_EQ(dump["local"]["timeLabel"], "scene Local time");
        EXPECT_EQ(dump["useLocal"], c.useLocal);
        EXPECT_EQ(dump["confirm"]["new"]["title"], c.take);
        EXPECT_EQ(dump["confirm"]["confirm"], c.takeIt);
    }
    texts.Clear();
}

// A choice confirmed when no cloud save manager runs goes nowhere: asking for the manager must
// not make a plain save manager on the way (it would then write saves of its own).
TEST_F(SyncWindow, ConfirmingWithoutACloudManagerMakesNoSaveManager) {
    SyncWindowScene scene;
    world.Step();
    auto cloudCopy = std::make_shared<CloudSaveData>();
    auto localCopy = std::make_shared<CloudSaveData>();
    AddProgress(*cloudCopy, 300, {3});
    AddProgress(*localCopy, 100, {1});
    // Opened by hand with two made-up copies, because no device is booted here and so no manager
    // could open the window.
    scene.window->Open(cloudCopy, localCopy);
    world.Step();
    scene.useCloud->Press();
    world.Step();
    scene.ok->Press();
    world.Step();
    // The window closes even though nobody took the choice.
    EXPECT_FALSE(scene.window->opened);
    EXPECT_EQ(QmTest::CloudSaveManager::Instance(), nullptr);
    EXPECT_EQ(VeskSaveSystem::SaveManager::Existing(), nullptr);
    // Searches the scene as well, so that a manager object would be noticed even if the two static
    // lookups above did not know it.
    EXPECT_EQ(Platform::FindObjectOfType<VeskSaveSystem::SaveManager>(true), nullptr);
    EXPECT_EQ(cloud.restarts, 0);
}

// Both copies have 50 seconds played. Their episode counts differ, 2 in the cloud and 3 on the
// device, so the later checks can tell which copy is in which panel and which one was kept.
TEST_F(SyncWindow, ATieMarksTheLocalSaveAndChoosingItKeepsIt) {
    auto* a = cloud.Boot("A");
    AddProgress(a->Data(), 50, {2});
    cloud.SaveNow(a);
    SyncWindowScene scene;
    auto* b = cloud.Boot("B");
    AddProgress(b->Data(), 50, {3});
    world.Step(2);
    ASSERT_TRUE(scene.window->opened);
    EXPECT_FALSE(scene.bestCloud->ActiveSelf());
    EXPECT_TRUE(scene.bestLocal->ActiveSelf());
    scene.useLocal->Press();
    world.Step();
    // Choosing the local save turns the panels round: the cloud copy with 2 episodes is now the
    // one given up.
    EXPECT_EQ(scene.oldPanel.episodes->text, "2");
    EXPECT_EQ(scene.newPanel.episodes->text, "3");
    scene.ok->Press();
    world.Step();
    EXPECT_EQ(CloudSaveSyncWindow::EpisodesCount(b->DataPointer()), 3);
}

// Records the titles and answers a confirmation with no straight away, so the delete button's
// request is turned down as soon as it is asked. Titles of confirmations get the prefix "confirm "
// to set them apart from plain messages.
struct Dialogs : VeskSaveSystem::GoogleCloudSave::ICloudSaveDialogs {
    std::vector<std::string> seen;
    void ShowInfo(const std::string& title, const std::string&) override { seen.push_back(title); }
    void Confirm(const std::string& title, const std::string&, std::function<void()>, std::function<void()> no) override {
        seen.push_back("confirm " + title);
        no();
    }
};

TEST_F(SyncWindow, CloudSaveButtonsAskTheManager) {
    auto dialogs = std::make_shared<Dialogs>();
    VeskSaveSystem::GoogleCloudSave::CloudSaveDialogs::Set(dialogs);
    auto* m = cloud.Boot("A");
    // Puts a copy in the cloud first, so that the sync button meets saves that already agree.
    cloud.SaveNow(m);
    auto* syncObject = Platform::SceneObject::Create("Sync");
    syncObject->AddRectTransform();
    auto* syncButton = syncObject->AddComponent<Platform::Button>();
    syncObject->AddComponent<CloudSaveButton>();
    auto* deleteObject = Platform::SceneObject::Create("Delete");
    deleteObject->AddRectTransform();
    auto* deleteButton = deleteObject->AddComponent<Platform::Button>();
    // The type is set after the component was added, but a frame before the press. The other
    // button keeps the type it starts with, which asks for a sync.
    deleteObject->AddComponent<CloudSaveButton>()->Type = CloudSaveButton::Types::DeleteSave;
    world.Step();
    syncButton->Press();
    world.Step(2);
    deleteButton->Press();
    world.Step(2);
    // Must stop the test on a mismatch, since the next lines index into the list.
    ASSERT_EQ(dialogs->seen.size(), 2u);
    EXPECT_EQ(dialogs->seen[0], "Saves Already Synced");
    // The space at the end belongs to the title.
    EXPECT_EQ(dialogs->seen[1], "confirm Delete cloud save ");
    // Takes the recorder out again, so that later tests do not report to it.
    VeskSaveSystem::GoogleCloudSave::CloudSaveDialogs::Set(nullptr);
}

TEST_F(SyncWindow, TheIndicatorShowsWhileSavingAndTurnsEachFrame) {
    auto* m = cloud.Boot("A");
    auto* holder = Platform::SceneObject::Create("Indicator");
    auto* model = Platform::SceneObject::Create("Spinner", holder);
    auto* indicator = holder->AddComponent<VeskSaveSystem::SaveLoadIndicator>();
    indicator->Model = model;
    world.Step();
    EXPECT_FALSE(model->ActiveSelf());
    // With the worker held, the save stays in progress over several frames; otherwise it could be
    // over before the indicator is checked.
    m->HoldWorkerForTest(true);
    m->Save(true);
    // No step comes between Save and this check: the model appears as soon as the save begins.
    EXPECT_TRUE(model->ActiveSelf());
    world.Step(3);
    // Three frames make 30 degrees, so the model turns by 10 degrees a frame.
    EXPECT_NEAR(model->GetTransform().LocalEulerAngles().z, 30, 1e-3);
    // The worker has to be released before Settle, because the save cannot finish while it is
    // held.
    m->HoldWorkerForTest(false);
    cloud.saves.Settle(*m);
    EXPECT_FALSE(model->ActiveSelf());
}

}  // namespace
