/*
 * Gives each engine object an id and a shared life flag, and keeps the id-to-pointer map that
 * FindInstance searches.
 */
#include "platform/engine/Object.h"

#include <unordered_map>

namespace Platform {
namespace {
// Incremented before use, so the first id is 1.
uint64_t nextInstanceId = 0;
std::unordered_map<uint64_t, EngineObject*>& Instances() {
    static std::unordered_map<uint64_t, EngineObject*> map;
    return map;
}
}  // namespace

EngineObject::EngineObject() : instanceId(++nextInstanceId), alive(std::make_shared<bool>(true)) {
    // The map only observes; the destructor removes the entry again.
    Instances()[instanceId] = this;
}

EngineObject::~EngineObject() {
    *alive = false;
    Instances().erase(instanceId);
}

EngineObject* FindInstance(uint64_t instanceId) {
    auto it = Instances().find(instanceId);
    return it == Instances().end() ? nullptr : it->second;
}

}  // namespace Platform
