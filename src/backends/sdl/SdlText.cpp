/*
 * Draws text commands as cached textures and measures text for callers that lay it out. Draw
 * builds a key from what shapes the texture; on a miss it lays out the runs, renders the pieces
 * into one block surface and uploads that, while a hit only places the existing texture. EndFrame
 * advances the frame counter that dates the entries and drops those left unused. Font paths and
 * measuring fonts are shared by the whole process, whereas drawing fonts and textures belong to
 * one SdlText.
 */
#include "backends/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "platform/engine/Log.h"

namespace Backends {
using Platform::Log;
using Platform::TextAlign;

namespace {
// Counted in EndFrame calls: a text last drawn in frame 10 survives the EndFrame of frame 130
// (difference 120) and is freed in that of frame 131.
constexpr long long EvictAfterFrames = 120;

std::map<std::string, std::string>& FontPaths() {
    // Built on first use, so fonts can be registered even during static initialisation.
    static std::map<std::string, std::string> paths;
    return paths;
}
std::string& DefaultPath() {
    static std::string path = SdlText::DefaultFontPath;
    return path;
}

// Fractions of the free space left of and above the text for each alignment.
float HorizontalFraction(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft: case TextAlign::MiddleLeft: case TextAlign::LowerLeft: return 0;
        case TextAlign::UpperCenter: case TextAlign::MiddleCenter: case TextAlign::LowerCenter: return 0.5f;
        // Alignments not listed above, such as UpperRight, put all the free space on the left.
        default: return 1;
    }
}
float VerticalFraction(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft: case TextAlign::UpperCenter: case TextAlign::UpperRight: return 0;
        case TextAlign::MiddleLeft: case TextAlign::MiddleCenter: case TextAlign::MiddleRight: return 0.5f;
        default: return 1;
    }
}
// Adding 0.5 makes the cast round to nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 ColorByte(float v) { return static_cast<Uint8>(Platform::Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

SdlText::SdlText(SDL_Renderer* renderer) : renderer(renderer) {
    // MeasureFont may have started SDL_ttf already, so it is started here only if needed.
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
}

SdlText::~SdlText() {
    for (auto& [k, c] : textures)
        if (c.texture) SDL_DestroyTexture(c.texture);
    // A font that failed to open is cached as null, hence the test.
    for (auto& [k, f] : fonts)
        if (f) TTF_CloseFont(f);
}

// Affects later opens only: a name and size already in a font cache keeps the font it has.
void SdlText::RegisterFont(const std::string& name, const std::string& path) { FontPaths()[name] = path; }
void SdlText::SetDefaultFontPath(const std::string& path) { DefaultPath() = path; }

TTF_Font* SdlText::OpenFont(const std::string& name, int size, bool& reported) {
    std::string path = DefaultPath();
    if (!name.empty()) {
        auto p = FontPaths().find(name);
        if (p != FontPaths().end()) path = p->second;
        else if (!reported) Log::Warning("Text: no font named \"" + name + "\"; the default font is used");
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    // A registered file that will not open is replaced by the default font; when the path already
    // was the default, a second try is pointless.
    if (!font && path != DefaultPath()) font = TTF_OpenFont(DefaultPath().c_str(), size);
    if (!font && !reported)
        Log::Error("Text: font " + path + " could not be opened (" + TTF_GetError() +
                   "); install fonts-dejavu-core. Texts are not drawn.");
    reported = true;
    return font;
}

TTF_Font* SdlText::Font(const std::string& name, int size) {
    auto key = std::make_pair(name, size);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    // A null result is stored too, so a missing font is not looked for on disk again at every
    // draw.
    return fonts[key] = OpenFont(name, size, reportedNoFont);
}

namespace {
// Fonts for measuring, shared by every caller; they live as long as the process. The map is never
// destroyed, so the fonts stay reachable at exit and the leak check does not report them.
TTF_Font* MeasureFont(const std::string& name, float size) {
    static auto& fonts = *new std::map<std::pair<std::string, int>, TTF_Font*>;
    static bool reported = false;
    // Measuring can happen before any SdlText exists, so SDL_ttf is started here as well. A failed
    // start is not cached and is tried again on the next call.
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    // Rounded the same way as in Draw, so measured widths match the drawn font; at least 1 pixel.
    int px = std::max(1, static_cast<int>(std::lround(size)));
    auto key = std::make_pair(name, px);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    return fonts[key] = SdlText::OpenFont(name, px, reported);
}
}  // namespace

float SdlText::MeasureLine(std::string_view line, float size, const std::string& font) {
    TTF_Font* f = MeasureFont(font, size);
    // The estimate counts bytes: 10 bytes at size 20 give 10 * 20 * 0.55 = 110.
    if (!f) return static_cast<float>(line.size()) * size * 0.55f;
    int w = 0, h = 0;
    // A string_view need not end in a null byte, which SDL_ttf requires, so the line is copied.
    TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h);
    return static_cast<float>(w);
}

