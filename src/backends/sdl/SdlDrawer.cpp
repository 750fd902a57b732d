#include "backends/sdl/SdlDrawer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace Backends {
using Platform::Log;
using Platform::Rect;

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(Platform::Mathf::Clamp01(v) * 255.0f + 0.5f); }

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer) : renderer(renderer), textures(renderer), text(renderer) {}
SdlDrawer::~SdlDrawer() = default;

void SdlDrawer::ApplyClip() {
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const Rect& r = clips.back();
    SDL_Rect c{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
               static_cast<int>(std::ceil(r.x + r.width) - std::floor(r.x)),
               static_cast<int>(std::ceil(r.y + r.height) - std::floor(r.y))};
    if (c.w <= 0 || c.h <= 0) c = {-2, -2, 1, 1};  // empty clip: nothing visible (SDL treats 0x0 as none)
    SDL_RenderSetClipRect(renderer, &c);
}

void SdlDrawer::Flush() {
    if (!batch.empty()) SDL_RenderGeometry(renderer, batchTexture, batch.data(), static_cast<int>(batch.size()), nullptr, 0);
    batch.clear();
    batchTexture = nullptr;
}

void SdlDrawer::Draw(const Platform::DrawList& list, Platform::Color clear) {
    clips.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderClear(renderer);
    // Geometry without a texture blends by the draw blend mode: without this, fading panels
    // and dimmed screens would be drawn opaque.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    triangles = 0;
    // The sizes every sprite is drawn at this frame, so each is rasterised once for its largest copy.
    for (const auto& cmd : list.Commands())
        if (cmd.kind == Platform::DrawCommand::Kind::Triangles && cmd.sprite) textures.Want(*cmd.sprite, cmd.pixelSize);
    for (const auto& cmd : list.Commands()) {
        using Kind = Platform::DrawCommand::Kind;
        switch (cmd.kind) {
            case Kind::Triangles: {
                if (cmd.vertices.size() < 3) break;
                SDL_Texture* tex = nullptr;
                Rect part{0, 0, 1, 1};
                Platform::Vec2 image{1, 1};
                if (cmd.sprite) {
                    tex = textures.Get(*cmd.sprite, cmd.pixelSize);
                    if (!tex) break;  // an unreadable image draws nothing rather than a flat block
                    part = cmd.sprite->PixelRect();
                    image = cmd.sprite->imageSize;
                }
                // Neighbouring commands with the same texture go to the renderer as one batch.
                if (tex != batchTexture) Flush();
                batchTexture = tex;
                size_t n = cmd.vertices.size() - cmd.vertices.size() % 3;
                int outW = 0, outH = 0;
                SDL_GetRendererOutputSize(renderer, &outW, &outH);
                for (size_t t = 0; t < n; t += 3) {
                    // A triangle that is fully transparent or wholly off the target draws nothing:
                    // it is left out (the software renderer also fails on far-off ones).
                    const auto* tri = &cmd.vertices[t];
                    if (Byte(tri[0].color.a) == 0 && Byte(tri[1].color.a) == 0 && Byte(tri[2].color.a) == 0) continue;
                    float minX = std::min({tri[0].position.x, tri[1].position.x, tri[2].position.x});
                    float maxX = std::max({tri[0].position.x, tri[1].position.x, tri[2].position.x});
                    float minY = std::min({tri[0].position.y, tri[1].position.y, tri[2].position.y});
                    float maxY = std::max({tri[0].position.y, tri[1].position.y, tri[2].position.y});
                    if (!(maxX >= 0 && maxY >= 0 && minX <= outW && minY <= outH)) continue;
                    for (int k = 0; k < 3; ++k) {
                        const auto& src = tri[k];
                        SDL_Vertex v;
                        v.position = {src.position.x, src.position.y};
                        v.color = {Byte(src.color.r), Byte(src.color.g), Byte(src.color.b), Byte(src.color.a)};
                        // Vertex uv runs over the sprite's part; the texture holds the whole image.
                        v.tex_coord = {(part.x + src.uv.x * part.width) / image.x, (part.y + src.uv.y * part.height) / image.y};
                        batch.push_back(v);
                    }
                    ++triangles;
                }
                break;
            }
            case Kind::Text:
                Flush();
                text.Draw(cmd);
                break;
            case Kind::PushClip:
                Flush();
                clips.push_back(clips.empty() ? cmd.rect : Intersect(clips.back(), cmd.rect));
                ApplyClip();
                break;
            case Kind::PopClip:
                Flush();
                if (!clips.empty()) clips.pop_back();
                ApplyClip();
                break;
        }
    }
    Flush();
    SDL_RenderSetClipRect(renderer, nullptr);
    textures.EndFrame();
    text.EndFrame();
}

bool SdlDrawer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error("Screenshot " + path + " not written: " + SDL_GetError());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Screenshot " + path + " not written: " + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (ok) {
        // The frame is opaque; some renderers leave the alpha of the target undefined.
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
        ok = IMG_SavePNG(s, path.c_str()) == 0;
    }
    if (!ok) Log::Error("Screenshot " + path + " not written: " + SDL_GetError());
    else Log::Info("Screenshot written to " + path);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace Backends
