#pragma once
// A label whose text comes from the text sheets: the text of Key, or Fallback while the sheets
// lack it. It is set when the label is enabled and again on every language change, so a label
// built before the sheets were loaded still reads right once it shows.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Platform {
class Text;
}

namespace Quillmere {

class LocalizedLabel : public Platform::Component {
public:
    QM_TYPE(LocalizedLabel)

    std::string Key;
    std::string Fallback;

    void Apply();
    // Puts a label of this key on the text's object and sets its text now.
    static LocalizedLabel* On(Platform::Text& text, const std::string& key, const std::string& fallback);

    void Awake() override;
    void OnEnable() override { Apply(); }
    void OnDestroy() override { language.Reset(); }
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Subscription language;
};

}  // namespace Quillmere
