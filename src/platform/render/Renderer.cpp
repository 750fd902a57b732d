/*
 * Turns the scene into one DrawList per frame and passes it to the backend. Render calls
 * BuildFrame on the stored list; BuildFrame clears the list and counters, gathers the enabled
 * world renderers once and has DrawCamera cull, sort and draw them for each camera, then runs the
 * overlay passes on top. The passes live in a process-wide list apart from any Renderer. The drawn
 * and culled counts add up over the cameras, so a renderer seen by two cameras counts twice.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldRenderer.h"

namespace Platform {
namespace {

Renderer* current = nullptr;

// The process-wide list of overlay passes; subscriptions remove their entry through Remove().
struct OverlayPasses : detail::EventStateBase {
    struct Entry {
        uint64_t id;
        int order;
        Renderer::OverlayPass pass;
    };
    std::vector<Entry> entries;  // kept sorted by order, then id
    uint64_t nextId = 0;
    void Remove(uint64_t id) override {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
};

// Created at the first call, so a pass can be added during static initialisation, whatever the
// order of the source files.
std::shared_ptr<OverlayPasses>& Passes() {
    static auto passes = std::make_shared<OverlayPasses>();
    return passes;
}

struct SortKey {
    int layer;
    int order;
    float z;
    size_t index;
    WorldRenderer* renderer;
};

}  // namespace

Renderer::Renderer() : engine(&Engine::Get()) {
    frameHook = engine->AddSystem(this);
    current = this;
}

Renderer::~Renderer() {
    // Only the renderer that is still current clears the pointer; destroying an older one leaves a
    // newer one in place.
    if (current == this) current = nullptr;
}

Renderer* Renderer::Current() { return current; }

Subscription Renderer::AddOverlayPass(int order, OverlayPass pass) {
    auto& passes = Passes();
    uint64_t id = ++passes->nextId;
    // upper_bound lands behind entries of equal order: adding order 5 to 0, 5, 10 inserts before
    // the 10. As ids only grow, equal orders stay sorted by id.
    auto at = std::upper_bound(passes->entries.begin(), passes->entries.end(), order,
                               [](int o, const OverlayPasses::Entry& e) { return o < e.order; });
    passes->entries.insert(at, {id, order, std::move(pass)});
    return Subscription(passes, id);
}

void Renderer::DrawCamera(DrawList& list, Camera& camera, bool first, std::vector<WorldRenderer*>& all) {
    Rect px = camera.PixelRect();
    bool fullScreen = px.x <= 0 && px.y <= 0 && px.width >= Screen::Width() && px.height >= Screen::Height();
    if (!fullScreen) list.PushClip(px);
    // The first camera's background is already the clear colour, so a full-screen first camera
    // needs no quad. Later cameras paint an opaque one over what lies below.
    if (camera.clearFlags == CameraClearFlags::SolidColor && !(first && fullScreen)) {
        Vec2 c[4] = {px.Min(), {px.x + px.width, px.y}, px.Max(), {px.x, px.y + px.height}};
        list.Quad(nullptr, c, camera.backgroundColor.WithAlpha(1));
    }
    Rect view = camera.WorldRect();
    std::vector<SortKey> keys;
    keys.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        WorldRenderer* r = all[i];
        // Renderers on layers this camera does not draw are left out without counting as culled.
        if (!camera.Draws(r->Object().Layer())) continue;
        Rect b = r->WorldBounds();
        if (!b.Overlaps(view)) {
            ++culled;
            continue;
        }
        keys.push_back({r->SortingLayerIndex(), r->sortingOrder, r->GetTransform().Position().z, i, r});
    }
    // The index as last key leaves no ties. std::sort is not stable, so without it equal renderers
    // could swap places between frames.
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.index < b.index;
    });
    for (auto& k : keys) {
        k.renderer->Draw(list, camera);
        ++drawn;
    }
    if (!fullScreen) list.PopClip();
}

void Renderer::BuildFrame(DrawList& list) {
    list.Clear();
    drawn = culled = 0;
    std::vector<Camera*> cameras = Camera::AllCameras();
    clearColor = cameras.empty() ? Color::Black() : cameras.front()->backgroundColor.WithAlpha(1);
    std::vector<WorldRenderer*> renderers;
    if (!cameras.empty()) {
        for (WorldRenderer* r : engine->FindObjectsOfType<WorldRenderer>())
            if (r->Enabled()) renderers.push_back(r);
    }
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(list, *cameras[i], i == 0, renderers);
    // By id: a pass may add or remove passes while it runs; a removed one is not called after.
    auto passes = Passes();
    std::vector<uint64_t> ids;
    for (auto& p : passes->entries) ids.push_back(p.id);
    for (uint64_t id : ids) {
        auto it = std::find_if(passes->entries.begin(), passes->entries.end(), [id](auto& e) { return e.id == id; });
        if (it == passes->entries.end()) continue;
        // Runs a copy, since the pass may remove its own entry or make the vector reallocate while
        // it is being called.
        OverlayPass pass = it->pass;
        int order = it->order;
        // An exception from one pass is logged and the passes after it still run.
        try {
            pass(list);
        } catch (const std::exception& e) {
            Log::Exception(e, "overlay pass " + std::to_string(order));
        }
    }
}

void Renderer::Render() {
    BuildFrame(frame);
    if (backend) backend->Draw(frame, clearColor);
}

}  // namespace Platform
