#pragma once
// Text for one SDL renderer through SDL2_ttf: UTF-8 runs in several colours laid out in a
// rectangle with alignment and word wrapping, one texture per distinct text, kept while it is
// drawn. The default font is DejaVu Sans (Debian's fonts-dejavu-core); other fonts are
// registered by name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Backends {

class SdlText {
public:
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit SdlText(SDL_Renderer* renderer);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Makes a font file known by name for DrawCommand::font.
    static void RegisterFont(const std::string& name, const std::string& path);
    static void SetDefaultFontPath(const std::string& path);

    // Width of one line and the distance between baselines at a pixel size, with the same fonts
    // the drawing uses (the UI lays out with these). Without a font: a rough estimate.
    static float MeasureLine(std::string_view line, float size, const std::string& font);
    static float LineHeight(float size, const std::string& font);

    // Draws a text command; false when no font could be opened (logged once).
    bool Draw(const Platform::DrawCommand& command);
    void EndFrame();

    // One laid-out piece of text: a run's words on one line, at x (line-relative), in its colour.
    struct Piece {
        std::string text;
        Platform::Color color;
        float x = 0;
        float width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
    };
    // Breaks runs into lines no wider than maxWidth (when wrap), measuring with measure(text).
    template <class Measure>
    static std::vector<Line> Layout(const std::vector<Platform::TextRun>& runs, float maxWidth, bool wrap, Measure measure);

    // Opens a font by registered name (the default for an empty or unknown one); problems are
    // logged once per flag.
    static TTF_Font* OpenFont(const std::string& name, int pixelSize, bool& reported);

private:
    TTF_Font* Font(const std::string& name, int pixelSize);
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long long lastUsed = 0;
    };
    SDL_Renderer* renderer;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::map<std::string, Cached> textures;
    long long frame = 0;
    bool reportedNoFont = false;
};

}  // namespace Backends

#include "backends/sdl/SdlTextLayout.inl"
