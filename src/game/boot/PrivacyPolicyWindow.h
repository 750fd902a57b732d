#pragma once
// The privacy-policy notice: shown at once over the game until the player closes it once; closing
// it (read or not) counts as accepting, and the flag "PrivacyPolicyAccepted" travels with the save.
// Its text links the privacy policy and the terms of use; the buttons open them in the browser.
// The title, the text and the button labels come from the text sheets (TitleKey, TextKey,
// AcceptKey, the buttons' keys) in the current language and follow a language change; a key the
// sheets lack leaves the scene's own words. The driver's dump shows them as "privacy".
//
// The two addresses are the settings "Resources.PrivacyPolicyURL" and "Resources.TermOfUseURL":
// an http(s) or file address, or a path inside the content folder (the shipped documents).
#include <string>

#include "game/ui/ButtonBehaviour.h"
#include "game/ui/WindowBehaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/services/StateDumpSection.h"

namespace Platform {
class Text;
}

namespace Quillmere {

class ResourcesLinks {
public:
    static std::string PrivacyPolicyURL();
    static std::string TermOfUseURL();
    // A setting's address as the browser takes it (a content path becomes a file address).
    static std::string Resolve(const std::string& value);
};

class PrivacyPolicyWindow : public VeskPack::UI::WindowBehaviour {
public:
    QM_TYPE(PrivacyPolicyWindow)
    static constexpr const char* AcceptedKey = "PrivacyPolicyAccepted";
    static constexpr const char* TextKey = "Privacy_PolicyText";
    static constexpr const char* TitleKey = "Privacy.Title";
    static constexpr const char* AcceptKey = "Privacy.Accept";

    Platform::Ref<Platform::Text> Description;
    Platform::Ref<Platform::Text> Title;        // optional
    Platform::Ref<Platform::Text> AcceptLabel;  // optional: the label of the closing button

    static bool IsAccepted();
    // "<link=\"URL\"><color=#4BB3ED>" for a link's opening.
    static std::string LinkOpening(const std::string& url);

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnClose() override;

private:
    void ShowTexts();
    Platform::Subscription languageChanged;
    Platform::StateDumpSection dump;
};

class PrivacyPolicyButton : public Quillmere::UI::ButtonBehaviour {
public:
    QM_TYPE(PrivacyPolicyButton)
    enum class Types { PrivacyPolicy = 0, TermOfUse = 1 };
    static constexpr const char* PrivacyPolicyKey = "Privacy.PrivacyPolicy";
    static constexpr const char* TermOfUseKey = "Privacy.TermsOfUse";
    Types Type = Types::PrivacyPolicy;
    Platform::Ref<Platform::Text> Label;  // optional: shows the document's name from the sheets
    void OnClick() override;
    void Describe(Platform::FieldVisitor& f) override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowLabel();
    Platform::Subscription languageChanged;
};

class PrivacyPolicyButton_Load : public Quillmere::UI::ButtonBehaviour {
public:
    QM_TYPE(PrivacyPolicyButton_Load)
    std::string URL;
    void OnClick() override;
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere
