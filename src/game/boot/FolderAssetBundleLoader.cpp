/*
 * Delivers packs by copying them from the delivery folder to the device folder and reading them
 * from there. A Request tracks one copy and a PackRead one reading; worker threads do the slow
 * part, or Poll does it when threads are off. Poll also ends finished copies on the main thread,
 * which raises the end event and releases the routines waiting in Download and Load. Load joins
 * both halves: it waits for the copy, then for the reading, and adds the result to the asset
 * database. Poll must be called regularly, or no copy ever finishes for its waiters.
 */
#include "game/boot/FolderAssetBundleLoader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/DataDirectory.h"

namespace Quillmere {

namespace fs = std::filesystem;
using Platform::Log;

// A chunk size of 0 becomes 1: reading into an empty buffer returns 0, which the copy loop would
// take for the end of the file.
FolderAssetBundleLoader::FolderAssetBundleLoader(fs::path deliveryFolder, fs::path deviceFolder, size_t chunkSize)
    : delivery(std::move(deliveryFolder)), device(std::move(deviceFolder)), chunkSize(chunkSize ? chunkSize : 1) {}

// The workers hold raw pointers to this object and to their request or reading, so each must be
// joined before the members go. Copies are told to cancel first; a reading has no such flag and is
// waited for until it ends.
FolderAssetBundleLoader::~FolderAssetBundleLoader() {
    for (auto& [name, request] : requests) {
        request->cancel = true;
        if (request->worker.joinable()) request->worker.join();
    }
    for (auto& read : reads)
        if (read->worker.joinable()) read->worker.join();
}

bool FolderAssetBundleLoader::CheckPackName(const std::string& assetName) {
    // The name is appended to the delivery and device folders to form paths, so it must be a
    // single plain name that cannot lead elsewhere.
    if (Platform::DataDirectory::IsPlainName(assetName)) return true;
    Log::Error("Content pack name \"" + assetName + "\" is not a plain pack name; refused");
    return false;
}

bool FolderAssetBundleLoader::IsDownloaded(const std::string& assetName) const {
    if (!CheckPackName(assetName)) return false;
    // A pack folder on the device that is a link to elsewhere does not count: a fresh copy replaces it.
    std::error_code ec;
    return fs::symlink_status(device / assetName, ec).type() == fs::file_type::directory;
}

std::pair<bool, float> FolderAssetBundleLoader::GetDownloadProgress(const std::string& assetName) const {
    auto it = requests.find(assetName);
    if (it == requests.end()) return {false, 0.0f};
    const Request& r = *it->second;
    // An empty pack has a total of 0 and counts as complete, which also avoids dividing by zero.
    // Otherwise 50 of 200 bytes give 0.25.
    if (r.workerDone || r.total == 0) return {true, 1.0f};
    return {true, static_cast<float>(static_cast<double>(r.copied) / static_cast<double>(r.total))};
}

// Returns an empty string when the folder holds only plain files and folders, else the reason for
// refusal. The types come from symlink_status, which looks at a link itself and not at its target.
// The sum of the file sizes is written to bytes only on success.
std::string FolderAssetBundleLoader::CheckPackFolder(const fs::path& folder, uint64_t* bytes) {
    std::error_code ec;
    auto type = fs::symlink_status(folder, ec).type();
    if (type == fs::file_type::symlink) return folder.string() + " is a symbolic link";
    if (type != fs::file_type::directory) return folder.string() + " is not a folder";
    uint64_t total = 0;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        auto kind = it->symlink_status(ec).type();
        if (ec) break;
        if (kind == fs::file_type::symlink) return it->path().string() + " is a symbolic link";
        if (kind == fs::file_type::regular) total += it->file_size(ec);
        else if (kind != fs::file_type::directory) return it->path().string() + " is not a plain file or folder";
        if (ec) break;
    }
    if (ec) return folder.string() + " cannot be read: " + ec.message();
    if (bytes) *bytes = total;
    return {};
}

