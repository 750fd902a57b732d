/*
 * Fits a panel's width to its text one frame after a request. SetText, Start and LateUpdate all go
 * through UpdateWidth, which keeps a single routine waiting; measured holds the text last sized,
 * so LateUpdate can notice changes made elsewhere.
 */
#include "game/screens/TextWidthPanel.h"

#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(TextWidthPanel);

std::string TextWidthPanel::text() const {
    Platform::Text* t = textComponent.Get();
    return t ? t->text : std::string();
}

void TextWidthPanel::SetText(const std::string& value) {
    if (Platform::Text* t = textComponent.Get()) t->SetText(value);
    UpdateWidth();
}

Platform::RectTransform* TextWidthPanel::rectTransform() { return GetRectTransform(); }

void TextWidthPanel::UpdateWidth() {
    if (!Object().IsActiveInHierarchy()) return;
    // A repeated request replaces the waiting one, so several changes in a frame lead to one
    // measurement.
    StopRoutine(widthCor);
    widthCor = StartRoutine(UpdateWidthNextFrame(), "TextWidthPanel.UpdateWidth");
}

Platform::Routine TextWidthPanel::UpdateWidthNextFrame() {
    co_await Platform::WaitFrames(1);
    Platform::Text* t = textComponent.Get();
    Platform::RectTransform* rect = rectTransform();
    if (!t || !rect) co_return;
    measured = t->text;
    if (Platform::RectTransform* textRect = t->GetRectTransform(); textRect && textRect != rect) {
        // Left inset = leftPadding, the right edge where it was.
        float right = textRect->anchoredPosition.x + textRect->sizeDelta.x * (1 - textRect->pivot.x);
        // With position 60, width 80 and pivot 0.5 the right edge is 100; a padding of 10 gives
        // width 90 and position 55, which keeps that edge at 100.
        textRect->sizeDelta.x = right - leftPadding;
        textRect->anchoredPosition.x = leftPadding + textRect->sizeDelta.x * textRect->pivot.x;
    }
    // With the default limits, a preferred width of 60 becomes 70 and is raised to 100, while 600
    // is cut to 500.
    currentWidth = Platform::Mathf::Clamp(t->PreferredWidth() + rightPadding, minWidth, maxWidth);
    rect->SetSize({currentWidth, rect->Size().y});
}

void TextWidthPanel::Start() { UpdateWidth(); }

void TextWidthPanel::LateUpdate() {
    Platform::Text* t = textComponent.Get();
    // A running routine reads the text when it wakes, so restarting it here would only delay it.
    if (t && t->text != measured && !widthCor.IsRunning()) UpdateWidth();
}

void TextWidthPanel::Describe(Platform::FieldVisitor& f) {
    f("textComponent", textComponent);
    f("leftPadding", leftPadding);
    f("rightPadding", rightPadding);
    f("minWidth", minWidth);
    f("maxWidth", maxWidth);
}

}  // namespace Quillmere
