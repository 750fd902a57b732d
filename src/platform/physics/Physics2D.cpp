/*
 * Keeps one physics world for the current engine and answers point queries in two steps. The
 * spatial index first narrows the colliders to those whose bounds hold the point, then the layer
 * mask and exact shape decide. Bounds in the index are copies, so they are refreshed before a
 * query when the frame has changed.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"

namespace Platform {

struct Physics2D::World {
    Engine* engine = nullptr;
    SpatialIndex index;
    // Not owned: a collider must be unregistered before it is destroyed, because Sync and queries
    // dereference these pointers.
    std::unordered_map<int, Collider2D*> colliders;
    std::unordered_map<int, long long> joinOrder;
    int nextId = 0;
    long long nextJoin = 0;
    long long syncedFrame = -1;

    void Sync() {
        for (auto& [id, c] : colliders) index.Update(id, c->WorldBounds());
        syncedFrame = engine ? engine->Time().frameCount : 0;
    }
    void SyncIfStale() {
        // Without an engine there is no frame count to compare, so every query syncs.
        if (!engine || engine->Time().frameCount != syncedFrame) Sync();
    }
};

Physics2D::World& Physics2D::CurrentWorld() {
    static World world;
    Engine* e = Engine::Current();
    // The id counters are not reset, so an id left over from an earlier engine cannot match a
    // collider registered later.
    if (world.engine != e) {
        // A new engine starts with an empty physics world.
        world.index.Clear();
        world.colliders.clear();
        world.joinOrder.clear();
        world.engine = e;
        world.syncedFrame = -1;
    }
    return world;
}

void Physics2D::Register(Collider2D* c) {
    World& w = CurrentWorld();
    // Registering twice is harmless, while a stale id missing from this world still gets a fresh
    // one.
    if (c->physicsId >= 0 && w.colliders.count(c->physicsId)) return;
    c->physicsId = w.nextId++;
    w.colliders[c->physicsId] = c;
    w.joinOrder[c->physicsId] = w.nextJoin++;
    w.index.Insert(c->physicsId, c->WorldBounds());
}

void Physics2D::Unregister(Collider2D* c) {
    World& w = CurrentWorld();
    if (c->physicsId < 0) return;
    w.index.Remove(c->physicsId);
    w.colliders.erase(c->physicsId);
    w.joinOrder.erase(c->physicsId);
    c->physicsId = -1;
    // An engine that goes takes all its colliders along; a new one made at the same address
    // would otherwise find this frame count and skip its first sync.
    if (w.colliders.empty()) w.syncedFrame = -1;
}

void Physics2D::SyncTransforms() { CurrentWorld().Sync(); }

int Physics2D::ColliderCount() { return static_cast<int>(CurrentWorld().colliders.size()); }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
    World& w = CurrentWorld();
    w.SyncIfStale();
    std::vector<int> candidates;
    w.index.Query(point, candidates);
    std::vector<Collider2D*> hits;
    for (int id : candidates) {
        Collider2D* c = w.colliders[id];
        int layer = c->Layer();
        // The range check comes first because shifting by a negative or too large count is
        // undefined. Mask 5 admits layer 2 (5 >> 2 is 1) but not layer 1 (5 >> 1 is 2, low bit
        // clear).
        if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1)) continue;
        if (c->OverlapPoint(point)) hits.push_back(c);
    }
    std::sort(hits.begin(), hits.end(), [&](Collider2D* a, Collider2D* b) {
        float za = a->GetTransform().Position().z, zb = b->GetTransform().Position().z;
        if (za != zb) return za < zb;
        // Join numbers are unique, so equal depths still sort the same way each time: at one z,
        // join 7 comes before join 4.
        return w.joinOrder[a->physicsId] > w.joinOrder[b->physicsId];
    });
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    auto hits = OverlapPointAll(point, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace Platform