// Null means there is nothing to wait for: the name was refused, the pack is already on the
// device, or it cannot be delivered. A running request is shared, so a second caller gets the same
// copy and its background flag has no effect.
std::shared_ptr<FolderAssetBundleLoader::Request> FolderAssetBundleLoader::GetOrStartRequest(const std::string& assetName, bool background) {
    if (auto it = requests.find(assetName); it != requests.end()) return it->second;
    if (!CheckPackName(assetName) || IsDownloaded(assetName)) return nullptr;
    std::error_code ec;
    fs::path from = delivery / assetName;
    if (!fs::exists(fs::symlink_status(from, ec))) {
        Log::Error("Content pack " + assetName + " is not in the delivery folder " + delivery.string());
        RaiseEndDownload(assetName, {"AssetPackNotFound", "Failed"});
        return nullptr;
    }
    // Links are refused before anything is copied: following one would read or write outside the pack.
    auto request = std::make_shared<Request>();
    if (std::string problem = CheckPackFolder(from, &request->total); !problem.empty()) {
        Log::Error("Content pack " + assetName + " is refused: " + problem);
        RaiseEndDownload(assetName, {"AccessDenied", "Failed"});
        return nullptr;
    }
    request->name = assetName;
    // Registered before the start event, so a listener that asks for the progress at once finds
    // the request.
    requests[assetName] = request;
    RaiseStartDownload(assetName);
    Log::Info("Started to download asset name: " + assetName);
    fs::path partial = device / (assetName + ".partial");
    fs::path to = device / assetName;
    if (UseWorkerThreads) {
        // The thread gets a plain pointer; the request outlives it because Finish and the
        // destructor join the worker before letting the request go.
        request->worker = std::thread([this, r = request.get(), from, partial, to, background] {
            // This thread only: a raised nice value lowers its share of the processor.
            if (background) (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), ::getpriority(PRIO_PROCESS, 0) + BackgroundNice);
            Copy(*r, from, partial, to);
        });
    } else {
        // Without threads the copy only notes its paths here and runs in the next Poll, so the
        // caller gets the request back before any work is done.
        request->copyPending = true;
        request->from = from;
        request->partial = partial;
        request->to = to;
    }
    return request;
}

namespace {
// Copies one plain file into a new file; neither end may be a link, and nothing existing is overwritten.
bool CopyFile(const fs::path& source, const fs::path& target, std::vector<char>& buffer, std::atomic<bool>& cancel,
              const std::function<void(uint64_t)>& progress, std::string& error) {
    int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        error = "NetworkError";
        return false;
    }
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        error = "InsufficientStorage";
        return false;
    }
    bool ok = true;
    // A cancel leaves the loop with ok still true and a partly written file; Copy checks the flag
    // after the call and records "Canceled".
    while (!cancel) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { error = "NetworkError"; ok = false; break; }
        if (n == 0) break;
        // A write may take fewer bytes than offered: of 100 read, 60 may go out first and the
        // remaining 40 in the next round.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) { error = "InsufficientStorage"; ok = false; break; }
            done += w;
        }
        if (!ok) break;
        progress(static_cast<uint64_t>(n));
    }
    ::close(in);
    // Closing can still report a failed write, so the file counts as copied only after this
    // succeeds. An earlier error is kept.
    if (::close(out) != 0 && ok) {
        error = "InsufficientStorage";
        ok = false;
    }
    return ok;
}
}  // namespace

// Worker thread: touches only the request and the file system. Paths inside the copy are made
// from the source's path text, never through links, so nothing is written outside `partial`.
void FolderAssetBundleLoader::Copy(Request& r, fs::path from, fs::path partial, fs::path to) {
    std::error_code ec;
    fs::remove_all(partial, ec);  // removes a link itself, never what it points to
    fs::create_directories(device, ec);
    ec.clear();
    // create_directory also returns false when the folder already exists, so a leftover that could
    // not be removed stops the copy instead of being mixed into it.
    if (!fs::create_directory(partial, ec)) {
        r.error = "InsufficientStorage";
        r.message = "cannot create " + partial.string();
    }
    std::vector<char> buffer(chunkSize);
    auto progress = [&](uint64_t n) {
        r.copied += n;
        if (OnChunk) OnChunk(r.name, r.copied, r.total);
    };
    fs::recursive_directory_iterator it(from, ec), end;
    // Any recorded error ends the walk, including one that CopyFile wrote straight into r.error.
    for (; r.error.empty() && !ec && it != end; it.increment(ec)) {
        if (r.cancel) { r.error = "Canceled"; break; }
        // Purely textual: for the source "packs/A", the entry "packs/A/art/x.png" gives
        // "art/x.png", which is then placed under the partial folder.
        fs::path relative = it->path().lexically_relative(from);
        if (relative.empty() || *relative.begin() == "..") {
            r.error = "AccessDenied";
            r.message = it->path().string() + " lies outside the pack";
            break;
        }
        fs::path target = partial / relative;
        auto kind = it->symlink_status(ec).type();
        if (ec) break;
        if (kind == fs::file_type::directory) {
            if (!fs::create_directory(target, ec) || ec) {
                r.error = "InsufficientStorage";
                r.message = "cannot create " + target.string();
            }
        } else if (kind == fs::file_type::regular) {
            if (!CopyFile(it->path(), target, buffer, r.cancel, progress, r.error)) r.message = "cannot copy " + it->path().string();
            else if (r.cancel) r.error = "Canceled";
        } else {
            // The pack changed after it was checked: a link or special file appeared.
            r.error = "AccessDenied";
            r.message = it->path().string() + " is not a plain file or folder";
        }
    }
    if (ec && r.error.empty()) {
        r.error = "NetworkError";
        r.message = ec.message();
    }
    if (r.error.empty()) {
        // Only a complete copy gets the pack's final name, so IsDownloaded does not take a
        // half-copied folder for a pack. Whatever stands there must go first, since a rename
        // cannot replace a folder that has contents.
        fs::remove_all(to, ec);
        fs::rename(partial, to, ec);
        if (ec) {
            r.error = "InsufficientStorage";
            r.message = "cannot move the copy into place: " + ec.message();
        }
    }
    if (!r.error.empty()) fs::remove_all(partial, ec);
    // Set last, after error and message are final: Poll takes it as the sign that the request can
    // be finished.
    r.workerDone = true;
}

