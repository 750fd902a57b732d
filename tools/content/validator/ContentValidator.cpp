/*
 * Loads the built-in content and then one pack after another into a headless engine, builds the
 * episode templates the pack's level names, and reports hidden objects that a player could not
 * name, see or tap. Run drives the engine frame by frame; an Errors sink collects what the engine
 * logs, and emptying it after a step ties those lines to that step. Meter draws the live scene in
 * software and compares pixels to tell how much of a picture shows. Log sinks, data directory,
 * assets, texts and screen size are process-wide, so Run sets them up first and must not share the
 * process with another engine at work.
 */
#include "ContentValidator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "app/ContentLoader.h"
#include "backends/sdl/SdlOffscreenBackend.h"
#include "game/boot/AssetBundlesManager.h"
#include "game/boot/FolderAssetBundleLoader.h"
#include "game/episodes/HiddenObjectBehaviour.h"
#include "game/episodes/IInteractive.h"
#include "game/episodes/Level.h"
#include "game/episodes/LevelEpisode.h"
#include "game/episodes/OnceSpawner.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "game/episodes/UiHiddenObject.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PreferenceStore.h"
#include "platform/text/Localization.h"

namespace QuillmereTools {
namespace fs = std::filesystem;
using Platform::Color;
using Platform::Log;
using Platform::LogLevel;
using Platform::Rect;
using Platform::SceneObject;
using Platform::Vec2;

namespace {

// Layer 31 is the top bit of the 32-bit culling mask. The measurement counts on nothing else in
// the scene using it.
constexpr int MeasureLayer = 31;  // the object being measured is drawn alone on this layer
// A pack copy or scene build runs on worker threads: one that has not ended after this much
// wall time is a failure (a frame count would fail on a busy machine).
constexpr auto MaxWait = std::chrono::seconds(90);
constexpr int MeasureSide = 320;  // pixels of the square surface objects are measured on

// Keeps trailing zeros, so coordinates line up in messages: 2.5 becomes "2.50".
std::string Fixed(float v, int digits = 2) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(digits);
    s << v;
    return s.str();
}

// Prints two opposite corners, not a corner and a size: x 1, y 2, width 3, height 4 gives "(1.00,
// 2.00)-(4.00, 6.00)".
std::string RectText(const Rect& r) {
    return "(" + Fixed(r.x) + ", " + Fixed(r.y) + ")-(" + Fixed(r.x + r.width) + ", " + Fixed(r.y + r.height) + ")";
}

// The object's path below the episode root, e.g. "Objects/Gem 1".
std::string PathBelow(const SceneObject* o, const SceneObject* root) {
    std::string path;
    // Climbs from the object and puts each parent's name in front; the root's own name is left
    // out. With a null root the climb goes to the top of the scene, which is how a blocking
    // collider is named.
    for (; o && o != root; o = o->Parent()) path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
}

// The tolerance lets an object that sits flush with the edge pass in spite of float rounding: with
// an outer left edge at 10, an inner one at 9.9995 is inside and one at 9.99 is not.
bool Inside(const Rect& inner, const Rect& outer, float tolerance = 1e-3f) {
    return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
           inner.x + inner.width <= outer.x + outer.width + tolerance && inner.y + inner.height <= outer.y + outer.height + tolerance;
}

struct Rgb {
    int r, g, b;
};
// Red is in the highest byte and the lowest one, alpha, is dropped: 0x336699FF splits into 51, 102
// and 153.
Rgb Split(uint32_t p) { return {int((p >> 24) & 0xff), int((p >> 16) & 0xff), int((p >> 8) & 0xff)}; }
// The sum over three channels, from 0 for equal colours to 765 between black and white. The
// thresholds in Visible are on this scale.
int Difference(uint32_t a, uint32_t b) {
    Rgb x = Split(a), y = Split(b);
    return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b);
}

