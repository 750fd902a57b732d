#pragma once
// The privacy-policy notice: shown at once over the game until the player closes it once; closing
// it (read or not) counts as accepting, and the flag "PrivacyPolicyAccepted" travels with the save.
// Its text links the privacy policy and the terms of use; the buttons open them in the browser.
//
// The two addresses are the settings "Resources.PrivacyPolicyURL" and "Resources.TermOfUseURL":
// an http(s) or file address, or a path inside the content folder (the shipped documents).
#include <string>

#include "game/ui/ButtonBehaviour.h"
#include "game/ui/WindowBehaviour.h"
#include "platform/engine/Component.h"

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

    Platform::Ref<Platform::Text> Description;

    static bool IsAccepted();
    // "<link=\"URL\"><color=#4BB3ED>" for a link's opening.
    static std::string LinkOpening(const std::string& url);

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void OnClose() override;
};

class PrivacyPolicyButton : public Quillmere::UI::ButtonBehaviour {
public:
    QM_TYPE(PrivacyPolicyButton)
    enum class Types { PrivacyPolicy = 0, TermOfUse = 1 };
    Types Type = Types::PrivacyPolicy;
    void OnClick() override;
    void Describe(Platform::FieldVisitor& f) override;
};

class PrivacyPolicyButton_Load : public Quillmere::UI::ButtonBehaviour {
public:
    QM_TYPE(PrivacyPolicyButton_Load)
    std::string URL;
    void OnClick() override;
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere
