#include "app/EngineCommands.h"

#include <cstdlib>
#include <string>

#include "platform/assets/Document.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/DevConsole.h"
#include "platform/text/Format.h"

namespace Quillmere::App {

using Platform::Log;

void RegisterEngineCommands() {
    auto& console = Platform::DevConsole::Current();
    if (console.Has("scenes")) return;
    console.Register("scenes", "loaded scenes and their root objects", [](const std::vector<std::string>&) {
        for (Platform::Scene* s : Platform::Engine::Get().LoadedScenes()) {
            std::string roots;
            for (auto* r : s->RootObjects()) roots += (roots.empty() ? "" : ", ") + r->Name();
            Log::Info(s->Name() + ": " + (roots.empty() ? "(empty)" : roots));
        }
    });
    console.Register("object", "object PATH: the object's tree as a document", [](const std::vector<std::string>& args) {
        if (args.empty()) {
            Log::Error("object: give the object's path, e.g. Canvas/Button");
            return;
        }
        for (Platform::Scene* s : Platform::Engine::Get().LoadedScenes()) {
            if (Platform::SceneObject* o = s->Find(args[0])) {
                Log::Info(Platform::WriteObjectTree(*o).dump());
                return;
            }
        }
        Log::Error("object: nothing at \"" + args[0] + "\"");
    });
    console.Register("time", "frame, game time and time scale", [](const std::vector<std::string>&) {
        auto& t = Platform::Engine::Get().Time();
        Log::Info(Platform::Format("frame {0}, time {1:F2} s, unscaled {2:F2} s, scale {3}", t.frameCount, t.time,
                                   t.unscaledTime, t.timeScale));
    });
    console.Register("timescale", "timescale X: sets the time scale (0 pauses)", [](const std::vector<std::string>& args) {
        char* end = nullptr;
        double v = args.empty() ? -1 : std::strtod(args[0].c_str(), &end);
        if (args.empty() || end == args[0].c_str() || *end != '\0' || v < 0 || v > 100) {
            Log::Error("timescale: give a number from 0 to 100");
            return;
        }
        Platform::Engine::Get().Time().timeScale = v;
        Log::Info(Platform::Format("time scale {0}", v));
    });
}

}  // namespace Quillmere::App
