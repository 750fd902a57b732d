// The screens around the launch: the level-load cover window and its manager, the spare loading
// window, the planet loading canvas, the privacy notice, the consent request, the generic scene
// loader, and the browser links.
#include <gtest/gtest.h>

#include "game/boot/ConsentRequest.h"
#include "game/boot/LoadWindow.h"
#include "game/boot/PrivacyPolicyWindow.h"
#include "game/boot/SceneLoader.h"
#include "game/fixtures/FlowWorld.h"
#include "game/screens/ProgressBar.h"
#include "game/ui/Window.h"
#include "platform/services/StateDump.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/PreferenceStore.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace Quillmere;
using VeskPack::UI::Window;

namespace {

// Close and open are set to happen instantly, so tests can check the open state after a step or
// two without waiting for an animation. Both fields are set right after AddComponent and before
// the world steps; callers likewise finish wiring the object before their first step.
Window* MakeWindow(const std::string& name, Window::WindowStatesAwake awake = Window::WindowStatesAwake::Close) {
    auto* w = Platform::SceneObject::Create(name)->AddComponent<Window>();
    w->Close_OpenMethod = Window::PanelOpenCloseMethods::Instantly;
    w->stateOnAwake = awake;
    return w;
}

// Shared base for the window, privacy and consent tests; the two fixtures derived from it inherit
// both the builder and the clean-up below.
class LoadScreens : public QmTest::FlowTest {
protected:
    // The URL handler, the list of opened addresses and the consent service are static state that
    // outlives a test. One test's handler captures a local vector by reference, so it has to be
    // removed before another test can call it. Doing this in the destructor also covers a test
    // that stops early at a failed ASSERT.
    ~LoadScreens() override {
        Platform::UrlOpener::SetHandler({});
        Platform::UrlOpener::ClearOpened();
        ConsentServices::Set(nullptr);
    }
    // The load window, its Window and the progress bar share one object, while the bar's image is
    // a child. No percent text or curves are set here; a test that needs them adds them before its
    // first step.
    LoadWindow* MakeLoadWindow(const std::string& name) {
        Window* w = MakeWindow(name);
        auto* load = w->Object().AddComponent<LoadWindow>();
        auto* barImage = Platform::SceneObject::Create("Bar", &w->Object())->AddComponent<Platform::Image>();
        auto* bar = w->Object().AddComponent<ProgressBar>();
        bar->Bar = barImage;
        load->ProgressBar = bar;
        return load;
    }
};

TEST_F(LoadScreens, ALoadWindowClosesItselfAfterItsTimeAndAZeroTimeKeepsThePreviousOne) {
    LoadWindow* w = MakeLoadWindow("LoadLevel");
    world.Step();
    struct Case {
        float autoClose;
        float expectedMax;
    };
    // The cases share one window, so their order matters. 0 first gives the default limit of 10,
    // then 30 replaces it, and the last 0 yields 30 rather than 10, because a zero leaves the
    // stored limit alone.
    for (Case c : {Case{0, 10}, Case{30, 30}, Case{0, 30}}) {
        SCOPED_TRACE(c.autoClose);
        w->Open(true, c.autoClose);
        world.Step();
        EXPECT_FLOAT_EQ(w->MaxOpenTime, c.expectedMax);
        EXPECT_TRUE(w->IsOpenOrOpening());
        // Stops half a second short of the limit, then passes it. With a limit of 10 the window is
        // still open at about 9.5 seconds and closed at about 10.5, which also leaves it closed
        // for the next case.
        world.StepSeconds(c.expectedMax - 0.5);
        EXPECT_TRUE(w->IsOpenOrOpening());
        world.StepSeconds(1);
        EXPECT_FALSE(w->IsOpenOrOpening()) << "closed by its own timer";
    }
}

TEST_F(LoadScreens, TheCannedRunOfALoadWindowShowsWholePercents) {
    LoadWindow* w = MakeLoadWindow("LoadLevel");
    auto* label = Platform::SceneObject::Create("Percent", &w->Object())->AddComponent<Platform::Text>();
    w->ProgressBar->Text = label;
    // A straight line from 0 to 1. Read directly in seconds it would give 75% at 0.75 seconds, yet
    // the label below must show 100% by then, so the canned run finishes sooner than the curve's
    // own time axis suggests.
    w->LoadCurves = {Platform::AnimationCurve::Linear(0, 0, 1, 1)};
    world.Step();
    w->Open(true, 0);
    world.StepSeconds(0.25);
    std::string mid = label->text;
    // An ASSERT, because calling back() on an empty string is undefined.
    ASSERT_FALSE(mid.empty());
    EXPECT_EQ(mid.back(), '%');
    EXPECT_NE(mid, "0%");
    world.StepSeconds(0.5);
    EXPECT_EQ(label->text, "100%");
    EXPECT_FLOAT_EQ(w->ProgressBar->Bar->fillAmount, 1.0f);
}

TEST_F(LoadScreens, TheManagerFindsWindowsByNameAndFallsBackToTheFirst) {
    LoadWindow* level = MakeLoadWindow("LoadLevel");
    LoadWindow* bar = MakeLoadWindow("Rotated");
    auto* manager = Platform::SceneObject::Create("Manager")->AddComponent<LoadWindowManager>();
    // The second id differs from its object's name: "RotatedBar" points to the object "Rotated".
    // Lookup therefore has to go by the id in this list and not by the object name.
    manager->Windows = {{"LoadLevel", level}, {"RotatedBar", bar}};
    world.Step();
    EXPECT_EQ(manager->GetWindow("RotatedBar"), bar);
    // An unknown id still gives a usable window, the first in the list, so the error in the log is
    // the sign of a mistyped id.
    EXPECT_EQ(manager->GetWindow("Nothing"), level);
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "Cant find load window with id: Nothing"));
    EXPECT_FALSE(LoadWindowManager::IsAnyWindowOpen());
    // Opening and closing go through static calls that reach the manager made above. A step
    // follows each call before the open state is read.
    LoadWindowManager::OpenWindow("RotatedBar", false, 0);
    world.Step();
    EXPECT_TRUE(LoadWindowManager::IsAnyWindowOpen());
    LoadWindowManager::CloseWindow("RotatedBar");
    world.Step();
    EXPECT_FALSE(LoadWindowManager::IsAnyWindowOpen());
}

