#pragma once
// A one-line text entry. Pressing it focuses it (it becomes the event system's selection);
// while focused it takes the frame's typed text, "backspace" removes the last character, and
// "return" / "keypad enter" end the edit (so does pressing elsewhere, or "escape"). The value
// is shown in textComponent as plain text (typed markup is never interpreted); the
// placeholder shows while the value is empty. characterLimit counts characters (0 = none).
#include <string>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    QM_TYPE(InputField)
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    void Describe(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    const std::string& GetText() const { return text; }
    // Sets the value (limited and filtered like typing); raises onValueChanged when it changes.
    void SetText(const std::string& value, bool notify = true);
    void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }
    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(PointerEventData& e) override {}

private:
    // Appends what may be appended of s; true if anything changed.
    bool Append(const std::string& s);
    bool Accepts(char32_t c) const;
    void RefreshShown();
    std::string text;
    bool focused = false;
};

}  // namespace Platform
