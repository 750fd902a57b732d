/*
 * Answers questions about one kind of hidden object: how many are in a given state, which ones
 * they are, and what the kind is called. The counts and lists run a small state test through
 * CountIf or Where, reading the objects' present states on each call, so nothing here goes stale
 * when a state changes. The display name is the exception: it is kept in cachedLocalizedName.
 */
#include "game/episodes/HiddenObjectViewer.h"

#include <functional>

#include "game/episodes/HiddenObjectBehaviour.h"
#include "platform/render/Sprite.h"
#include "platform/text/Localization.h"

namespace Quillmere {

namespace {
using States = HiddenObjectStates;

// Null references are skipped here and in Where, whereas AllObjects counts the whole list.
int CountIf(const HiddenObjectViewer& v, const std::function<bool(const HiddenObjectBehaviour&)>& test) {
    int n = 0;
    for (auto& o : v.HiddenObjects)
        if (o && test(*o)) ++n;
    return n;
}

std::vector<HiddenObjectBehaviour*> Where(const HiddenObjectViewer& v,
                                          const std::function<bool(const HiddenObjectBehaviour&)>& test) {
    std::vector<HiddenObjectBehaviour*> out;
    for (auto& o : v.HiddenObjects)
        if (o && test(*o)) out.push_back(o.Get());
    return out;
}

bool IsAvailable(const HiddenObjectBehaviour& o) { return o.CurrentState() == States::Available; }
bool IsCollected(const HiddenObjectBehaviour& o) { return o.CurrentState() == States::Collected; }
bool IsWillOrCollected(const HiddenObjectBehaviour& o) {
    return o.CurrentState() == States::WillCollected || o.CurrentState() == States::Collected;
}
}  // namespace

// The " " fallback matches what SpriteID gives for an object without a sprite, so such objects
// still group under one key.
std::string HiddenObjectViewer::SpriteName() const { return Sprite ? Sprite->name : std::string(" "); }

int HiddenObjectViewer::AvailableObjectCount() const { return CountIf(*this, IsAvailable); }
int HiddenObjectViewer::CollectedObjectCount() const { return CountIf(*this, IsCollected); }
int HiddenObjectViewer::WillOrAlreadyCollectedObjectCount() const { return CountIf(*this, IsWillOrCollected); }

std::vector<HiddenObjectBehaviour*> HiddenObjectViewer::CollectedObjects() const { return Where(*this, IsCollected); }
std::vector<HiddenObjectBehaviour*> HiddenObjectViewer::AvailableObjects() const { return Where(*this, IsAvailable); }
// Tests the configured defaultState, so an object stays in this list after it has been collected.
std::vector<HiddenObjectBehaviour*> HiddenObjectViewer::DefaultAvailableObjects() const {
    return Where(*this, [](const HiddenObjectBehaviour& o) { return o.defaultState == States::Available; });
}
std::vector<HiddenObjectBehaviour*> HiddenObjectViewer::WillOrAlreadyCollectedObject() const {
    return Where(*this, IsWillOrCollected);
}
std::vector<HiddenObjectBehaviour*> HiddenObjectViewer::NotCollectedYetItems() const {
    return Where(*this, [](const HiddenObjectBehaviour& o) { return !IsCollected(o); });
}

// An empty string marks the name as not yet computed. The returned reference is to the cache
// itself, so its text changes when LevelEpisode refreshes the names.
const std::string& HiddenObjectViewer::localizedName() {
    if (cachedLocalizedName.empty()) cachedLocalizedName = GetLocalizedName();
    return cachedLocalizedName;
}

std::string HiddenObjectViewer::GetLocalizedName() const {
    std::string text;
    if (Platform::Localization::Current().TryGet("HO." + SpriteName(), text)) return text;
    return SpriteName();
}

}  // namespace Quillmere
