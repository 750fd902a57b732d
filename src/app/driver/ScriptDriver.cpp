#include "app/driver/ScriptDriver.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <istream>
#include <set>
#include <ostream>
#include <string>

#include "app/driver/DriverDump.h"
#include "app/driver/ObjectLocator.h"
#include "app/EngineCommands.h"
#include "app/ScreenshotFiles.h"
#include "platform/assets/JsonRead.h"
#include "platform/engine/Log.h"
#include "platform/services/DevConsole.h"
#include "platform/services/StateDump.h"
#include "platform/store/DataDirectory.h"
#include "platform/text/Format.h"
#include "platform/ui/EventSystem.h"

namespace Quillmere::App {
using Json = nlohmann::json;
using Platform::SceneObject;
using Platform::Vec2;
using Value = ScriptDriver::Value;

namespace {

// A command that cannot run; becomes the error answer.
struct CommandError {
    std::string message;
};

const Json& Field(const Json& c, const char* name) {
    auto it = c.find(name);
    if (it == c.end()) throw CommandError{std::string("missing field \"") + name + "\""};
    return *it;
}

[[noreturn]] void WrongType(const char* name, const char* expected) {
    throw CommandError{std::string("field \"") + name + "\" must be " + expected};
}

double Number(const Json& c, const char* name) {
    const Json& v = Field(c, name);
    if (!v.is_number() || !std::isfinite(v.get<double>())) WrongType(name, "a number");
    return v.get<double>();
}

double NonNegative(const Json& c, const char* name) {
    double v = Number(c, name);
    if (v < 0) WrongType(name, "a number of at least 0");
    return v;
}

long long Count(const Json& c, const char* name) {
    const Json& v = Field(c, name);
    if (!v.is_number_integer() || (!v.is_number_unsigned() && v.get<long long>() < 0))
        WrongType(name, "a whole number of at least 0");
    // Caps huge values before they could overflow a signed count.
    return static_cast<long long>(std::min<unsigned long long>(
        v.get<unsigned long long>(), ScriptDriver::MaxFramesPerCommand + 1ULL));
}

// A number in [min, max]; the error names the range.
double Ranged(const Json& c, const char* name, double min, double max) {
    double v = Number(c, name);
    if (v < min || v > max)
        throw CommandError{std::string("field \"") + name + "\" must be a number from " + Platform::Format("{0}", min) +
                           " to " + Platform::Format("{0}", max)};
    return v;
}

Vec2 Point(const Json& c, const char* name) {
    const Json& v = Field(c, name);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) WrongType(name, "[x, y]");
    double x = v[0].get<double>(), y = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) WrongType(name, "[x, y]");
    if (std::fabs(x) > ScriptDriver::MaxCoordinate || std::fabs(y) > ScriptDriver::MaxCoordinate)
        WrongType(name, "[x, y] with x and y from -1000000 to 1000000");
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::string Text(const Json& c, const char* name) {
    const Json& v = Field(c, name);
    if (!v.is_string()) WrongType(name, "a text");
    return v.get<std::string>();
}

bool Flag(const Json& c, const char* name) {
    const Json& v = Field(c, name);
    if (!v.is_boolean()) WrongType(name, "true or false");
    return v.get<bool>();
}

SceneObject& ObjectAt(const std::string& path) {
    SceneObject* o = ObjectLocator::FindByPath(path);
    if (!o) throw CommandError{"no object at \"" + Shorten(path, ScriptDriver::MaxEchoedBytes) + "\""};
    return *o;
}

Value Error(const std::string& message) { return Value{{"ok", false}, {"error", message}}; }

}  // namespace

ScriptDriver::ScriptDriver(DriverHost& host) : host(host) {}

void ScriptDriver::SetFrameLimit(long long frames) { frameLimit = std::clamp(frames, 1LL, MaxFramesPerCommand); }

bool ScriptDriver::Finished() const { return quit || (host.engine && host.engine->QuitRequested()); }

