/*
 * Turns each log call into one entry and hands it to the registered sinks in the order they were
 * added. The level shorthands all end in Log::Write, which copies the sink list under a mutex and
 * calls the sinks after releasing it. The console and file sinks print one line per entry, while
 * the memory sink stores entries under its own mutex for later queries.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace Platform {
namespace {
std::mutex& SinksMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    // Built on first use, so code that logs during static initialization already finds the console
    // sink here.
    static std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<ConsoleLogSink>()};
    return sinks;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void ConsoleLogSink::Write(const LogEntry& entry) {
    // Relies on the levels being declared in rising severity: a minimum of Warning drops Info and
    // keeps Error and Exception.
    if (entry.level < minimum) return;
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(entry.level), entry.message.c_str());
}

FileLogSink::FileLogSink(const std::string& path) { file = std::fopen(path.c_str(), "a"); }
FileLogSink::~FileLogSink() {
    if (file) std::fclose(file);
}
void FileLogSink::Write(const LogEntry& entry) {
    // The file is null when it could not be opened; entries are then dropped silently.
    if (!file) return;
    std::fprintf(file, "[%s] %s\n", LogLevelName(entry.level), entry.message.c_str());
    // Flushing each line hands it to the system at once, so it survives a crash of the process.
    std::fflush(file);
}

void MemoryLogSink::Write(const LogEntry& entry) {
    std::lock_guard lock(mutex);
    entries.push_back(entry);
}
std::vector<LogEntry> MemoryLogSink::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}
bool MemoryLogSink::Contains(std::string_view text) const {
    std::lock_guard lock(mutex);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}
bool MemoryLogSink::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex);
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}
size_t MemoryLogSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex);
    return std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.level == level; });
}
void MemoryLogSink::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

void Log::Write(LogLevel level, std::string_view message) {
    LogEntry entry{level, std::string(message)};
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(SinksMutex());
        // Working on a copy lets a sink add or remove sinks without deadlocking on this mutex. The
        // shared pointers keep a sink removed meanwhile alive until the loop ends, though it may
        // still receive this entry.
        sinks = Sinks();
    }
    for (auto& sink : sinks) sink->Write(entry);
}
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(const std::exception& e, std::string_view context) { Exception(e.what(), context); }
void Log::Exception(std::string_view what, std::string_view context) {
    std::string text(what);
    // For example, "bad key" with context "event listener" becomes "bad key (in event listener)".
    if (!context.empty()) text += std::string(" (in ") + std::string(context) + ")";
    Write(LogLevel::Exception, text);
}
void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(SinksMutex());
    Sinks().push_back(std::move(sink));
}
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(SinksMutex());
    auto& s = Sinks();
    // Matches by pointer, removing every duplicate of the sink; an unknown sink changes nothing.
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}
void Log::ClearSinks() {
    std::lock_guard lock(SinksMutex());
    // This drops the default console sink too, so entries go nowhere until a sink is added.
    Sinks().clear();
}

}  // namespace Platform
