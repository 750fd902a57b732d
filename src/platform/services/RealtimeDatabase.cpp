/*
 * Stores text values as files, one per path, and separates the work from the answer: a folder
 * request touches the disk at once and queues its callback, which runs in Poll. Current creates
 * the folder database on first use unless SetCurrent has installed another. The scripted database
 * wraps another one, either passing requests through or queueing made-up failures.
 */
#include "platform/services/RealtimeDatabase.h"

#include <fstream>
#include <sstream>

#include "platform/services/Settings.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataDirectory.h"

namespace Platform {
namespace {
std::unique_ptr<RealtimeDatabase>& Slot() {
    // A local static is built at first use, so the slot is ready even for callers that run during
    // static initialisation.
    static std::unique_ptr<RealtimeDatabase> slot;
    return slot;
}
void Deliver(std::vector<std::function<void()>>& answers) {
    // The queue is emptied before the callbacks run, so one that makes a new request does not
    // disturb the loop; its answer waits for the next Poll.
    auto due = std::move(answers);
    answers.clear();
    for (auto& a : due) a();
}
}  // namespace

RealtimeDatabase& RealtimeDatabase::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<FolderDatabase>(FolderDatabase::FolderFromSettings());
    return *slot;
}

// Destroys the previous database with its undelivered answers, so references from Current must not
// be kept across this call. After a null pointer, Current makes a folder database again.
void RealtimeDatabase::SetCurrent(std::unique_ptr<RealtimeDatabase> database) { Slot() = std::move(database); }

FolderDatabase::FolderDatabase(std::filesystem::path folder) : folder(std::move(folder)) {}

std::filesystem::path FolderDatabase::FolderFromSettings() {
    std::string configured = Settings::Get("Database.Folder", "");
    if (!configured.empty()) return configured;
    return DataDirectory::Resolve().parent_path() / "quillmere-database";
}

// Users / p1 becomes Users/p1.value under the folder. An empty path or an element that is not a
// plain name gives nothing.
std::optional<std::filesystem::path> FolderDatabase::FileOf(const Path& path) const {
    if (path.empty()) return std::nullopt;
    std::filesystem::path file = folder;
    for (const auto& element : path) {
        if (!DataDirectory::IsPlainName(element)) return std::nullopt;
        file /= element;
    }
    // The suffix lets a path hold a value and children at once: the file Users.value sits beside
    // the directory Users.
    file += ".value";
    return file;
}

void FolderDatabase::GetValue(const Path& path, ReadCallback done) {
    auto file = FileOf(path);
    ReadStatus status = ReadStatus::Ok;
    // Stays empty with status Ok when there is no file.
    std::optional<std::string> value;
    std::string message;
    std::error_code ec;
    if (!file) {
        status = ReadStatus::Failed;
        message = "the path is not made of plain names";
    } else if (std::filesystem::exists(*file, ec)) {
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad() || !in.is_open()) {
            status = ReadStatus::Failed;
            message = "the value cannot be read";
        } else {
            value = text.str();
        }
    }
    answers.push_back([done, status, value, message] {
        if (done) done(status, value, message);
    });
}

void FolderDatabase::SetValue(const Path& path, const std::optional<std::string>& value, WriteCallback done) {
    auto file = FileOf(path);
    bool ok = true;
    std::string message;
    std::error_code ec;
    if (!file) {
        ok = false;
        message = "the path is not made of plain names";
    } else if (!value) {
        // Removing a value that does not exist sets no error, so it succeeds.
        std::filesystem::remove(*file, ec);
        ok = !ec;
        message = ec.message();
    } else {
        std::filesystem::create_directories(file->parent_path(), ec);
        ok = AtomicFile::Write(*file, *value, message);
    }
    answers.push_back([done, ok, message] {
        if (done) done(ok, message);
    });
}

void FolderDatabase::Poll() { Deliver(answers); }

void ScriptedDatabase::GetValue(const Path& path, ReadCallback done) {
    if (read == Read::Pass) return inner->GetValue(path, std::move(done));
    ReadStatus status = read == Read::Fault ? ReadStatus::Faulted : read == Read::Fail ? ReadStatus::Failed : ReadStatus::Ok;
    std::string message = read == Read::Missing ? "" : "scripted fault";
    answers.push_back([done, status, message] {
        if (done) done(status, std::nullopt, message);
    });
}

void ScriptedDatabase::SetValue(const Path& path, const std::optional<std::string>& value, WriteCallback done) {
    if (!failWrites) return inner->SetValue(path, value, std::move(done));
    answers.push_back([done] {
        if (done) done(false, "scripted failure");
    });
}

void ScriptedDatabase::Poll() {
    // Requests passed through are answered from the inner queue, so both queues need polling.
    inner->Poll();
    Deliver(answers);
}

}  // namespace Platform