std::string ScriptDriver::Format(const Value& answer) {
    return answer.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::optional<Value> ScriptDriver::Execute(std::string_view line) {
    if (line.size() > MaxLineBytes)
        return Error("a line longer than " + std::to_string(MaxLineBytes) + " bytes is refused");
    if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    // The parser would stop at a NUL byte and run the command before it without the rest.
    if (line.find('\0') != std::string_view::npos) return Error("malformed JSON: a NUL byte");
    if (Platform::JsonDepthExceededAt(line, Platform::MaxJsonDepth) != std::string_view::npos)
        return Error("malformed JSON: nested more than " + std::to_string(Platform::MaxJsonDepth) + " levels deep");
    Json command = Json::parse(line, nullptr, false);
    if (command.is_discarded()) return Error("malformed JSON");
    if (!command.is_object()) return Error("a command must be a JSON object");
    try {
        return Run(command);
    } catch (const CommandError& e) {
        return Error(e.message);
    } catch (const std::exception& e) {
        Platform::Log::Exception(e, "ScriptDriver");
        return Error(std::string("internal error: ") + e.what());
    }
}

Value ScriptDriver::Run(const Json& c) {
    std::string what = Text(c, "do");
    if (what == "frames") return Frames(c);
    if (what == "seconds") return Seconds(c);
    if (what == "tap") return Tap(c);
    if (what == "drag") return Drag(c);
    if (what == "pinch") return Pinch(c);
    if (what == "wheel") return Wheel(c);
    if (what == "press") return Press(c);
    if (what == "focus") return Focus(c);
    if (what == "console") return Console(c);
    if (what == "screenshot") return Screenshot(c);
    if (what == "dump") {
        Value answer{{"ok", true}};
        std::set<std::string> only;
        if (c.contains("only")) {
            const Json& names = c["only"];
            if (!names.is_array()) WrongType("only", "a list of section names");
            for (const Json& n : names) {
                if (!n.is_string()) WrongType("only", "a list of section names");
                only.insert(n.get<std::string>());
            }
        }
        Value state = DriverDump::Build(*host.engine, c.contains("only") ? &only : nullptr);
        for (auto& [key, value] : state.items()) answer[key] = std::move(value);
        // Timings differ from run to run, so a transcript stays the same unless they are asked for.
        if (c.contains("timings") && Flag(c, "timings")) answer["startup"] = Platform::StateDump::Produce("startup", nullptr);
        return answer;
    }
    if (what == "quit") {
        // The same way out as the window's close button: focus loss (the save), then quit.
        host.engine->Close();
        quit = true;
        return Value{{"ok", true}};
    }
    throw CommandError{"unknown command \"" + Shorten(what, MaxEchoedBytes) + "\""};
}

void ScriptDriver::Advance(long long frames) {
    for (long long i = 0; i < frames && !Finished(); ++i) host.frame(host.frameStep);
}

long long ScriptDriver::FramesFor(double seconds) const {
    double frames = std::ceil(seconds / host.frameStep - 1e-9);
    if (frames > static_cast<double>(MaxFramesPerCommand)) return MaxFramesPerCommand + 1;
    return frames < 0 ? 0 : static_cast<long long>(frames);
}

Value ScriptDriver::Done() { return Value{{"ok", true}, {"frame", host.engine->Time().frameCount}}; }

namespace {
void CheckFrames(long long frames, long long limit) {
    if (frames > limit) throw CommandError{"more than " + std::to_string(limit) + " frames in one command"};
}
Value ScreenJson(Vec2 p) { return Value::array({DriverDump::Tidy(p.x), DriverDump::Tidy(p.y)}); }
}  // namespace

Value ScriptDriver::Frames(const Json& c) {
    long long n = Count(c, "n");
    CheckFrames(n, frameLimit);
    Advance(n);
    return Done();
}

Value ScriptDriver::Seconds(const Json& c) {
    long long n = FramesFor(NonNegative(c, "s"));
    CheckFrames(n, frameLimit);
    Advance(n);
    return Done();
}

// A tap is a press, one frame, a release and one more frame, like a quick finger. The answer says
// where it landed ("screen"), whether it was made ("tapped": not when the point is off screen or
// the object inactive), what lay on top there ("target"), and for an object whether the tap
// reached it ("hit"; a covering object takes the tap instead, as it would from a finger).
Value ScriptDriver::Tap(const Json& c) {
    int forms = static_cast<int>(c.contains("screen")) + c.contains("world") + c.contains("object");
    if (forms != 1) throw CommandError{"tap needs exactly one of \"screen\", \"world\" or \"object\""};
    SceneObject* object = nullptr;
    Vec2 screen;
    Value answer{{"ok", true}};
    if (c.contains("screen")) {
        screen = Point(c, "screen");
    } else if (c.contains("world")) {
        auto p = ObjectLocator::WorldToScreen(Point(c, "world"));
        if (!p) throw CommandError{"there is no main camera to tap the world through"};
        screen = *p;
    } else {
        object = &ObjectAt(Text(c, "object"));
        if (!object->IsActiveInHierarchy()) {
            answer["tapped"] = false;
            answer["hit"] = false;
            answer["reason"] = "inactive";
            return answer;
        }
        auto p = ObjectLocator::ScreenPointOf(*object);
        if (!p) throw CommandError{"there is no main camera to see \"" + object->Path() + "\" through"};
        screen = *p;
    }
    answer["screen"] = ScreenJson(screen);
    if (!ObjectLocator::OnScreen(screen)) {
        answer["tapped"] = false;
        if (object) answer["hit"] = false;
        answer["reason"] = "off screen";
        return answer;
    }
    SceneObject* top = ObjectLocator::TopmostAt(screen);
    answer["tapped"] = true;
    answer["target"] = top ? Value(top->Path()) : Value(nullptr);
    if (object) answer["hit"] = ObjectLocator::Reaches(top, *object);
    host.input->PointerDown(screen);
    Advance(1);
    host.input->PointerUp(screen);
    Advance(1);
    answer["frame"] = host.engine->Time().frameCount;
    return answer;
}

// Press, then the moves spread over the duration (at least one frame), then the release.
Value ScriptDriver::Drag(const Json& c) {
    Vec2 from = Point(c, "from"), to = Point(c, "to");
    long long n = std::max(1LL, FramesFor(NonNegative(c, "s")));
    CheckFrames(n, frameLimit);
    if (!ObjectLocator::OnScreen(from)) throw CommandError{"a drag cannot start off screen"};
    host.input->PointerDown(from);
    Advance(1);
    for (long long i = 1; i <= n; ++i) {
        host.input->PointerMove(Vec2::Lerp(from, to, static_cast<float>(i) / n));
        Advance(1);
    }
    host.input->PointerUp(to);
    Advance(1);
    return Done();
}

// Two fingers on a horizontal line through the centre, from distance D0 apart to D1 apart.
Value ScriptDriver::Pinch(const Json& c) {
    Vec2 center = Point(c, "center");
    double d0 = Ranged(c, "from", 0, MaxCoordinate), d1 = Ranged(c, "to", 0, MaxCoordinate);
    long long n = std::max(1LL, FramesFor(NonNegative(c, "s")));
    CheckFrames(n, frameLimit);
    if (!ObjectLocator::OnScreen(center)) throw CommandError{"a pinch cannot be centred off screen"};
    auto fingers = [&](double d, auto send) {
        Vec2 half{static_cast<float>(d / 2), 0};
        send(center - half, 1);
        send(center + half, 2);
    };
    fingers(d0, [&](Vec2 p, int id) { host.input->PointerDown(p, id); });
    Advance(1);
    for (long long i = 1; i <= n; ++i) {
        double d = d0 + (d1 - d0) * static_cast<double>(i) / static_cast<double>(n);
        fingers(d, [&](Vec2 p, int id) { host.input->PointerMove(p, id); });
        Advance(1);
    }
    fingers(d1, [&](Vec2 p, int id) { host.input->PointerUp(p, id); });
    Advance(1);
    return Done();
}

Value ScriptDriver::Wheel(const Json& c) {
    Vec2 p = Point(c, "screen");
    float amount = static_cast<float>(Ranged(c, "amount", -MaxCoordinate, MaxCoordinate));
    // The mouse rests over the point for a frame before the wheel turns, as a real one does, so
    // what is under it knows the pointer entered.
    host.input->PointerMove(p);
    Advance(1);
    host.input->Wheel(p, amount);
    Advance(1);
    return Done();
}

// Clicks the button through the event system once it is sure a finger could press it, then runs
// one frame so that what the click started shows in the next answer.
Value ScriptDriver::Press(const Json& c) {
    SceneObject& object = ObjectAt(Text(c, "object"));
    auto* events = Platform::EventSystem::Current();
    if (!events) throw CommandError{"there is no UI event system"};
    if (std::string problem = ObjectLocator::PressProblem(object); !problem.empty()) throw CommandError{problem};
    if (!events->Click(object)) throw CommandError{"the click did not reach \"" + object.Path() + "\""};
    Advance(1);
    return Done();
}

Value ScriptDriver::Focus(const Json& c) {
    bool value = Flag(c, "value");
    host.engine->SetApplicationFocus(value);
    return Value{{"ok", true}, {"focus", value}};
}

// The console's own log lines come back in the answer; they reach standard error as well.
Value ScriptDriver::Console(const Json& c) {
    Platform::DevConsole::Result result = Platform::DevConsole::Current().Execute(Text(c, "line"));
    Value lines = Value::array();
    for (const Platform::LogEntry& e : result.Entries) {
        if (e.level == Platform::LogLevel::Info) lines.push_back(e.message);
        else lines.push_back(std::string("[") + Platform::LogLevelName(e.level) + "] " + e.message);
    }
    Value answer{{"ok", result.Ok}};
    if (!result.Ok) answer["error"] = "the console command failed";
    answer["lines"] = std::move(lines);
    return answer;
}

// Scripts name the file only: it goes to the data directory's screenshots folder, never over a
// file of the game or anywhere else on the machine.
Value ScriptDriver::Screenshot(const Json& c) {
    std::string file = Text(c, "file");
    if (file.empty()) throw CommandError{"field \"file\" must not be empty"};
    if (!host.screenshot) throw CommandError{"this run cannot take screenshots"};
    std::string error;
    auto path = ScreenshotFiles::Resolve(file, ScreenshotRequest::Script, Platform::DataDirectory::Current().Root(), {},
                                         error);
    if (!path) throw CommandError{"screenshot refused: " + error};
    if (!host.screenshot(path->string(), error))
        throw CommandError{"screenshot failed: " + (error.empty() ? path->string() : error)};
    return Value{{"ok", true}, {"file", path->string()}};
}

bool ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (;;) {
        int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            if (!any) in.setstate(std::ios::eofbit | std::ios::failbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        // Past the cap only the length is kept: the line is refused whole, and memory stays bounded.
        if (line.size() <= ScriptDriver::MaxLineBytes) line += static_cast<char>(c);
    }
}

int RunScript(DriverHost& host, std::istream& in, std::ostream& out) {
    if (!host.engine || !host.input || !host.frame || !(host.frameStep > 0)) {
        Platform::Log::Error("ScriptDriver: the application cannot run a script (no engine, input or frame)");
        return 1;
    }
    ScriptDriver driver(host);
    std::string line;
    long long number = 0;
    while (!driver.Finished() && ReadLine(in, line)) {
        ++number;
        auto answer = driver.Execute(line);
        if (!answer) continue;
        if (!(*answer)["ok"].get<bool>() && answer->contains("error"))
            Platform::Log::Warning("ScriptDriver: line " + std::to_string(number) + ": " +
                                   (*answer)["error"].get<std::string>());
        out << ScriptDriver::Format(*answer) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace Quillmere::App
