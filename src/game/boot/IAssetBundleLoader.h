#pragma once
// How the content-pack manager gets packs onto the device and loads them. Packs are named by a
// level's Scene field; the same text names the pack and what is loaded from it.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/boot/ContentPack.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Quillmere {

class IAssetBundleLoader {
public:
    // How a download ended: the names of the error code and of the request's status.
    struct AssetBundleEndDownloadInfo {
        std::string Error;
        std::string Status;
    };
    using BundleEvent = std::function<void(std::shared_ptr<ContentPack>)>;

    virtual ~IAssetBundleLoader() = default;

    // Anyone listens; only the loader announces (through the protected Raise helpers).
    Platform::OwnedEvent<IAssetBundleLoader, std::string> AssetBundleStartDownload;
    Platform::OwnedEvent<IAssetBundleLoader, std::string, AssetBundleEndDownloadInfo> AssetBundleEndDownload;

    // Fetches the pack when it is not on the device; ends when it is (or the fetch failed).
    virtual Platform::Routine Download(std::string assetName) = 0;
    virtual bool IsDownloaded(const std::string& assetName) const = 0;
    // (whether a download request for the name is known, its progress 0..1).
    virtual std::pair<bool, float> GetDownloadProgress(const std::string& assetName) const = 0;
    // Fetches the pack if needed, loads it and passes it (or null) to bundleEvent.
    virtual Platform::Routine Load(std::string assetName, BundleEvent bundleEvent) = 0;
    // Called once per frame on the main thread: hands finished background work over.
    virtual void Poll() {}

protected:
    void RaiseStartDownload(const std::string& assetName) { AssetBundleStartDownload.Raise(assetName); }
    void RaiseEndDownload(const std::string& assetName, const AssetBundleEndDownloadInfo& info) {
        AssetBundleEndDownload.Raise(assetName, info);
    }
};

}  // namespace Quillmere
