#pragma once
// The engine's log: four levels and pluggable sinks (console, file, memory for tests).
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Writes "[warning] message" lines to standard error.
class ConsoleLogSink : public LogSink {
public:
    explicit ConsoleLogSink(LogLevel minimum = LogLevel::Info) : minimum(minimum) {}
    void Write(const LogEntry& entry) override;
    LogLevel minimum;
};

// Appends lines to a file; the file is opened once.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    void Write(const LogEntry& entry) override;
private:
    std::FILE* file = nullptr;
};

// Keeps every entry in memory, so tests can check that a message was written.
class MemoryLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;
    std::vector<LogEntry> Entries() const;
    // True if an entry at this level (any level when omitted) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear();
private:
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

// The process-wide log. Sinks are shared pointers so a test can keep its own sink alive.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An exception with its context, e.g. the component and method it escaped from.
    static void Exception(const std::exception& e, std::string_view context);
    static void Exception(std::string_view what, std::string_view context);
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
};

}  // namespace Platform