// Main thread only. Joining comes first, so the worker is done with the request before its result
// is read. A cancelled copy has no message and therefore logs no error, but its end event still
// reports failure.
void FolderAssetBundleLoader::Finish(Request& r) {
    if (r.worker.joinable()) r.worker.join();
    r.finished = true;
    r.ok = r.error.empty();
    if (!r.ok && !r.message.empty()) Log::Error("Content pack " + r.name + " could not be copied: " + r.message);
    RaiseEndDownload(r.name, {r.ok ? "NoError" : r.error, r.ok ? "Completed" : "Failed"});
    Log::Info("Ended to download asset name: " + r.name);
}

// Any thread: touches only the read and the pack's files (and the test hook).
void FolderAssetBundleLoader::ReadPack(PackRead& r) {
    if (OnRead) OnRead(r.name);
    // The folder is checked again just before reading, since its contents may have changed after
    // the copy was checked. A problem is left for Load to log.
    if (std::string problem = CheckPackFolder(r.folder, nullptr); !problem.empty()) r.problem = problem;
    else r.reading = ContentPack::Read(r.name, r.folder);
    r.done = true;
}

std::shared_ptr<FolderAssetBundleLoader::PackRead> FolderAssetBundleLoader::MakeRead(const std::string& assetName) {
    auto read = std::make_shared<PackRead>();
    read->name = assetName;
    read->folder = device / assetName;
    return read;
}

void FolderAssetBundleLoader::DropRead(const std::shared_ptr<PackRead>& read) {
    if (!read) return;
    // Blocks until the reading has ended; the worker uses the PackRead through a raw pointer, and
    // destroying a joinable thread would end the program.
    if (read->worker.joinable()) read->worker.join();
    std::erase(reads, read);
}

// Makes a reading of the delivery folder look as if it came from the device copy. With from
// "packs/A" and to "device/A", "packs/A/level.json" becomes "device/A/level.json"; texts that do
// not begin with the old folder stay as they are. Error texts are passed through too, as they can
// begin with a file path.
void FolderAssetBundleLoader::MoveReading(ContentPack::Reading& reading, const fs::path& from, const fs::path& to) {
    const std::string prefix = from.string(), replacement = to.string();
    auto move = [&](std::string& path) {
        if (path.compare(0, prefix.size(), prefix) == 0) path = replacement + path.substr(prefix.size());
    };
    reading.folder = to;
    for (auto& sprite : reading.sprites.sprites) move(sprite->path);
    for (auto& document : reading.documents.documents) {
        move(document.file);
        move(document.error);
    }
    reading.documents.folder = replacement;
    move(reading.manifestError);
}

std::shared_ptr<FolderAssetBundleLoader::PackRead> FolderAssetBundleLoader::StartRead(const std::string& assetName) {
    auto read = MakeRead(assetName);
    if (UseWorkerThreads && ReadOnWorkerThreads) read->worker = std::thread([this, r = read.get()] { ReadPack(*r); });
    else read->pending = true;
    reads.push_back(read);
    return read;
}

