/*
 * Reads the level manager singleton and the episode beneath it afresh on each call and turns what
 * it finds into JSON, keeping nothing between calls. The episode, hidden object and interactive
 * readers share one lookup that ends in null when any link of the chain from manager to episode is
 * absent, so they don't repeat those checks. The other readers ask the manager directly.
 */
#include "app/driver/GameDump.h"

#include "game/core/LevelManager.h"
#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/episodes/HiddenObjectBehaviour.h"
#include "game/episodes/IInteractive.h"
#include "game/episodes/Level.h"
#include "game/episodes/LevelEpisode.h"

namespace Quillmere::App {
using Value = GameDump::Value;

namespace {

// Null both without a manager and when the current level is some other type, because dynamic_cast
// turns either case into null.
Quillmere::Level* CurrentLevel() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? dynamic_cast<Quillmere::Level*>(manager->currentLevel()) : nullptr;
}

// An episode already marked destroyed counts as none, so the readers below don't walk its lists.
LevelEpisode* CurrentEpisode() {
    Quillmere::Level* level = CurrentLevel();
    LevelEpisode* episode = level ? level->CurrentEpisode() : nullptr;
    return episode && !episode->IsDestroyed() ? episode : nullptr;
}

// The challenge template serving this item, found the way the level picks it.
int ChallengeTemplateIndex(const Quillmere::Level& level, const std::string& itemName) {
    // The first match wins, so of two templates for one item the lower index is reported. Skipped
    // slots still count: with [null, A, B], a match in B gives 2.
    for (size_t i = 0; i < level.ChallengePrefabs.size(); ++i) {
        const Platform::Template* t = level.ChallengePrefabs[i];
        if (!t) continue;
        auto components = t->root.find("components");
        if (components == t->root.end() || !components->is_array()) continue;
        for (auto& c : *components)
            if (c.value("type", "") == ChallengeLevelEpisode::StaticTypeName && c.value("ItemName", "") == itemName)
                return static_cast<int>(i);
    }
    // This value goes into the dump as it is, so a "template" of -1 means that no template
    // matched.
    return -1;
}

}  // namespace

Value GameDump::InMenu() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? Value(manager->InMenu()) : Value(nullptr);
}

Value GameDump::GameRunning() {
    // The manager is checked first so that "no manager" shows as null and stays distinct from
    // false.
    return LevelManager::Instance() ? Value(LevelManager::IsGameRunning()) : Value(nullptr);
}

Value GameDump::Level() {
    LevelManager* manager = LevelManager::Instance();
    LevelSO* so = manager ? manager->currentLevelSO() : nullptr;
    return so ? Value(so->AssetName()) : Value(nullptr);
}

Value GameDump::Episode() {
    Quillmere::Level* level = CurrentLevel();
    LevelEpisode* episode = CurrentEpisode();
    if (!level || !episode) return nullptr;
    Value out = Value::object();
    // The challenge test decides the kind, and every other episode type is reported as a carrier
    // with the index the level itself holds.
    if (auto* challenge = dynamic_cast<ChallengeLevelEpisode*>(episode)) {
        out["kind"] = "challenge";
        out["template"] = ChallengeTemplateIndex(*level, challenge->ItemName);
    } else {
        out["kind"] = "carrier";
        out["template"] = level->CarrierEpisodeIndex();
    }
    out["collected"] = episode->CollectedObjectCount();
    out["all"] = episode->AllObjectCount();
    return out;
}

Value GameDump::Objects() {
    Value list = Value::array();
    LevelEpisode* episode = CurrentEpisode();
    if (!episode) return list;
    for (const HiddenObjectViewer& kind : episode->HiddenObjects) {
        for (const auto& ref : kind.HiddenObjects) {
            HiddenObjectBehaviour* o = ref.Get();
            if (!o || o->IsDestroyed()) continue;
            // A state without a name is written as its number, so "state" can be text or an
            // integer.
            const char* state = Platform::EnumName(o->CurrentState());
            list.push_back(Value{{"path", o->Object().Path()},
                                 {"sprite", o->SpriteID()},
                                 {"state", state ? Value(state) : Value(static_cast<int>(o->CurrentState()))},
                                 {"active", o->Object().IsActiveInHierarchy()}});
        }
    }
    return list;
}

Value GameDump::Interactives() {
    Value list = Value::array();
    LevelEpisode* episode = CurrentEpisode();
    if (!episode) return list;
    for (const auto& ref : episode->Interactives) {
        IInteractive* interactive = ref.Get();
        Platform::Component* component = ref.GetComponent();
        // Hidden objects are listed under "objects".
        if (!interactive || !component || dynamic_cast<HiddenObjectBehaviour*>(component)) continue;
        // "tappable" is the interactive's own answer while "active" comes from the scene
        // hierarchy, so the two can differ.
        list.push_back(Value{{"path", component->Object().Path()},
                             {"kind", std::string(component->TypeName())},
                             {"tappable", interactive->IsActive()},
                             {"active", component->Object().IsActiveInHierarchy()}});
    }
    return list;
}

}  // namespace Quillmere::App
