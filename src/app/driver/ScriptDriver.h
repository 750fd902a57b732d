#pragma once
// The automation driver: plays the running game from a script of JSON commands, one object a
// line, and answers each with one JSON object a line ({"ok":true,...} or {"ok":false,"error":...}).
// Taps, drags, pinches and the wheel go through the injected input source, the same path as a
// finger; time advances by whole frames of the host's fixed step. A bad line gets an error
// answer and the run goes on. Commands ("do"):
//   frames n | seconds s                 advance the game
//   tap screen [x,y] | world [x,y] | object PATH
//   drag from [x,y] to [x,y] s | pinch center [x,y] from D0 to D1 s | wheel screen [x,y] amount A
//   press object PATH                    click a UI button through the UI event system
//   focus value true|false | console line TEXT | screenshot file NAME.png | quit
//   dump [timings true] [only [SECTION, ...]]   the state; "only" keeps just those sections
// quit closes the game as the window's close button does: it loses focus (the save is written
// there), then quits. Screenshots go to the "screenshots" folder of the data directory. Lines are at most
// MaxLineBytes long; raw NUL bytes and JSON nested past MaxJsonDepth are malformed.
// With "timings", the dump adds "startup": {"firstFrameMs": ...}, measured in-process.
#include <iosfwd>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/driver/DriverHost.h"

namespace Quillmere::App {

class ScriptDriver {
public:
    using Value = nlohmann::ordered_json;
    // One command never runs more frames than this, so a typo cannot hang a run for hours.
    static constexpr long long MaxFramesPerCommand = 1'000'000;
    // A longer line is refused whole (and only this much of it is kept in memory).
    static constexpr size_t MaxLineBytes = 64 * 1024;
    // Names from a line come back in an error answer cut to this length.
    static constexpr size_t MaxEchoedBytes = 200;
    // Screen and world coordinates, distances and wheel amounts lie within +-this.
    static constexpr double MaxCoordinate = 1'000'000;

    explicit ScriptDriver(DriverHost& host);

    // Runs one line of a script; blank lines give no answer.
    std::optional<Value> Execute(std::string_view line);
    // True once the script or the game asked to quit.
    bool Finished() const;
    // Lowers the frames one command may run (1 to MaxFramesPerCommand), for harnesses that must stay fast.
    void SetFrameLimit(long long frames);

    // Writes an answer as one line (invalid UTF-8 in names or log lines is replaced, never fatal).
    static std::string Format(const Value& answer);

private:
    Value Run(const nlohmann::json& command);
    Value Frames(const nlohmann::json& c);
    Value Seconds(const nlohmann::json& c);
    Value Tap(const nlohmann::json& c);
    Value Drag(const nlohmann::json& c);
    Value Pinch(const nlohmann::json& c);
    Value Wheel(const nlohmann::json& c);
    Value Press(const nlohmann::json& c);
    Value Focus(const nlohmann::json& c);
    Value Console(const nlohmann::json& c);
    Value Screenshot(const nlohmann::json& c);

    // Runs whole frames; stops early when the game quits.
    void Advance(long long frames);
    long long FramesFor(double seconds) const;
    Value Done();  // {"ok":true,"frame":N}

    DriverHost& host;
    bool quit = false;
    long long frameLimit = MaxFramesPerCommand;
};

// Reads one line (without its '\n'); a line longer than MaxLineBytes comes back cut to
// MaxLineBytes + 1 bytes, so that Execute refuses it. False at the end of the input.
bool ReadLine(std::istream& in, std::string& line);
// Reads commands from the stream until it ends or a quit, writing one answer a line; returns the
// exit code (0, or 1 when the host cannot run a script).
int RunScript(DriverHost& host, std::istream& in, std::ostream& out);

}  // namespace Quillmere::App