TEST_F(LoadScreens, TheSpareLoadingWindowTakesOutsideProgressOnlyWithoutTheCannedRun) {
    Window* w = MakeWindow("Loading");
    auto* loading = w->Object().AddComponent<LoadingWindow>();
    loading->Bar = Platform::SceneObject::Create("Bar", &w->Object())->AddComponent<Platform::Image>();
    world.Step();
    loading->Open();
    world.Step();
    // The flag simulateLoad is not set before this point, so the log line shows that the canned
    // run is on by default.
    EXPECT_TRUE(world.log().Contains("Simulate!"));
    EXPECT_FLOAT_EQ(loading->Bar->fillAmount, 0.0f);
    loading->UpdateBarExternal(0.7f);
    EXPECT_FLOAT_EQ(loading->Bar->fillAmount, 0.0f) << "the canned run owns the bar";
    // The flag takes effect at the next UpdateBarExternal call; the window need not be reopened.
    // The same 0.7 that was ignored a moment ago now reaches the bar.
    loading->simulateLoad = false;
    loading->UpdateBarExternal(0.7f);
    EXPECT_FLOAT_EQ(loading->Bar->fillAmount, 0.7f);
    loading->Close();
    world.Step();
    EXPECT_TRUE(w->IsClosedOrClosing());
}

TEST_F(LoadScreens, TheLoadCanvasGoesFromTheMenuToTheLevelAndBack) {
    auto* canvas = Platform::SceneObject::Create("LoadCanvas")->AddComponent<LoadCanvas>();
    world.Step();
    LevelSO* level = MakeLevel("Forest", "forest");
    canvas->Load(level);
    // The flag is raised inside Load itself, before a frame has passed, and drops within the two
    // steps that follow.
    EXPECT_TRUE(canvas->isLoading);
    world.Step(2);
    EXPECT_FALSE(canvas->isLoading);
    EXPECT_TRUE(screens->Called("open game"));
    // The number travels through to the menu: unloading with 3 ends in the recorded call "open
    // menu 3".
    canvas->Unload(3, level);
    world.Step(2);
    EXPECT_FALSE(canvas->isLoading);
    EXPECT_TRUE(screens->Called("open menu 3"));
}

