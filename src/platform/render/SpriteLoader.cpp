/*
 * Finds image files, works out each sprite's size from the file header and registers the results
 * with Assets. LoadFolder chains ReadFolder, which lists the files, reads each header through
 * LoadFile and applies the folder's sprites.json, with AddFolder, which hands the sprites to
 * Assets and installs the report for missing names. Only the second step touches shared state. Bad
 * files and settings are logged and skipped or replaced by defaults, so one of them does not stop
 * the rest of the folder.
 */
#include "platform/render/SpriteLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "platform/assets/Assets.h"
#include "platform/assets/ContentFiles.h"
#include "platform/assets/Document.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace fs = std::filesystem;

namespace {

struct SpriteSettings {
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    Rect rect{};
};

// Applies one settings object ({"pixelsPerUnit", "pivot", "rect"}) over the defaults.
void ReadSettings(const Json& j, SpriteSettings& s, FieldContext& ctx) {
    // Keys that are absent keep the value already in s, which is what lets an image's entry be
    // laid over its folder's defaults.
    if (!j.is_object()) return;
    if (j.contains("pixelsPerUnit")) {
        float ppu = s.pixelsPerUnit;
        FieldCodec<float>::Read(j["pixelsPerUnit"], ppu, ctx);
        if (ppu > 0) s.pixelsPerUnit = ppu;
        else ctx.Error("pixelsPerUnit must be positive");
    }
    if (j.contains("pivot")) FieldCodec<Vec2>::Read(j["pivot"], s.pivot, ctx);
    if (j.contains("rect")) FieldCodec<Rect>::Read(j["rect"], s.rect, ctx);
}

// The settings of one folder: its defaults and per-image entries.
struct FolderSettings {
    SpriteSettings defaults;
    Json items = Json::object();
};

// A folder without sprites.json is normal and gets the defaults silently; an unreadable or
// misshapen file gets them with an error in the log.
FolderSettings ReadFolderSettings(const fs::path& folder) {
    FolderSettings out;
    fs::path file = folder / "sprites.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return out;
    Json j;
    std::string error;
    if (!ReadJsonFile(file.string(), j, error)) {
        Log::Error(error);
        return out;
    }
    FieldContext ctx;
    ctx.document = file.string();
    // The conditional yields a temporary copy in either case, and binding it to a const reference
    // keeps it alive until the function returns.
    const Json& s = j.is_object() && j.contains("sprites") ? j["sprites"] : Json();
    if (!s.is_object()) {
        Log::Error(file.string() + ": expected {\"sprites\": {...}}; defaults used");
        return out;
    }
    ReadSettings(s, out.defaults, ctx);
    if (s.contains("items") && s["items"].is_object()) out.items = s["items"];
    for (auto& e : ctx.errors) Log::Error(e);
    return out;
}

// A length attribute of an SVG root ("120", "120px", "90pt"); false for percentages and the like.
bool ParseSvgLength(const std::string& value, float& out) {
    char* end = nullptr;
    float v = std::strtof(value.c_str(), &end);
    // Written as a negation so that NaN is refused along with zero and negative lengths. Infinity
    // passes here and is capped in LoadFile.
    if (end == value.c_str() || !(v > 0)) return false;
    std::string unit(end);
    unit.erase(std::remove(unit.begin(), unit.end(), ' '), unit.end());
    if (unit.empty() || unit == "px") out = v;
    else if (unit == "pt") out = v * 4.0f / 3.0f;
    else if (unit == "pc") out = v * 16.0f;
    else if (unit == "in") out = v * 96.0f;
    else if (unit == "cm") out = v * 96.0f / 2.54f;
    else if (unit == "mm") out = v * 96.0f / 25.4f;
    else return false;
    return true;
}

// The value of attribute name in the tag text, or empty.
std::string Attribute(const std::string& tag, const std::string& name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        // The name must follow whitespace; otherwise looking for "width" would also match the end
        // of "stroke-width".
        bool startsWord = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' || tag[pos - 1] == '\r');
        size_t p = pos + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && tag[p] == ' ') ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char q = tag[p];
                size_t close = tag.find(q, p + 1);
                if (close != std::string::npos) return tag.substr(p + 1, close - p - 1);
            }
            return {};
        }
        // Not the attribute itself, so the search goes on behind this match; p is always past pos,
        // which guarantees progress.
        pos = p;
    }
    return {};
}

