#include "app/Application.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Quillmere::App {
namespace {
const char* HelpText =
    "Usage: quillmere [options]\n"
    "  --help               show this text\n"
    "  --headless           run without a window, at a fixed frame step\n"
    "  --frames N           run N frames, then exit\n"
    "  --seconds S          run S seconds of game time, then exit\n"
    "  --dt SECONDS         frame step of headless runs (default 1/60)\n"
    "  --seed N             seed of the random source\n"
    "  --data-dir DIR       persistent data directory (default $XDG_DATA_HOME/quillmere)\n"
    "  --content DIR        built-in content folder (default: the content/ of the build)\n"
    "  --script FILE        run the automation driver on FILE (- for standard input)   [not yet working]\n"
    "  --screenshot FILE    write the last frame to a PNG file                          [not yet working]\n"
    "  --console            read developer console commands from standard input        [not yet working]\n"
    "  --lang NAME          language of the texts                                       [not yet working]\n"
    "  --size WxH           screen size of headless runs (default 540x960)              [not yet working]\n";
}  // namespace

int Run(int argc, char** argv) {
    bool headless = false;
    long long frames = -1;
    double seconds = -1;
    double dt = 1.0 / 60.0;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quillmere: %s needs a value\n", argv[i]);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(HelpText, stdout);
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--frames") {
            frames = std::atoll(next());
        } else if (a == "--seconds") {
            seconds = std::atof(next());
        } else if (a == "--dt") {
            dt = std::atof(next());
        } else {
            std::fprintf(stderr, "quillmere: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }
    (void)headless;
    Platform::Engine engine;
    if (seconds >= 0 && frames < 0) frames = static_cast<long long>(seconds / dt + 0.5);
    if (frames < 0) frames = 1;
    for (long long f = 0; f < frames; ++f) engine.Tick(dt);
    return 0;
}

}  // namespace Quillmere::App