class PrivacyNotice : public LoadScreens {
protected:
    PrivacyPolicyWindow* MakeNotice() {
        Window* w = MakeWindow("Privacy");
        auto* notice = w->Object().AddComponent<PrivacyPolicyWindow>();
        notice->Description = Platform::SceneObject::Create("Text", &w->Object())->AddComponent<Platform::Text>();
        // A placeholder, so that the text put in by the notice can be told from the scene's own.
        notice->Description->SetText("unchanged");
        return notice;
    }
};

TEST_F(PrivacyNotice, ShownUntilClosedOnceAndClosingCountsAsAccepting) {
    PrivacyPolicyWindow* notice = MakeNotice();
    world.Step();
    // MakeWindow asks for a closed window on awake, so finding it open means the notice opened it
    // because no acceptance was stored.
    EXPECT_FALSE(notice->Window()->IsClosedOrClosing()) << "open at once for a new player";
    EXPECT_FALSE(PrivacyPolicyWindow::IsAccepted());
    notice->Close();  // closed without reading
    world.Step();
    EXPECT_EQ(game.Prefs().GetInt("PrivacyPolicyAccepted"), 1);
    // The next start: the notice stays closed.
    PrivacyPolicyWindow* again = MakeNotice();
    // The second notice shares the preferences with the first, so the stored 1 keeps it closed,
    // just as it would after a restart.
    world.Step();
    EXPECT_TRUE(again->Window()->IsClosedOrClosing());
}

TEST_F(PrivacyNotice, TheTextLinksBothDocumentsAndTheButtonsOpenThem) {
    // The localization object is shared by the tests; it is emptied before loading and again at
    // the end so that keys don't leak from one test to another.
    Platform::Localization::Current().Clear();
    Platform::Localization::Current().LoadSheetText("Key,English\nPrivacy_PolicyText,\"Read {0}this{1} and {2}that{3}.\"\n", "privacy");
    std::vector<std::string> opened;
    // Records the addresses instead of opening them. The fixture's destructor removes this
    // handler.
    Platform::UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
    PrivacyPolicyWindow* notice = MakeNotice();
    world.Step();
    std::string policy = ResourcesLinks::PrivacyPolicyURL(), terms = ResourcesLinks::TermOfUseURL();
    // Searching backwards from position 0 can match only at the start, so this checks the prefix:
    // the policy resolves to a local file address.
    EXPECT_EQ(policy.rfind("file://", 0), 0u) << policy;
    // The placeholders work in pairs: {0} and {2} become an opening link with its colour, {1} and
    // {3} the closing tags. The word between them stays in the sheet, where a translator can
    // change it.
    EXPECT_EQ(notice->Description->text, "Read <link=\"" + policy + "\"><color=#4BB3ED>this</color></link> and <link=\"" + terms +
                                             "\"><color=#4BB3ED>that</color></link>.");
    EXPECT_EQ(Platform::RichText::Strip(notice->Description->text), "Read this and that.");
    // This button stands outside the notice, so it must find its address from its Type alone.
    auto* button = Platform::SceneObject::Create("Terms")->AddComponent<Platform::Button>();
    auto* link = button->Object().AddComponent<PrivacyPolicyButton>();
    link->Type = PrivacyPolicyButton::Types::TermOfUse;
    world.Step();
    button->Press();
    // Guards the index on the next line and also shows that one press opens one address.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], terms);
    Platform::Localization::Current().Clear();
}

