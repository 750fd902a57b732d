#pragma once
// Point queries over the enabled 2D colliders of the current engine, through a bounding-box
// tree so that a query over thousands of colliders stays cheap.
//
// Order of hits: nearer to the camera first (smaller z), then the collider that joined the
// world last (objects made later lie on top), so "the first collider that contains the point"
// is the one a player sees on top. Bounds follow the transforms once per frame on the first
// query; after moving objects within a frame call SyncTransforms().
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/SpatialIndex.h"

namespace Platform {

class Collider2D;
class Engine;

class Physics2D {
public:
    static constexpr int AllLayers = ~0;

    // The first collider containing the point, or null.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = AllLayers);
    // Every collider containing the point, in hit order.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = AllLayers);
    static void SyncTransforms();
    static int ColliderCount();

    // Used by colliders.
    static void Register(Collider2D* c);
    static void Unregister(Collider2D* c);

private:
    struct World;
    static World& CurrentWorld();
};

}  // namespace Platform