// Renders pieces of the scene into a small software surface at the closest zoom's pixel density.
class Meter {
public:
    explicit Meter(float pixelsPerUnit) : ppu(pixelsPerUnit), backend(MeasureSide, MeasureSide) {
        cameraObject = SceneObject::Create("Validator Camera");
        camera = cameraObject->AddComponent<Platform::Camera>();
    }
    // The camera is an object in the scene, so the Meter has to go before the engine does; Run
    // declares it after the engine for that order.
    ~Meter() { Platform::DestroyImmediate(cameraObject); }
    bool Ok() const { return backend.Ok(); }

    // The fraction of the renderer's own pixels that still show in the full frame.
    float Visible(Platform::SpriteRenderer& r, int& ownPixels) {
        // Draws the scene four times without a tick in between, so the pictures differ by this
        // renderer alone. The first two find the pixels it owns, the last two find which of those
        // still change the full frame.
        Rect b = r.WorldBounds();
        // One surface size for every object, so the renderer keeps its rasterised pictures; an
        // object too large for it is measured at a lower density (the fraction hardly changes).
        const int w = MeasureSide, h = MeasureSide;
        // The 6 pixels leave a border of 3 on either side, and 1e-3 keeps an empty picture from
        // dividing by zero. With 100 pixels per unit, an object 2 units wide could take 157 and
        // stays at 100; one 5 units wide is drawn at 62.8.
        float density = std::min(ppu, (MeasureSide - 6) / std::max({b.width, b.height, 1e-3f}));
        Frame(b.x + b.width / 2, b.y + b.height / 2, w, h, density);
        SceneObject& o = r.Object();
        // Layer and enabled state are put back below, because the same object is still in the
        // scene when its neighbours are measured. Enabling it lets a picture that is switched off
        // be measured too.
        int layer = o.Layer();
        bool wasEnabled = r.Enabled();
        r.SetEnabled(true);
        // Alone, over black and over white: where both agree the picture is opaque.
        o.SetLayer(MeasureLayer);
        camera->cullingMask = 1u << MeasureLayer;
        auto aloneBlack = Draw(Color::Black(), w, h);
        auto aloneWhite = Draw(Color::White(), w, h);
        o.SetLayer(layer);
        // All layers are drawn again from here, so whatever lies in front of the picture covers
        // it.
        camera->cullingMask = 0xFFFFFFFFu;
        auto with = Draw(Color::Black(), w, h);
        // A pixel that stays the same without the renderer is one where it was covered, or where
        // it could not be told from what lies behind it.
        r.SetEnabled(false);
        auto without = Draw(Color::Black(), w, h);
        r.SetEnabled(wasEnabled);
        int own = 0, visible = 0;
        // A clear pixel differs by 765 between the two backgrounds and an opaque one by 0. At
        // alpha 0.6 the difference is 3 x 102 = 306, under the limit of 381, so the pixel is
        // owned; at alpha 0.4 it is 459 and the pixel is left out. Soft edges and shadows thus do
        // not count.
        for (size_t i = 0; i < with.size(); ++i) {
            // over white the picture shows (1 - alpha) x 255 more than over black
            if (Difference(aloneBlack[i], aloneWhite[i]) > 3 * 127) continue;  // less than half opaque
            ++own;
            // Small changes count as hidden. If the picture differs from its background by 200, a
            // cover of 90% opacity leaves 20 and hides it, while one of 80% leaves 40 and the
            // pixel is visible.
            if (Difference(with[i], without[i]) > 24) ++visible;
        }
        ownPixels = own;
        // With no owned pixels the result is 0, the same as for a fully covered picture; ownPixels
        // is what tells the two apart.
        return own ? static_cast<float>(visible) / own : 0.0f;
    }