// The title, the button labels and the text come from the sheets in the current language and
// follow a language change; a key the sheets lack leaves the scene's words.
TEST_F(PrivacyNotice, ItsTitleAndButtonsSpeakTheChosenLanguage) {
    Platform::Localization& texts = Platform::Localization::Current();
    texts.Clear();
    // There is deliberately no key for the terms button, which tests the fallback. A hex escape
    // swallows the hex digits that follow it; here the letter "r" ends it. A following letter from
    // a to f would need the string to be split.
    texts.LoadSheetText("Key,English,German\n"
                        "Privacy.Title,Privacy,Datenschutz\n"
                        "Privacy.Accept,Accept,Akzeptieren\n"
                        "Privacy.PrivacyPolicy,Privacy Policy,Datenschutzerkl\xC3\xA4rung\n"
                        "Privacy_PolicyText,\"Read {0}this{1}.\",\"Lies {0}das{1}.\"\n",
                        "privacy");
    ASSERT_TRUE(texts.SetLanguage("German"));
    PrivacyPolicyWindow* notice = MakeNotice();
    // Gives a label its own scene text, so a label that was left alone can be told from one filled
    // from the sheets.
    auto label = [&](const char* name) {
        auto* t = Platform::SceneObject::Create(name, &notice->Object())->AddComponent<Platform::Text>();
        t->SetText(std::string("scene ") + name);
        return t;
    };
    notice->Title = label("Title");
    notice->AcceptLabel = label("Accept");
    PrivacyPolicyButton* buttons[2];
    for (auto type : {PrivacyPolicyButton::Types::PrivacyPolicy, PrivacyPolicyButton::Types::TermOfUse}) {
        auto* o = Platform::SceneObject::Create(type == PrivacyPolicyButton::Types::PrivacyPolicy ? "Policy" : "Terms", &notice->Object());
        o->AddComponent<Platform::Button>();
        // The enum value is the array index, so the checks below rely on PrivacyPolicy being 0 and
        // TermOfUse being 1.
        PrivacyPolicyButton* b = buttons[static_cast<int>(type)] = o->AddComponent<PrivacyPolicyButton>();
        b->Type = type;
        b->Label = Platform::SceneObject::Create("Label", o)->AddComponent<Platform::Text>();
        b->Label->SetText("scene label");
    }
    world.Step();
    EXPECT_EQ(notice->Title->text, "Datenschutz");
    EXPECT_EQ(notice->AcceptLabel->text, "Akzeptieren");
    EXPECT_EQ(buttons[0]->Label->text, "Datenschutzerkl\xC3\xA4rung");
    EXPECT_EQ(buttons[1]->Label->text, "scene label") << "no text for the terms: the scene's words stay";
    EXPECT_EQ(Platform::RichText::Strip(notice->Description->text), "Lies das.");
    // The dump gives the description without its link and colour tags, so its text equals the
    // stripped one.
    Platform::StateDump::Value dump = Platform::StateDump::Produce("privacy", nullptr);
    EXPECT_EQ(dump["state"], "Opened");
    EXPECT_EQ(dump["title"], "Datenschutz");
    EXPECT_EQ(dump["text"], "Lies das.");
    EXPECT_EQ(dump["privacyPolicy"], "Datenschutzerkl\xC3\xA4rung");

    // No step follows the language change: the labels must already have the new words when
    // SetLanguage returns.
    ASSERT_TRUE(texts.SetLanguage("English"));
    EXPECT_EQ(notice->Title->text, "Privacy");
    EXPECT_EQ(notice->AcceptLabel->text, "Accept");
    EXPECT_EQ(buttons[0]->Label->text, "Privacy Policy");
    EXPECT_EQ(Platform::RichText::Strip(notice->Description->text), "Read this.");
    texts.Clear();
}

// A plain TEST, since these checks need no world or scene.
TEST(UrlOpener, OnlyWebAndFileAddressesWithoutSpacesAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    // Openable addresses start with https, http or file. A space or line break spoils an otherwise
    // good address, and text without a scheme, such as "--help" or the empty string, is refused.
    for (Case c : {Case{"https://example.org/privacy", true}, Case{"http://example.org", true}, Case{"file:///tmp/a.html", true},
                   Case{"javascript:alert(1)", false}, Case{"https://example.org/a b", false}, Case{"--help", false},
                   Case{"https://example.org/\n", false}, Case{"", false}})
        EXPECT_EQ(Platform::UrlOpener::IsOpenable(c.url), c.openable) << c.url;
    // The refusal is an empty string, which IsOpenable turns down as shown above. A full web
    // address passes through Resolve unchanged.
    EXPECT_EQ(ResourcesLinks::Resolve("../outside.html"), "") << "a content path never leaves the content folder";
    EXPECT_EQ(ResourcesLinks::Resolve("https://example.org/x"), "https://example.org/x");
}

