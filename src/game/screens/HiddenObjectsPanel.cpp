/*
 * Keeps one entry per kind of hidden object in the current episode. A loaded level makes
 * InitFields() shuffle the kinds and reuse, create or destroy entries to match; each collected
 * object refreshes the total bar and re-sorts, which moves finished kinds to the end.
 * spawnedFields is the shared state: its order is the order on screen, and readers go through
 * Fields() to skip entries already destroyed. ShowFieldInScroll() brings an entry into view by
 * animating the scroll content.
 */
#include "game/screens/HiddenObjectsPanel.h"

#include <algorithm>

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/Level.h"
#include "game/episodes/LevelEpisode.h"
#include "game/ui/Lerper.h"
#include "platform/anim/CurveFields.h"
#include "platform/assets/Document.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/text/Format.h"
#include "platform/ui/LayoutRebuilder.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(HiddenObjectsPanel);

// Null when no level runs or the running scene is not a Level.
Level* HiddenObjectsPanel::CurrentLevel() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? dynamic_cast<Level*>(manager->currentLevel()) : nullptr;
}

// Leaves spawnedFields itself untouched and keeps its order; SortFields() later writes the
// filtered list back.
std::vector<HiddenObjectField*> HiddenObjectsPanel::Fields() const {
    std::vector<HiddenObjectField*> out;
    for (auto& f : spawnedFields)
        if (HiddenObjectField* field = f.Get(); field && !field->IsDestroyed()) out.push_back(field);
    return out;
}

void HiddenObjectsPanel::Start() {
    // The template entry lives inside the panel; only its copies show.
    if (HiddenObjectField* prefab = FieldPrefab.Get()) prefab->Object().SetActive(false);
}

// Enabling only subscribes and does not fill the entries, so the panel has to be enabled before
// LevelLoaded is raised. GameCanvas sees to this by switching the panels at load start.
void HiddenObjectsPanel::OnEnable() {
    EventsManager* events = EventsManager::Instance();
    hub += events->LevelLoaded.Add([this](LevelSO* level, ILevelScene* scene, std::shared_ptr<EpisodeData> data) {
        OnLevelLoaded(level, dynamic_cast<Level*>(scene), data);
    });
    hub += events->HiddenObjectCollected.Add([this](const SpritePtr& sprite) { OnObjectCollected(sprite); });
    if (Platform::Component* side = SideAppearPanel.Get()) side->SetEnabled(true);
}

void HiddenObjectsPanel::OnDisable() {
    // A disabled panel misses level and collection events; the next loaded level rebuilds its
    // entries and bar.
    hub.Clear();
    if (Platform::Component* side = SideAppearPanel.Get()) side->SetEnabled(false);
}

// The arguments are ignored: both calls ask the LevelManager for the running level, so it must
// already hold the new level and its episode when the event is raised.
void HiddenObjectsPanel::OnLevelLoaded(LevelSO*, Level*, const std::shared_ptr<EpisodeData>&) {
    InitFields();
    UpdateCollectedBar();
}

// Sorting reads the counts from the episode and not from the entries' texts, so it does not matter
// whether the entries have handled the same event yet.
void HiddenObjectsPanel::OnObjectCollected(const SpritePtr&) {
    UpdateCollectedBar();
    SortFields();
}

void HiddenObjectsPanel::UpdateCollectedBar() {
    ProgressBar* bar = CollectedBar.Get();
    Level* level = CurrentLevel();
    // Without a level the bar keeps what it last showed.
    if (!bar || !level) return;
    bar->UpdateBar(level->ObjectsProgress(),
                   Platform::Format("{0}/{1}", level->CollectedObjectCount(), level->AllObjectCount()), false);
}