void FolderAssetBundleLoader::Poll() {
    // Copies noted without a thread run here in full, so this call lasts as long as the copying
    // does.
    for (auto& [name, request] : requests) {
        if (!request->copyPending) continue;
        request->copyPending = false;
        Copy(*request, request->from, request->partial, request->to);
    }
    for (auto& read : reads) {
        if (!read->pending) continue;
        read->pending = false;
        ReadPack(*read);
    }
    // Readings whose Load has gone (its routine was stopped) are dropped once they have ended.
    std::erase_if(reads, [](const std::shared_ptr<PackRead>& read) {
        // A count of 1 means only this list still holds the reading; a waiting Load holds more
        // references. One that is not done must stay, because its worker is still writing to it.
        if (read.use_count() > 1 || !read->done) return false;
        if (read->worker.joinable()) read->worker.join();
        return true;
    });
    // Finished requests are collected before any is ended: erasing inside the loop, or a listener
    // starting a new download, would change the map being walked. This list also keeps each
    // request alive after its erase.
    std::vector<std::shared_ptr<Request>> done;
    for (auto& [name, request] : requests)
        if (request->workerDone && !request->finished) done.push_back(request);
    for (auto& request : done) {
        requests.erase(request->name);  // the request is known no more once it has ended
        Finish(*request);
    }
}

// Ends at once when there is nothing to copy. Stopping this routine does not stop the copy, which
// belongs to the loader and is finished by Poll.
Platform::Routine FolderAssetBundleLoader::Download(std::string assetName) {
    auto request = GetOrStartRequest(assetName, true);
    if (!request) co_return;
    // Conditions are named before they are awaited: GCC 12 mis-destroys a lambda converted to a
    // temporary inside a co_await expression when the routine is stopped while it waits.
    std::function<bool()> finished = [request] { return request->finished; };
    co_await Platform::WaitUntil(finished);
}

// Calls bundleEvent, if given, once on each path that runs to its end, with null when the pack
// could not be had. A stopped routine calls nothing; Poll later drops its reading.
Platform::Routine FolderAssetBundleLoader::Load(std::string assetName, BundleEvent bundleEvent) {
    if (!CheckPackName(assetName)) {
        if (bundleEvent) bundleEvent(nullptr);
        co_return;
    }
    std::shared_ptr<PackRead> read;
    if (!IsDownloaded(assetName)) {
        auto request = GetOrStartRequest(assetName);
        // Reading alongside the copy is worthwhile only when the copy has its own thread; a copy
        // made in Poll leaves nothing to overlap, so that case reads afterwards.
        if (request && request->worker.joinable() && ReadOnWorkerThreads) {
            // The pack is read from the delivery folder while those same files are copied; once the
            // copy is in place, the reading is moved over to it.
            read = MakeRead(assetName);
            read->folder = delivery / assetName;
            read->fromDelivery = true;
            read->worker = std::thread([this, r = read.get()] { ReadPack(*r); });
            reads.push_back(read);
        }
        std::function<bool()> finished = [request] { return request && request->finished; };
        if (request) co_await Platform::WaitUntil(finished);
        if (!request || !request->ok) {
            // The copy failed, so a reading taken from the delivery folder is thrown away even if
            // it succeeded.
            DropRead(read);
            if (bundleEvent) bundleEvent(nullptr);
            co_return;
        }
    }
    std::shared_ptr<ContentPack> pack;
    // Looks again after the wait, because the folder may be gone or replaced since the copy ended.
    if (!IsDownloaded(assetName)) {
        DropRead(read);
        co_await Platform::WaitFrames(1);
        if (bundleEvent) bundleEvent(pack);
        co_return;
    }
    // The files are read and parsed off the main thread; loading takes at least a frame, as it
    // does from an archive.
    if (!read) read = StartRead(assetName);
    co_await Platform::WaitFrames(1);
    std::function<bool()> readDone = [read] { return read->done.load(); };
    co_await Platform::WaitUntil(readDone);
    // done is set just before the thread returns, so the thread still has to be joined before the
    // reading can be destroyed.
    if (read->worker.joinable()) read->worker.join();
    std::erase(reads, read);
    if (!read->problem.empty()) {
        Log::Error("Content pack " + assetName + " on the device is refused: " + read->problem);
    } else {
        if (read->fromDelivery) MoveReading(read->reading, delivery / assetName, device / assetName);
        // Runs in the routine rather than on the worker, since it changes the shared asset
        // database. The result is still null when the pack holds no scene.
        pack = ContentPack::Add(std::move(read->reading));
    }
    if (bundleEvent) bundleEvent(pack);
}

}  // namespace Quillmere