class Consent : public LoadScreens {
protected:
    // The form starts closed, so a test that finds it open knows the consent request opened it.
    ConsentFormWindow* MakeForm() {
        Window* w = MakeWindow("Consent");
        auto* form = w->Object().AddComponent<ConsentFormWindow>();
        form->AgreeButton = Platform::SceneObject::Create("Agree", &w->Object())->AddComponent<Platform::Button>();
        form->DeclineButton = Platform::SceneObject::Create("Decline", &w->Object())->AddComponent<Platform::Button>();
        return form;
    }
};

TEST_F(Consent, TheDesktopFormAsksOnceAndRemembersTheAnswer) {
    // The service is set before the manager exists, so the manager finds it when it starts its
    // request.
    ConsentServices::Set(std::make_shared<WindowConsentService>());
    ConsentFormWindow* form = MakeForm();
    Platform::SceneObject::Create("Consent manager")->AddComponent<GoogleConsentRequestManager>();
    world.Step(3);
    EXPECT_TRUE(world.log().Contains("Consent Request is going.."));
    EXPECT_TRUE(world.log().Contains("Consent Request Success!"));
    EXPECT_FALSE(form->Window()->IsClosedOrClosing()) << "the form asks";
    form->DeclineButton->Press();
    world.Step();
    EXPECT_TRUE(form->Window()->IsClosedOrClosing());
    // Declining also completes the request: the log reports gathered consent for a "denied"
    // answer.
    EXPECT_TRUE(world.log().Contains("Consent has been gathered!"));
    EXPECT_EQ(Platform::PreferenceStore::Current().GetString(WindowConsentService::AnswerKey), "denied");
    // Asked again (the next start): no form.
    ConsentServices::Set(std::make_shared<WindowConsentService>());
    // The service was replaced by a new object just above, so the earlier answer can come only
    // from the stored preference.
    Platform::SceneObject::Create("Consent manager 2")->AddComponent<GoogleConsentRequestManager>();
    world.Step(3);
    EXPECT_TRUE(form->Window()->IsClosedOrClosing());
}

TEST_F(Consent, ServiceErrorsAreLoggedAndTheGameGoesOn) {
    for (const char* script : {"update=error", "form=error"}) {
        SCOPED_TRACE(script);
        ScriptedConsentService::Script s;
        std::string error;
        ASSERT_TRUE(ScriptedConsentService::Parse(script, s, error)) << error;
        // The scripted service wraps the window service and makes the named stage fail: "update"
        // is the request for information, "form" the form itself.
        ConsentServices::Set(std::make_shared<ScriptedConsentService>(std::make_shared<WindowConsentService>(), s));
        // Cleared in each round, so the count of one error below belongs to this script alone.
        world.log().Clear();
        ConsentFormWindow* form = MakeForm();
        Platform::SceneObject::Create("Consent manager")->AddComponent<GoogleConsentRequestManager>();
        world.Step(3);
        EXPECT_EQ(world.log().Count(Platform::LogLevel::Error), 1u);
        EXPECT_FALSE(world.log().Contains("Consent has been gathered!"));
        EXPECT_TRUE(form->Window()->IsClosedOrClosing());
    }
    ScriptedConsentService::Script s;
    std::string error;
    // Two kinds of bad script: a known key with an unknown value, then an unknown key.
    EXPECT_FALSE(ScriptedConsentService::Parse("form=maybe", s, error));
    EXPECT_FALSE(ScriptedConsentService::Parse("popup=ok", s, error));
}

