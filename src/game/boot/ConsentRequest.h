#pragma once
// The consent request of the advertising platform. On its first frame GoogleConsentRequestManager
// asks the consent service to update the consent information and, when that succeeds, to load
// and show the consent form if one is required. Errors are logged and the game goes on.
//
// The consent service is ours: the desktop one asks the player in ConsentFormWindow (a window of
// the main scene) and remembers the answer in the device preferences ("Consent.Answer": "granted"
// or "denied"), so the form is shown until it is answered once. A scriptable fake plays the
// service's faults; the setting "Consent.Fake" puts it in place, e.g. "update=error" or
// "form=error" (steps: update=ok|error|silent, form=ok|error|silent).
//
// The form's title, question and button labels come from the text sheets ("Consent.*") in the
// current language and follow a language change; a key the sheets lack leaves the scene's words.
// The driver's dump shows them as "consent".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ui/WindowBehaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/services/StateDumpSection.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Quillmere {

class IConsentService {
public:
    using Done = std::function<void(std::optional<std::string> error)>;
    virtual ~IConsentService() = default;
    // Refreshes the consent information; done(error or nothing), later, on the main thread.
    virtual void RequestConsentInfoUpdate(Done done) = 0;
    // Shows the form when consent is required; done(form error or nothing) once it is dismissed
    // (at once when no form is required).
    virtual void LoadAndShowConsentFormIfRequired(Done dismissed) = 0;
    // Whether the form must still be shown.
    virtual bool ConsentRequired() const = 0;
    // Called once per frame on the main thread: hands answers over.
    virtual void Poll() {}
};

// The desktop service: the form is ConsentFormWindow, the answer a device preference.
class WindowConsentService : public IConsentService {
public:
    static constexpr const char* AnswerKey = "Consent.Answer";
    void RequestConsentInfoUpdate(Done done) override;
    void LoadAndShowConsentFormIfRequired(Done dismissed) override;
    bool ConsentRequired() const override;
    void Poll() override;

private:
    Done pendingUpdate;
    bool updated = false;
};

// Plays the faults of a consent service over another one.
class ScriptedConsentService : public IConsentService {
public:
    enum class Answer { Pass, Error, Silent };
    struct Script {
        Answer update = Answer::Pass;
        Answer form = Answer::Pass;
    };
    ScriptedConsentService(std::shared_ptr<IConsentService> inner, Script script) : inner(std::move(inner)), script(script) {}
    // False with the reason for an unknown step or answer.
    static bool Parse(const std::string& text, Script& out, std::string& error);
    void RequestConsentInfoUpdate(Done done) override;
    void LoadAndShowConsentFormIfRequired(Done dismissed) override;
    bool ConsentRequired() const override { return inner->ConsentRequired(); }
    void Poll() override;

private:
    std::shared_ptr<IConsentService> inner;
    Script script;
    Done pendingError;
    std::string pendingMessage;
};

class ConsentServices {
public:
    // The service in use: the scripted fake when "Consent.Fake" is set, else the desktop one.
    static IConsentService& Current();
    static void Set(std::shared_ptr<IConsentService> service);  // null: the default again
};

class ConsentFormWindow : public VeskPack::UI::WindowBehaviour {
public:
    QM_TYPE(ConsentFormWindow)
    static constexpr const char* TitleKey = "Consent.Title";
    static constexpr const char* MessageKey = "Consent.Message";
    static constexpr const char* AgreeKey = "Consent.Agree";
    static constexpr const char* DeclineKey = "Consent.Decline";

    Platform::Ref<Platform::Button> AgreeButton;
    Platform::Ref<Platform::Button> DeclineButton;
    // Optional: the words of the form, shown from the sheets.
    Platform::Ref<Platform::Text> Title;
    Platform::Ref<Platform::Text> Message;
    Platform::Ref<Platform::Text> AgreeLabel;
    Platform::Ref<Platform::Text> DeclineLabel;

    static ConsentFormWindow* Find();
    // Opens the form; answered(granted) when the player chooses.
    void Ask(std::function<void(bool granted)> answered);
    void Answer(bool granted);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    void ShowTexts();
    std::function<void(bool)> pending;
    Platform::SubscriptionBag clicks;
    Platform::Subscription languageChanged;
    Platform::StateDumpSection dump;
};

class GoogleConsentRequestManager : public Platform::Component {
public:
    QM_TYPE(GoogleConsentRequestManager)
    void Start() override;
    void Update() override;
};

}  // namespace Quillmere
