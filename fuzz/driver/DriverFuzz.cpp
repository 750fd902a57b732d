// The automation driver's command lines on arbitrary bytes, over a small scene: a camera above
// world objects with colliders and a canvas with buttons. Every line must get one answer that
// formats as JSON; game time and its scale stay finite; a screenshot is only ever asked for in
// the data directory's screenshots folder. A command may run 8 frames at most, and an input
// 12 in all, so that inputs stay fast.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/EngineCommands.h"
#include "app/driver/DriverHost.h"
#include "app/driver/ScriptDriver.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/store/DataDirectory.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"

namespace {
using namespace Platform;

struct World {
    Input input;
    InjectedInput injected;
    EventSystem events;
    std::filesystem::path data = QmFuzz::Scratch() / "driver-data";
    long long budget = 0;
    Platform::SubscriptionBag engineCommands;  // the console commands stay while the world lives

    World() {
        DataDirectory::SetCurrent(data);
        Screen::SetSize(540, 960);
        Canvas::SetScreenSize(Screen::Size());
        input.AddSource(&injected);
        engineCommands = Quillmere::App::RegisterEngineCommands();
        SceneObject* camera = SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>()->orthographicSize = 5;
        SceneObject* level = SceneObject::Create("World");
        for (int i = 0; i < 4; ++i) {
            SceneObject* o = SceneObject::Create("Box" + std::to_string(i), level);
            o->GetTransform().SetPosition({static_cast<float>(i) - 1.5f, static_cast<float>(i % 2), 0});
            o->AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
        }
        SceneObject* canvasObject = SceneObject::Create("Canvas");
        auto* canvas = canvasObject->AddComponent<Canvas>();
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas->ApplyScreenSize(Screen::Size());
        canvasObject->AddComponent<GraphicRaycaster>();
        for (int i = 0; i < 3; ++i) {
            SceneObject* b = SceneObject::Create("Button" + std::to_string(i), canvasObject);
            RectTransform& rt = b->AddRectTransform();
            rt.sizeDelta = {120, 60};
            rt.anchoredPosition = {static_cast<float>(i * 130 - 130), -300};
            b->AddComponent<Image>();
            b->AddComponent<Button>()->interactable = i != 2;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = QmFuzz::QuietEngine();
    static World world;
    engine.Time().timeScale = 1;
    world.budget = 12;

    Quillmere::App::DriverHost host;
    host.engine = &engine;
    host.input = &world.injected;
    host.frameStep = 1.0 / 60;
    host.frame = [&](double dt) {
        if (world.budget-- > 0) engine.Tick(dt);
    };
    const std::filesystem::path screenshots = world.data / "screenshots";
    host.screenshot = [&](const std::string& path, std::string& error) {
        QmFuzz::Check(std::filesystem::path(path).parent_path() == screenshots, "screenshots stay in their folder");
        error = "not written while fuzzing";
        return false;
    };
    Quillmere::App::ScriptDriver driver(host);
    driver.SetFrameLimit(8);

    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty() && !driver.Finished()) {
        size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        auto answer = driver.Execute(line);
        if (answer) {
            std::string text = Quillmere::App::ScriptDriver::Format(*answer);
            QmFuzz::Check(!text.empty() && text.find('\n') == std::string::npos, "one answer is one line");
            QmFuzz::Check(answer->contains("ok"), "every answer says whether it worked");
        }
        QmFuzz::Check(std::isfinite(engine.Time().time) && std::isfinite(engine.Time().timeScale), "game time stays finite");
    }
    // Whatever the input did with fingers and focus, the next input starts from rest.
    world.injected.PointerUp({0, 0});
    world.injected.PointerUp({0, 0}, 1);
    world.injected.PointerUp({0, 0}, 2);
    engine.SetApplicationFocus(true);
    engine.Tick(1.0 / 60);
    return 0;
}