// The form's title, question and buttons come from the sheets in the current language and follow
// a language change; a key the sheets lack leaves the scene's words. The dump shows them.
TEST_F(Consent, TheFormSpeaksTheChosenLanguage) {
    Platform::Localization& texts = Platform::Localization::Current();
    texts.Clear();
    texts.LoadSheetText("Key,English,German\n"
                        "Consent.Title,Your choice,Deine Wahl\n"
                        "Consent.Message,May we?,D\xC3\xBCrfen wir?\n"
                        "Consent.Agree,Consent,Zustimmen\n",
                        "consent");
    ASSERT_TRUE(texts.SetLanguage("German"));
    ConsentFormWindow* form = MakeForm();
    auto label = [&](Platform::SceneObject& parent, const char* name) {
        auto* t = Platform::SceneObject::Create(name, &parent)->AddComponent<Platform::Text>();
        t->SetText(std::string("scene ") + name);
        return t;
    };
    form->Title = label(form->Object(), "Title");
    form->Message = label(form->Object(), "Message");
    // The two button labels get the same object name and so the same text "scene Label", which the
    // decline checks below expect in both languages.
    form->AgreeLabel = label(form->AgreeButton->Object(), "Label");
    form->DeclineLabel = label(form->DeclineButton->Object(), "Label");
    world.Step();
    struct Case {
        const char* language;
        const char* title;
        const char* message;
        const char* agree;
    };
    // German is already active in the first round; choosing it again must still return true. The
    // second round then tests a real change.
    for (const Case& c : {Case{"German", "Deine Wahl", "D\xC3\xBCrfen wir?", "Zustimmen"}, Case{"English", "Your choice", "May we?", "Consent"}}) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(texts.SetLanguage(c.language));
        EXPECT_EQ(form->Title->text, c.title);
        EXPECT_EQ(form->Message->text, c.message);
        EXPECT_EQ(form->AgreeLabel->text, c.agree);
        EXPECT_EQ(form->DeclineLabel->text, "scene Label") << "no text for the decline button: the scene's words stay";
        Platform::StateDump::Value dump = Platform::StateDump::Produce("consent", nullptr);
        // No consent manager is made here, so the form stays closed, and the dump must still
        // report its texts.
        EXPECT_EQ(dump["state"], "Closed");
        EXPECT_EQ(dump["title"], c.title);
        EXPECT_EQ(dump["message"], c.message);
        EXPECT_EQ(dump["agree"], c.agree);
        EXPECT_EQ(dump["decline"], "scene Label");
    }
    texts.Clear();
}

TEST_F(LoadScreens, TheSceneLoaderReplacesTheScenesAndTheButtonNeedsAName) {
    // The scenes are registered as text under a file name; the loader is later asked for "Other"
    // without the ending.
    Platform::Assets::Get().LoadText(R"({"scene": "Other", "objects": [{"name": "OtherMarker"}]})", "Other.json", "test");
    // The reference 2 in LoadingText points to the Text component with id 2 in the child object.
    Platform::Assets::Get().LoadText(
        R"({"scene": "LoadingScreen", "objects": [{"name": "UI", "components": [{"type": "LoadingScreenUI", "LoadingText": {"ref": 2}}],
            "children": [{"name": "Text", "components": [{"type": "Text", "id": 2}]}]}]})",
        "LoadingScreen.json", "test");
    auto* buttonObject = Platform::SceneObject::Create("Go");
    auto* button = buttonObject->AddComponent<Platform::Button>();
    auto* go = buttonObject->AddComponent<VeskPack::Load::LoadingSceneButton>();
    world.Step();
    // SceneName has not been set yet, so this press logs an error naming the button's object.
    button->Press();
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "No scene selected in the button : Go"));
    go->SceneName = "Other";
    button->Press();
    world.Step();
    // The loading screen is a scene of its own and must be there one step after the press.
    ASSERT_NE(world.engine().FindScene("LoadingScreen"), nullptr);
    world.StepSeconds(1.2);
    ASSERT_NE(world.engine().FindScene("Other"), nullptr);
    world.Step(2);
    EXPECT_EQ(world.engine().FindScene("LoadingScreen"), nullptr) << "the loading screen went with the scenes it replaced";
    // The button lived in a replaced scene, so it is searched for by type; the pointers button and
    // go must not be used after this point.
    EXPECT_EQ(Platform::FindObjectOfType<VeskPack::Load::LoadingSceneButton>(), nullptr);
}

TEST_F(LoadScreens, ReloadingWithNoSceneActiveSaysSoAndLoadsNothing) {
    // The persistent scene stays loaded, which is why the test compares scene counts instead of
    // expecting zero.
    for (Platform::Scene* scene : world.engine().LoadedScenes())
        if (scene != &world.engine().PersistentScene()) world.engine().UnloadSceneImmediate(scene);
    // The test's precondition: the persistent scene alone does not count as an active scene.
    ASSERT_EQ(world.engine().ActiveScene(), nullptr);
    size_t scenes = world.engine().LoadedScenes().size();
    VeskPack::Load::SceneLoader::ReloadScene(false);
    world.Step(2);
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "no scene is active"));
    EXPECT_EQ(world.engine().LoadedScenes().size(), scenes);
}

}  // namespace
