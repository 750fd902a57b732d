/*
 * Builds a world, a camera and a canvas in code, wires them to a script driver and counts what
 * reaches them. A script line goes through the driver into the injected input; as frames tick, the
 * probe, the resolver and the button callbacks turn that input into numbers a test can read from
 * the scene. The injected source and the screen size outlive a single call, so the constructor
 * sets them up and the destructor undoes them. The host's fields are filled in before the driver
 * is built from it.
 */
#include "app/driver/DriverScene.h"

#include <fstream>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"

namespace QmTest {
using namespace Platform;

void GestureProbe::Update() {
    // The distances stay at -1 until a frame has exactly two touches; a third touch raises only
    // this maximum.
    maxTouches = std::max(maxTouches, Input::TouchCount());
    if (Input::TouchCount() == 2) {
        float d = Vec2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
        // A real distance is never negative, so below zero means not yet set. Touches 100 apart
        // and later 160 leave first at 100 and last at 160.
        if (firstDistance < 0) firstDistance = d;
        lastDistance = d;
    }
}

namespace {

// Counts a tap on the top collider under a released mouse button, unless the UI took it.
class TapResolver : public Component {
public:
    explicit TapResolver(std::map<std::string, int>& taps) : taps(taps) {}
    void Update() override {
        if (!Input::GetMouseButtonUp(0) || EventSystem::PointerOverUI(Input::MousePosition())) return;
        Vec2 world = Camera::Main()->ScreenToWorldPoint({Input::MousePosition(), 0}).XY();
        // Over empty ground the pointer is null and nothing is counted; otherwise one collider
        // gets the tap, so a covered object's count stays put.
        if (Collider2D* c = Physics2D::OverlapPoint(world)) ++taps[c->Object().Path()];
    }
    std::map<std::string, int>& taps;
};

SceneObject* WorldBox(const char* name, SceneObject* parent, Vec2 position, Vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->GetTransform().SetPosition({position, 0});
    o->AddComponent<BoxCollider2D>()->size = size;
    return o;
}

// A rectangle under the canvas centred at a top-left screen point (the canvas is 1:1 pixels).
SceneObject* Panel(const char* name, SceneObject* parent, Vec2 screen, Vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    RectTransform& rt = o->AddRectTransform();
    rt.sizeDelta = size;
    // Turns a top-left point with y down into an offset from the centre with y up: on a 540 x 960
    // screen, (270, 780) becomes (0, -300).
    rt.anchoredPosition = {screen.x - Screen::Width() / 2.0f, Screen::Height() / 2.0f - screen.y};
    o->AddComponent<Image>();
    return o;
}

}  // namespace

DriverScene::DriverScene(uint64_t seed) : world(1.0 / 60.0, seed) {
    Screen::Reset();
    Canvas::SetScreenSize(Screen::Size());
    input.AddSource(&injected);
    host.engine = &world.engine();
    host.input = &injected;
    host.frameStep = world.frameStep;
    host.frame = [this](double dt) { world.engine().Tick(dt); };
    host.screenshot = [this](const std::string& path, std::string& error) {
        // A path containing "unwritable" plays the failing disk: the error is set, no file is
        // written and the path is not recorded.
        if (path.find("unwritable") != std::string::npos) {
            error = "cannot write " + path;
            return false;
        }
        std::ofstream(path) << "frame " << world.engine().Time().frameCount;
        screenshots.push_back(path);
        return true;
    };
    driver = std::make_unique<Quillmere::App::ScriptDriver>(host);

    // 540 x 960 pixels, 96 pixels a world unit: world (0, 0) is screen (270, 480).
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Half the visible height in world units: 960 / (2 * 5) gives the 96 pixels a unit.
    cameraObject->AddComponent<Camera>()->orthographicSize = 5;
    cameraObject->AddComponent<TapResolver>(taps);
    gestures = cameraObject->AddComponent<GestureProbe>();

    SceneObject* level = SceneObject::Create("World");
    WorldBox("Key", level, {0, 2}, {1, 1});           // screen (270, 288)
    WorldBox("Lamp", level, {1, -1}, {0.5f, 0.5f});   // under the blanket
    WorldBox("Blanket", level, {1, -1}, {2, 2});
    WorldBox("FarAway", level, {20, 0}, {1, 1});      // off screen
    WorldBox("Shaded", level, {-2, 0}, {0.5f, 0.5f}); // screen (78, 480), under a UI panel
    SceneObject* sleeping = WorldBox("Sleeping", level, {0, 0}, {0.5f, 0.5f});
    sleeping->SetActive(false);

    SceneObject* canvasObject = SceneObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // Panel's arithmetic counts in pixels, so the scale must stay 1.
    canvas->scaleFactor = 1;
    canvas->ApplyScreenSize(Screen::Size());
    canvasObject->AddComponent<GraphicRaycaster>();

    auto button = [&](const char* name, SceneObject* parent, Vec2 screen) {
        SceneObject* o = Panel(name, parent, screen, {120, 60});
        auto* b = o->AddComponent<Button>();
        std::string path = o->Path();
        // Starts the entry at zero, so an unclicked button is still listed.
        clicks[path] = 0;
        subscriptions += b->onClick.Add([this, path] { ++clicks[path]; });
        return b;
    };
    button("Play", canvasObject, {270, 780});
    button("Locked", canvasObject, {100, 880})->interactable = false;
    SceneObject* faded = SceneObject::Create("Faded", canvasObject);
    faded->AddRectTransform();
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    button("Ghost", faded, {440, 880});
    button("Covered", canvasObject, {440, 780});
    // Larger than the 120 x 60 button at the same centre, so no edge of it sticks out.
    Panel("Cover", canvasObject, {440, 780}, {160, 100});
    Panel("Shade", canvasObject, {78, 480}, {80, 80});
    button("Asleep", canvasObject, {270, 880})->Object().SetActive(false);
    button("Outside", canvasObject, {700, 100});
    surface = Panel("Surface", canvasObject, {270, 120}, {400, 200})->AddComponent<SurfaceProbe>();
}

DriverScene::~DriverScene() {
    // Members are destroyed in reverse order, so injected goes before input; its pointer has to be
    // taken out first.
    input.RemoveSource(&injected);
    Screen::Reset();
}

nlohmann::json DriverScene::Do(const std::string& line) {
    auto answer = driver->Execute(line);
    // Formatting and parsing again lets tests compare the text form of an answer.
    return answer ? nlohmann::json::parse(Quillmere::App::ScriptDriver::Format(*answer)) : nlohmann::json();
}

std::string DriverScene::RunAll(const std::string& script, int* exitCode) {
    std::istringstream in(script);
    std::ostringstream out;
    // Runs on the host directly, not through the scene's own driver.
    int code = Quillmere::App::RunScript(host, in, out);
    if (exitCode) *exitCode = code;
    return out.str();
}

}  // namespace QmTest
