#include "backends/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/engine/Log.h"

namespace Backends {
using Platform::Log;
using Platform::Vec2;

namespace {
constexpr long long CacheEvictAfterFrames = 600;
}

SdlTextureCache::~SdlTextureCache() { Clear(); }

void SdlTextureCache::Clear() {
    for (auto& [s, e] : entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries.clear();
}

// Raster scales come in steps of a quarter octave, so small zoom changes reuse the raster.
float SdlTextureCache::Bucket(float scale) {
    if (!(scale > 0)) return 1;
    return std::exp2(std::ceil(std::log2(scale) * 4) / 4);
}

SDL_Texture* SdlTextureCache::Make(const Platform::Sprite& sprite, Entry& e, float scale) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    SDL_Surface* surface = nullptr;
    if (sprite.pixels) {
        int w = static_cast<int>(sprite.imageSize.x), h = static_cast<int>(sprite.imageSize.y);
        if (sprite.pixels->size() >= static_cast<size_t>(w) * h * 4)
            surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(sprite.pixels->data()), w, h, 32, w * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
    } else if (sprite.isVector) {
        int w = static_cast<int>(std::lround(sprite.imageSize.x * scale));
        int h = static_cast<int>(std::lround(sprite.imageSize.y * scale));
        w = std::clamp(w, 1, MaxRasterEdge);
        h = std::clamp(h, 1, MaxRasterEdge);
        if (SDL_RWops* rw = SDL_RWFromFile(sprite.path.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
        e.rasterScale = scale;
    } else {
        surface = IMG_Load(sprite.path.c_str());
    }
    if (!surface) {
        if (!e.failed)
            Log::Error("Sprite \"" + sprite.name + "\" could not be read from " +
                       (sprite.path.empty() ? std::string("its pixels") : sprite.path) + ": " + SDL_GetError());
        e.failed = true;
        return nullptr;
    }
    e.texture = SDL_CreateTextureFromSurface(renderer, surface);
    e.rasterSize = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
    return e.texture;
}

SdlTextureCache::Entry& SdlTextureCache::Find(const Platform::Sprite& sprite) {
    Entry& e = entries[&sprite];
    if (e.path != sprite.path || e.pixels.lock() != sprite.pixels) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = Entry{};
        e.path = sprite.path;
        e.pixels = sprite.pixels;
    }
    return e;
}

float SdlTextureCache::VectorScale(const Platform::Sprite& sprite, Vec2 drawn) {
    Vec2 part = sprite.PixelRect().Size();
    float scale = std::max(std::fabs(drawn.x) / std::max(part.x, 1.0f), std::fabs(drawn.y) / std::max(part.y, 1.0f));
    // Rasterising is capped anyway; the cap keeps huge zooms from asking for absurd sizes.
    return std::min(scale, MaxRasterEdge / std::max(1.0f, std::max(sprite.imageSize.x, sprite.imageSize.y)));
}

void SdlTextureCache::Want(const Platform::Sprite& sprite, Vec2 drawn) {
    if (!sprite.isVector || sprite.pixels) return;
    Entry& e = Find(sprite);
    e.neededScale = std::max(e.neededScale, VectorScale(sprite, drawn));
}

SDL_Texture* SdlTextureCache::Get(const Platform::Sprite& sprite, Vec2 drawn) {
    Entry& e = Find(sprite);
    e.lastUsed = frame;
    if (e.failed) return nullptr;
    if (sprite.isVector && !sprite.pixels) {
        e.neededScale = std::max(e.neededScale, VectorScale(sprite, drawn));
        // A raster smaller than a copy this frame needs is redone at once (once a frame), for
        // the largest copy the frame was told of or the last frame drew: a small copy drawn
        // first no longer makes a large one blur.
        if (e.texture && !e.checked && e.rasterScale > 0 && e.neededScale > e.rasterScale * 1.05f) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
        e.checked = true;
        if (!e.texture) return Make(sprite, e, Bucket(std::max(e.neededScale, e.lastNeededScale)));
        return e.texture;
    }
    if (!e.texture) return Make(sprite, e, 1);
    return e.texture;
}

void SdlTextureCache::EndFrame() {
    for (auto it = entries.begin(); it != entries.end();) {
        Entry& e = it->second;
        if (frame - e.lastUsed > CacheEvictAfterFrames) {
            if (e.texture) SDL_DestroyTexture(e.texture);
            it = entries.erase(it);
            continue;
        }
        // A zoom moved the drawn size well away from the raster: redo it on next use.
        // Growing past the raster blurs at once; shrinking keeps it until it wastes a lot of memory.
        bool tooSmall = e.neededScale > e.rasterScale * 1.05f;
        bool tooLarge = e.neededScale < e.rasterScale / 2.5f;
        if (e.texture && e.rasterScale > 0 && e.neededScale > 0 && (tooSmall || tooLarge)) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
        e.lastNeededScale = e.neededScale;
        e.neededScale = 0;
        e.checked = false;
        ++it;
    }
    ++frame;
}

Vec2 SdlTextureCache::RasterSize(const Platform::Sprite& sprite) const {
    auto it = entries.find(&sprite);
    return it == entries.end() || !it->second.texture ? Vec2{} : it->second.rasterSize;
}

}  // namespace Backends
