#pragma once
// A panel that sizes its rectangle to its text: the text's preferred width plus the right
// padding, held between minWidth and maxWidth, one frame after the text changed (so the text
// has its final font and size). The text starts leftPadding in from the panel's left edge.
// Our text has no margins: the left margin is the text rectangle's left inset.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class TextWidthPanel : public Platform::Component {
public:
    QM_TYPE(TextWidthPanel)

    Platform::Ref<Platform::Text> textComponent;
    float leftPadding = 10;
    float rightPadding = 10;
    float minWidth = 100;
    float maxWidth = 500;
    float currentWidth = 0;

    std::string text() const;
    void setText(const std::string& value) { SetText(value); }
    void SetText(const std::string& value);
    void ForceUpdateWidth() { UpdateWidth(); }
    void UpdateWidth();

    void Start() override;
    // Stands in for the text's refresh callback: a text changed by anyone is measured again.
    void LateUpdate() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::RectTransform* rectTransform();
    Platform::Routine UpdateWidthNextFrame();
    Platform::RoutineHandle widthCor;
    std::string measured;
};

}  // namespace Quillmere
