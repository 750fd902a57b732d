/*
 * Registers developer console commands that inspect the loaded scenes and read or change the
 * engine's time, and supplies the text helpers they use on typed input. The subscriptions are
 * gathered in one bag that the caller must keep for the commands to stay. The handlers capture
 * nothing and look up the engine when they run, so they act on the scenes and time of that moment.
 * Results and errors both go to the log.
 */
#include "app/EngineCommands.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/assets/Document.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/DevConsole.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"

namespace Quillmere::App {

using Platform::Log;

bool ParseFiniteNumber(std::string_view text, double& out) { return Platform::ParseNumber(text, out); }

std::string Shorten(std::string_view text, size_t limit) {
    std::string out;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would compare as negative
    // and turn into '?'. The limit counts bytes before the dots, so a 70-byte text at limit 64
    // gives 64 bytes plus "...", 67 in all.
    for (char c : text.substr(0, limit)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (text.size() > limit) out += "...";
    return out;
}

Platform::SubscriptionBag RegisterEngineCommands() {
    auto& console = Platform::DevConsole::Current();
    Platform::SubscriptionBag commands;
    commands += console.Register("scenes", "loaded scenes and their root objects", [](const std::vector<std::string>&) {
        for (Platform::Scene* s : Platform::Engine::Get().LoadedScenes()) {
            std::string roots;
            for (auto* r : s->RootObjects()) roots += (roots.empty() ? "" : ", ") + r->Name();
            Log::Info(s->Name() + ": " + (roots.empty() ? "(empty)" : roots));
        }
    });
    commands += console.Register("object", "object PATH: the object's tree as a document", [](const std::vector<std::string>& args) {
        if (args.empty()) {
            Log::Error("object: give the object's path, e.g. Canvas/Button");
            return;
        }
        // Scenes are searched in the order the engine lists them and the first match wins; the
        // same path in a later scene is not reported.
        for (Platform::Scene* s : Platform::Engine::Get().LoadedScenes()) {
            if (Platform::SceneObject* o = s->Find(args[0])) {
                Log::Info(Platform::WriteObjectTree(*o).dump());
                return;
            }
        }
        Log::Error("object: nothing at \"" + args[0] + "\"");
    });
    commands += console.Register("time", "frame, game time and time scale", [](const std::vector<std::string>&) {
        auto& t = Platform::Engine::Get().Time();
        Log::Info(Platform::Format("frame {0}, time {1:F2} s, unscaled {2:F2} s, scale {3}", t.frameCount, t.time,
                                   t.unscaledTime, t.timeScale));
    });
    commands += console.Register("timescale", "timescale X: sets the time scale (0 pauses)", [](const std::vector<std::string>& args) {
        double v = 0;
        // The count is tested first, so args[0] is read only when it exists. Both ends of the
        // range are allowed: 0 and 100 pass, -1 and 101 are refused. Writing the range as a
        // negated test also refuses NaN.
        if (args.size() != 1 || !ParseFiniteNumber(args[0], v) || !(v >= 0 && v <= 100)) {
            Log::Error("timescale: give a number from 0 to 100" +
                       (args.empty() ? std::string() : ", not \"" + Shorten(args[0]) + "\""));
            return;
        }
        Platform::Engine::Get().Time().timeScale = v;
        Log::Info(Platform::Format("time scale {0}", v));
    });
    return commands;
}

}  // namespace Quillmere::App
