/*
 * Holds UTF-8 text and edits it from the frame's input events while focused. Typed text and
 * SetText both go through Append, which filters and limits one code point at a time; RefreshShown
 * then updates the display before listeners are told. Activating the field also selects it in the
 * event system, and an edit ends through DeactivateInputField, which raises onEndEdit.
 */
#include "platform/ui/InputField.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

QM_ENUM_NAMES(Platform::InputField::ContentType, {Platform::InputField::ContentType::Standard, "Standard"},
              {Platform::InputField::ContentType::IntegerNumber, "IntegerNumber"},
              {Platform::InputField::ContentType::DecimalNumber, "DecimalNumber"},
              {Platform::InputField::ContentType::Alphanumeric, "Alphanumeric"});

namespace Platform {
QM_REGISTER_COMPONENT(InputField);

namespace {
size_t CodePointCount(const std::string& s) {
    size_t n = 0;
    // Continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts as one character.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Splits UTF-8 into code points, each with its bytes.
template <class F> void ForEachCodePoint(const std::string& s, F&& fn) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length. A stray byte passes as length 1 and a sequence cut off
        // at the end is shortened, so the loop keeps advancing within the string.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > s.size()) len = s.size() - i;
        char32_t cp = c < 0x80 ? c : 0x80;  // only ASCII classes matter for filtering
        fn(cp, s.substr(i, len));
        i += len;
    }
}

void PopCodePoint(std::string& s) {
    // Removes continuation bytes up to and including their lead byte, so a three-byte character
    // goes as a whole.
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

void InputField::Describe(FieldVisitor& f) {
    Selectable::Describe(f);
    f("text", text);
    f("textComponent", textComponent);
    f("placeholder", placeholder);
    f("characterLimit", characterLimit);
    f("contentType", contentType);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    RefreshShown();
}

void InputField::OnDisable() {
    // An edit still in progress ends here, so onEndEdit is raised when the field is disabled while
    // focused.
    DeactivateInputField();
    Selectable::OnDisable();
}

bool InputField::Accepts(char32_t c) const {
    bool digit = c >= '0' && c <= '9';
    // The sign and point rules look at the text so far: "5-3" becomes "53" and "1.2.3" becomes
    // "1.23". A lone "-" is accepted, so the value need not parse as a number. Non-ASCII
    // characters arrive as 0x80, which only Standard takes.
    switch (contentType) {
        case ContentType::Standard: return c != '\n' && c != '\r' && c != '\t';
        case ContentType::IntegerNumber: return digit || (c == '-' && text.empty());
        case ContentType::DecimalNumber:
            return digit || (c == '-' && text.empty()) || (c == '.' && text.find('.') == std::string::npos);
        case ContentType::Alphanumeric: return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return false;
}

bool InputField::Append(const std::string& s) {
    bool changed = false;
    ForEachCodePoint(s, [&](char32_t cp, const std::string& bytes) {
        if (characterLimit > 0 && CodePointCount(text) >= static_cast<size_t>(characterLimit)) return;
        if (!Accepts(cp)) return;
        text += bytes;
        changed = true;
    });
    return changed;
}

void InputField::SetText(const std::string& value, bool notify) {
    std::string before = text;
    // Cleared first so that the limit, sign and point rules start afresh. The later comparison
    // uses the filtered result: "12a" set over "12" in an IntegerNumber field raises nothing.
    text.clear();
    Append(value);
    RefreshShown();
    if (notify && text != before) onValueChanged.Raise(text);
}

void InputField::RefreshShown() {
    if (Text* t = textComponent.Get()) {
        t->richText = false;  // typed text is shown as typed
        t->text = text;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused = true;
    // OnSelect also calls this method; the check keeps an already selected field from selecting
    // itself again.
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() != &Object())
        es->SetSelectedGameObject(&Object());
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the event, so a nested call from a listener finds no edit to end.
    focused = false;
    onEndEdit.Raise(text);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    auto changed = [this] {
        RefreshShown();
        onValueChanged.Raise(text);
    };
    for (const InputEvent& e : Input::FrameEvents()) {
        // A listener or an end key may have ended the edit, and the frame's remaining events are
        // then ignored.
        if (!focused) break;
        if (e.kind == InputEvent::Kind::Text) {
            if (Append(e.text)) changed();
        } else if (e.kind == InputEvent::Kind::KeyDown) {
            if (e.key == "backspace" && !text.empty()) {
                PopCodePoint(text);
                changed();
            } else if (e.key == "return" || e.key == "keypad enter" || e.key == "escape") {
                // Escape keeps the typed text, just like return. The selection is cleared only if
                // this field still holds it, as an onEndEdit listener may have moved it.
                DeactivateInputField();
                if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &Object())
                    es->SetSelectedGameObject(nullptr);
            }
        }
    }
}

}  // namespace Platform
