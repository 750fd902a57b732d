#pragma once
// Base of the interactive controls (button, toggle, slider, dropdown, input field): an
// interactable flag that folds with the canvas groups above, press/hover/selection tracking,
// and a colour tint of a target graphic that fades between normal, highlighted, pressed,
// selected and disabled (on unscaled time, so paused menus still respond).
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventHandlers.h"

namespace Platform {

class Graphic;
class FieldVisitor;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1;
        float fadeDuration = 0.1f;
        void Describe(FieldVisitor& f);
    };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object

    void Describe(FieldVisitor& f) override;
    // Own flag, enabled and active, and every canvas group above allows interaction.
    bool IsInteractable() const;
    State CurrentState() const;
    bool IsPressed() const { return isPointerDown && isPointerInside; }
    // The tinted graphic: targetGraphic, else the graphic on the same object.
    Graphic* TargetGraphic();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override { hasSelection = true; }
    void OnDeselect() override { hasSelection = false; }

protected:
    // Applies the tint of the current state; instantly skips the fade.
    void RefreshTint(bool instantly);
    bool isPointerDown = false;
    bool isPointerInside = false;
    bool hasSelection = false;

private:
    Color tintFrom, tintTo;
    float tintElapsed = 0, tintDuration = 0;
    State shownState = State::Normal;
};

}  // namespace Platform
