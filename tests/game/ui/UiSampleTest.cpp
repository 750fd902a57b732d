// The window sample screen (samples/ui) on the real executable: a driver script presses through
// its fading window, side panel, pop-up and switcher while the dump follows each window's state;
// under Xvfb a real mouse click opens and closes the fading window in the desktop window.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/sdl/PngImage.h"
#include "platform/engine/Math.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path SampleContent = fs::path(QM_SOURCE_DIR) / "samples" / "ui";

int Shell(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("quillmere-uisample-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p / "data");
    return p;
}

// The window states of a dump answer, by path.
std::map<std::string, std::string> States(const Json& dump) {
    std::map<std::string, std::string> out;
    for (auto& w : dump["windows"]) out[w["path"].get<std::string>()] = w["state"].get<std::string>();
    return out;
}

std::vector<std::string> Buttons(const Json& dump, const std::string& window) {
    for (auto& w : dump["windows"])
        if (w["path"] == window) return w["buttons"].get<std::vector<std::string>>();
    return {};
}

Platform::Color Pixel(const fs::path& png, int x, int y) {
    Backends::PngImage image;
    std::string error;
    if (!image.Load(png.string(), error)) {
        ADD_FAILURE() << error;
        return {};
    }
    return image.At(x, y);
}

bool Near(Platform::Color a, Platform::Color b, float tolerance = 0.05f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Platform::Color Hex(unsigned rgb) { return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f}; }

// Screen points at 540x960 (the canvas is laid out for 1080x1920 at half scale).
const Platform::Color Background = Hex(0x1b2340);
const Platform::Color FadeCard = Hex(0x2d3a66);
const Platform::Color SidePanel = Hex(0x3b4f8a);
constexpr int CardX = 62, CardY = 330;   // inside the fading window's card, clear of its text
constexpr int SideX = 20, SideY = 700;   // inside the side panel when it is in

// Runs the sample with a script; one parsed answer per command.
std::vector<Json> RunScript(const fs::path& dir, const std::string& script, const std::string& prefix = "",
                            const std::string& flags = "") {
    std::ofstream(dir / "script.jsonl") << script;
    std::string out;
    std::string command = prefix + "'" + QM_BINARY + "' " + flags + "--content '" + SampleContent.string() + "' --data-dir '" +
                          (dir / "data").string() + "' --script '" + (dir / "script.jsonl").string() + "'";
    int code = Shell(command + " 2>" + (dir / "log.txt").string(), out);
    EXPECT_EQ(code, 0) << out;
    std::vector<Json> answers;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        Json j = Json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.is_object()) answers.push_back(j);
    }
    return answers;
}

