/*
 * Asks the player once for consent and stores the answer. The manager's Start requests an
 * information update, its Update polls the service, and the answer handed over by a poll leads on
 * to the form. The desktop service opens the form window of the loaded scenes and saves the
 * choice; the scripted service wraps it and replaces chosen steps with an error or with silence.
 * All of them share one service slot, filled on first use. The order matters: the desktop service
 * refuses to show a form before an update has been handed over.
 */
#include "game/boot/ConsentRequest.h"

#include <sstream>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "game/ui/SheetText.h"
#include "game/ui/Window.h"
#include "platform/services/Settings.h"
#include "platform/services/StateDump.h"
#include "platform/store/PreferenceStore.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(ConsentFormWindow);
QM_REGISTER_COMPONENT(GoogleConsentRequestManager);

using Platform::Log;

// ---- the desktop service

bool WindowConsentService::ConsentRequired() const {
    std::string answer = Platform::PreferenceStore::Current().GetString(AnswerKey, "");
    // Only the two known words count as an answer; the empty default or any other stored text
    // makes the form necessary again.
    return answer != "granted" && answer != "denied";
}

void WindowConsentService::RequestConsentInfoUpdate(Done done) {
    // The information is local; it is handed over on the next poll, as a service's answer would be.
    pendingUpdate = std::move(done);
}

void WindowConsentService::Poll() {
    if (!pendingUpdate) return;
    // The callback is moved out and the member cleared before the call, so a request made from
    // inside the callback is kept for the next poll instead of being wiped.
    Done done = std::move(pendingUpdate);
    pendingUpdate = nullptr;
    // Must be set before the callback runs, because the callback may ask for the form at once and
    // that call checks this flag.
    updated = true;
    done(std::nullopt);
}

void WindowConsentService::LoadAndShowConsentFormIfRequired(Done dismissed) {
    if (!updated) {
        dismissed(std::string("the consent information was not updated before the form was asked for"));
        return;
    }
    if (!ConsentRequired()) {
        dismissed(std::nullopt);
        return;
    }
    ConsentFormWindow* form = ConsentFormWindow::Find();
    if (!form) {
        dismissed(std::string("no consent form window in the loaded scenes"));
        return;
    }
    form->Ask([dismissed](bool granted) {
        // The answer is stored and saved before the caller hears of it, so a caller that then
        // checks ConsentRequired already gets false.
        Platform::PreferenceStore::Current().SetString(AnswerKey, granted ? "granted" : "denied");
        Platform::PreferenceStore::Current().Save();
        dismissed(std::nullopt);
    });
}

// ---- the scripted fake

bool ScriptedConsentService::Parse(const std::string& text, Script& out, std::string& error) {
    // Parsing fills a local script, so out stays untouched on failure. "update=error,,form=ok"
    // skips the empty item and sets both steps; "form" without "=" has an empty answer and is
    // rejected as unknown.
    Script s;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty()) continue;
        auto eq = item.find('=');
        std::string step = item.substr(0, eq), answer = eq == std::string::npos ? "" : item.substr(eq + 1);
        Answer a;
        if (answer == "ok") a = Answer::Pass;
        else if (answer == "error") a = Answer::Error;
        else if (answer == "silent") a = Answer::Silent;
        else {
            error = "unknown answer \"" + answer + "\" for " + step + " (ok, error or silent)";
            return false;
        }
        if (step == "update") s.update = a;
        else if (step == "form") s.form = a;
        else {
            error = "unknown step \"" + step + "\" (update or form)";
            return false;
        }
    }
    out = s;
    return true;
}

void ScriptedConsentService::RequestConsentInfoUpdate(Done done) {
    // Silent drops the callback: the caller never gets an answer, as with a service that hangs.
    if (script.update == Answer::Silent) return;
    if (script.update == Answer::Error) {
        // The error is kept for Poll rather than reported here, so the caller sees it later, as it
        // would a real service's fault.
        pendingError = std::move(done);
        pendingMessage = "consent information update failed (scripted)";
        return;
    }
    inner->RequestConsentInfoUpdate(std::move(done));
}

void ScriptedConsentService::LoadAndShowConsentFormIfRequired(Done dismissed) {
    if (script.form == Answer::Silent) return;
    if (script.form == Answer::Error) {
        pendingError = std::move(dismissed);
        pendingMessage = "consent form could not be loaded (scripted)";
        return;
    }
    inner->LoadAndShowConsentFormIfRequired(std::move(dismissed));
}

void ScriptedConsentService::Poll() {
    // The inner service goes first. With "form=error" its poll hands over the update, the caller
    // asks for the form from inside that callback, and the error stored by that request is
    // delivered below in the same poll.
    inner->Poll();
    if (!pendingError) return;
    Done done = std::move(pendingError);
    pendingError = nullptr;
    done(pendingMessage);
}