std::string FormatSize(Vec2 size) {
    char text[64];
    std::snprintf(text, sizeof text, "%gx%g", static_cast<double>(size.x), static_cast<double>(size.y));
    return text;
}

std::set<std::string>& ReportedMissing() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Solid(const std::string& name, int width, int height, Color color, float ppu) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    width = std::max(1, width);
    height = std::max(1, height);
    s->pixelSize = s->imageSize = {static_cast<float>(width), static_cast<float>(height)};
    s->pixelsPerUnit = ppu > 0 ? ppu : 100;
    // The cast comes first so that the product is computed in size_t and not in int.
    auto px = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width) * height * 4);
    // Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 127.5 + 0.5 = 128.
    auto byte = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    for (size_t i = 0; i < px->size(); i += 4) {
        (*px)[i] = byte(color.r);
        (*px)[i + 1] = byte(color.g);
        (*px)[i + 2] = byte(color.b);
        (*px)[i + 3] = byte(color.a);
    }
    s->pixels = std::move(px);
    return s;
}

void FieldCodec<SpritePtr>::Read(const Json& j, SpritePtr& v, FieldContext& ctx) {
    ReadNamedResource(j, v, ctx, "sprite", [](const std::string& name) { return SpriteLoader::Find(name); });
}

bool SpriteLoader::ReadPngSize(const fs::path& file, Vec2& size) {
    std::ifstream in(file, std::ios::binary);
    // The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width at offset 16 and height at 20.
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return false;
    // PNG integers are big-endian, so they are assembled byte by byte, whatever the host's order:
    // 0, 0, 1, 0 gives 256.
    auto be = [&](int o) { return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) | h[o + 3]; };
    uint32_t w = be(16), hgt = be(20);
    if (w == 0 || hgt == 0 || w > 65536 || hgt > 65536) return false;
    size = {static_cast<float>(w), static_cast<float>(hgt)};
    return true;
}

bool SpriteLoader::ReadSvgSize(const std::string& text, Vec2& size) {
    size_t start = text.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = text.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = text.substr(start, end - start);
    // Attribute skips only plain spaces around the equals sign, so other whitespace is turned into
    // spaces first.
    for (char& c : tag)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    float w = 0, h = 0;
    bool hasW = ParseSvgLength(Attribute(tag, "width"), w);
    bool hasH = ParseSvgLength(Attribute(tag, "height"), h);
    float vbW = 0, vbH = 0;
    std::string viewBox = Attribute(tag, "viewBox");
    if (!viewBox.empty()) {
        for (char& c : viewBox)
            if (c == ',') c = ' ';
        float x, y;
        // A viewBox counts only with all four numbers and a positive size; otherwise both are
        // zeroed so that the cases below ignore it.
        if (std::sscanf(viewBox.c_str(), "%f %f %f %f", &x, &y, &vbW, &vbH) != 4 || !(vbW > 0) || !(vbH > 0)) vbW = vbH = 0;
    }
    // Explicit lengths win, and a single one is completed from the viewBox's proportions: width
    // 200 with a viewBox of 100 by 50 gives 200 by 100. With neither length the viewBox size is
    // used.
    if (hasW && hasH) size = {w, h};
    else if (hasW && vbW > 0) size = {w, w * vbH / vbW};
    else if (hasH && vbH > 0) size = {h * vbW / vbH, h};
    else if (vbW > 0) size = {vbW, vbH};
    else return false;
    return true;
}

SpritePtr SpriteLoader::LoadFile(const fs::path& file, const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->path = file.string();
    std::string ext = file.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    bool ok = false;
    if (ext == ".png") {
        ok = ReadPngSize(file, s->imageSize);
    } else if (ext == ".svg") {
        std::ifstream in(file, std::ios::binary);
        // Only the first 8192 bytes are searched, so the root tag must end within them. A shorter
        // file makes read fail, yet gcount still tells how much arrived.
        std::string head(8192, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(in.gcount()));
        ok = ReadSvgSize(head, s->imageSize);
        s->isVector = true;
        // A vector image can declare any size; the raster made from it cannot be that large.
        Vec2 declared = s->imageSize;
        // The negated comparison lets NaN in as well as sizes that are too large.
        if (ok && !(std::max(declared.x, declared.y) <= MaxSvgEdge)) {
            // One factor for both edges keeps the proportions: 16384 by 4096 gives k = 0.5 and
            // 8192 by 2048. A k of 0 marks a size that is not finite, which becomes a square of
            // the maximum edge.
            float k = std::isfinite(declared.x) && std::isfinite(declared.y) ? MaxSvgEdge / std::max(declared.x, declared.y) : 0;
            s->imageSize = k > 0 ? Vec2{std::max(1.0f, declared.x * k), std::max(1.0f, declared.y * k)} : Vec2{MaxSvgEdge, MaxSvgEdge};
            Log::Warning("Sprite \"" + name + "\" (" + file.string() + ") declares a size of " + FormatSize(declared) +
                         " pixels; it is capped to " + FormatSize(s->imageSize));
        }
    }
    if (!ok) {
        Log::Error("Sprite file " + file.string() + " is not a readable PNG or SVG image; skipped");
        return nullptr;
    }
    s->pixelSize = s->imageSize;
    return s;
}

