#pragma once
// A progress bar: an image whose fill shows the value, or a rectangle whose width does (the
// width the bar had when created is 100 %), with an optional text beside it. Changes can be
// animated over TweenDuration seconds.
#include <string>

#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class ProgressBar : public Platform::Component {
public:
    QM_TYPE(ProgressBar)
    enum class Types { ImageFill = 0, RectTransformWidth = 1 };

    Types Type = Types::ImageFill;
    Platform::Ref<Platform::Image> Bar;
    Platform::Ref<Platform::Text> Text;
    bool UseTween = false;
    float TweenDuration = 0.5f;
    float startWidth = 0;
    Platform::RectTransform* RectTransform = nullptr;  // the bar's rectangle

    // value 0..1; ignoreAnim sets it at once even with UseTween.
    void UpdateBar(float value, const std::string& text, bool ignoreAnim);

    void Awake() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Tween widthTween;
    Platform::Tween fillTween;
};

}  // namespace Quillmere
