#pragma once
// Textures of sprites for one SDL renderer, made on first use. PNG files are decoded once; SVG
// files are rasterised at the size they are drawn at and rasterised again when the drawn size
// moves well away from the raster (a zoom), so vector art stays sharp without redoing it every
// frame. Sprites made in code upload their pixels. Textures unused for a while are freed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Backends {

class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The texture for a sprite drawn at drawnPixels on screen (width and height of its part),
    // or null when the image cannot be read (logged once per sprite).
    SDL_Texture* Get(const Platform::Sprite& sprite, Platform::Vec2 drawnPixels);
    // Tells the cache, before a frame is drawn, a size a sprite will be drawn at in it: the
    // frame's first Get of a vector sprite then rasterises it for its largest copy.
    void Want(const Platform::Sprite& sprite, Platform::Vec2 drawnPixels);
    // Ends a frame: schedules re-rasterising of vector sprites whose size moved, frees old ones.
    void EndFrame();
    void Clear();

    // The raster size of a vector sprite's cached texture (0, 0 if none), for tests.
    Platform::Vec2 RasterSize(const Platform::Sprite& sprite) const;
    // Largest raster edge for vector sprites.
    static constexpr int MaxRasterEdge = 4096;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::string path;                          // identity checks: a freed sprite's address may be reused
        // Watches the pixels without keeping them: once they are freed a new buffer at the
        // same address is a different image.
        std::weak_ptr<const std::vector<uint8_t>> pixels;
        Platform::Vec2 rasterSize;
        float rasterScale = 0;                     // raster pixels per image pixel (vector sprites)
        float neededScale = 0;                     // largest scale drawn this frame
        float lastNeededScale = 0;                 // largest scale drawn the frame before
        bool checked = false;                      // the raster was compared with the frame's needs
        bool failed = false;
        long long lastUsed = 0;
    };
    SDL_Texture* Make(const Platform::Sprite& sprite, Entry& e, float scale);
    Entry& Find(const Platform::Sprite& sprite);
    static float VectorScale(const Platform::Sprite& sprite, Platform::Vec2 drawn);
    static float Bucket(float scale);

    SDL_Renderer* renderer;
    std::map<const Platform::Sprite*, Entry> entries;
    long long frame = 0;
};

}  // namespace Backends
