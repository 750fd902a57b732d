/*
 * Shows a value as the fill of an image and, in width mode, also as the width of the image's
 * rectangle, either at once or through tweens. Awake measures the full width that UpdateBar later
 * scales.
 */
#include "game/screens/ProgressBar.h"

#include "platform/anim/Tween.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

QM_ENUM_NAMES(Quillmere::ProgressBar::Types, {Quillmere::ProgressBar::Types::ImageFill, "ImageFill"},
              {Quillmere::ProgressBar::Types::RectTransformWidth, "RectTransformWidth"});

namespace Quillmere {
QM_REGISTER_COMPONENT(ProgressBar);

void ProgressBar::Awake() {
    if (Platform::Image* bar = Bar.Get()) {
        RectTransform = bar->GetRectTransform();
        // This width stands for a value of 1, so it is read before any UpdateBar resizes the
        // rectangle.
        if (RectTransform) startWidth = RectTransform->Size().x;
    }
}

void ProgressBar::UpdateBar(float value, const std::string& text, bool ignoreAnim) {
    bool atOnce = !UseTween || ignoreAnim;
    Platform::Image* bar = Bar.Get();
    // The rectangle belongs to the bar image; it is gone with it.
    Platform::RectTransform* rect = bar ? RectTransform : nullptr;
    if (Type == Types::RectTransformWidth && rect) {
        // The value is not clamped: a start width of 200 gives 50 at 0.25 and 300 at 1.5.
        float width = startWidth * value;
        // A tween still running from an earlier call would keep writing its own widths over the
        // new one, even when this call sets the width at once.
        widthTween.Kill();
        if (atOnce) {
            rect->SetSize({width, rect->Size().y});
        } else {
            widthTween = Platform::Tween::To([rect] { return rect->Size().x; },
                                             [rect](float w) { rect->SetSize({w, rect->Size().y}); }, width,
                                             TweenDuration, &bar->Object());
        }
    }
    if (bar) {
        // The fill follows the value in both types.
        fillTween.Kill();
        if (atOnce) bar->fillAmount = value;
        else fillTween = Platform::Tween::FillAmount(*bar, value, TweenDuration);
    }
    if (Platform::Text* label = Text.Get()) label->SetText(text);
}

void ProgressBar::Describe(Platform::FieldVisitor& f) {
    f("Type", Type);
    f("Bar", Bar);
    f("Text", Text);
    f("UseTween", UseTween);
    f("TweenDuration", TweenDuration);
}

}  // namespace Quillmere