int SpriteLoader::LoadFolder(const fs::path& folder, const std::string& source, const std::vector<fs::path>& skip) {
    return AddFolder(ReadFolder(folder, skip), source);
}

FolderSprites SpriteLoader::ReadFolder(const fs::path& folder, const std::vector<fs::path>& skip) {
    FolderSprites out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Log::Error("Sprite folder " + folder.string() + " does not exist");
        out.folderExists = false;
        return out;
    }
    std::vector<fs::path> files = ListContentFiles(
        folder,
        [](const fs::path& f) {
            std::string ext = LowerExtension(f);
            return ext == ".png" || ext == ".svg";
        },
        "Sprites", skip);
    // Caches the settings per directory, so each sprites.json is read, and its errors logged, once
    // per call rather than once per image.
    std::map<fs::path, FolderSettings> settings;
    // Names are unique over the whole tree, not per directory, because resources are looked up by
    // name alone.
    std::map<std::string, fs::path> seen;
    for (auto& f : files) {
        std::string name = f.stem().string();
        if (auto it = seen.find(name); it != seen.end()) {
            Log::Warning("Sprite name \"" + name + "\" is used by " + it->second.string() + " and " + f.string() +
                         "; the first is kept");
            continue;
        }
        auto [it, fresh] = settings.try_emplace(f.parent_path());
        if (fresh) it->second = ReadFolderSettings(f.parent_path());
        SpritePtr s = LoadFile(f, name);
        // The name is not yet marked as seen, so a later file with the same stem can still supply
        // the sprite.
        if (!s) continue;
        SpriteSettings ss = it->second.defaults;
        // A rect in the folder's defaults is dropped; only an image's own entry can cut out a
        // part.
        ss.rect = {};
        FieldContext ctx;
        ctx.document = (f.parent_path() / "sprites.json").string();
        ctx.object = name;
        // The image's entry overrides the folder's values: with 100 pixels per unit in the folder
        // and 50 in the entry, an image 64 pixels wide measures 1.28 world units.
        if (it->second.items.contains(name)) ReadSettings(it->second.items[name], ss, ctx);
        for (auto& e : ctx.errors) Log::Error(e);
        s->pixelsPerUnit = ss.pixelsPerUnit;
        s->pivot = ss.pivot;
        if (ss.rect.width > 0 && ss.rect.height > 0) {
            s->rect = ss.rect;
            // World size is computed from pixelSize, so it must follow the cut-out part; imageSize
            // keeps the whole image.
            s->pixelSize = ss.rect.Size();
        }
        seen[name] = f;
        out.sprites.push_back(std::move(s));
    }
    return out;
}

int SpriteLoader::AddFolder(FolderSprites&& read, const std::string& source) {
    if (!read.folderExists) return 0;
    for (auto& s : read.sprites) Assets::Get().AddResource<Sprite>(s->name, s, source);
    InstallMissingNameReport();
    return static_cast<int>(read.sprites.size());
}

SpritePtr SpriteLoader::Find(const std::string& name) { return Assets::Get().FindResource<Sprite>(name); }

void SpriteLoader::InstallMissingNameReport() {
    // Forgets earlier reports each time a folder is added, so a name that is still missing is
    // warned about again.
    ReportedMissing().clear();
    Assets::Get().SetResourceLoader<Sprite>([](const std::string& name) -> SpritePtr {
        if (ReportedMissing().insert(name).second)
            Log::Warning("Sprite \"" + name + "\" is not in any loaded content folder");
        return nullptr;
    });
}

}  // namespace Platform
