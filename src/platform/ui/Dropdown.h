#pragma once
// A choice among options. Clicking it opens a list below it, drawn on top of everything (in a
// sorting-override canvas under the dropdown, still clipped by the masks above the dropdown)
// behind a full-screen blocker; choosing an option sets value, raises
// onValueChanged and closes the list; tapping the blocker just closes it. The caption text
// shows the chosen option.
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    QM_TYPE(Dropdown)
    struct OptionData {
        std::string text;
        void Describe(FieldVisitor& f);
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    float itemHeight = 60;
    float fontSize = 32;
    Color listColor{1, 1, 1, 1};
    Color selectedItemColor{0.85f, 0.85f, 0.85f, 1};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1};
    Event<int> onValueChanged;

    void Describe(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

    int Value() const { return value; }
    // Clamped to the options; raises onValueChanged when it changes (and notify is true).
    void SetValue(int v, bool notify = true);
    void SetValueWithoutNotify(int v) { SetValue(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list); }
    // The opened list's item objects, in option order (empty when closed).
    std::vector<SceneObject*> Items() const;

    void OnPointerClick(PointerEventData& e) override;

private:
    int value = 0;
    Ref<SceneObject> list;
    Ref<SceneObject> blocker;
    SubscriptionBag listSubscriptions;
};

}  // namespace Platform
