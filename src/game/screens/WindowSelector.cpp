/*
 * Keeps at most one entry of a list selected and passes each change on to buttons and windows. A
 * click goes from the SelectableButton to its Element, then to the Selector, which may refuse it
 * through CanSelect; an accepted choice comes back through OnSelected on the old and the new
 * entry. Entries are held by shared pointers in the selector, while the links back from button to
 * entry and from entry to selector are plain pointers. WindowSelector adds opening and closing of
 * windows and a timed lock between switches.
 */
#include "game/screens/WindowSelector.h"

#include <algorithm>

#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"

namespace SelectableSystem {
QM_REGISTER_COMPONENT(Selector);
QM_REGISTER_COMPONENT(SelectableButton);
QM_REGISTER_COMPONENT(WindowSelector);

// ---- Element

void Element::Init(Selector* owner) {
    selector = owner;
    if (SelectableButton* b = Button.Get()) b->Init(this);
}

void Element::Select() {
    if (selector) selector->Select(this);
}

void Element::OnSelected(bool state) {
    if (SelectableButton* b = Button.Get()) b->OnSelect(state);
    // Must precede updateEvent, since UpdateUI reads this flag. The button's own events, raised
    // just above, still see the old value.
    isSelected = state;
    if (state) selectEvent.Raise();
    else unSelectEvent.Raise();
    updateEvent.Raise();
}

// ---- Selector

int Selector::IndexOf(const Element* e) const {
    for (size_t i = 0; i < _elements.size(); ++i)
        if (_elements[i].get() == e) return static_cast<int>(i);
    return -1;
}

void Selector::ClearItems() {
    // A button must not keep an entry that goes with the list.
    for (auto& e : _elements)
        if (SelectableButton* b = e->Button.Get(); b && b->element() == e.get()) b->Init(nullptr);
    _elements.clear();
    // It pointed at an entry the list held. That entry hears no OnSelected(false) here.
    current = nullptr;
}

void Selector::AddItem(const std::shared_ptr<Element>& element) {
    if (!element) return;
    _elements.push_back(element);
    element->Init(this);
}

void Selector::RemoveItem(Element* element) {
    if (!element) return;
    // Done before the erase, while the entry is certainly alive to hear OnSelected(false).
    if (element == current) UnSelect();
    std::erase_if(_elements, [element](const std::shared_ptr<Element>& e) { return e.get() == element; });
}

void Selector::Select(SelectableButton* button) {
    Element* e = button ? button->element() : nullptr;
    if (!e || e->selector != this) return;
    // This overload stops at the current entry; Select(Element*) leaves that to CanSelect, whose
    // base version lets the entry be unselected and selected again.
    if (e == current) {
        Platform::Log::Info("return");
        return;
    }
    Select(e);
}

void Selector::Select(int index) {
    if (index < 0 || index >= static_cast<int>(_elements.size())) return;
    Select(_elements[index].get());
}

void Selector::Select(Element* element) {
    // The IndexOf test catches a removed entry, whose selector pointer still names this list.
    if (!element || element->selector != this || IndexOf(element) < 0 || !CanSelect(element)) return;
    if (current) current->OnSelected(false);
    // Set before the new entry is told, so listeners already find it through nowSelectedElement.
    current = element;
    element->OnSelected(true);
    SelectedEvent.Raise(element);
    OnSelected(element);
}

void Selector::UnSelect() {
    if (current) current->OnSelected(false);
    current = nullptr;
    // The hook runs with null even if nothing was selected; SelectedEvent is not raised.
    OnSelected(nullptr);
}

void Selector::Describe(Platform::FieldVisitor& f) { f("SelectOnStart", SelectOnStart); }

// ---- SelectableButton

Platform::Button* SelectableButton::button() {
    if (!_button) _button = GetComponent<Platform::Button>();
    return _button.Get();
}

void SelectableButton::Start() {
    if (Platform::Button* b = button()) click = b->onClick.Add([this] { Select(); });
}

void SelectableButton::OnDestroy() {
    click.Reset();
    update.Reset();
}

void SelectableButton::Init(Element* e) {
    _element = e;
    // Replaces the subscription to the previous entry; a null entry leaves the button listening to
    // none.
    update = e ? e->UpdateEvent().Add([this] { UpdateUI(); }) : Platform::Subscription();
    UpdateUI();
}

void SelectableButton::UpdateUI() {
    UiWillUpdatedEvent.Raise();
    if (Platform::SceneObject* o = EnableObjectIfSelected.Get()) o->SetActive(_element && _element->isSelected);
}

void SelectableButton::Select() {
    // Through the entry, so a click on the current entry asks its selector again.
    if (_element) _element->Select();
}

void SelectableButton::OnSelect(bool state) {
    if (state) SelectedEvent.Raise();
    else UnSelectedEvent.Raise();
}

void SelectableButton::Describe(Platform::FieldVisitor& f) { f("EnableObjectIfSelected", EnableObjectIfSelected); }

// ---- WindowSelector

void WindowSelector::WindowElement::OnSelected(bool state) {
    Element::OnSelected(state);
    if (state) SelectedWindowEvent.Raise();
    else UnSelectedWindowEvent.Raise();
    if (VeskPack::UI::Window* w = Window.Get()) {
        // The selector tells the old entry first, so its window starts closing before the new one
        // opens.
        if (state) w->Open();
        else w->Close();
    }
}

void WindowSelector::WindowElement::Describe(Platform::FieldVisitor& f) { f("Window", Window); }

void WindowSelector::Start() { InitWindows(); }

void WindowSelector::InitWindows() {
    // SelectNow may get here before Start. A second pass would rebuild the list and let
    // SelectOnStart override the tab already chosen.
    if (added) return;
    added = true;
    AddItems(Windows, true);
}

void WindowSelector::Update() {
    if (lockTimer > 0) lockTimer -= Platform::Time::DeltaTime();
}

// Refusing the current tab keeps a repeated tap from closing and reopening its window.
bool WindowSelector::CanSelect(Element* e) { return lockTimer <= 0 && e != nowSelectedElement(); }

void WindowSelector::OnSelected(Element* e) {
    // A LockTime of 0.5 refuses taps until the frame times add up to half a second; 0 means no
    // lock.
    if (e) lockTimer = LockTime;
}

void WindowSelector::SelectNow(int index) {
    InitWindows();
    // InitWindows may just have selected SelectOnStart and started the lock, which would make
    // CanSelect refuse this index.
    lockTimer = 0;
    Select(index);
    lockTimer = 0;  // nor does it hold back the player's next tap
}

void WindowSelector::Describe(Platform::FieldVisitor& f) {
    Selector::Describe(f);
    f("Windows", Windows);
    f("LockTime", LockTime);
}

}  // namespace SelectableSystem
