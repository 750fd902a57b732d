// Drawing 5,000 sprites a frame with the software renderer (the slowest backend the game runs
// on): the engine's whole frame drawing (building the draw list from the scene, then drawing it)
// against the same quads drawn by hand with SDL on an identical surface with the same textures:
// SDL_RenderCopy for upright quads, SDL_RenderGeometry for turned ones, computed before timing.
// Clearing and flushing are timed on both sides; the sides alternate from one iteration to the
// next. "engine_vs_raw" is the engine's time over the raw side's. The upright variant is what
// hidden objects mostly are.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "backends/sdl/SdlOffscreenBackend.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

using namespace Platform;

namespace {

constexpr int SpriteCount = 5000;
constexpr int Width = 540, Height = 960;

Uint8 Byte(float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// A scene of sprites spread over the camera's view, in a few sorting orders.
struct SpriteScene {
    Engine engine;
    Renderer renderer;
    std::vector<SpritePtr> sprites;

    explicit SpriteScene(bool turned) {
        Screen::SetSize(Width, Height);
        auto* cam = SceneObject::Create("Cam")->AddComponent<Camera>();
        cam->GetTransform().SetPosition({0, 0, -10});
        for (int i = 0; i < 4; ++i)
            sprites.push_back(Sprite::Solid("s" + std::to_string(i), 32, 32, Color{0.2f * i, 0.5f, 1 - 0.2f * i, 0.9f}));
        Random& r = engine.GetRandom();
        for (int i = 0; i < SpriteCount; ++i) {
            auto* o = SceneObject::Create("Sprite");
            o->GetTransform().SetPosition({r.Range(-2.7f, 2.7f), r.Range(-4.8f, 4.8f), 0});
            if (turned) o->GetTransform().SetRotation(r.Range(0.0f, 360.0f));
            auto* s = o->AddComponent<SpriteRenderer>();
            s->sprite = sprites[static_cast<size_t>(i) % sprites.size()];
            s->sortingOrder = i % 7;
        }
        engine.Tick(1.0 / 60);  // Awake and Start everything once
    }
};

// The quads of a built list as plain SDL calls.
struct RawQuad {
    SDL_Texture* texture = nullptr;
    bool upright = false;
    SDL_Rect source{};
    SDL_FRect target{};
    SDL_Color color{};
    SDL_Vertex vertices[4];
};

std::vector<RawQuad> RawQuads(const DrawList& list, Backends::SdlDrawer& drawer) {
    std::vector<RawQuad> quads;
    for (const DrawCommand& cmd : list.Commands()) {
        if (cmd.kind != DrawCommand::Kind::Triangles || cmd.vertices.size() != 6 || !cmd.sprite) continue;
        RawQuad q;
        q.texture = drawer.Textures().Get(*cmd.sprite, cmd.pixelSize);
        const Vertex* v = cmd.vertices.data();
        const Vertex corners[4] = {v[0], v[1], v[2], v[5]};  // top left, top right, bottom right, bottom left
        Rect part = cmd.sprite->PixelRect();
        Vec2 image = cmd.sprite->imageSize;
        for (int i = 0; i < 4; ++i) {
            const Vertex& c = corners[i];
            q.vertices[i].position = {c.position.x, c.position.y};
            q.vertices[i].color = {Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
            q.vertices[i].tex_coord = {(part.x + c.uv.x * part.width) / image.x, (part.y + c.uv.y * part.height) / image.y};
        }
        q.color = q.vertices[0].color;
        Vec2 a = corners[0].position, c = corners[2].position;
        q.upright = corners[0].position.y == corners[1].position.y && corners[0].position.x == corners[3].position.x &&
                    a.x < c.x && a.y < c.y && corners[0].uv == Vec2{0, 0} && corners[2].uv == Vec2{1, 1};
        q.target = {a.x, a.y, c.x - a.x, c.y - a.y};
        q.source = {static_cast<int>(part.x), static_cast<int>(part.y), static_cast<int>(part.width), static_cast<int>(part.height)};
        quads.push_back(q);
    }
    return quads;
}

void DrawRaw(SDL_Renderer* r, const std::vector<RawQuad>& quads, SDL_Color clear) {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(r);
    for (const RawQuad& q : quads) {
        if (q.upright) {
            SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
            SDL_SetTextureAlphaMod(q.texture, q.color.a);
            SDL_RenderCopyF(r, q.texture, &q.source, &q.target);
        } else {
            SDL_RenderGeometry(r, q.texture, q.vertices, 4, indices, 6);
        }
    }
    SDL_RenderFlush(r);
}

void Sprites(benchmark::State& state, bool turned) {
    SpriteScene scene(turned);
    Backends::SdlOffscreenBackend backend(Width, Height);
    scene.renderer.SetBackend(&backend);
    scene.renderer.Render();  // makes the textures
    std::vector<RawQuad> quads = RawQuads(scene.renderer.LastFrame(), *backend.Drawer());
    Color c = scene.renderer.ClearColor();
    SDL_Color clear{Byte(c.r), Byte(c.g), Byte(c.b), 255};

    using Clock = std::chrono::steady_clock;
    double engineTime = 0, rawTime = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            bool engineSide = (side == 0) == engineFirst;
            auto t0 = Clock::now();
            if (engineSide) scene.renderer.Render();
            else DrawRaw(backend.Renderer(), quads, clear);
            double t = std::chrono::duration<double>(Clock::now() - t0).count();
            (engineSide ? engineTime : rawTime) += t;
        }
        engineFirst = !engineFirst;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineTime * 1e3 / n;
    state.counters["raw_ms"] = rawTime * 1e3 / n;
    state.counters["engine_vs_raw"] = rawTime > 0 ? engineTime / rawTime : 0;
    state.counters["sprites"] = scene.renderer.DrawnCount();
    state.counters["raw_quads"] = static_cast<double>(quads.size());
}

void BM_SpritesTurned(benchmark::State& state) { Sprites(state, true); }
void BM_SpritesUpright(benchmark::State& state) { Sprites(state, false); }

}  // namespace

BENCHMARK(BM_SpritesTurned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesUpright)->Unit(benchmark::kMillisecond);
