#pragma once
// A tree of text values addressed by paths ("Users" / player id), read and written as a whole:
// what the game needs from a realtime database. Answers come through Poll() on the main
// thread. Path elements are plain names, so no path from data can leave the database's folder.
//   FolderDatabase    the desktop database: one file per value under a folder (the setting
//                     "Database.Folder", else "quillmere-database" beside the data folder)
//   ScriptedDatabase  a fake whose reads fault, fail or find nothing, and whose writes fail
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class RealtimeDatabase {
public:
    enum class ReadStatus { Ok, Faulted, Failed };
    using Path = std::vector<std::string>;
    // Ok with the value, or with nothing when the path holds none; a message when not Ok.
    using ReadCallback = std::function<void(ReadStatus, const std::optional<std::string>&, const std::string& message)>;
    using WriteCallback = std::function<void(bool ok, const std::string& message)>;

    virtual ~RealtimeDatabase() = default;
    virtual void GetValue(const Path& path, ReadCallback done) = 0;
    // Nothing as the value removes it.
    virtual void SetValue(const Path& path, const std::optional<std::string>& value, WriteCallback done) = 0;
    virtual void Poll() = 0;

    static RealtimeDatabase& Current();
    static void SetCurrent(std::unique_ptr<RealtimeDatabase> database);
};

class FolderDatabase : public RealtimeDatabase {
public:
    explicit FolderDatabase(std::filesystem::path folder);
    static std::filesystem::path FolderFromSettings();
    void GetValue(const Path& path, ReadCallback done) override;
    void SetValue(const Path& path, const std::optional<std::string>& value, WriteCallback done) override;
    void Poll() override;

private:
    std::optional<std::filesystem::path> FileOf(const Path& path) const;
    std::filesystem::path folder;
    std::vector<std::function<void()>> answers;
};

class ScriptedDatabase : public RealtimeDatabase {
public:
    enum class Read { Pass, Fault, Fail, Missing };
    explicit ScriptedDatabase(std::unique_ptr<RealtimeDatabase> inner) : inner(std::move(inner)) {}
    Read read = Read::Pass;
    bool failWrites = false;
    void GetValue(const Path& path, ReadCallback done) override;
    void SetValue(const Path& path, const std::optional<std::string>& value, WriteCallback done) override;
    void Poll() override;

private:
    std::unique_ptr<RealtimeDatabase> inner;
    std::vector<std::function<void()>> answers;
};

}  // namespace Platform
