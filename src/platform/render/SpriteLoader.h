#pragma once
// Finds the sprites of a content folder: every PNG and SVG file below it becomes a sprite
// resource of Assets named after its file name without extension ("Star.svg" -> "Star").
// Only the image headers are read (PNG IHDR, SVG width/height/viewBox), so headless runs know
// every size without decoding pixels. A "sprites.json" in a folder sets pixels per unit and
// pivot for the images directly in it:
//   {"sprites": {"pixelsPerUnit": 100, "pivot": [0.5, 0.5],
//                "items": {"Star": {"pixelsPerUnit": 50, "pivot": [0.5, 0], "rect": [0, 0, 64, 64]}}}}
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

namespace Platform {

// A folder's sprites with their headers read, not yet added as resources: the reading touches
// nothing shared (it may run on a worker thread); SpriteLoader::AddFolder is main-thread work.
struct FolderSprites {
    std::vector<SpritePtr> sprites;
    bool folderExists = true;
};

class SpriteLoader {
public:
    // An SVG declaring a larger size (or no finite size) is scaled down to this edge, with a warning.
    static constexpr float MaxSvgEdge = 8192;

    // Adds the folder's sprites under the source (so UnloadSource drops them), leaving out the
    // subfolders in skip; returns how many.
    static int LoadFolder(const std::filesystem::path& folder, const std::string& source = "builtin",
                          const std::vector<std::filesystem::path>& skip = {});
    // LoadFolder in two steps: the reading (any thread) and the adding (the main thread).
    static FolderSprites ReadFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& skip = {});
    static int AddFolder(FolderSprites&& read, const std::string& source = "builtin");
    // Reads one image's header into a sprite; null (and a log line) if the file is not a
    // readable PNG or SVG.
    static SpritePtr LoadFile(const std::filesystem::path& file, const std::string& name);
    // The sprite resource of that name, or null.
    static SpritePtr Find(const std::string& name);

    // Header readers; false when the data is not a valid image of that kind.
    static bool ReadPngSize(const std::filesystem::path& file, Vec2& size);
    static bool ReadSvgSize(const std::string& text, Vec2& size);

    // Makes Assets report names that no loaded folder had (once per name).
    static void InstallMissingNameReport();
};

}  // namespace Platform
