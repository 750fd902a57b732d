/*
 * Replaces a file by writing a complete temporary neighbour and renaming it over the target.
 * Replace drives the order: WriteDurably first, then KeepBackup if asked, then the rename, then
 * the folder sync. Failures before or at the rename return false, while a failed backup or folder
 * sync only fills the warning. SetAside uses the same steps to move a file to a free name.
 */
#include "platform/store/AtomicFile.h"

#include "platform/store/FileSteps.h"

namespace Platform {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    // Appends to the name itself: "a.json" becomes "a.json.tmp", whereas operator/ would make a
    // path below the file.
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// Writes `content` to a new file at `path` and makes it durable; removes it on failure.
bool WriteDurably(FileSteps& steps, const std::filesystem::path& path, std::string_view content, std::string& error) {
    FileSteps::Handle file = nullptr;
    if (!steps.Create(path, file, error)) return false;
    // The order is essential: Sync covers only what Flush has already passed to the system. The
    // first failure skips the rest and leaves its reason in `error`.
    bool ok = steps.Write(file, content, error) && steps.Flush(file, error) && steps.Sync(file, error);
    std::string closeError;
    // Runs even after a failure, since the handle must be released; the separate string keeps the
    // earlier reason from being overwritten.
    bool closed = steps.Close(file, closeError);
    if (ok && !closed) {
        ok = false;
        error = closeError;
    }
    if (!ok) {
        std::string ignored;
        steps.Remove(path, ignored);
    }
    return ok;
}

// Hard-links the current target under a temporary name and renames that over the backup.
bool KeepBackup(FileSteps& steps, const std::filesystem::path& target, const std::filesystem::path& backup,
                std::string& error) {
    const std::filesystem::path link = WithSuffix(backup, ".tmp");
    std::string ignored;
    steps.Remove(link, ignored);  // a leftover of a crash between the two steps
    // A link needs no copy: both names refer to the same file. Renaming the new file over the
    // target later only changes what the target's name refers to, so the backup keeps the old
    // bytes. Linking straight to the backup's name would fail whenever a backup exists, hence the
    // detour.
    if (!steps.Link(target, link, error)) return false;
    if (!steps.Rename(link, backup, error)) {
        steps.Remove(link, ignored);
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& target) { return WithSuffix(target, ".tmp"); }

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view content, std::string& error) {
    return Replace(target, content, Options{}, error);
}

bool AtomicFile::Replace(const std::filesystem::path& target, std::string_view content, const Options& options,
                         std::string& error, std::string* warning) {
    FileSteps& steps = FileSteps::Current();
    const std::filesystem::path temp = TemporaryPath(target);
    if (!WriteDurably(steps, temp, content, error)) return false;

    if (!options.backup.empty()) {
        std::error_code ec;
        // A missing target sets `ec`, so a first write skips the backup without a warning.
        auto size = std::filesystem::file_size(target, ec);
        std::string backupError;
        // `warning` is tested last so that the backup is still made when the caller passed null.
        if (!ec && size > 0 && !KeepBackup(steps, target, options.backup, backupError) && warning)
            *warning = "the old file could not be kept as a backup: " + backupError;
    }

    if (!steps.Rename(temp, target, error)) {
        std::string ignored;
        steps.Remove(temp, ignored);
        return false;
    }
    std::string syncError;
    // The new content is in place; a folder that cannot be synced only weakens durability.
    if (!steps.SyncFolder(FolderOf(target), syncError) && warning && warning->empty())
        *warning = "the folder could not be synced: " + syncError;
    return true;
}

std::optional<std::filesystem::path> AtomicFile::SetAside(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::path aside = WithSuffix(file, ".corrupt");
    // Tries ".corrupt", then ".corrupt.2" up to ".corrupt.1000", and gives up if all are taken.
    // The check matters because a rename would replace an existing file.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        if (n > 1000) {
            error = "too many files set aside already";
            return std::nullopt;
        }
        aside = WithSuffix(file, (".corrupt." + std::to_string(n)).c_str());
    }
    FileSteps& steps = FileSteps::Current();
    if (!steps.Rename(file, aside, error)) return std::nullopt;
    std::string ignored;
    steps.SyncFolder(FolderOf(file), ignored);
    return aside;
}

}  // namespace Platform
