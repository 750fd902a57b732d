/*
 * Helpers for tests that work on real files: a folder that lives as long as its object, and
 * whole-file reading and writing in binary mode, so that line ends stay as they are.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards, and a log capture.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "platform/engine/Log.h"
#include "support/LogCapture.h"

namespace Platform::Testing {

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() / ("qm-store-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code form reports failure without a filesystem exception, which must not leave
        // a destructor.
        std::filesystem::remove_all(path, ec);
    }
};

using QmTest::LogCapture;

// A file that cannot be opened gives "", just like an empty one, so tests check existence
// separately where it matters.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text) {
    // Opening for output cuts an existing file to zero length, so the text replaces the old
    // content.
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace Platform::Testing