// ---- the service in use

namespace {
std::shared_ptr<IConsentService>& ConsentServiceSlot() {
    static std::shared_ptr<IConsentService> service;
    return service;
}
}  // namespace

IConsentService& ConsentServices::Current() {
    // The setting is read only while the slot is empty, so a later change has no effect until
    // Set(nullptr) clears the slot. A script that does not parse is logged and the desktop service
    // is used.
    if (!ConsentServiceSlot()) {
        auto desktop = std::make_shared<WindowConsentService>();
        std::string fake = Platform::Settings::Get("Consent.Fake", "");
        ScriptedConsentService::Script script;
        std::string error;
        if (!fake.empty() && ScriptedConsentService::Parse(fake, script, error))
            ConsentServiceSlot() = std::make_shared<ScriptedConsentService>(desktop, script);
        else {
            if (!fake.empty()) Log::Error("Setting Consent.Fake: " + error);
            ConsentServiceSlot() = desktop;
        }
    }
    return *ConsentServiceSlot();
}

void ConsentServices::Set(std::shared_ptr<IConsentService> service) { ConsentServiceSlot() = std::move(service); }

// ---- the form window

ConsentFormWindow* ConsentFormWindow::Find() { return Platform::FindObjectOfType<ConsentFormWindow>(true); }

void ConsentFormWindow::Describe(Platform::FieldVisitor& f) {
    f("AgreeButton", AgreeButton);
    f("DeclineButton", DeclineButton);
    f("Title", Title);
    f("Message", Message);
    f("AgreeLabel", AgreeLabel);
    f("DeclineLabel", DeclineLabel);
}

void ConsentFormWindow::Awake() {
    // What the form shows, as the player reads it.
    dump = Platform::StateDumpSection("consent", [this] {
        // The text fields are optional, so a missing one is dumped as null.
        auto words = [](Platform::Text* t) { return t ? Platform::StateDump::Value(t->text) : nullptr; };
        VeskPack::UI::Window* window = Window();
        return Platform::StateDump::Value{{"state", window ? VeskPack::UI::Window::StateName(window->CurrentWindowState) : "Closed"},
                                          {"title", words(Title.Get())},
                                          {"message", words(Message.Get())},
                                          {"agree", words(AgreeLabel.Get())},
                                          {"decline", words(DeclineLabel.Get())}};
    });
}

void ConsentFormWindow::OnDestroy() {
    languageChanged.Reset();
    dump.Reset();
}

void ConsentFormWindow::ShowTexts() {
    ShowSheetText(Title.Get(), TitleKey);
    ShowSheetText(Message.Get(), MessageKey);
    ShowSheetText(AgreeLabel.Get(), AgreeKey);
    ShowSheetText(DeclineLabel.Get(), DeclineKey);
}

void ConsentFormWindow::Start() {
    ShowTexts();
    // The callback captures this, which is why OnDestroy resets the subscription.
    languageChanged = Platform::Localization::Current().LanguageChanged.Add([this] { ShowTexts(); });
    if (Platform::Button* agree = AgreeButton.Get()) clicks += agree->onClick.Add([this] { Answer(true); });
    if (Platform::Button* decline = DeclineButton.Get()) clicks += decline->onClick.Add([this] { Answer(false); });
}

void ConsentFormWindow::Ask(std::function<void(bool)> answered) {
    pending = std::move(answered);
    Open();
}

void ConsentFormWindow::Answer(bool granted) {
    // Taking the callback out first means a second click finds nothing to answer. The window
    // closes before the call, so whatever the callback opens is not closed again here.
    auto answered = std::move(pending);
    pending = nullptr;
    Close();
    if (answered) answered(granted);
}

// ---- the manager

void GoogleConsentRequestManager::Start() {
    Log::Info("Consent Request is going..");
    // The answer may come after this component is gone. The reference is tested in the callback,
    // where a raw this could dangle.
    Platform::Ref<GoogleConsentRequestManager> self(this);
    ConsentServices::Current().RequestConsentInfoUpdate([self](std::optional<std::string> error) {
        if (error) {
            Log::Error(*error);
            return;
        }
        Log::Info("Consent Request Success!");
        if (!self) return;  // the scene went away meanwhile: no form over another scene
        ConsentServices::Current().LoadAndShowConsentFormIfRequired([](std::optional<std::string> formError) {
            if (formError) Log::Error(*formError);
            else Log::Info("Consent has been gathered!");
        });
    });
}

// Stored answers are handed over only by this call, so they wait while the component does not
// update.
void GoogleConsentRequestManager::Update() { ConsentServices::Current().Poll(); }

}  // namespace Quillmere
