/*
 * Changes the label only after the lookup has produced a non-empty text, so a failure leaves it
 * untouched.
 */
#include "game/ui/SheetText.h"

#include "platform/text/Localization.h"
#include "platform/ui/Text.h"

namespace Quillmere {

bool ShowSheetText(Platform::Text* label, const std::string& key) {
    std::string text;
    if (!label || !Platform::Localization::Current().TryGet(key, text) || text.empty()) return false;
    label->SetText(text);
    return true;
}

}  // namespace Quillmere
