/*
 * Builds a complete set of panel objects in code, so that tests can drive the item panels without
 * a scene file. The constructor sets up cameras and canvas, makes both panels with one shared
 * builder, and then registers the panel port and the pop-up template. The canvas has to exist
 * before the panels, which are parented to it. Tests choose the panel that the port is given
 * through the current field and read the results back from the carrier panel's entries and the
 * canvas camera's children.
 */
#pragma once
// The level flow on the "Meadow" pack with the in-level pieces of the panel built in code: the
// scene camera, the canvas camera, an overlay canvas with a carrier panel (a scroll view of
// entries made from a template, a progress bar, a title) and a challenge panel, the panel port
// installed for the episodes, and the found object's pop-up template.
#include <memory>

#include "game/camera/CanvasCameraRig.h"
#include "game/camera/CameraWorld.h"
#include "game/screens/CarrierPanel.h"
#include "game/screens/ChallengePanel.h"
#include "game/screens/HiddenObjectsPanelPort.h"
#include "game/screens/ItemPopUpInfo.h"
#include "platform/assets/Assets.h"
#include "platform/render/Screen.h"
#include "platform/text/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace QmTest {

// The base constructor runs first, so the main camera and level manager it provides can be used
// throughout this constructor.
class PanelWorld : public CameraWorld {
public:
    PanelWorld() {
        using Platform::SceneObject;
        Platform::Canvas::SetScreenSize(Platform::Screen::Size());
        // The texts differ from their keys on purpose of the lookup: "Episode" gives "Chapter", so
        // a translated label cannot be mistaken for its raw key.
        Platform::Localization::Current().LoadSheetText("Key,English\nHO.Apple,Red apple\nEpisode,Chapter\n", "panel.csv");
        auto* rigObject = SceneObject::Create("Canvas Camera");
        rigObject->SetTag("UICamera");
        rigObject->AddComponent<Platform::Camera>();
        rig = rigObject->AddComponent<Quillmere::CanvasCameraRig>();
        main->CanvasCamera = rig->RigCamera();

        SceneObject* canvasObject = SceneObject::Create("Canvas");
        auto* canvas = canvasObject->AddComponent<Platform::Canvas>();
        // With a constant pixel size the canvas does not scale with the screen, so the sizes given
        // below stay as written.
        canvas->scaleMode = Platform::Canvas::ScaleMode::ConstantPixelSize;
        canvas->ApplyScreenSize(Platform::Screen::Size());
        canvasRoot = canvasObject;

        carrier = BuildPanel<Quillmere::CarrierPanel>("CarrierPanel");
        challenge = BuildPanel<Quillmere::ChallengePanel>("ChallengePanel");
        // The builder hands every panel its bar as CollectedBar. Here the same bar becomes the
        // time bar, and it must be taken before CollectedBar is cleared or the pointer is lost.
        challenge->TimeBar = challenge->CollectedBar.Get();
        challenge->CollectedBar = nullptr;
        // The builder leaves a panel active, so this one is switched off and only the carrier
        // panel, the initial current one, shows.
        challenge->Object().SetActive(false);
        current = carrier;
        // The port gets a function that reads current when called, not a fixed pointer, so a test
        // can switch panels by assigning the field without installing the port again.
        Quillmere::EpisodePorts::SetPanel(std::make_shared<Quillmere::HiddenObjectsPanelPort>([this] { return current; }));

        popUpTemplate.name = "PopUp";
        // Each ref must match an id in this same text: 2 and 3 name objects, while 11, 12 and 21
        // name components. The item name goes through the width panel 11, which in turn points at
        // the text 12.
        popUpTemplate.root = nlohmann::json::parse(R"({
          "name": "PopUp",
          "components": [{"type": "ItemPopUpInfo", "ItemNameText": {"ref": 11}, "CountText": {"ref": 21},
                          "View": {"ref": 2}, "Bubble": {"ref": 3}}],
          "children": [{"name": "View", "id": 2, "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize"}],
            "children": [{"name": "Bubble", "id": 3, "rect": {"sizeDelta": [200, 80]},
              "components": [{"type": "CanvasGroup"}],
              "children": [
                {"name": "Name", "rect": {"sizeDelta": [150, 40]},
                 "components": [{"type": "TextWidthPanel", "id": 11, "textComponent": {"ref": 12}},
                                {"type": "Text", "id": 12, "fontSize": 20}]},
                {"name": "Count", "rect": {"sizeDelta": [80, 40]}, "components": [{"type": "Text", "id": 21}]}]}]}]})");
        // Templates are referred to as the asset database holds them.
        Platform::Assets::Get().AddTemplate(popUpTemplate);
        // The reference is by name, so it must equal the name given to the template above.
        levelManager->ItemPopUpInfo = Platform::TemplateRef::Named("PopUp");
        world().Step();
    }
    // The localization table is shared by the whole process, so it is emptied here to keep these
    // texts out of the next test.
    ~PanelWorld() { Platform::Localization::Current().Clear(); }

    // T must offer the fields assigned below, from NameText to MoveSettings. canvasRoot must
    // already be set, as it becomes the panel's parent.
    template <class T>
    T* BuildPanel(const char* name) {
        using Platform::SceneObject;
        SceneObject* root = SceneObject::Create(name, canvasRoot);
        root->SetActive(false);  // fields first, then it wakes, as a document builds it
        auto& rect = root->AddRectTransform();
        // The anchors stretch the panel along the parent's bottom edge: a parent 500 wide gives a
        // panel 500 by 200.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 0};
        rect.pivot = {0.5f, 0};
        rect.sizeDelta = {0, 200};
        T* panel = root->AddComponent<T>();

        SceneObject* title = SceneObject::Create("Title", root);
        title->AddRectTransform().sizeDelta = {400, 40};
        panel->NameText = title->AddComponent<Platform::Text>();

        SceneObject* scroll = SceneObject::Create("Scroll", root);
        scroll->AddRectTransform().sizeDelta = {ViewportWidth, 130};
        auto* scrollRect = scroll->AddComponent<Platform::ScrollRect>();
        scrollRect->vertical = false;
        SceneObject* content = SceneObject::Create("Content", scroll);
        auto& contentRect = content->AddRectTransform();
        // Anchor and pivot both sit at the left middle, so the content grows to the right as
        // entries are added.
        contentRect.anchorMin = contentRect.anchorMax = {0, 0.5f};
        contentRect.pivot = {0, 0.5f};
        contentRect.sizeDelta = {0, 130};
        auto* layout = content->AddComponent<Platform::HorizontalLayoutGroup>();
        layout->spacing = 10;
        // The layout only places the entries and leaves their own sizes alone; otherwise
        // EntryWidth would not hold.
        layout->childControlWidth = layout->childControlHeight = false;
        layout->childForceExpandWidth = layout->childForceExpandHeight = false;
        // The content takes the width of its entries plus spacing: three need 3 * 120 + 2 * 10 =
        // 380 and fit the 400 viewport, four need 510 and must scroll.
        content->AddComponent<Platform::ContentSizeFitter>()->horizontalFit = Platform::ContentSizeFitter::FitMode::PreferredSize;
        scrollRect->content = content;
        panel->ScrollRect = scrollRect;
        panel->SLayoutGroup = layout;
        panel->Folder = content;

        // The template entry hangs under the panel root, not the content, so the layout group does
        // not count it as an entry.
        SceneObject* entry = SceneObject::Create("Entry", root);
        entry->AddRectTransform().sizeDelta = {EntryWidth, 120};
        auto* field = entry->AddComponent<Quillmere::HiddenObjectField>();
        field->Icon = entry->AddComponent<Platform::Image>();
        SceneObject* count = SceneObject::Create("Count", entry);
        count->AddRectTransform().sizeDelta = {100, 30};
        field->CountText = count->AddComponent<Platform::Text>();
        SceneObject* done = SceneObject::Create("Done", entry);
        done->AddRectTransform().sizeDelta = {40, 40};
        done->AddComponent<Platform::Image>();
        field->ObjectOnCollected = done;
        panel->FieldPrefab = field;

        SceneObject* barObject = SceneObject::Create("Bar", root);
        barObject->SetActive(false);
        barObject->AddRectTransform().sizeDelta = {300, 20};
        auto* bar = barObject->AddComponent<Quillmere::ProgressBar>();
        bar->Bar = barObject->AddComponent<Platform::Image>();
        SceneObject* barText = SceneObject::Create("BarText", barObject);
        barText->AddRectTransform();
        bar->Text = barText->AddComponent<Platform::Text>();
        // The root is still inactive, so this sets only the bar's own flag; the bar becomes active
        // in the hierarchy together with the root, with its image and text in place.
        barObject->SetActive(true);
        panel->CollectedBar = bar;
        // Both panels point at the same settings, so a test's change to moveSettings reaches both.
        panel->MoveSettings = &moveSettings;
        root->SetActive(true);
        return panel;
    }

    // The flying copies under the canvas camera.
    int Copies() const {
        int n = 0;
        // Destroyed children can still be listed, so only the live ones add one each; deeper
        // descendants are not counted.
        for (size_t i = 0; i < rig->Object().ChildCount(); ++i) n += !rig->Object().Child(i)->IsDestroyed();
        return n;
    }
    std::string CountOf(const std::string& kind) {
        Quillmere::HiddenObjectField* f = nullptr;
        for (auto* e : carrier->Fields())
            if (e->HiddenObjectID() == kind) f = e;
        return f && f->CountText ? f->CountText->text : std::string("<none>");
    }
    // Lists the carrier entries' IDs in the order Fields() gives them, with any duplicates kept.
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (auto* e : carrier->Fields()) out.push_back(e->HiddenObjectID());
        return out;
    }

    static constexpr float ViewportWidth = 400;
    static constexpr float EntryWidth = 120;
    Quillmere::CanvasCameraRig* rig = nullptr;
    Platform::SceneObject* canvasRoot = nullptr;
    Quillmere::CarrierPanel* carrier = nullptr;
    Quillmere::ChallengePanel* challenge = nullptr;
    Quillmere::HiddenObjectsPanel* current = nullptr;
    Quillmere::HiddenObjectMoveSettings moveSettings;
    Platform::Template popUpTemplate;
};

}  // namespace QmTest
