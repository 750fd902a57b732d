/*
 * Implements the file steps with stdio streams and POSIX calls, and keeps the pointer that decides
 * which steps are in use. Callers fetch them through Current; a Scope swaps the pointer and puts
 * the old one back when it ends. Each failing step turns errno into the reason text.
 */
#include "platform/store/FileSteps.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {
namespace {

// Reads errno, so call it right after the failing step, before another call can change it.
std::string Reason(const char* step, const FileSteps::Path& path) {
    return std::string(step) + " \"" + path.string() + "\": " + std::strerror(errno);
}

// The operating system's steps over stdio files.
class SystemSteps : public FileSteps {
public:
    bool Create(const Path& path, Handle& file, std::string& error) override {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            error = Reason("cannot create", path);
            return false;
        }
        file = f;
        return true;
    }
    bool Write(Handle file, std::string_view bytes, std::string& error) override {
        // Success means stdio took the bytes, perhaps only into its buffer; a full disk may first
        // show in Flush or Close.
        if (std::fwrite(bytes.data(), 1, bytes.size(), static_cast<std::FILE*>(file)) == bytes.size()) return true;
        error = std::string("cannot write: ") + std::strerror(errno);
        return false;
    }
    bool Flush(Handle file, std::string& error) override {
        if (std::fflush(static_cast<std::FILE*>(file)) == 0) return true;
        error = std::string("cannot flush: ") + std::strerror(errno);
        return false;
    }
    bool Sync(Handle file, std::string& error) override {
        // fsync works on the descriptor and knows nothing of the stdio buffer, so Flush has to
        // come first.
        if (::fsync(::fileno(static_cast<std::FILE*>(file))) == 0) return true;
        error = std::string("cannot sync: ") + std::strerror(errno);
        return false;
    }
    bool Close(Handle file, std::string& error) override {
        // fclose gives up the stream even when it reports an error, so the handle must not be used
        // or closed again.
        if (std::fclose(static_cast<std::FILE*>(file)) == 0) return true;
        error = std::string("cannot close: ") + std::strerror(errno);
        return false;
    }
    bool Rename(const Path& from, const Path& to, std::string& error) override {
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
        error = Reason("cannot rename", from) + " to \"" + to.string() + "\"";
        return false;
    }
    bool Link(const Path& existing, const Path& link, std::string& error) override {
        // Unlike Rename, this fails when the new name already exists.
        if (::link(existing.c_str(), link.c_str()) == 0) return true;
        error = Reason("cannot link", existing) + " as \"" + link.string() + "\"";
        return false;
    }
    bool Remove(const Path& path, std::string& error) override {
        // A file that was never there counts as removed, so callers can clear possible leftovers
        // without checking first.
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
        error = Reason("cannot remove", path);
        return false;
    }
    bool SyncFolder(const Path& folder, std::string& error) override {
        Path dir = folder.empty() ? Path(".") : folder;
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            error = Reason("cannot open the folder", dir);
            return false;
        }
        bool ok = ::fsync(fd) == 0;
        // The reason is built before the descriptor is closed, since close may change errno.
        if (!ok) error = Reason("cannot sync the folder", dir);
        ::close(fd);
        return ok;
    }
};

std::atomic<FileSteps*>& FileStepsSlot() {
    // Starts at the system steps; atomic because the thread that writes may differ from the one
    // that swaps.
    static std::atomic<FileSteps*> current{&FileSteps::System()};
    return current;
}

}  // namespace

FileSteps& FileSteps::System() {
    static SystemSteps steps;
    return steps;
}

FileSteps& FileSteps::Current() { return *FileStepsSlot().load(); }

// Installs the new steps and remembers the old ones in a single exchange. Nested scopes must end
// in reverse order, or a store would bring back steps whose scope is over. The Scope does not own
// `steps`, which must outlive it.
FileSteps::Scope::Scope(FileSteps& steps) : previous(FileStepsSlot().exchange(&steps)) {}
FileSteps::Scope::~Scope() { FileStepsSlot().store(previous); }

}  // namespace Platform