// The sample's own walk-through (samples/ui/walk.jsonl), each command followed by a dump; the
// answers' windows are checked.
std::string WalkThrough() {
    std::ifstream in(SampleContent / "walk.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void CheckWalkThrough(const std::vector<Json>& a, const fs::path& shots) {
    ASSERT_EQ(a.size(), 33u);
    for (size_t i = 0; i < a.size(); ++i)
        if (i != 23) EXPECT_TRUE(a[i]["ok"].get<bool>()) << i << ": " << a[i].dump();
    const std::string fade = "Canvas/FadeWindow", side = "Canvas/SideWindow", pop = "Canvas/PopUpWindow";
    using S = std::map<std::string, std::string>;
    EXPECT_EQ(States(a[1]), (S{{fade, "Closed"}, {side, "Closed"}, {pop, "Closed"}}));
    EXPECT_EQ(States(a[4])[fade], "Opening");
    EXPECT_EQ(States(a[6])[fade], "Opened");
    EXPECT_EQ(Buttons(a[6], fade), std::vector<std::string>{"Canvas/FadeWindow/Close"});
    EXPECT_EQ(States(a[9])[fade], "Closing");
    EXPECT_EQ(States(a[11])[fade], "Closed");
    EXPECT_TRUE(Buttons(a[11], fade).empty()) << "a closed window has nothing to press";
    EXPECT_EQ(States(a[13])[side], "Opening");
    EXPECT_EQ(States(a[15])[side], "Opened");
    EXPECT_EQ(Buttons(a[15], side), std::vector<std::string>{"Canvas/SideWindow/Left/Close"});
    EXPECT_EQ(States(a[18])[side], "Closing");
    EXPECT_EQ(States(a[22])[pop], "Opened");
    // The pop-up's dimmed screen covers the buttons behind it.
    EXPECT_FALSE(a[23]["ok"].get<bool>());
    EXPECT_NE(a[23].value("error", "").find("covered"), std::string::npos) << a[23].dump();
    EXPECT_EQ(States(a[25])[pop], "Closed") << "a pop-up is closed from the start of its animation";
    EXPECT_EQ(States(a[30])[fade], "Opened");
    // Sounds: the button clicks and the fading window's opening sound, silent once the UI sounds are muted.
    const Json& audio = a[30].value("audio", Json());
    ASSERT_TRUE(audio.is_object()) << a[30].dump();
    EXPECT_EQ(audio["categories"]["UI"]["muted"], true);
    std::vector<std::string> played;
    for (auto& p : audio["recent"]) played.push_back(p["clip"].get<std::string>() + (p["muted"].get<bool>() ? " (muted)" : ""));
    // The switch mutes before its own click sounds; the covered press made no sound.
    std::vector<std::string> expected = {"click", "whoosh_open", "click", "click", "click (muted)", "click (muted)",
                                         "whoosh_open (muted)"};
    EXPECT_EQ(played, expected);

    // What a person sees: the card is drawn only while the fading window is open, the panel only
    // while the side window is in.
    EXPECT_TRUE(Near(Pixel(shots / "before.png", CardX, CardY), Background));
    EXPECT_TRUE(Near(Pixel(shots / "fade-open.png", CardX, CardY), FadeCard));
    EXPECT_TRUE(Near(Pixel(shots / "before.png", SideX, SideY), Background));
    EXPECT_TRUE(Near(Pixel(shots / "side-open.png", SideX, SideY), SidePanel));
    EXPECT_TRUE(Near(Pixel(shots / "after.png", CardX, CardY), FadeCard));
}

TEST(UiSample, ADriverScriptPressesThroughTheSampleAndTheDumpFollowsEachWindow) {
    fs::path dir = TempDir("script");
    // Headless: with no display the window backend would try the display drivers first, and
    // they leave blocks allocated that the leak check reports.
    std::vector<Json> answers = RunScript(dir, WalkThrough(), "", "--headless ");
    CheckWalkThrough(answers, dir / "data" / "screenshots");
    // The mute switch is remembered on the device.
    std::ifstream prefs(dir / "data" / "preferences.json");
    Json stored = Json::parse(prefs, nullptr, false);
    ASSERT_FALSE(stored.is_discarded());
    EXPECT_EQ(stored.value("AudioMute_UI", Json()), 1) << stored.dump();
    fs::remove_all(dir);
}

TEST(UiSample, TheSameWalkThroughInTheDesktopWindowUnderXvfb) {
    std::string out;
    if (Shell("command -v xvfb-run", out) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path dir = TempDir("xvfb-script");
    // The display drivers leave a few blocks allocated at exit: no leak check for this process.
    std::vector<Json> answers =
        RunScript(dir, WalkThrough(), "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x1200x24' ");
    CheckWalkThrough(answers, dir / "data" / "screenshots");
    fs::remove_all(dir);
}

TEST(UiSample, MouseClicksInTheDesktopWindowOpenAndCloseTheFadingWindow) {
    std::string out;
    if (Shell("command -v xvfb-run && command -v xdotool", out) != 0) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    fs::path dir = TempDir("xvfb-click");
    // F12 writes a screenshot into the data directory: one before, one with the window open; the
    // last frame is written when the game is closed after the window was. Each step waits for what
    // it needs to see (the first frame and each screenshot in the log; the fading window opened or
    // closed, asked of the developer console through a pipe), up to half a minute, and never for a
    // frame count, so a loaded machine only makes the run slower. SDL turns the TERM signal into a
    // quit, as a person closing the window; the frame limit is a backstop only.
    const fs::path log = dir / "log.txt";
    std::string run = R"SH(#!/bin/sh
d='@DIR@'; log="$d/log.txt"; out="$d/console.txt"
mkfifo "$d/console"
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '@BINARY@' --console --content '@CONTENT@' --frames 20000 \
  --screenshot "$d/closed.png" --data-dir "$d/data" < "$d/console" > "$out" 2> "$log" &
pid=$!
exec 3> "$d/console"
# waits up to 30 s for the command to succeed
until_() { for i in $(seq 1 300); do eval "$1" && return 0; sleep 0.1; done; return 1; }
shots() { grep -c 'Screenshot written' "$log"; }
# asks the console for the fading window: its canvas group says whether it is open or closed
fade() {
  n=$(wc -l < "$out"); echo 'object Canvas/FadeWindow' >&3
  until_ '[ $(wc -l < "$out") -gt '$n' ]' && tail -n 1 "$out" | grep -q "$1"
}
open='"alpha":1.0,"blocksRaycasts":true'; closed='"alpha":0.0,"blocksRaycasts":false'
until_ 'w=$(xdotool search --name Quillmere 2>/dev/null | head -1); [ -n "$w" ]'
until_ 'grep -q "the first frame ended" "$log"'
xdotool key --window "$w" F12
until_ '[ $(shots) -ge 1 ]'
for i in $(seq 1 10); do  # open the fading window (a click before the scene takes input is lost)
  xdotool mousemove --window "$w" 270 560 click 1
  for j in $(seq 1 10); do fade "$open" && break 2; sleep 0.2; done
done
xdotool key --window "$w" F12
until_ '[ $(shots) -ge 2 ]'
for i in $(seq 1 10); do  # its Close button
  xdotool mousemove --window "$w" 270 475 click 1
  for j in $(seq 1 10); do fade "$closed" && break 2; sleep 0.2; done
done
exec 3>&-
kill -TERM $pid
wait $pid
)SH";
    for (auto [mark, value] : {std::pair<std::string, std::string>{"@DIR@", dir.string()}, {"@BINARY@", QM_BINARY},
                               {"@CONTENT@", SampleContent.string()}})
        for (size_t at; (at = run.find(mark)) != std::string::npos;) run.replace(at, mark.size(), value);
    std::string script = (dir / "run.sh").string();
    std::ofstream(script) << run;
    int code = Shell("chmod +x '" + script + "' && xvfb-run -a -s '-screen 0 1024x1200x24' '" + script + "'", out);
    std::string logText;
    Shell("cat '" + log.string() + "'", logText);
    ASSERT_EQ(code, 0) << out << logText;
    std::vector<fs::path> shots;
    for (auto& e : fs::directory_iterator(dir / "data" / "screenshots"))
        if (e.path().filename().string().rfind("screenshot-", 0) == 0) shots.push_back(e.path());
    std::sort(shots.begin(), shots.end(), [](const fs::path& a, const fs::path& b) {
        auto frame = [](const fs::path& p) { return std::stol(p.stem().string().substr(11)); };
        return frame(a) < frame(b);
    });
    ASSERT_EQ(shots.size(), 2u) << logText;
    EXPECT_TRUE(Near(Pixel(shots[0], CardX, CardY), Background)) << "before the click";
    EXPECT_TRUE(Near(Pixel(shots[1], CardX, CardY), FadeCard)) << "the click opened the fading window";
    EXPECT_TRUE(Near(Pixel(dir / "closed.png", CardX, CardY), Background)) << "its Close button closed it";
    fs::remove_all(dir);
}

}  // namespace
