/*
 * Looks up Key in the current language's texts and writes the result, or Fallback, to the Text on
 * the same object, again on each language change.
 */
#include "game/screens/LocalizedLabel.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LocalizedLabel);

void LocalizedLabel::Awake() {
    language = Platform::Localization::Current().LanguageChanged.Add([this] { Apply(); });
}

void LocalizedLabel::Apply() {
    Platform::Text* text = GetComponent<Platform::Text>();
    if (!text) return;
    std::string value;
    text->SetText(Platform::Localization::Current().TryGet(Key, value) ? value : Fallback);
}

LocalizedLabel* LocalizedLabel::On(Platform::Text& text, const std::string& key, const std::string& fallback) {
    auto* label = text.Object().AddComponent<LocalizedLabel>();
    label->Key = key;
    label->Fallback = fallback;
    // Key and Fallback are set only after the component is added, so this call is what puts them
    // on screen now.
    label->Apply();
    return label;
}

void LocalizedLabel::Describe(Platform::FieldVisitor& f) {
    f("Key", Key);
    f("Fallback", Fallback);
}

}  // namespace Quillmere
