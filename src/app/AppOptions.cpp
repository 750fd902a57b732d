/*
 * Turns the command line into an AppOptions value and works out how many frames a run lasts.
 * ParseOptions walks the arguments once from left to right, writes each accepted flag straight
 * into the caller's options and stops with a message at the first one it can't use. Numbers go
 * through two thin wrappers over the platform's parser and are then held to the limits declared in
 * AppOptions. FrameLimit divides by the step those limits keep above zero.
 */
#include "app/AppOptions.h"

#include "platform/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace Quillmere::App {

// The defaults quoted here, such as 1/60 and 540x960, are plain text; the real ones are the
// initial values in AppOptions, so change both together.
const char* HelpText() {
    return "Usage: quillmere [options]   (without options: play the game in a window)\n"
           "  --help               show this text\n"
           "  --headless           run without a window, at a fixed frame step\n"
           "  --frames N           run N frames, then exit\n"
           "  --seconds S          run S seconds of game time, then exit\n"
           "  --dt SECONDS         frame step of headless runs (default 1/60)\n"
           "  --seed N             seed of the random source\n"
           "  --data-dir DIR       persistent data directory (default $XDG_DATA_HOME/quillmere)\n"
           "  --content DIR        built-in content folder (default: the content/ of the build)\n"
           "  --script FILE        run the automation driver on FILE (- for standard input)\n"
           "  --screenshot FILE    write the last frame to a PNG file (headless too, no display needed): a plain\n"
           "                       name goes to the data directory's screenshots folder, or give an absolute path\n"
           "  --console            read developer console commands from standard input\n"
           "  --same-thread        no worker threads: their work runs polled on the main thread (scripts do this)\n"
           "  --until-playable     exit after the first playable frame (the menu, or a level in play)\n"
           "  --lang NAME          language of the texts\n"
           "  --size WxH           screen size in pixels (default 540x960; the window's size in points)\n"
           "Keys in the window: Escape = back, F12 = screenshot into the data directory's screenshots folder,\n"
           "` opens the developer console line.\n";
}

long long AppOptions::FrameLimit() const {
    if (frames >= 0) return frames;
    // Rounds up, so a part frame counts: 0.5 seconds at a step of 0.2 is 2.5, hence 3 frames. The
    // tiny subtraction absorbs division error, so a quotient a hair above 60 stays 60 instead of
    // becoming 61.
    if (seconds >= 0) return static_cast<long long>(std::ceil(seconds / dt - 1e-9));
    return -1;
}

namespace {
// Numbers from the command line: the whole text, finite, no locale.
bool ParseNumber(std::string_view text, double& out) { return Platform::ParseNumber(text, out); }
bool ParseWhole(std::string_view text, long long& out) { return Platform::ParseNumber(text, out); }
}  // namespace

// On failure the options keep what the earlier flags set. A repeated flag overwrites its earlier
// value, and --help does not end the walk, so an unknown flag after it is still an error.
bool ParseOptions(int argc, const char* const* argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        const char* value = nullptr;
        // Steps i past the value so the loop does not read it as a flag. The next argument is
        // taken whatever it looks like: after --lang, the text --headless becomes the language.
        auto needValue = [&]() {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // Call it only after needValue succeeded: until then value is null and can't be joined to
        // a string.
        auto bad = [&](const char* what) {
            error = std::string(a) + ": " + what + ", not \"" + value + "\"";
            return false;
        };
        double d = 0;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--console") {
            o.console = true;
        } else if (a == "--same-thread") {
            o.sameThread = true;
        } else if (a == "--until-playable") {
            o.untilPlayable = true;
        } else if (a == "--frames") {
            if (!needValue()) return false;
            if (!ParseWhole(value, n) || n < 0 || n > AppOptions::MaxFrames) return bad("expected a whole number of frames from 0 to 1000000000");
            o.frames = n;
        } else if (a == "--seconds") {
            if (!needValue()) return false;
            if (!ParseNumber(value, d) || d < 0 || d > AppOptions::MaxSeconds) return bad("expected seconds from 0 to 1000000");
            o.seconds = d;
        } else if (a == "--dt") {
            if (!needValue()) return false;
            if (!ParseNumber(value, d) || d < AppOptions::MinStep || d > 1) return bad("expected a step between 0 and 1 second (from 0.0001 to 1)");
            o.dt = d;
        } else if (a == "--seed") {
            if (!needValue()) return false;
            // Read as a signed number, hence the upper limit in the message; the test for
            // negatives lets the cast below keep the value.
            if (!ParseWhole(value, n) || n < 0) return bad("expected a whole number from 0 to 9223372036854775807");
            o.seed = static_cast<unsigned long long>(n);
            o.hasSeed = true;
        } else if (a == "--data-dir") {
            if (!needValue()) return false;
            o.dataDir = value;
        } else if (a == "--content") {
            if (!needValue()) return false;
            o.contentDir = value;
        } else if (a == "--script") {
            if (!needValue()) return false;
            o.script = value;
            o.sameThread = true;
        } else if (a == "--screenshot") {
            if (!needValue()) return false;
            o.screenshot = value;
        } else if (a == "--lang") {
            if (!needValue()) return false;
            o.lang = value;
        } else if (a == "--size") {
            if (!needValue()) return false;
            std::string_view v = value;
            size_t x = v.find('x');
            long long w = 0, h = 0;
            // For 540x960 the x is at index 3, giving 540 and 960. The bounds are tested on the
            // wide type, before the casts to int.
            if (x == std::string_view::npos || !ParseWhole(v.substr(0, x), w) || !ParseWhole(v.substr(x + 1), h) ||
                w < 16 || h < 16 || w > 8192 || h > 8192)
                return bad("expected WIDTHxHEIGHT between 16 and 8192");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            error = "unknown option " + std::string(a) + " (see --help)";
            return false;
        }
    }
    return true;
}

}  // namespace Quillmere::App
