#include "game/boot/FolderAssetBundleLoader.h"

#include <fstream>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/DataDirectory.h"

namespace Quillmere {

namespace fs = std::filesystem;
using Platform::Log;

FolderAssetBundleLoader::FolderAssetBundleLoader(fs::path deliveryFolder, fs::path deviceFolder, size_t chunkSize)
    : delivery(std::move(deliveryFolder)), device(std::move(deviceFolder)), chunkSize(chunkSize ? chunkSize : 1) {}

FolderAssetBundleLoader::~FolderAssetBundleLoader() {
    for (auto& [name, request] : requests) {
        request->cancel = true;
        if (request->worker.joinable()) request->worker.join();
    }
}

bool FolderAssetBundleLoader::CheckPackName(const std::string& assetName) {
    if (Platform::DataDirectory::IsPlainName(assetName)) return true;
    Log::Error("Content pack name \"" + assetName + "\" is not a plain pack name; refused");
    return false;
}

bool FolderAssetBundleLoader::IsDownloaded(const std::string& assetName) const {
    if (!CheckPackName(assetName)) return false;
    std::error_code ec;
    return fs::is_directory(device / assetName, ec);
}

std::pair<bool, float> FolderAssetBundleLoader::GetDownloadProgress(const std::string& assetName) const {
    auto it = requests.find(assetName);
    if (it == requests.end()) return {false, 0.0f};
    const Request& r = *it->second;
    if (r.workerDone || r.total == 0) return {true, 1.0f};
    return {true, static_cast<float>(static_cast<double>(r.copied) / static_cast<double>(r.total))};
}

std::shared_ptr<FolderAssetBundleLoader::Request> FolderAssetBundleLoader::GetOrStartRequest(const std::string& assetName) {
    if (auto it = requests.find(assetName); it != requests.end()) return it->second;
    if (!CheckPackName(assetName) || IsDownloaded(assetName)) return nullptr;
    std::error_code ec;
    fs::path from = delivery / assetName;
    if (!fs::is_directory(from, ec)) {
        Log::Error("Content pack " + assetName + " is not in the delivery folder " + delivery.string());
        AssetBundleEndDownload.Raise(assetName, {"AssetPackNotFound", "Failed"});
        return nullptr;
    }
    auto request = std::make_shared<Request>();
    request->name = assetName;
    for (auto& e : fs::recursive_directory_iterator(from, ec))
        if (e.is_regular_file(ec)) request->total += e.file_size(ec);
    requests[assetName] = request;
    AssetBundleStartDownload.Raise(assetName);
    Log::Info("Started to download asset name: " + assetName);
    fs::path partial = device / (assetName + ".partial");
    fs::path to = device / assetName;
    request->worker = std::thread([this, r = request.get(), from, partial, to] { Copy(*r, from, partial, to); });
    return request;
}

// Worker thread: touches only the request and the file system.
void FolderAssetBundleLoader::Copy(Request& r, fs::path from, fs::path partial, fs::path to) {
    std::error_code ec;
    fs::remove_all(partial, ec);
    fs::create_directories(partial, ec);
    std::vector<char> buffer(chunkSize);
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (r.cancel) { r.error = "Canceled"; break; }
        fs::path target = partial / fs::relative(it->path(), from, ec);
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        fs::create_directories(target.parent_path(), ec);
        std::ifstream in(it->path(), std::ios::binary);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!in || !out) { r.error = "NetworkError"; break; }
        while (in && !r.cancel) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            std::streamsize n = in.gcount();
            if (n <= 0) break;
            out.write(buffer.data(), n);
            if (!out) { r.error = "InsufficientStorage"; break; }
            r.copied += static_cast<uint64_t>(n);
            if (OnChunk) OnChunk(r.name, r.copied, r.total);
        }
        if (!r.error.empty()) break;
    }
    if (ec && r.error.empty()) r.error = "NetworkError";
    if (r.error.empty()) {
        fs::remove_all(to, ec);
        fs::rename(partial, to, ec);
        if (ec) r.error = "InsufficientStorage";
    }
    if (!r.error.empty()) fs::remove_all(partial, ec);
    r.workerDone = true;
}

void FolderAssetBundleLoader::Finish(Request& r) {
    if (r.worker.joinable()) r.worker.join();
    r.finished = true;
    r.ok = r.error.empty();
    AssetBundleEndDownload.Raise(r.name, {r.ok ? "NoError" : r.error, r.ok ? "Completed" : "Failed"});
    Log::Info("Ended to download asset name: " + r.name);
}

void FolderAssetBundleLoader::Poll() {
    std::vector<std::shared_ptr<Request>> done;
    for (auto& [name, request] : requests)
        if (request->workerDone && !request->finished) done.push_back(request);
    for (auto& request : done) {
        requests.erase(request->name);  // the request is known no more once it has ended
        Finish(*request);
    }
}

Platform::Routine FolderAssetBundleLoader::Download(std::string assetName) {
    auto request = GetOrStartRequest(assetName);
    if (!request) co_return;
    // Conditions are named before they are awaited: GCC 12 mis-destroys a lambda converted to a
    // temporary inside a co_await expression when the routine is stopped while it waits.
    std::function<bool()> finished = [request] { return request->finished; };
    co_await Platform::WaitUntil(finished);
}

Platform::Routine FolderAssetBundleLoader::Load(std::string assetName, BundleEvent bundleEvent) {
    if (!CheckPackName(assetName)) {
        if (bundleEvent) bundleEvent(nullptr);
        co_return;
    }
    if (!IsDownloaded(assetName)) {
        auto request = GetOrStartRequest(assetName);
        std::function<bool()> finished = [request] { return request && request->finished; };
        if (request) co_await Platform::WaitUntil(finished);
        if (!request || !request->ok) {
            if (bundleEvent) bundleEvent(nullptr);
            co_return;
        }
    }
    co_await Platform::WaitFrames(1);  // loading takes at least a frame, as it does from an archive
    auto pack = IsDownloaded(assetName) ? ContentPack::LoadFromFolder(assetName, device / assetName) : nullptr;
    if (bundleEvent) bundleEvent(pack);
}

}  // namespace Quillmere
