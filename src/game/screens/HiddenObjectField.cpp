/*
 * Ties one panel entry to one kind of object in an episode. Init() stores the episode and the
 * kind's name, and viewer() looks the kind up from these each time, so the counts and the sort
 * position are read live. While enabled, the entry listens for collected objects and refreshes
 * itself when the sprite is its own.
 */
#include "game/screens/HiddenObjectField.h"

#include "game/core/EventsManager.h"
#include "game/episodes/LevelEpisode.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(HiddenObjectField);

std::string HiddenObjectField::KindKey(const SpritePtr& sprite) { return sprite ? sprite->name : std::string(" "); }

HiddenObjectViewer* HiddenObjectField::viewer() const {
    // The static cast holds because Init(), the one place that sets episode, takes a LevelEpisode.
    auto* e = static_cast<LevelEpisode*>(episode.Get());
    if (!e || e->IsDestroyed()) return nullptr;
    return e->FindKind(kindName);
}

std::string HiddenObjectField::HiddenObjectID() const {
    Platform::Image* icon = Icon.Get();
    return KindKey(icon ? icon->sprite : nullptr);
}

int HiddenObjectField::RealSortIndex() const {
    HiddenObjectViewer* v = viewer();
    // Moves finished kinds behind the rest: 3 becomes 203, while an unfinished 150 stays 150. This
    // works while the SortIndex values lie less than 200 apart.
    return v && v->NotCollectedYetCount() == 0 ? SortIndex + 200 : SortIndex;
}

void HiddenObjectField::Init(LevelEpisode& e, HiddenObjectViewer& kind) {
    episode = &e;
    kindName = kind.SpriteName();
    if (Platform::Image* icon = Icon.Get()) icon->sprite = kind.Sprite;
    UpdateUI();
}

void HiddenObjectField::UpdateUI() {
    HiddenObjectViewer* v = viewer();
    if (!v) return;
    if (Platform::Text* count = CountText.Get())
        count->SetText(Platform::Format("{0}/{1}", v->CollectedObjectCount(), v->AllObjects()));
    // Without a mark the count stays visible when complete, for example as "3/3".
    if (Platform::SceneObject* mark = ObjectOnCollected.Get()) {
        bool complete = v->NotCollectedYetCount() == 0;
        mark->SetActive(complete);
        if (Platform::Text* count = CountText.Get()) count->Object().SetActive(!complete);
    }
}

void HiddenObjectField::OnCollected(const SpritePtr& sprite) {
    if (KindKey(sprite) == HiddenObjectID()) UpdateUI();
}

void HiddenObjectField::OnEnable() {
    collected = EventsManager::Instance()->HiddenObjectCollected.Add([this](const SpritePtr& s) { OnCollected(s); });
}

void HiddenObjectField::OnDisable() { collected.Reset(); }

void HiddenObjectField::Describe(Platform::FieldVisitor& f) {
    f("Icon", Icon);
    f("CountText", CountText);
    f("ObjectOnCollected", ObjectOnCollected);
    f("SortIndex", SortIndex);
}

}  // namespace Quillmere
