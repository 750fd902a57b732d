#pragma once
// Shared pieces of the fuzz targets: a quiet headless engine made once per process, a scratch
// folder (in memory when /dev/shm exists), file steps that skip the disk syncs (a crash of the
// fuzzer is not a power cut), and a check that stops the run with a message when an invariant
// breaks, so that a wrong answer counts as a finding just like a crash.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/FileSteps.h"

namespace QmFuzz {

inline void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

// The operating system's steps without fsync.
class UnsyncedSteps : public Platform::FileSteps {
public:
    bool Create(const Path& p, Handle& f, std::string& e) override { return System().Create(p, f, e); }
    bool Write(Handle f, std::string_view b, std::string& e) override { return System().Write(f, b, e); }
    bool Flush(Handle f, std::string& e) override { return System().Flush(f, e); }
    bool Sync(Handle, std::string&) override { return true; }
    bool Close(Handle f, std::string& e) override { return System().Close(f, e); }
    bool Rename(const Path& a, const Path& b, std::string& e) override { return System().Rename(a, b, e); }
    bool Link(const Path& a, const Path& b, std::string& e) override { return System().Link(a, b, e); }
    bool Remove(const Path& p, std::string& e) override { return System().Remove(p, e); }
    bool SyncFolder(const Path&, std::string&) override { return true; }
};

// A folder of this process, emptied at start; removed by the operating system's temp cleaning.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                    : std::filesystem::temp_directory_path();
        auto f = base / ("quillmere-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(f, ec);
        std::filesystem::create_directories(f, ec);
        std::atexit([] { std::error_code ignored; std::filesystem::remove_all(Scratch(), ignored); });
        return f;
    }();
    return folder;
}

// Empties a folder of the scratch area, keeping the folder.
inline void Empty(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
}

// The process's engine: headless, seeded, with the log silenced (sinks cost more than the work).
inline Platform::Engine& QuietEngine() {
    static std::unique_ptr<Platform::Engine> engine = [] {
        Platform::Log::ClearSinks();
        static UnsyncedSteps steps;
        static Platform::FileSteps::Scope scope(steps);
        auto e = std::make_unique<Platform::Engine>();
        e->GetRandom().Seed(1);
        return e;
    }();
    return *engine;
}

}  // namespace QmFuzz
