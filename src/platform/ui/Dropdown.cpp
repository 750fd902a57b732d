/*
 * Runs a dropdown whose pop-up list is built from scene objects on each opening and destroyed on
 * each closing. Show creates a blocker under the root canvas and a list under the dropdown, with
 * one button per option. Those buttons call SetValue and Hide, and the blocker's button calls Hide
 * alone. The list and blocker references tell whether it is open, and one subscription bag holds
 * the click callbacks, so Hide can drop them together.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform {
QM_REGISTER_COMPONENT(Dropdown);

namespace {
// Lists open far above their own canvas, like pop-up lists of common UI kits.
constexpr int listSortingOffset = 30000;

// Anchors at the parent's opposite corners with a zero sizeDelta make the rectangle match its
// parent and follow it when it resizes.
RectTransform& Stretch(SceneObject& o) {
    RectTransform& rt = o.AddRectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    rt.anchoredPosition = {0, 0};
    return rt;
}
}  // namespace

void Dropdown::OptionData::Describe(FieldVisitor& f) { f("text", text); }

void Dropdown::Describe(FieldVisitor& f) {
    Selectable::Describe(f);
    f("options", options);
    f("value", value);
    f("captionText", captionText);
    f("itemHeight", itemHeight);
    f("fontSize", fontSize);
    f("listColor", listColor);
    f("selectedItemColor", selectedItemColor);
    f("itemTextColor", itemTextColor);
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The blocker sits under the root canvas, not under this object, so it would stay on screen if
    // it were not removed here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::SetValue(int v, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0; with no options the value is 0.
    int next = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (next == value) return;
    value = next;
    // The caption changes before the event is raised, so listeners already see the new text.
    RefreshShownValue();
    if (notify) onValueChanged.Raise(value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t});
    // The value does not move, but an index that pointed at nothing may now name an option, as 0
    // does after the first one is added.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Reset directly rather than through SetValue, so clearing raises no onValueChanged.
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (!caption) return;
    // Describe exposes value without the clamping of SetValue, so an index outside the options is
    // possible here and gives an empty caption.
    caption->text = value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<size_t>(value)].text : std::string();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    RectTransform* own = GetRectTransform();
    if (!IsInteractable() || IsExpanded() || !own) return;
    Canvas* canvas = nullptr;
    for (SceneObject* o = &Object(); o && !canvas; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) canvas = c;
    if (!canvas) return;
    Canvas* root = canvas->RootCanvas();
    SceneObject& rootObject = root->Object();
    // With a root order of 5 the list sorts at 30005 and the blocker at 30004: above the root
    // canvas, yet below the list, so taps on items reach the items.
    int order = root->sortingOrder + listSortingOffset;

    SceneObject* b = SceneObject::Create("Blocker", &rootObject);
    Stretch(*b);
    auto* blockerCanvas = b->AddComponent<Canvas>();
    blockerCanvas->overrideSorting = true;
    blockerCanvas->sortingOrder = order - 1;
    // The image is there to be hit, not seen: ray casts test graphics, so without one the blocker
    // would catch no taps.
    b->AddComponent<Image>()->color = Color::Clear();
    auto* blockerButton = b->AddComponent<Button>();
    blockerButton->transition = Transition::None;
    listSubscriptions += blockerButton->onClick.Add([this] { Hide(); });
    blocker = b;

    // The list hangs from the dropdown's bottom edge, as wide as the dropdown. It is the
    // dropdown's child, so the masks and canvas groups above the dropdown clip and fade it too.
    SceneObject* l = SceneObject::Create("Dropdown List", &Object());
    RectTransform& lrt = l->AddRectTransform();
    lrt.anchorMin = {0, 0};
    lrt.anchorMax = {1, 0};
    lrt.pivot = {0.5f, 1};
    // Four options at a height of 60 give a list 240 high; the width comes from the anchors.
    lrt.sizeDelta = {0, itemHeight * static_cast<float>(options.size())};
    lrt.anchoredPosition = {0, 0};
    auto* listCanvas = l->AddComponent<Canvas>();
    listCanvas->overrideSorting = true;
    listCanvas->sortingOrder = order;
    l->AddComponent<Image>()->color = listColor;
    list = l;

    for (size_t i = 0; i < options.size(); ++i) {
        SceneObject* item = SceneObject::Create("Item " + std::to_string(i), l);
        RectTransform& irt = item->AddRectTransform();
        irt.anchorMin = {0, 1};
        irt.anchorMax = {1, 1};
        irt.pivot = {0.5f, 1};
        irt.sizeDelta = {0, itemHeight};
        // Items are placed downwards from the list's top edge: at a height of 60, item 2 starts
        // 120 below it.
        irt.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        item->AddComponent<Image>()->color = static_cast<int>(i) == value ? selectedItemColor : listColor;
        auto* button = item->AddComponent<Button>();
        int index = static_cast<int>(i);
        // The callback runs after this loop has ended, so it holds its own copy of the index.
        // Choosing the current option raises no event but still closes the list.
        listSubscriptions += button->onClick.Add([this, index] {
            SetValue(index);
            Hide();
        });
        SceneObject* label = SceneObject::Create("Label", item);
        Stretch(*label);
        auto* text = label->AddComponent<Text>();
        text->text = options[i].text;
        text->fontSize = fontSize;
        text->color = itemTextColor;
        text->alignment = TextAlign::MiddleLeft;
        text->raycastTarget = false;
    }
}

void Dropdown::Hide() {
    if (SceneObject* l = list.Get()) Destroy(l);
    if (SceneObject* b = blocker.Get()) Destroy(b);
    // Cleared at once so that IsExpanded is false as soon as Hide returns. Calling Hide on a
    // closed dropdown does no harm.
    list = nullptr;
    blocker = nullptr;
    listSubscriptions.Clear();
}

std::vector<SceneObject*> Dropdown::Items() const {
    std::vector<SceneObject*> out;
    // Show gives the list no children other than the items, in option order, so child i is option
    // i.
    if (SceneObject* l = list.Get())
        for (size_t i = 0; i < l->ChildCount(); ++i) out.push_back(l->Child(i));
    return out;
}

}  // namespace Platform