    // A full-screen picture at a camera size, centred on a point.
    bool Shot(const std::string& path, Vec2 centre, float size, int w, int h) {
        // Turns the camera size into the density that Frame turns back: 960 pixels at size 5 give
        // 96 pixels per unit, and 960 / (2 x 96) is 5 again.
        Frame(centre.x, centre.y, w, h, h / (2.0f * size));
        Platform::DrawList list;
        Platform::Renderer::Current()->BuildFrame(list);
        // twice: vector pictures drawn larger than their raster are rasterised again for the second
        backend.Draw(list, Color{0.08f, 0.1f, 0.16f, 1});
        backend.Draw(list, Color{0.08f, 0.1f, 0.16f, 1});
        return backend.SaveScreenshot(path);
    }

private:
    void Frame(float x, float y, int w, int h, float density) {
        // Screen and surface must have the same size, so they change together. Objects share one
        // size, so this happens mainly around screenshots, when Shot picks another size and the
        // next measurement goes back.
        if (Platform::Screen::Width() != w || Platform::Screen::Height() != h) {
            Platform::Screen::SetSize(w, h);
            backend.Resize(w, h);
        }
        // The orthographic size is half the height seen, in world units: 320 pixels at 100 per
        // unit give 1.6, a view 3.2 units high.
        camera->orthographicSize = h / (2.0f * density);
        cameraObject->GetTransform().SetPosition({x, y, -10});
    }
    std::vector<uint32_t> Draw(Color clear, int w, int h) {
        // The draw list is built anew for each picture, since the layer, the mask and the enabled
        // state change between the calls.
        Platform::DrawList list;
        Platform::Renderer::Current()->BuildFrame(list);
        backend.Draw(list, clear);
        // Rows follow one another, so pixel (x, y) is at y * w + x. Pictures of the same size can
        // then be compared index by index.
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = backend.PixelRGBA(x, y);
        return px;
    }

    float ppu;
    Backends::SdlOffscreenBackend backend;
    // The scene holds this object and the destructor removes it; camera points to a component on
    // it and is gone with it.
    SceneObject* cameraObject = nullptr;
    Platform::Camera* camera = nullptr;
};

// Every error line the engine logs while a step runs.
class Errors : public Platform::LogSink {
public:
    void Write(const Platform::LogEntry& e) override {
        if (e.level == LogLevel::Error || e.level == LogLevel::Exception) lines.push_back(e.message);
    }
    // Hands over the lines and leaves the list empty. Run calls it before a step to drop leftovers
    // and after it to collect that step's errors.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

}  // namespace

