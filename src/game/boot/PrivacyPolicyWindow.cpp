/*
 * Ties the privacy notice to the save flag, the text sheets and the browser. Awake reads the flag
 * and picks the window's opening state, Start fills in the words and follows language changes, and
 * OnClose sets the flag that the next Awake reads. The window's text and PrivacyPolicyButton both
 * take their addresses from ResourcesLinks, which reads the settings at each call, so a link and a
 * button lead to the same document. PrivacyPolicyButton_Load opens its own URL field instead,
 * without Resolve.
 */
#include "game/boot/PrivacyPolicyWindow.h"

#include <filesystem>

#include "game/persistence/SaveManager.h"
#include "game/ui/SheetText.h"
#include "game/ui/Window.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/services/Settings.h"
#include "platform/services/StateDump.h"
#include "platform/services/UrlOpener.h"
#include "platform/text/Localization.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

QM_ENUM_NAMES(Quillmere::PrivacyPolicyButton::Types, {Quillmere::PrivacyPolicyButton::Types::PrivacyPolicy, "PrivacyPolicy"},
              {Quillmere::PrivacyPolicyButton::Types::TermOfUse, "TermOfUse"});

namespace Quillmere {
QM_REGISTER_COMPONENT(PrivacyPolicyWindow);
QM_REGISTER_COMPONENT(PrivacyPolicyButton);
QM_REGISTER_COMPONENT(PrivacyPolicyButton_Load);

using VeskSaveSystem::SaveManager;

std::string ResourcesLinks::Resolve(const std::string& value) {
    if (value.empty() || value.find("://") != std::string::npos) return value;
    // A shipped document: a path inside the content folder, never outside it.
    std::filesystem::path relative = std::filesystem::path(value).lexically_normal();
    // Normalising has folded inner ".." parts, so in a relative path they can only remain at the
    // front: "legal/../x" is now "x" and passes, "legal/../../x" is now "../x" and is refused. The
    // test for empty must come before begin() is read.
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") return {};
    std::error_code ec;
    // The error_code form reports a failure through ec instead of throwing; the next line turns it
    // into an empty string.
    std::filesystem::path file = std::filesystem::absolute(Platform::Settings::ContentFolder() / relative, ec).lexically_normal();
    return ec ? std::string() : "file://" + file.string();
}

std::string ResourcesLinks::PrivacyPolicyURL() {
    return Resolve(Platform::Settings::Get("Resources.PrivacyPolicyURL", "legal/PrivacyPolicy.html"));
}
std::string ResourcesLinks::TermOfUseURL() { return Resolve(Platform::Settings::Get("Resources.TermOfUseURL", "legal/TermsOfUse.html")); }

// A save without the flag reads as 0, so a new player counts as not having accepted.
bool PrivacyPolicyWindow::IsAccepted() { return SaveManager::LikePlayerPrefs().GetInt(AcceptedKey, 0) == 1; }

// Leaves both tags open; ShowTexts supplies the closing pair, colour first.
std::string PrivacyPolicyWindow::LinkOpening(const std::string& url) { return "<link=\"" + url + "\"><color=#4BB3ED>"; }

void PrivacyPolicyWindow::Describe(Platform::FieldVisitor& f) {
    f("Description", Description);
    f("Title", Title);
    f("AcceptLabel", AcceptLabel);
}

void PrivacyPolicyWindow::Awake() {
    // What the notice shows, as the player reads it (links and colours left out).
    dump = Platform::StateDumpSection("privacy", [this] {
        // A label that is not set is dumped as null, which keeps it apart from a label with empty
        // text.
        auto words = [](Platform::Text* t) { return t ? Platform::StateDump::Value(Platform::RichText::Strip(t->text)) : nullptr; };
        VeskPack::UI::Window* window = Window();
        Platform::StateDump::Value v{{"state", window ? VeskPack::UI::Window::StateName(window->CurrentWindowState) : "Closed"},
                                     {"title", words(Title.Get())},
                                     {"text", words(Description.Get())},
                                     {"accept", words(AcceptLabel.Get())}};
        for (PrivacyPolicyButton* b : Object().GetComponentsInChildren<PrivacyPolicyButton>(true))
            v[b->Type == PrivacyPolicyButton::Types::PrivacyPolicy ? "privacyPolicy" : "termsOfUse"] = words(b->Label.Get());
        return v;
    });
    // The dump section is already registered here, so a disabled notice still reports itself; only
    // the window's opening state is left untouched.
    if (!Enabled()) return;
    // The window starts as the flag says (it shows instantly when it starts): open over the game
    // until the notice was closed once.
    bool accepted = IsAccepted();
    if (VeskPack::UI::Window* window = Window())
        window->stateOnAwake = accepted ? VeskPack::UI::Window::WindowStatesAwake::Close : VeskPack::UI::Window::WindowStatesAwake::Open;
}

void PrivacyPolicyWindow::Start() {
    ShowTexts();
    languageChanged = Platform::Localization::Current().LanguageChanged.Add([this] { ShowTexts(); });
}

// Both hold callbacks that capture this, so they must go before the component does.
void PrivacyPolicyWindow::OnDestroy() {
    languageChanged.Reset();
    dump.Reset();
}

void PrivacyPolicyWindow::ShowTexts() {
    ShowSheetText(Title.Get(), TitleKey);
    ShowSheetText(AcceptLabel.Get(), AcceptKey);
    Platform::Text* label = Description.Get();
    if (!label) return;
    std::string text;
    // Without a usable text the label keeps its words, and no links are built.
    if (!Platform::Localization::Current().TryGet(TextKey, text) || text.empty()) return;
    // The sheet's text receives four values in this order: policy link opening, its end, terms
    // link opening, its end.
    label->SetText(Platform::Localization::Current().GetFormatted(TextKey, LinkOpening(ResourcesLinks::PrivacyPolicyURL()),
                                                                  "</color></link>", LinkOpening(ResourcesLinks::TermOfUseURL()),
                                                                  "</color></link>"));
}

void PrivacyPolicyWindow::OnClose() { SaveManager::LikePlayerPrefs().SetInt(AcceptedKey, 1); }

void PrivacyPolicyButton::Describe(Platform::FieldVisitor& f) {
    f("Type", Type);
    f("Label", Label);
}

void PrivacyPolicyButton::Start() {
    ShowLabel();
    languageChanged = Platform::Localization::Current().LanguageChanged.Add([this] { ShowLabel(); });
}

void PrivacyPolicyButton::OnDestroy() { languageChanged.Reset(); }

void PrivacyPolicyButton::ShowLabel() { ShowSheetText(Label.Get(), Type == Types::PrivacyPolicy ? PrivacyPolicyKey : TermOfUseKey); }

void PrivacyPolicyButton::OnClick() {
    // The address is resolved at the click, so the setting's value at that moment counts.
    Platform::UrlOpener::Open(Type == Types::PrivacyPolicy ? ResourcesLinks::PrivacyPolicyURL() : ResourcesLinks::TermOfUseURL());
}

void PrivacyPolicyButton_Load::Describe(Platform::FieldVisitor& f) { f("URL", URL); }

void PrivacyPolicyButton_Load::OnClick() { Platform::UrlOpener::Open(URL); }

}  // namespace Quillmere
