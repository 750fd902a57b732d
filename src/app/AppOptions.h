#pragma once
// The command line of quillmere: what to run (window or headless), for how long, with which
// content, data folder, seed, language and screen size, and what to do at the end.
#include <filesystem>
#include <string>

namespace Quillmere::App {

struct AppOptions {
    // Limits of the numeric flags: a run long enough for any soak, and no overflow past them.
    static constexpr long long MaxFrames = 1'000'000'000;
    static constexpr double MaxSeconds = 1'000'000;
    static constexpr double MinStep = 0.0001;

    bool headless = false;
    long long frames = -1;       // -1: no frame limit
    double seconds = -1;         // -1: no time limit
    double dt = 1.0 / 60.0;      // headless frame step
    bool hasSeed = false;
    unsigned long long seed = 1;
    std::filesystem::path dataDir;      // empty: the default data directory
    std::filesystem::path contentDir;   // empty: DefaultContentDir()
    std::string script;                 // "-" for standard input
    std::string screenshot;
    bool console = false;
    // Worker threads (save file, pack copies) replaced by their polled main-thread forms, so a run
    // is the same frame for frame; scripts run this way.
    bool sameThread = false;
    // Ends the run after the first playable frame (the menu or a running level after the launch).
    bool untilPlayable = false;
    std::string lang;
    int width = 540;
    int height = 960;
    bool help = false;

    // Frames to run: from --frames, or --seconds at the frame step; -1 for no limit.
    long long FrameLimit() const;
};

// Parses argv into options; false with a message for an unknown flag or a bad value.
bool ParseOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);
// The --help text.
const char* HelpText();

}  // namespace Quillmere::App
