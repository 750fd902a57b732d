#pragma once
// Lists in which one entry is selected at a time. A Selector owns its entries (Element), each
// usually shown by a SelectableButton that selects it when clicked. WindowSelector's entries
// are windows: tabs, where selecting an entry opens its window and closes the one before, and
// where a new tab cannot be picked for LockTime seconds after a switch (a quick second tap on
// the tab bar does nothing).
//
// Selecting entry e: nothing when e is null, belongs to another selector or CanSelect(e) says
// no; else the previous entry hears OnSelected(false), e becomes current and hears
// OnSelected(true), SelectedEvent(e) is raised and the selector's OnSelected(e) runs.
//
// Hooks, in the engine's order:
//   SelectableButton.Start  wires its UI button's click to Select()
//   WindowSelector.Start    adds Windows with clearing (so SelectOnStart applies)
//   WindowSelector.Update   counts the tab lock down
#include <memory>
#include <string>
#include <vector>

#include "game/ui/Window.h"
#include "platform/assets/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace SelectableSystem {

class Selector;
class SelectableButton;

class Element {
public:
    virtual ~Element() = default;

    Platform::Ref<SelectableButton> Button;  // optional
    bool isSelected = false;
    Selector* selector = nullptr;

    Platform::Event<>& SelectEvent() { return selectEvent; }
    Platform::Event<>& UnSelectEvent() { return unSelectEvent; }
    Platform::Event<>& UpdateEvent() { return updateEvent; }

    virtual void Init(Selector* owner);
    // Selects this entry through its selector.
    void Select();
    virtual void OnSelected(bool state);

private:
    Platform::Event<> selectEvent, unSelectEvent, updateEvent;
};

class Selector : public Platform::Component {
public:
    QM_TYPE(Selector)

    int SelectOnStart = -1;  // selected after a clearing AddItems; negative: none
    Platform::Event<Element*> SelectedEvent;

    Element* nowSelectedElement() const { return current; }
    const std::vector<std::shared_ptr<Element>>& Elements() const { return _elements; }
    // The position of an entry, or -1.
    int IndexOf(const Element* e) const;

    virtual bool CanSelect(Element*) { return true; }
    virtual void OnSelected(Element*) {}

    template <class T> void AddItems(const std::vector<std::shared_ptr<T>>& list, bool clearLastList) {
        if (clearLastList) ClearItems();
        for (auto& e : list) AddItem(std::static_pointer_cast<Element>(e));
        if (clearLastList && SelectOnStart >= 0) Select(SelectOnStart);
    }
    void AddItem(const std::shared_ptr<Element>& element);
    void RemoveItem(Element* element);
    void Select(SelectableButton* button);
    void Select(int index);
    void Select(Element* element);
    void UnSelect();

    void Describe(Platform::FieldVisitor& f) override;

private:
    void ClearItems();
    std::vector<std::shared_ptr<Element>> _elements;
    Element* current = nullptr;
};

// Shows an entry: EnableObjectIfSelected is active exactly while its entry is selected.
class SelectableButton : public Platform::Component {
public:
    QM_TYPE(SelectableButton)

    Platform::Ref<Platform::SceneObject> EnableObjectIfSelected;
    Platform::Event<> SelectedEvent;
    Platform::Event<> UnSelectedEvent;
    Platform::Event<> UiWillUpdatedEvent;

    Element* element() const { return _element; }
    // The UI button on the same object, found on first use.
    Platform::Button* button();

    virtual void Init(Element* e);
    virtual void UpdateUI();
    virtual void Select();
    void OnSelect(bool state);

    void Start() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Element* _element = nullptr;
    Platform::Ref<Platform::Button> _button;
    Platform::Subscription click;
    Platform::Subscription update;
};

class WindowSelector : public Selector {
public:
    QM_TYPE(WindowSelector)

    class WindowElement : public Element {
    public:
        Platform::Ref<VeskPack::UI::Window> Window;
        Platform::Event<> SelectedWindowEvent;
        Platform::Event<> UnSelectedWindowEvent;

        void OnSelected(bool state) override;
        void Describe(Platform::FieldVisitor& f);
    };

    std::vector<std::shared_ptr<WindowElement>> Windows;
    float LockTime = 0;  // seconds during which no other tab can be picked after a switch
    float lockTimer = 0;

    // Adds Windows now when Start has not yet (a no-op after that).
    void InitWindows();
    // Selects a tab for code (the menu opened on a tab by the level flow): the tap lock neither
    // holds it back nor starts with it; the current tab stays as it is.
    void SelectNow(int index);

    bool CanSelect(Element* e) override;
    void OnSelected(Element* e) override;

    void Start() override;
    void Update() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    bool added = false;
};

}  // namespace SelectableSystem

// Window entries in documents: made on read, written as objects.
template <>
struct Platform::FieldCodec<std::shared_ptr<SelectableSystem::WindowSelector::WindowElement>> {
    using T = SelectableSystem::WindowSelector::WindowElement;
    static void Read(const Json& j, std::shared_ptr<T>& v, FieldContext& ctx) {
        if (!v) v = std::make_shared<T>();
        ReadDescribed(j, *v, ctx);
    }
    static Json Write(const std::shared_ptr<T>& v, FieldContext& ctx) { return v ? WriteDescribed(*v, ctx) : Json(nullptr); }
};
