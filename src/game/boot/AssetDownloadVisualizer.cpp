/*
 * Turns the loader's start and end events for one pack into a display state, and while that state
 * is on, asks the loader for the progress in every Update. Both events pass through Begin and End,
 * which filter by AssetName and by Activated, so repeated reports raise no second event. The
 * subscriptions last from OnEnable to OnDisable.
 */
#include "game/boot/AssetDownloadVisualizer.h"

#include "game/boot/AssetBundlesManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/text/Format.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(AssetDownloadVisualizer);

void AssetDownloadVisualizer::Describe(Platform::FieldVisitor& f) {
    f("AssetName", AssetName);
    f("Reverse", Reverse);
    f("FillImages", FillImages);
    f("ProgressText", ProgressText);
}

void AssetDownloadVisualizer::OnEnable() {
    IAssetBundleLoader& loader = AssetBundlesManager::AssetBundleLoader();
    startSubscription = loader.AssetBundleStartDownload.Add([this](std::string name) { Begin(name); });
    endSubscription = loader.AssetBundleEndDownload.Add(
        [this](std::string name, IAssetBundleLoader::AssetBundleEndDownloadInfo) { End(name); });
}

void AssetDownloadVisualizer::OnDisable() {
    startSubscription.Reset();
    endSubscription.Reset();
}

void AssetDownloadVisualizer::Begin(const std::string& name) {
    if (name != AssetName || Activated) return;
    Activated = true;
    StartDownloadEvent.Raise();
}

void AssetDownloadVisualizer::End(const std::string& name) {
    if (name != AssetName || !Activated) return;
    Activated = false;
    EndDownloadEvent.Raise();
}

void AssetDownloadVisualizer::Update() {
    if (!Activated) return;
    auto [known, progress] = AssetBundlesManager::AssetBundleLoader().GetDownloadProgress(AssetName);
    // The loader no longer knows the download, so the display ends here even if no end event came.
    if (!known) {
        End(AssetName);
        return;
    }
    float shown = Reverse ? 1.0f - progress : progress;
    for (auto& image : FillImages)
        if (image) image->fillAmount = shown;
    // The text ignores Reverse and the cast cuts decimals off: progress 0.256 shows "25%", with
    // Reverse filling the images to 0.744.
    if (ProgressText) ProgressText->SetText(Platform::Format("{0}%", static_cast<int>(progress * 100.0f)));
}

}  // namespace Quillmere
