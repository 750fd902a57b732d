#pragma once
// The content-pack loader of this machine. Packs are folders: a delivery folder stands for the
// store the packs come from, and the device's pack folder holds the packs "on the device".
// Downloading copies a pack folder from the delivery folder into the device folder in chunks
// on a worker thread (into "<name>.partial", renamed when complete, so a broken copy never
// counts as downloaded); the main thread reads its progress and hands completion over in Poll().
// Downloads nobody waits for (pre-downloads) copy at a lower priority than the game.
// Loading a pack on the device can read and parse its files on a worker thread too
// (ReadOnWorkerThreads), while the frames go on; a pack that is being fetched for a load is read
// from the delivery folder while it is copied, and the reading then names the device's copies.
// The documents are added to the asset database on the main thread once read.
// Without worker threads (UseWorkerThreads off, as in a browser build) Poll() does the copy and
// the reading on the main thread and hands them over in the same call.
//
// Pack names come from data and configuration, so they are names, never paths: a name that is
// not a single plain path element is refused with an error. Packs are outside data too: a pack
// holding a symbolic link (or a pack folder that is one) is refused, and no copy follows a link
// or writes outside the pack's folder on the device.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/boot/IAssetBundleLoader.h"

namespace Quillmere {

class FolderAssetBundleLoader : public IAssetBundleLoader {
public:
    // How much lower (in nice steps) a background download's worker runs than the game.
    static constexpr int BackgroundNice = 10;
    // Called on the worker after each chunk with the bytes copied so far (tests hold it there).
    using ChunkHook = std::function<void(const std::string& assetName, uint64_t copied, uint64_t total)>;

    FolderAssetBundleLoader(std::filesystem::path deliveryFolder, std::filesystem::path deviceFolder,
                            size_t chunkSize = 64 * 1024);
    ~FolderAssetBundleLoader() override;

    Platform::Routine Download(std::string assetName) override;
    bool IsDownloaded(const std::string& assetName) const override;
    std::pair<bool, float> GetDownloadProgress(const std::string& assetName) const override;
    Platform::Routine Load(std::string assetName, BundleEvent bundleEvent) override;
    void Poll() override;

    // A single plain path element; anything else is refused with an error naming the text.
    static bool CheckPackName(const std::string& assetName);
    // Empty when folder is a real folder holding only plain files and folders; else what is wrong
    // (a link, a special file, an unreadable entry). Adds up the file sizes into bytes when given.
    static std::string CheckPackFolder(const std::filesystem::path& folder, uint64_t* bytes);

    // Off for builds without threads: the copy and the reading then run in Poll() on the main thread.
    static inline bool UseWorkerThreads = true;
    // Whether packs on the device are read on a worker (with UseWorkerThreads). The application
    // turns it on; off, the reading is polled, so a pack on the device arrives a set number of
    // frames after it was asked for (in-process worlds of tests step frame for frame).
    static inline bool ReadOnWorkerThreads = false;

    const std::filesystem::path& DeliveryFolder() const { return delivery; }
    const std::filesystem::path& DeviceFolder() const { return device; }
    ChunkHook OnChunk;
    // Called on the thread that reads a pack on the device, before it reads (tests hold it there).
    std::function<void(const std::string& assetName)> OnRead;

private:
    // The reading of a pack on the device, for one Load.
    struct PackRead {
        std::string name;
        std::filesystem::path folder;
        std::atomic<bool> done{false};
        bool pending = false;  // no worker: Poll() reads
        std::string problem;   // the folder was refused (written before done)
        ContentPack::Reading reading;
        std::thread worker;
        bool fromDelivery = false;  // read from the delivery folder while the pack is copied
    };
    // Waits for a reading that is no longer wanted and forgets it.
    void DropRead(const std::shared_ptr<PackRead>& read);
    // Makes a reading of the delivery's files name the device's copies of them.
    static void MoveReading(ContentPack::Reading& reading, const std::filesystem::path& from, const std::filesystem::path& to);
    void ReadPack(PackRead& read);
    std::shared_ptr<PackRead> MakeRead(const std::string& assetName);
    std::shared_ptr<PackRead> StartRead(const std::string& assetName);
    struct Request {
        std::string name;
        uint64_t total = 0;
        std::atomic<uint64_t> copied{0};
        std::atomic<bool> workerDone{false};
        std::atomic<bool> cancel{false};
        std::string error;   // written by the worker before workerDone: the error code's name
        std::string message; // and what went wrong, logged by the main thread
        bool finished = false;  // main thread: completion handed over
        bool ok = false;
        std::thread worker;
        bool copyPending = false;  // no worker: Poll() copies
        std::filesystem::path from, partial, to;
    };

    // A background request (a pre-download nobody waits for yet) copies at a lower priority, so
    // that it yields the processor to the game and to the loads it waits on.
    std::shared_ptr<Request> GetOrStartRequest(const std::string& assetName, bool background = false);
    void Copy(Request& request, std::filesystem::path from, std::filesystem::path partial, std::filesystem::path to);
    void Finish(Request& request);

    std::filesystem::path delivery;
    std::filesystem::path device;
    size_t chunkSize;
    std::map<std::string, std::shared_ptr<Request>> requests;
    std::vector<std::shared_ptr<PackRead>> reads;  // running or not yet taken by their Load
};

}  // namespace Quillmere
