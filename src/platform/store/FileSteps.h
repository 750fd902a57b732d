#pragma once
// The file-system steps that durable writes are made of (create, write, flush, sync, close,
// rename, link, remove, sync a folder), behind one seam. The real steps call the operating
// system; a test puts a recorder in their place, so that a dropped or reordered step fails a
// test, or makes one step fail to play a full disk or a crash between two steps.
//
// Steps may run on the save worker. Swap the current steps only while no write runs.
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

class FileSteps {
public:
    using Path = std::filesystem::path;
    // An open file of these steps (what it is depends on the implementation).
    using Handle = void*;

    virtual ~FileSteps() = default;

    // Every step gives false with a reason in `error` when it fails.
    virtual bool Create(const Path& path, Handle& file, std::string& error) = 0;  // for writing, emptied
    virtual bool Write(Handle file, std::string_view bytes, std::string& error) = 0;
    virtual bool Flush(Handle file, std::string& error) = 0;  // out of user-space buffers
    virtual bool Sync(Handle file, std::string& error) = 0;   // onto the disk (fsync)
    virtual bool Close(Handle file, std::string& error) = 0;  // always releases the handle
    virtual bool Rename(const Path& from, const Path& to, std::string& error) = 0;  // replaces `to`
    virtual bool Link(const Path& existing, const Path& link, std::string& error) = 0;  // a hard link
    virtual bool Remove(const Path& path, std::string& error) = 0;  // true when it is gone
    virtual bool SyncFolder(const Path& folder, std::string& error) = 0;  // makes renames durable

    // The steps in use (the operating system's unless a test replaced them).
    static FileSteps& Current();
    // The operating system's steps.
    static FileSteps& System();

    // Puts other steps in place for as long as it lives.
    class Scope {
    public:
        explicit Scope(FileSteps& steps);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FileSteps* previous;
    };
};

}  // namespace Platform
