#pragma once
// Shows the download of one content pack: while the loader reports a download for AssetName,
// the fill images follow its progress (or its remainder when Reverse) and the text shows it as
// "NN%". StartDownloadEvent and EndDownloadEvent let the scene show and hide the display.
#include <string>
#include <vector>

#include "game/boot/IAssetBundleLoader.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class AssetDownloadVisualizer : public Platform::Component {
public:
    QM_TYPE(AssetDownloadVisualizer)

    std::string AssetName;
    bool Reverse = false;
    std::vector<Platform::Ref<Platform::Image>> FillImages;
    Platform::Ref<Platform::Text> ProgressText;
    Platform::Event<> StartDownloadEvent;
    Platform::Event<> EndDownloadEvent;
    bool Activated = false;

    void Describe(Platform::FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Begin(const std::string& name);
    void End(const std::string& name);
    Platform::Subscription startSubscription;
    Platform::Subscription endSubscription;
};

}  // namespace Quillmere
