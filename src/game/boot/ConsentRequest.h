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
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ui/WindowBehaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Platform {
class Button;
}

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
    Platform::Ref<Platform::Button> AgreeButton;
    Platform::Ref<Platform::Button> DeclineButton;

    static ConsentFormWindow* Find();
    // Opens the form; answered(granted) when the player chooses.
    void Ask(std::function<void(bool granted)> answered);
    void Answer(bool granted);

    void Start() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    std::function<void(bool)> pending;
    Platform::SubscriptionBag clicks;
};

class GoogleConsentRequestManager : public Platform::Component {
public:
    QM_TYPE(GoogleConsentRequestManager)
    void Start() override;
    void Update() override;
};

}  // namespace Quillmere
