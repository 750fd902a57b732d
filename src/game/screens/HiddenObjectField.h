#pragma once
// One entry of the hidden objects panel: the sprite of one kind of item of the episode and how
// many of its copies are found (2/3); a complete mark replaces the count once all are found.
// The kind is identified by its sprite name (" " for none), as the episode groups objects.
#include <string>

#include "game/core/CoreTypes.h"
#include "game/episodes/HiddenObjectViewer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class LevelEpisode;

class HiddenObjectField : public Platform::Component {
public:
    QM_TYPE(HiddenObjectField)

    Platform::Ref<Platform::Image> Icon;
    Platform::Ref<Platform::Text> CountText;
    Platform::Ref<Platform::SceneObject> ObjectOnCollected;  // optional complete mark
    int SortIndex = 0;

    // The kind it shows; read from the episode each time, so it is null once the episode is gone.
    HiddenObjectViewer* viewer() const;
    Platform::RectTransform* RectTransform() const { return GetRectTransform(); }
    // The name of the icon's sprite, " " without one.
    std::string HiddenObjectID() const;
    int RealSortIndex() const;

    void Init(LevelEpisode& episode, HiddenObjectViewer& kind);
    void UpdateUI();
    void OnCollected(const SpritePtr& sprite);

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Platform::FieldVisitor& f) override;

    // The key of a sprite as kinds are grouped: its name, " " for none.
    static std::string KindKey(const SpritePtr& sprite);

private:
    Platform::Ref<Platform::Component> episode;
    std::string kindName;
    Platform::Subscription collected;
};

}  // namespace Quillmere
