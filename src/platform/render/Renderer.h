#pragma once
// The frame's drawing, as an engine system. In Render() it builds the frame's DrawList:
//   for each active camera by depth: its background (when not the first full-screen camera),
//   a clip to its viewport, and the world renderers it sees, sorted by sorting layer, then
//   sortingOrder, then farther z first, then creation order;
//   then the overlay passes (user-interface canvases and the like) by their order;
// and hands the list to the render backend, if one is set.
#include <functional>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/render/DrawList.h"

namespace Platform {

class Camera;
class WorldRenderer;

class Renderer : public EngineSystem {
public:
    using OverlayPass = std::function<void(DrawList&)>;

    // Joins the current engine's frame.
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    static Renderer* Current();

    // The backend that turns the list into pixels (not owned); null draws nothing.
    void SetBackend(RenderBackend* b) { backend = b; }
    RenderBackend* Backend() const { return backend; }

    // Adds a pass that appends to every frame's list after the world, lowest order first (same
    // order: in the order added). The pass stays until the subscription is reset or destroyed.
    // Passes are process-wide, so a module may add one before any renderer exists.
    [[nodiscard]] static Subscription AddOverlayPass(int order, OverlayPass pass);

    // Builds the frame's list without drawing it (tests, tools).
    void BuildFrame(DrawList& list);
    const DrawList& LastFrame() const { return frame; }
    // The colour the backend clears to: the first camera's background, black without cameras.
    Color ClearColor() const { return clearColor; }
    // World renderers drawn and culled in the last frame.
    int DrawnCount() const { return drawn; }
    int CulledCount() const { return culled; }

    void Render() override;

private:
    void DrawCamera(DrawList& list, Camera& camera, bool first, std::vector<WorldRenderer*>& scratch);

    Engine* engine = nullptr;
    Subscription frameHook;  // this system in the engine's frame
    RenderBackend* backend = nullptr;
    DrawList frame;
    Color clearColor = Color::Black();
    int drawn = 0;
    int culled = 0;
};

}  // namespace Platform