ValidatorReport ContentValidator::Run(const std::function<void(const std::string&)>& out) {
    ValidatorReport report;
    // A problem goes into the report and, when out is set, to the caller at once, so a long run
    // shows its findings as they come.
    auto problem = [&](const std::string& line) {
        report.problems.push_back(line);
        if (out) out(line);
    };
    fs::path packs = options.packs.empty() ? options.content / "packs" : options.packs;
    // The file calls that take this error code report failure through it and do not throw; a
    // folder that cannot be read counts as missing.
    std::error_code ec;
    if (!fs::is_directory(options.content, ec)) {
        problem("content folder " + options.content.string() + " does not exist");
        return report;
    }
    if (!fs::is_directory(packs, ec)) {
        problem("pack folder " + packs.string() + " does not exist");
        return report;
    }

    auto errors = std::make_shared<Errors>();
    // Removes the sinks the caller had as well. They are not put back: the process has no sinks
    // when a full run ends.
    Platform::Log::ClearSinks();
    Platform::Log::AddSink(errors);
    if (options.verbose) Platform::Log::AddSink(std::make_shared<Platform::ConsoleLogSink>(LogLevel::Warning));

    // A scratch data directory: the device's pack folder and preferences live there.
    fs::path scratch = fs::temp_directory_path() / ("quillmere-validate-" + std::to_string(::getpid()));
    // The process id keeps validators running side by side apart. A folder left under the same id
    // by an earlier run is emptied first, so no old pack copy or preference is picked up.
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch, ec);
    {
        // The engine and what is built on it live in this block, so they are gone before the
        // scratch folder is removed.
        Platform::Engine engine;
        engine.SetClock(std::make_unique<Platform::FakeClock>());
        // Has to come before any content is loaded, so that preferences and pack copies go to the
        // scratch folder and not to the user's own data.
        Platform::DataDirectory::SetCurrent(scratch);
        Platform::PreferenceStore::OpenCurrent(scratch / Platform::PreferenceStore::FileName);
        Platform::Renderer renderer;
        Platform::Assets::Get().Clear();
        Platform::Localization::Current().Clear();
        Quillmere::App::ContentInfo info;
        // A failed load is reported with the errors it logged, and the run still goes on to the
        // packs. Errors logged by a load that succeeds are dropped by the Take that follows.
        if (!Quillmere::App::ContentLoader::Load(options.content, info))
            for (auto& e : errors->Take()) problem("built-in content: " + e);
        errors->Take();
        // kinds need a name in every language of the sheets
        auto& texts = Platform::Localization::Current();
        // Holds, for each language, the keys that have a text; a key with an empty text is left
        // out and so counts as missing later. It is filled once, before the first pack is
        // requested.
        std::map<std::string, std::set<std::string>> named;
        for (auto& lang : texts.Languages())
            for (auto& [key, text] : texts.Texts(lang))
                if (!text.empty()) named[lang].insert(key);

        SceneObject* managers = SceneObject::Create("Packs");
        managers->AddComponent<Quillmere::AssetBundlesManager>();
        Quillmere::AssetBundlesManager::SetAssetBundleLoader(
            std::make_unique<Quillmere::FolderAssetBundleLoader>(packs, scratch / "Packs"));
        auto step = [&] { engine.Tick(1.0 / 60.0); };
        // Ticks the engine while work is pending, with a short sleep that gives the worker threads
        // time. It does not say whether the work ended or the time ran out, so callers must look
        // at the result itself.
        auto stepWhile = [&](const std::function<bool()>& busy) {
            auto until = std::chrono::steady_clock::now() + MaxWait;
            while (busy() && std::chrono::steady_clock::now() < until) {
                step();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        };
        step();

        // Names asked for are taken in the given order. Otherwise the folders are sorted, as a
        // directory is listed in no fixed order and reports should be comparable between runs.
        std::vector<std::string> names = options.only;
        if (names.empty()) {
            for (auto& e : fs::directory_iterator(packs, ec))
                if (e.is_directory()) names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
        }
        // The closest size is half the world height on screen: a screen 960 pixels high at size 3
        // gives 160 pixels per unit.
        float ppu = options.screenHeight / (2.0f * options.closestSize);
        Meter meter(ppu);
        // Reported once; names, bounds and tap areas are still checked without the renderer.
        if (!meter.Ok()) problem("the software renderer could not be created; visibility is not measured");

        for (auto& name : names) {
            // Counted before loading, so a pack that fails is part of the total.
            ++report.packs;
            errors->Take();
            // The callback holds its own share of this slot. If the wait times out and the pack
            // arrives later, it is written to memory that still exists, not to a variable of a
            // finished loop pass.
            auto delivered = std::make_shared<std::shared_ptr<Quillmere::ContentPack>>();
            auto handle = Quillmere::AssetBundlesManager::RequestAssetBundle(
                name, [delivered](std::shared_ptr<Quillmere::ContentPack> p) { *delivered = std::move(p); });
            stepWhile([&] { return handle.IsRunning(); });
            // Null when the load failed or ran out of time. The logged errors are reported first,
            // since they tell the cause, and the general line follows.
            auto pack = *delivered;
            for (auto& e : errors->Take()) problem(name + ": " + e);
            if (!pack) {
                problem(name + ": the pack does not load");
                continue;
            }
            // Templates the level names but the pack lacks keep the whole scene from building:
            // name them first, so the line says which template fails.
            if (const auto* doc = Platform::Assets::Get().FindScene(pack->FirstScene())) {
                // The raw scene document is read here, so its shape is tested step by step and
                // anything unexpected is passed over. The first object is the one examined, the
                // same place the level is taken from once the scene is built.
                const auto& objects = doc->root["objects"];
                if (objects.is_array() && !objects.empty() && objects[0].contains("components") && objects[0]["components"].is_array())
                    for (auto& c : objects[0]["components"]) {
                        if (!c.is_object() || c.value("type", "") != "Level") continue;
                        for (const char* list : {"CarrierPrefabs", "ChallengePrefabs"}) {
                            if (!c.contains(list) || !c[list].is_array()) continue;
                            for (size_t i = 0; i < c[list].size(); ++i) {
                                // The number in the message counts from 0: "CarrierPrefabs #1" is
                                // the second entry.
                                const auto& t = c[list][i];
                                if (t.is_string() && !Platform::Assets::Get().FindTemplate(t.get<std::string>()))
                                    problem(name + ": " + list + " #" + std::to_string(i) + ": template \"" + t.get<std::string>() +
                                            "\" fails to load: the pack has no such template");
                            }
                        }
                    }
            }
            auto op = Platform::Assets::Get().LoadScene(pack->FirstScene());
            // A null operation ends the wait at once, and the missing level is then reported
            // below.
            stepWhile([&] { return op && !op->isDone; });
            for (auto& e : errors->Take()) problem(name + ": scene " + pack->FirstScene() + ": " + e);
            Quillmere::Level* level = nullptr;
            // Stays null when the scene did not finish, is empty or has another first object. The
            // templates are then skipped, but the clean-up at the end of the pass still runs.
            if (op && op->scene && op->scene->RootCount() > 0) level = op->scene->Root(0)->GetComponent<Quillmere::Level>();
            if (!level) {
                problem(name + ": scene " + pack->FirstScene() + " has no Level on its first root object");
            } else {
                Rect bounds = level->GetBounds();
                // The checks go on with the empty rectangle, so objects of such a level are likely
                // to be reported as outside it too.
                if (bounds.width <= 0 || bounds.height <= 0) problem(name + ": the level has no bounds");
                // The list and index are kept to name an entry whose template pointer is null.
                struct Entry {
                    std::string list;
                    size_t index;
                    const Platform::Template* t;
                };
                std::vector<Entry> templates;
                for (size_t i = 0; i < level->CarrierPrefabs.size(); ++i) templates.push_back({"CarrierPrefabs", i, level->CarrierPrefabs[i]});
                for (size_t i = 0; i < level->ChallengePrefabs.size(); ++i) templates.push_back({"ChallengePrefabs", i, level->ChallengePrefabs[i]});
                // A level may go without challenge templates, but not without carriers.
                if (level->CarrierPrefabs.empty()) problem(name + ": the level has no carrier episode templates");
                for (auto& entry : templates) {
                    ++report.templates;
                    if (!entry.t) {
                        problem(name + ": " + entry.list + " #" + std::to_string(entry.index) + ": the template fails to load (missing)");
                        continue;
                    }
                    std::string where = name + ": " + entry.t->name + ": ";
                    // One episode is in the scene at a time: it is destroyed before the next is
                    // built, or its pictures and colliders would cover those of the next. The
                    // frame after it lets start-up errors appear while they can still be tied to
                    // this template.
                    SceneObject* root = Platform::Instantiate(*entry.t, &level->Object());
                    step();
                    for (auto& e : errors->Take()) problem(where + "the template fails to load: " + e);
                    auto* episode = root ? root->GetComponent<Quillmere::LevelEpisode>() : nullptr;
                    if (!episode) {
                        problem(where + "the template fails to load: its root has no episode component");
                        if (root) Platform::DestroyImmediate(root);
                        continue;
                    }
                    // kinds and their names
                    for (auto& kind : episode->HiddenObjects) {
                        std::string sprite = kind.Sprite ? kind.Sprite->name : std::string();
                        if (sprite.empty()) {
                            problem(where + "a kind of hidden objects has no picture");
                            continue;
                        }
                        // The picture's name doubles as the text key: a kind drawn with "Gizmo"
                        // needs a text for "HO.Gizmo".
                        std::string key = "HO." + sprite;
                        std::vector<std::string> missing;
                        for (auto& lang : texts.Languages())
                            if (!named[lang].count(key)) missing.push_back(lang);
                        // No languages at all counts as no name. With two languages and a text in
                        // one of them, the other branch names the language that lacks it.
                        if (texts.Languages().empty() || missing.size() == texts.Languages().size())
                            problem(where + "kind \"" + sprite + "\" has no localized name (no text for \"" + key + "\")");
                        else if (!missing.empty()) {
                            std::string langs;
                            for (auto& m : missing) langs += (langs.empty() ? "" : ", ") + m;
                            problem(where + "kind \"" + sprite + "\" has no localized name in " + langs + " (\"" + key + "\")");
                        }
                    }
                    // An object behind a once-spawner is findable once the prop has played: measure
                    // it in that pose (the prop's last frame), as the player sees it.
                    auto props = root->GetComponentsInChildren<Quillmere::OnceSpawner>(true);
                    // Done before any object is looked at, since the pose decides where objects
                    // lie and what covers them. The frames below let the change take effect.
                    for (auto* prop : props) prop->SetState(Quillmere::OnceSpawner::States::Played);
                    if (!props.empty()) {
                        step();
                        step();
                        for (auto& e : errors->Take()) problem(where + "a spawner fails to play: " + e);
                    }
                    // every object in the scene: bounds, tap area, visibility
                    auto objects = root->GetComponentsInChildren<Quillmere::HiddenObjectBehaviour>(true);
                    // Remembers which colliders were switched on here, so that just these are
                    // switched off again and those already on are left alone.
                    std::vector<Platform::Collider2D*> forced;
                    for (auto* h : objects)
                        if (auto* c = h->Collider.Get(); c && !c->Enabled()) {
                            c->SetEnabled(true);  // spawned objects' tap areas count as they will be
                            forced.push_back(c);
                        }
                    // No frame runs between this and the tap checks, so physics must be brought up
                    // to date by hand or the point queries could use old positions.
                    Platform::Physics2D::SyncTransforms();
                    for (auto* h : objects) {
                        if (dynamic_cast<Quillmere::UiHiddenObject*>(h)) continue;  // room views are checked by their window
                        // Comes after the skip above, so room views are not part of the count.
                        ++report.objects;
                        std::string at = where + PathBelow(&h->Object(), root) + ": ";
                        auto* sprite = dynamic_cast<Quillmere::SpriteHiddenObject*>(h);
                        // Null for an object of another kind: its picture checks are then skipped,
                        // while the tap area is still checked.
                        Platform::SpriteRenderer* r = sprite ? sprite->SpriteRenderer.Get() : nullptr;
                        Platform::Collider2D* c = h->Collider.Get();
                        // The tap area is compared when the picture is inside or there is none, so
                        // an object gives at most one line about bounds.
                        if (r && !Inside(r->WorldBounds(), bounds))
                            problem(at + "lies outside the level bounds: its picture covers " + RectText(r->WorldBounds()) +
                                    ", the level " + RectText(bounds));
                        else if (c && !Inside(c->WorldBounds(), bounds))
                            problem(at + "lies outside the level bounds: its tap area covers " + RectText(c->WorldBounds()) +
                                    ", the level " + RectText(bounds));
                        if (c) {
                            Rect cb = c->WorldBounds();
                            int samples = 0, blocked = 0;
                            std::string blocker;
                            for (int i = 0; i < 7; ++i)
                                for (int j = 0; j < 7; ++j) {
                                    // Takes the middle of each cell in a 7 by 7 grid: a tap area
                                    // 1.4 wide from x = 0 is sampled at 0.1, 0.3 and so on to 1.3.
                                    // Points outside the collider's real shape, such as the
                                    // corners around a circle, are not counted.
                                    Vec2 p{cb.x + cb.width * (i + 0.5f) / 7, cb.y + cb.height * (j + 0.5f) / 7};
                                    if (!c->OverlapPoint(p)) continue;
                                    ++samples;
                                    // The collider physics returns for the point stands for what a
                                    // tap there would meet. The object's own collider or another
                                    // interactive one does not block.
                                    Platform::Collider2D* hit = Platform::Physics2D::OverlapPoint(p);
                                    if (!hit || hit == c) continue;
                                    if (hit->Object().GetComponent<Quillmere::IInteractive>()) continue;  // another tappable
                                    ++blocked;
                                    // When several colliders block, the last one found is named.
                                    blocker = PathBelow(&hit->Object(), nullptr);
                                }
                            // More than half must be blocked: of 49 samples, 25 are reported as
                            // 51% and 24 pass. A collider that no sample hits gives no line.
                            if (samples > 0 && blocked * 2 > samples)
                                problem(at + "its tap area is covered by the collider of \"" + blocker + "\", which blocks taps (" +
                                        std::to_string(blocked * 100 / samples) + "% covered)");
                        } else {
                            problem(at + "has no tap area (Collider)");
                        }
                        if (r && r->sprite && meter.Ok()) {
                            int own = 0;
                            float visible = meter.Visible(*r, own);
                            // Kept over the whole run and for objects that pass as well, so the
                            // report can tell how close the content is to the limit.
                            if (visible < report.leastVisible) {
                                report.leastVisible = visible;
                                // Cuts the ": " that at ends with, leaving for example "Buried:
                                // Buried.Episode: Gem 1".
                                report.leastVisibleObject = at.substr(0, at.size() >= 2 && at.compare(at.size() - 2, 2, ": ") == 0 ? at.size() - 2 : at.size());
                            }
                            // Tested first, because the fraction is 0 here too and the object
                            // would otherwise be called hidden when it has nothing to show.
                            if (own == 0)
                                problem(at + "draws no pixels at the closest zoom");
                            else if (visible < options.minimumVisible)
                                problem(at + "is hidden too well: " + std::to_string(static_cast<int>(visible * 100)) +
                                        "% of its pixels are visible at the closest zoom (at least " +
                                        std::to_string(static_cast<int>(options.minimumVisible * 100)) + "% needed)");
                        }
                    }
                    // Back to the state the template was built with before screenshots are taken.
                    for (auto* c : forced) c->SetEnabled(false);
                    if (!options.screenshots.empty() && entry.list == "CarrierPrefabs") {
                        fs::create_directories(options.screenshots, ec);
                        std::string base = (options.screenshots / entry.t->name).string();
                        // With a camera size of 5 the view is 10 units high, so a centre 5 above
                        // the lower bound puts the view's bottom edge on the level's edge.
                        Vec2 centre{bounds.x + bounds.width / 2, bounds.y + 5};
                        meter.Shot(base + "-start.png", centre, 5, 540, 960);
                        // Half the level's height as camera size fits it from bottom to top. The
                        // picture is 3:2, so a level wider than 1.5 times its height is cut at the
                        // sides.
                        meter.Shot(base + "-overview.png", {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2},
                                   bounds.height / 2, 1620, 1080);
                        if (!objects.empty()) {
                            // Takes the middle entry of the list, index 2 of 5, as a sample of the
                            // closest zoom.
                            Vec2 p = objects[objects.size() / 2]->Object().GetTransform().Position().XY();
                            meter.Shot(base + "-zoomed.png", p, options.closestSize, 540, 960);
                        }
                    }
                    Platform::DestroyImmediate(root);
                    // Errors logged while the episode is torn down are dropped, so they are not
                    // blamed on the next template.
                    errors->Take();
                }
            }
            // The scene goes before its pack, so that no object still in it uses assets the pack
            // takes away.
            if (op && op->scene) engine.UnloadSceneImmediate(op->scene);
            pack->Unload();
            errors->Take();
        }
        Platform::DestroyImmediate(managers);
        Platform::Assets::Get().Clear();
        // Measuring and screenshots changed the process-wide screen size; this undoes it.
        Platform::Screen::Reset();
    }
    Platform::Log::ClearSinks();
    fs::remove_all(scratch, ec);
    return report;
}

}  // namespace QuillmereTools
