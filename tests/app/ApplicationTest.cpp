#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Application.h"
#include "app/DemoClickLog.h"
#include "backends/sdl/PngImage.h"
#include "platform/engine/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"

using namespace Quillmere::App;
namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("quillmere-app-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Runs a shell command, returning its exit status and what it printed.
int Shell(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The small demo scene these tests click in (the game itself starts on the built-in content).
const std::string DemoContent = std::string(QM_SOURCE_DIR) + "/tests/app/fixtures/demo";

bool Near(Platform::Color a, Platform::Color b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The demo scene's colours: the camera background, the button and the planet body.
const Platform::Color Background{0x14 / 255.0f, 0x1c / 255.0f, 0x33 / 255.0f};
const Platform::Color ButtonColour{0xe0 / 255.0f, 0xa0 / 255.0f, 0x30 / 255.0f};

void ExpectDemoPixels(const std::string& png, int width, int height) {
    Backends::PngImage image;
    std::string error;
    ASSERT_TRUE(image.Load(png, error)) << error;
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    EXPECT_TRUE(Near(image.At(10, height / 2), Background));
    // The button: centred, 150 canvas pixels above the bottom at 540x960, scaled with the width.
    float s = width / 540.0f;
    EXPECT_TRUE(Near(image.At(static_cast<int>(140 * s), static_cast<int>(height - 150 * s)), ButtonColour));
    // The planet at the centre is blue.
    Platform::Color planet = image.At(width / 2 + static_cast<int>(60 * s), static_cast<int>(height / 2 - 0.6f * (height / 10.0f)));
    EXPECT_GT(planet.b, planet.r + 0.2f);
}

class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override { Platform::Screen::Reset(); }
};

TEST_F(ApplicationTest, HeadlessRunLoadsTheDemoAndAnInjectedTapClicksTheButton) {
    auto log = std::make_shared<Platform::MemoryLogSink>();
    Platform::Log::AddSink(log);
    {
        Application app;
        AppOptions o;
        o.headless = true;
        o.dataDir = TempDir("inject");
        o.contentDir = DemoContent;
        ASSERT_TRUE(app.Init(o));
        app.Frame(o.dt);  // the start scene is built at the end of the first frame
        app.Frame(o.dt);
        auto* demo = app.Engine().FindObjectOfType<DemoClickLog>();
        ASSERT_NE(demo, nullptr);
        Platform::Vec2 button{270, 810};
        app.Injected().PointerDown(button);
        app.Frame(o.dt);
        app.Injected().PointerUp(button);
        app.Frame(o.dt);
        EXPECT_EQ(demo->Clicks(), 1);
        EXPECT_TRUE(log->Contains("Demo button clicked (1)"));
        // A tap beside the button does nothing.
        app.Injected().PointerDown({20, 810});
        app.Frame(o.dt);
        app.Injected().PointerUp({20, 810});
        app.Frame(o.dt);
        EXPECT_EQ(demo->Clicks(), 1);

        fs::path shot = o.dataDir / "after.png";
        ASSERT_TRUE(app.Screenshot(shot.string()));
        ExpectDemoPixels(shot.string(), 540, 960);
    }
    Platform::Log::RemoveSink(log);
}

// A plain name goes to the data directory's screenshots folder; an absolute path from the
// command line is written where it says.
TEST_F(ApplicationTest, HeadlessBinaryWritesAScreenshotWithNoDisplay) {
    fs::path dir = TempDir("binary");
    fs::path data = dir / "data";
    fs::path shot = data / "screenshots" / "out.png";
    std::string out;
    int code = Shell("cd " + dir.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY " + QM_BINARY +
                         " --headless --frames 10 --screenshot out.png --content " + DemoContent + " --data-dir " + data.string(),
                     out);
    ASSERT_EQ(code, 0) << out;
    ASSERT_TRUE(fs::exists(shot)) << out;
    EXPECT_FALSE(fs::exists(dir / "out.png"));
    ExpectDemoPixels(shot.string(), 540, 960);

    code = Shell(std::string(QM_BINARY) + " --headless --size 720x1280 --frames 3 --screenshot " + (dir / "big.png").string() +
                     " --content " + DemoContent + " --data-dir " + data.string(),
                 out);
    ASSERT_EQ(code, 0) << out;
    ExpectDemoPixels((dir / "big.png").string(), 720, 1280);
}

TEST_F(ApplicationTest, HelpListsEveryFlag) {
    std::string out;
    ASSERT_EQ(Shell(std::string(QM_BINARY) + " --help", out), 0);
    for (const char* flag : {"--headless", "--frames", "--seconds", "--dt", "--seed", "--data-dir", "--content", "--script",
                             "--screenshot", "--console", "--lang", "--size", "--same-thread", "--until-playable"})
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
    EXPECT_NE(Shell(std::string(QM_BINARY) + " --frames x", out), 0);
}

TEST_F(ApplicationTest, WindowUnderXvfbShowsTheDemoAndAClickReachesTheButton) {
    std::string out;
    if (Shell("command -v xvfb-run && command -v xdotool", out) != 0) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    fs::path dir = TempDir("xvfb");
    // In the window: wait (up to a minute) for it and its first frame, click the button's centre
    // until the game logs the click (a click before the scene takes input is lost), then close the
    // game as a person would (SDL turns the TERM signal into a quit), which writes the last frame.
    // Nothing waits on a frame count, so a loaded machine only makes it slower; the frame limit
    // is a backstop only. The system's display and GL drivers leave a few blocks allocated at
    // exit, so the sanitizer build's leak check is off for this one process.
    std::string script = dir.string() + "/run.sh";
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    std::fprintf(f,
                 "#!/bin/sh\n"
                 "log=%s/log.txt\n"
                 "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy %s --frames 6000 --screenshot %s/window.png --content %s --data-dir %s/data > $log 2>&1 &\n"
                 "pid=$!\n"
                 "for i in $(seq 1 600); do\n"
                 "  w=$(xdotool search --name Quillmere 2>/dev/null | head -1)\n"
                 "  [ -n \"$w\" ] && grep -q 'the first frame ended' $log && break\n"
                 "  sleep 0.1\n"
                 "done\n"
                 "for i in $(seq 1 60); do\n"
                 "  grep -q 'Demo button clicked' $log && break\n"
                 "  xdotool mousemove --window \"$w\" 270 810 click 1\n"
                 "  for j in $(seq 1 10); do grep -q 'Demo button clicked' $log && break; sleep 0.1; done\n"
                 "done\n"
                 "kill -TERM $pid\n"
                 "wait $pid\n",
                 dir.c_str(), QM_BINARY, dir.c_str(), DemoContent.c_str(), dir.c_str());
    std::fclose(f);
    int code = Shell("chmod +x " + script + " && xvfb-run -a -s '-screen 0 1024x1200x24' " + script, out);
    std::string log;
    Shell("cat " + dir.string() + "/log.txt", log);
    ASSERT_EQ(code, 0) << out << log;
    EXPECT_NE(log.find("Demo button clicked (1)"), std::string::npos) << log;
    ExpectDemoPixels(dir.string() + "/window.png", 540, 960);
}

}  // namespace
