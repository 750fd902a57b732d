/*
 * Decodes an image file into tightly packed RGBA bytes and reads single pixels back out of them; a
 * failed Load leaves the earlier pixels and size as they were.
 */
#include "backends/sdl/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Backends {

bool PngImage::Load(const std::string& path, std::string& error) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    width = s->w;
    height = s->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // Copied row by row because a surface row may be padded: pitch can exceed width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * width * 4, static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_FreeSurface(s);
    return true;
}

Platform::Color PngImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Platform::Color::Clear();
    // Four bytes a pixel: in an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace Backends