float SdlText::LineHeight(float size, const std::string& font) {
    TTF_Font* f = MeasureFont(font, size);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : size * 1.2f;
}

bool SdlText::Draw(const Platform::DrawCommand& cmd) {
    int size = static_cast<int>(std::lround(cmd.fontSize));
    // Nothing to draw is not a failure, so a size that rounds to 0 returns true.
    if (size <= 0 || cmd.runs.empty()) return true;
    TTF_Font* font = Font(cmd.font, size);
    if (!font) return false;

    // The key holds what changes the pixels: font, size, wrapping width, alignment, wrap mode and
    // line spacing, then the text and colour of each run. Position and height are left out, so a
    // text that only moves reuses its texture. The control characters keep neighbouring fields
    // from running together.
    std::string key = cmd.font + '\x1f' + std::to_string(size) + '\x1f' + std::to_string(std::lround(cmd.rect.width)) +
                      '\x1f' + std::to_string(static_cast<int>(cmd.align)) + (cmd.wrap ? "w" : "n") +
                      std::to_string(cmd.lineSpacing);
    for (auto& r : cmd.runs)
        key += '\x1e' + r.text + '\x1f' + std::to_string(ColorByte(r.color.r)) + "," + std::to_string(ColorByte(r.color.g)) + "," +
               std::to_string(ColorByte(r.color.b)) + "," + std::to_string(ColorByte(r.color.a));
    // Creates an empty entry for a new key. If rendering fails below, its texture stays null and
    // the next Draw tries again.
    Cached& c = textures[key];
    c.lastUsed = frame;
    if (!c.texture) {
        auto measure = [font](const std::string& s) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, s.c_str(), &w, &h);
            return static_cast<float>(w);
        };
        auto lines = Layout(cmd.runs, cmd.rect.width, cmd.wrap, measure);
        float lineHeight = TTF_FontLineSkip(font) * (cmd.lineSpacing > 0 ? cmd.lineSpacing : 1);
        float blockWidth = 1;
        for (auto& l : lines) blockWidth = std::max(blockWidth, l.width);
        int w = static_cast<int>(std::ceil(blockWidth));
        // The last line needs only the font height, not a full line step: three lines with a step
        // of 20 and a font height of 24 take 2 * 20 + 24 = 64 pixels.
        int h = std::max(1, static_cast<int>(std::ceil(lineHeight * (lines.size() - 1) + TTF_FontHeight(font))));
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!block) return false;
        SDL_FillRect(block, nullptr, 0);
        float fx = HorizontalFraction(cmd.align);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Aligns shorter lines within the block: a 60 wide line in a 100 wide centred block
            // starts at 20.
            float lineX = (blockWidth - lines[i].width) * fx;
            for (auto& p : lines[i].pieces) {
                SDL_Color col{ColorByte(p.color.r), ColorByte(p.color.g), ColorByte(p.color.b), ColorByte(p.color.a)};
                SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), col);
                // A piece that cannot be rendered is skipped and the rest of the text still
                // appears.
                if (!s) continue;
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // pieces never overlap: copy as they are
                SDL_Rect dst{static_cast<int>(std::lround(lineX + p.x)), static_cast<int>(std::lround(lineHeight * i)), s->w, s->h};
                SDL_BlitSurface(s, nullptr, block, &dst);
                SDL_FreeSurface(s);
            }
        }
        c.texture = SDL_CreateTextureFromSurface(renderer, block);
        c.width = w;
        c.height = h;
        SDL_FreeSurface(block);
        if (!c.texture) return false;
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    }
    // The block is as wide as its longest line, not as the rectangle, so it is aligned a second
    // time here: a 100 wide block centred in a rectangle at x 10 with width 200 lands at 60. A
    // block larger than the rectangle makes the free space negative and, when centred, sticks out
    // equally on both sides.
    float x = cmd.rect.x + (cmd.rect.width - c.width) * HorizontalFraction(cmd.align);
    float y = cmd.rect.y + (cmd.rect.height - c.height) * VerticalFraction(cmd.align);
    // Whole-pixel positions keep the glyphs sharp, since the texture is copied at its own size.
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(c.width), static_cast<float>(c.height)};
    SDL_RenderCopyF(renderer, c.texture, nullptr, &dst);
    return true;
}

void SdlText::EndFrame() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > EvictAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry, so the iterator is advanced only in the other branch.
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    ++frame;
}

}  // namespace Backends