void HiddenObjectsPanel::InitFields() {
    Level* level = CurrentLevel();
    LevelEpisode* episode = level ? level->CurrentEpisode() : nullptr;
    // 1. The entries still there, in their order among their siblings.
    std::erase_if(spawnedFields, [](const Platform::Ref<HiddenObjectField>& f) { return !f || f->IsDestroyed(); });
    // The comparison dereferences both references, which is valid only because the dead ones were
    // erased just before.
    std::stable_sort(spawnedFields.begin(), spawnedFields.end(), [](const auto& a, const auto& b) {
        return a->Object().SiblingIndex() < b->Object().SiblingIndex();
    });
    // Without an episode the surviving entries stay as they are, still showing their former kinds.
    if (!episode) return;
    // 2. A fresh order on every load, from a generator seeded by the clock.
    Platform::Random random(static_cast<uint64_t>(Platform::Engine::Get().GetClock().Now().UnixMilliseconds()));
    // Each kind gets a random key, and sorting by the key shuffles them. The pointers refer into
    // the episode's own list, which must not change until the loop below is done.
    std::vector<std::pair<uint64_t, HiddenObjectViewer*>> order;
    for (HiddenObjectViewer& kind : episode->HiddenObjects) order.push_back({random.Next(), &kind});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // 3. Reuse entry i, or make it.
    HiddenObjectField* prefab = FieldPrefab.Get();
    Platform::SceneObject* folder = Folder.Get();
    for (size_t i = 0; i < order.size(); ++i) {
        // Each pass adds at most one entry, so i is never more than one past the end and the new
        // entry lands exactly at index i.
        if (i >= spawnedFields.size()) {
            if (!prefab || !folder) {
                Platform::Log::Error("Hidden objects panel \"" + Object().Path() + "\" has no entry template or folder");
                break;
            }
            // If no copy can be made, the loop stops: the remaining kinds get no entry, and the
            // surplus step below finds nothing to remove.
            Platform::SceneObject* copy = Platform::Instantiate(prefab->Object(), folder);
            HiddenObjectField* field = copy ? copy->GetComponent<HiddenObjectField>() : nullptr;
            if (!field) break;
            // The template was switched off in Start() and its copy starts out the same way.
            // Activating it also runs the entry's OnEnable(), which subscribes it to collected
            // objects.
            copy->SetActive(true);
            spawnedFields.emplace_back(field);
        }
        // Runs for reused entries too, replacing the episode, kind and icon of the previous level.
        spawnedFields[i]->Init(*episode, *order[i].second);
    }
    // 4. Surplus entries go.
    while (spawnedFields.size() > order.size()) {
        // With 5 entries and 3 kinds the last two are destroyed; a reference already empty is just
        // dropped.
        if (HiddenObjectField* f = spawnedFields.back().Get()) Platform::Destroy(&f->Object());
        spawnedFields.pop_back();
    }
    // 5.
    SortFields();
    // SortFields() only marks the layout dirty. Rebuilding it now gives the entries their
    // positions at once, which ShowFieldInScroll() depends on.
    if (Platform::LayoutGroup* layout = SLayoutGroup.Get())
        if (Platform::RectTransform* rect = layout->GetRectTransform()) Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void HiddenObjectsPanel::SortFields() {
    std::vector<HiddenObjectField*> fields = Fields();
    if (fields.empty()) return;
    // A stable sort keeps the shuffled order among entries with equal indices, and on later calls
    // it keeps unfinished entries from jumping around.
    std::stable_sort(fields.begin(), fields.end(),
                     [](HiddenObjectField* a, HiddenObjectField* b) { return a->RealSortIndex() < b->RealSortIndex(); });
    // Also drops destroyed entries, and keeps the list in step with the sibling order set next.
    spawnedFields.assign(fields.begin(), fields.end());
    for (size_t i = 0; i < fields.size(); ++i) fields[i]->Object().SetSiblingIndex(static_cast<int>(i));
    if (Platform::LayoutGroup* layout = SLayoutGroup.Get()) layout->SetDirty();
}

// Matches the name of the icon's sprite; if several entries share it, the first in panel order
// wins. A miss is logged and gives null, so callers have to check.
HiddenObjectField* HiddenObjectsPanel::GetField(const std::string& byID) {
    for (HiddenObjectField* f : Fields())
        if (f->HiddenObjectID() == byID) return f;
    Platform::Log::Error("No field with ID:" + byID);
    return nullptr;
}

void HiddenObjectsPanel::ShowFieldInScroll(const std::string& spriteID) {
    // One scroll at a time: the interpolation itself is the running routine, so stopping it
    // stops the movement.
    StopRoutine(scrollCor);
    // Looked up after the stop, so an unknown ID still ends the scroll in progress.
    HiddenObjectField* field = GetField(spriteID);
    Platform::ScrollRect* scroll = ScrollRect.Get();
    if (!field || !scroll) return;
    Platform::SceneObject* contentObject = scroll->content.Get();
    Platform::RectTransform* content = contentObject ? contentObject->GetRectTransform() : nullptr;
    // A scroll rect without its own viewport serves as the viewport itself.
    Platform::SceneObject* viewportObject = scroll->viewport.Get() ? scroll->viewport.Get() : &scroll->Object();
    Platform::RectTransform* viewport = viewportObject->GetRectTransform();
    Platform::RectTransform* entry = field->RectTransform();
    if (!content || !viewport || !entry) return;
    float viewportWidth = viewport->Size().x, contentWidth = content->Size().x;
    if (viewportWidth > contentWidth) return;  // everything is in view
    // Centres the entry, then limits the offset so that no gap opens at either edge. With a
    // viewport of 600 and content of 1000 the range is -400 to 0: an entry at 500 gives -200, one
    // at 100 would give 200 and stops at 0, one at 900 would give -600 and stops at -400.
    float target = Platform::Mathf::Clamp(viewportWidth * 0.5f - entry->anchoredPosition.x, viewportWidth - contentWidth, 0);
    // The content can be destroyed while the scroll runs, so each step goes through this reference
    // and does nothing once it is empty.
    Platform::Ref<Platform::SceneObject> keep = contentObject;
    scrollCor = StartRoutine(VeskPack::Help::Lerper::LerpFloatIE(content->anchoredPosition.x, target, AutoMoveRectSpeed, MoveCurve,
                                                                 [keep](float x) {
                                                                     if (Platform::SceneObject* c = keep.Get())
                                                                         if (auto* r = c->GetRectTransform()) r->anchoredPosition.x = x;
                                                                 }),
                             "HiddenObjectsPanel.ShowFieldInScroll");
}

// The spawned entries and the running scroll are left out, as both arise only while the panel is
// in use.
void HiddenObjectsPanel::Describe(Platform::FieldVisitor& f) {
    f("NameText", NameText);
    f("SideAppearPanel", SideAppearPanel);
    f("Folder", Folder);
    f("FieldPrefab", FieldPrefab);
    f("SLayoutGroup", SLayoutGroup);
    f("ScrollRect", ScrollRect);
    f("AutoMoveRectSpeed", AutoMoveRectSpeed);
    f("MoveCurve", MoveCurve);
    f("CollectedBar", CollectedBar);
    f("MoveSettings", MoveSettings);
}

}  // namespace Quillmere
