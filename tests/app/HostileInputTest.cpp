// Damaged or crafted input from outside the program: documents, content folders, packs,
// preferences, driver lines and command-line flags. Each case gives its clear log line or
// answer, and the game goes on: what follows still loads and runs, and nothing is lost. The
// cases also seed the fuzzers (fuzz/), which try the neighbours of each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/ContentLoader.h"
#include "app/driver/DriverScene.h"
#include "game/fixtures/FlowWorld.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteLoader.h"
#include "platform/services/Settings.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestWorld.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using Platform::Assets;
using Platform::LogLevel;

// A count of 0 gives an empty string. A negative count would turn into a huge unsigned size in
// reserve and throw, so ChildChain needs a depth of at least 1.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * n);
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// {"scene": "H", "objects": [ depth objects, each the only child of the one before ]}
std::string ChildChain(int depth) {
    // The text nests 2 * depth + 1 levels: two for the document and its list, two for each parent,
    // one for the leaf. A depth of 120 gives 241, which stays under the text limit of 256 and so
    // reaches the limit of 100 nested objects; 2000 gives 4001 and stops at the text limit.
    return R"({"scene": "H", "objects": [)" + Repeat(R"({"name": "N", "children": [)", depth - 1) + R"({"name": "Leaf"})" +
           Repeat("]}", depth - 1) + "]}";
}

// Templates T0 .. T(n-1), each a chain of `chain` objects whose leaf is an instance of the next.
std::vector<std::string> TemplateTower(int n, int chain) {
    std::vector<std::string> docs;
    // With n = 30 and chain = 10 a single template nests just 22 JSON levels, yet expanding T0
    // stacks about 300 objects. The depth can therefore be seen only by following the instances,
    // not by looking at one document.
    for (int i = 0; i < n; ++i) {
        // The last template ends in a plain object instead of an instance, so the tower is finite
        // and has no cycle: the nesting limit is what must stop it.
        std::string leaf = i + 1 < n ? R"({"template": "T)" + std::to_string(i + 1) + "\"}" : R"({"name": "Top"})";
        docs.push_back(R"({"template": "T)" + std::to_string(i) + R"(", "root": )" + Repeat(R"({"name": "N", "children": [)", chain) +
                       leaf + Repeat("]}", chain) + "}");
    }
    docs.push_back(R"({"scene": "H", "objects": [{"template": "T0"}]})");
    return docs;
}

// Binary mode keeps NUL bytes and line ends as given, which the byte-for-byte comparisons with
// ReadFile depend on. The stream closes with the statement, so the file is complete on return.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A missing file reads as an empty string rather than throwing, so a comparison with the expected
// text fails with a plain message.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command, returning its exit status and what it printed.
int Shell(const std::string& command, std::string& output) {
    output.clear();
    // The redirection joins the error stream to the pipe, so the tests can search the game's error
    // messages in the same text as its output.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    // A shell ended by a signal gives -1, and a game ended by a signal under the shell gives the
    // shell's code above 128. Neither can pass for the 0 or 1 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* GoodScene = R"({"scene": "Good", "objects": [{"name": "Fine"}]})";

// A scene that is not loaded and a path that is not in it both give null, so a test can assert on
// the object without looking up the scene first.
Platform::SceneObject* FindInScene(const std::string& scene, const std::string& path) {
    Platform::Scene* s = Platform::Engine::Get().FindScene(scene);
    return s ? s->Find(path) : nullptr;
}

// ---- documents ----------------------------------------------------------------------------

struct DocumentCase {
    const char* name;
    // A function instead of a ready text, so that the documents of up to 200000 brackets are built
    // when their case runs and not while the tests are being registered.
    std::function<std::vector<std::string>()> documents;  // loaded in order; a scene "H" is then built
    // Has to match the entry exactly: a problem that is only warned about, such as a scene defined
    // twice, does not count if it is logged as an error.
    LogLevel level;
    const char* expected;  // part of the log line; the place is "hostile.json" (or the line)
};

class HostileDocuments : public ::testing::TestWithParam<DocumentCase> {};

// Loads the case's documents, builds scene "H" if one came out of them, looks for the expected log
// entry, and then loads an honest scene in the same world. That last part shows that the damage
// left nothing behind that stops later loads.
TEST_P(HostileDocuments, GiveAClearLineAndTheGameGoesOn) {
    QmTest::TestWorld world;
    const DocumentCase& c = GetParam();
    // The result is not checked, because some documents are refused as text while others load and
    // fail only when their objects are built. The log decides for both kinds.
    for (const std::string& doc : c.documents()) Assets::Get().LoadText(doc, "hostile.json");
    if (Assets::Get().FindScene("H")) {
        auto op = Assets::Get().LoadScene("H");
        world.Step(2);
    }
    // One single entry must have the level, the expected text and the file name. A right message
    // that does not say where the trouble lies is not enough.
    bool found = false;
    for (const auto& e : world.log().Entries())
        found |= e.level == c.level && e.message.find(c.expected) != std::string::npos &&
                 e.message.find("hostile.json") != std::string::npos;
    EXPECT_TRUE(found) << "no " << Platform::LogLevelName(c.level) << " with \"" << c.expected << "\"";

    ASSERT_TRUE(Assets::Get().LoadText(GoodScene, "good.json"));
    auto op = Assets::Get().LoadScene("Good");
    world.Step(2);
    // Reaching this line already shows that the hostile documents did not bring the process down;
    // the flag and the found object show that the asset registry still works.
    EXPECT_FALSE(op->failed);
    EXPECT_NE(FindInScene("Good", "Fine"), nullptr);
}

std::vector<std::string> One(std::string doc) { return {std::move(doc)}; }

// The numbers probe two separate checks. 1e400 is past a double, so the parser refuses it; 1e39
// fits a double but not a float, so only the reader of the field can notice it. The NUL byte is
// added as a character to a std::string, since a C string would end there and the case would test
// nothing. The function at the end turns the case names into test names, which GoogleTest wants
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileDocuments, ::testing::Values(
    DocumentCase{"NumberPastADouble", [] { return One("[1e400]"); }, LogLevel::Error, "number overflow"},
    DocumentCase{"NumberPastADoubleInAField",
                 [] { return One(R"({"scene": "H", "objects": [{"name": "A", "position": [1e400, 0, 0]}]})"); },
                 LogLevel::Error, "number overflow"},
    DocumentCase{"RotationPastAFloat", [] { return One(R"({"scene": "H", "objects": [{"name": "A", "rotation": 1e39}]})"); },
                 LogLevel::Error, "field \"rotation\": number out of range"},
    DocumentCase{"ScalePastAFloat", [] { return One(R"({"scene": "H", "objects": [{"name": "A", "scale": -1e39}]})"); },
                 LogLevel::Error, "field \"scale\": number out of range"},
    DocumentCase{"ArrayNested100000Deep", [] { return One(Repeat("[", 100000) + Repeat("]", 100000)); }, LogLevel::Error,
                 "malformed JSON at line 1: nested more than 256 levels deep"},
    DocumentCase{"Children2000Deep", [] { return One(ChildChain(2000)); }, LogLevel::Error, "nested more than 256 levels deep"},
    DocumentCase{"Children20000Deep", [] { return One(ChildChain(20000)); }, LogLevel::Error, "nested more than 256 levels deep"},
    DocumentCase{"Children120DeepWithinTheTextLimit", [] { return One(ChildChain(120)); }, LogLevel::Error,
                 "objects nest more than 100 levels deep"},
    DocumentCase{"TemplatesStackedPastTheObjectLimit", [] { return TemplateTower(30, 10); }, LogLevel::Error,
                 "objects nest more than 100 levels deep"},
    DocumentCase{"TextAfterANulByte",
                 [] { return One(std::string(R"({"scene": "H", "objects": []})") + '\0' + R"({"scene": "Other"})"); },
                 LogLevel::Error, "malformed JSON at line 1: a NUL byte"},
    DocumentCase{"InvalidUtf8", [] { return One("{\"scene\": \"H\xff\", \"objects\": []}"); }, LogLevel::Error, "malformed JSON"},
    DocumentCase{"SceneDefinedTwice",
                 [] { return std::vector<std::string>{R"({"scene": "H", "objects": []})", R"({"scene": "H", "objects": []})"}; },
                 LogLevel::Warning, "Scene \"H\" is defined twice"},
    DocumentCase{"ParticleRateAbsurd",
                 [] { return One(R"({"scene": "H", "objects": [{"name": "P", "components": [{"type": "ParticleSystem", "rateOverTime": 1e30}]}]})"); },
                 LogLevel::Error, "field \"rateOverTime\": must be from 0 to 100000"},
    DocumentCase{"ParticleCountAbsurd",
                 [] { return One(R"({"scene": "H", "objects": [{"name": "P", "components": [{"type": "ParticleSystem", "maxParticles": 2000000000}]}]})"); },
                 LogLevel::Error, "field \"maxParticles\": must be from 0 to 100000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Adding the rect transform replaced the plain one while its reference was still used.
TEST(HostileDocument, RectWithPositionRotationAndScaleBuilds) {
    QmTest::TestWorld world;
    // The object has a rect and also the plain position, rotation and scale, so the fields of both
    // kinds of transform are applied to one object in one build.
    ASSERT_TRUE(Assets::Get().LoadText(R"({"scene": "H", "objects": [{"name": "A", "rect": {"sizeDelta": [10, 20],
        "anchoredPosition": [3, 4]}, "position": [1, 2, 3], "rotation": 45, "scale": 2}]})", "hostile.json"));
    auto op = Assets::Get().LoadScene("H");
    world.Step(2);
    ASSERT_FALSE(op->failed) << op->error;
    Platform::SceneObject* a = FindInScene("H", "A");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->GetRectTransform(), nullptr);
    EXPECT_EQ(a->GetRectTransform()->sizeDelta, (Platform::Vec2{10, 20}));
    EXPECT_EQ(a->GetRectTransform()->anchoredPosition, (Platform::Vec2{3, 4}));
    // A single rotation number is the angle about z, the turn seen in a flat scene.
    EXPECT_FLOAT_EQ(a->GetTransform().LocalEulerAngles().z, 45);
    // A single scale number applies to x and y and leaves z at 1, hence 2, 2, 1 and not 2, 2, 2.
    EXPECT_EQ(a->GetTransform().LocalScale(), (Platform::Vec3{2, 2, 1}));
}

// ---- content folders ----------------------------------------------------------------------

class HostileContentFolder : public ::testing::Test {
protected:
    // The folder path is made from the world's data directory, so world must stay declared before
    // folder: members are built in the order of their declaration, not of this list.
    HostileContentFolder() : folder(world.dataDir() / "content") {
        WriteFile(folder / "scenes" / "Start.json", R"({"scene": "Start", "objects": [{"name": "Fine"}]})");
        WriteFile(folder / "sprites" / "Good.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"></svg>)");
    }
    ~HostileContentFolder() override {
        // Layers and settings are static state that a loaded manifest or settings file fills.
        // Without the reset the 50001 layers of one test would still be there for the next.
        Platform::SortingLayers::Reset();
        Platform::Settings::Reset();
    }
    bool Warned(const std::string& text) { return world.log().Contains(LogLevel::Warning, text); }
    QmTest::TestWorld world;
    fs::path folder;
};

TEST_F(HostileContentFolder, LinkLoopsAndDanglingLinksAreSkipped) {
    for (const char* name : {"loop.json", "loop.png", "loop.wav"}) {
        // The two links name each other, a to b and b to a, so resolving either one never reaches
        // a file. The targets are plain names, which the system resolves in the folder that holds
        // the link.
        fs::create_symlink(std::string("b-") + name, folder / (std::string("a-") + name));
        fs::create_symlink(std::string("a-") + name, folder / (std::string("b-") + name));
    }
    fs::create_symlink("nowhere.json", folder / "gone.json");
    // The link points to the folder it lies in. A walk that followed it would meet Start.json
    // again at scenes/self, scenes/self/self and so on.
    fs::create_symlink(".", folder / "scenes" / "self");  // a folder link is not entered
    Quillmere::App::ContentInfo info;
    // The result is left unchecked: what counts here is that the call returns, warns about the
    // loops and still finds the good files.
    Quillmere::App::ContentLoader::Load(folder, info);
    for (const char* name : {"a-loop.json", "a-loop.png", "a-loop.wav"}) {
        EXPECT_TRUE(Warned((folder / name).string() + "\" cannot be read")) << name;
    }
    EXPECT_NE(Assets::Get().FindScene("Start"), nullptr);
    EXPECT_NE(Platform::SpriteLoader::Find("Good"), nullptr);
}

TEST_F(HostileContentFolder, AHugeVectorImageIsCappedWithAWarning) {
    WriteFile(folder / "sprites" / "Huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e30" height="5e29"></svg>)");
    WriteFile(folder / "sprites" / "Endless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="inf" height="10"></svg>)");
    Quillmere::App::ContentInfo info;
    Quillmere::App::ContentLoader::Load(folder, info);
    auto huge = Platform::SpriteLoader::Find("Huge");
    ASSERT_NE(huge, nullptr);
    // The declared shape is kept: 1e30 by 5e29 is two to one, so the longer side is cut to 8192
    // and the shorter one to 4096.
    EXPECT_EQ(huge->imageSize, (Platform::Vec2{8192, 4096}));
    EXPECT_TRUE(Warned("Sprite \"Huge\" (" + (folder / "sprites" / "Huge.svg").string() + ") declares a size of 1e+30x5e+29"));
    auto endless = Platform::SpriteLoader::Find("Endless");
    ASSERT_NE(endless, nullptr);
    // An infinite width leaves no proportion to keep, and the expected size is the cap on both
    // sides, not a height of 10.
    EXPECT_EQ(endless->imageSize, (Platform::Vec2{8192, 8192}));
}

TEST_F(HostileContentFolder, AHundredThousandSortingLayersLoad) {
    json layers = json::array();
    // The remainder gives Layer0 to Layer49999 twice over. Searching the whole list for each of
    // the 100000 names would cost billions of comparisons, so a slow lookup shows up here as a
    // test that drags.
    for (int i = 0; i < 100000; ++i) layers.push_back("Layer" + std::to_string(i % 50000));  // half are repeats
    // The JSON library reads a braced list of pairs that start with a string as an object, so this
    // writes {"manifest": {"startScene": ..., "sortingLayers": [...]}}.
    WriteFile(folder / "manifest.json", json{{"manifest", {{"startScene", "Start"}, {"sortingLayers", layers}}}}.dump());
    Quillmere::App::ContentInfo info;
    ASSERT_TRUE(Quillmere::App::ContentLoader::Load(folder, info));
    EXPECT_EQ(Platform::SortingLayers::Names().size(), 50001u);  // "Default" first
    // Repeats add no entry, and "Default" takes index 0, which moves each named layer up by one:
    // Layer49999 lands on 50000.
    EXPECT_EQ(Platform::SortingLayers::IndexOf("Layer49999"), 50000);
    EXPECT_EQ(Platform::SortingLayers::IndexOf("Default"), 0);
}

TEST_F(HostileContentFolder, SettingsComeFromTheContentFolderInUse) {
    WriteFile(folder / "settings.json", R"({"Hostile.Probe": "from the content in use"})");
    Quillmere::App::ContentInfo info;
    Quillmere::App::ContentLoader::Load(folder, info);
    EXPECT_EQ(Platform::Settings::Get("Hostile.Probe"), "from the content in use");
}

// ---- packs --------------------------------------------------------------------------------

// A delivery folder of crafted packs next to a victim file and folder outside every pack.
class HostilePacks : public QmTest::FlowTest {
protected:
    // Sets up the victim files and one honest pack first, then installs a loader that copies from
    // the delivery folder to the device folder. The tests add their crafted packs afterwards,
    // before they ask for them.
    HostilePacks() : delivery(world.dataDir() / "delivery"), device(world.dataDir() / "Packs"), outside(world.dataDir() / "outside") {
        WriteFile(outside / "victim.txt", "precious");
        WriteFile(outside / "pack" / "Elsewhere.json", R"({"scene": "Elsewhere", "objects": []})");
        MakePack("plain");
        auto made = std::make_unique<Quillmere::FolderAssetBundleLoader>(delivery, device);
        // The plain pointer is taken before ownership moves to the manager on the next line; the
        // fixture must not delete it.
        packs = made.get();
        Quillmere::AssetBundlesManager::SetAssetBundleLoader(std::move(made));
        ends = packs->AssetBundleEndDownload.Add([this](std::string name, Quillmere::IAssetBundleLoader::AssetBundleEndDownloadInfo info) {
            // Each finished download becomes one line of name, error and status, such as "linked
            // AccessDenied Failed". Refused compares with that exact text, so the two must change
            // together.
            ended.push_back(name + " " + info.Error + " " + info.Status);
        });
    }
    // The file and the scene take their names from the pack: "plain" gives plain/plain.json with
    // the scene "plainScene", which ExpectThePlainPackStillLoads looks for.
    void MakePack(const std::string& name) {
        WriteFile(delivery / name / (name + ".json"), R"({"scene": ")" + name + R"(Scene", "objects": []})");
    }
    // Turns the request with its callback into a plain call by stepping the game until the answer
    // comes. The result starts as null, so null alone does not prove a refusal; the log and event
    // checked by Refused do.
    std::shared_ptr<Quillmere::ContentPack> Get(const std::string& name) {
        auto result = std::make_shared<std::shared_ptr<Quillmere::ContentPack>>();
        bool answered = false;
        auto handle = Quillmere::AssetBundlesManager::RequestAssetBundle(name, [&, result](std::shared_ptr<Quillmere::ContentPack> p) {
            *result = p;
            answered = true;
        });
        StepUntil([&] { return answered; });
        return *result;
    }
    // Asks for both signs of a refusal: the error in the log for a reader, and the end-of-download
    // event that the rest of the game hears. A pack that merely failed to load has neither the
    // wording nor the AccessDenied status.
    bool Refused(const std::string& name, const std::string& why) {
        bool logged = world.log().Contains(LogLevel::Error, "Content pack " + name + " is refused: ") &&
                      world.log().Contains(LogLevel::Error, why);
        bool event = std::find(ended.begin(), ended.end(), name + " AccessDenied Failed") != ended.end();
        return logged && event;
    }
    // The game goes on: an honest pack still downloads and loads.
    void ExpectThePlainPackStillLoads() {
        auto pack = Get("plain");
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->FirstScene(), "plainScene");
    }
    fs::path delivery, device, outside;
    Quillmere::FolderAssetBundleLoader* packs = nullptr;
    std::vector<std::string> ended;
    // Declared after the list that its callback fills, so it is destroyed first, while the list
    // still exists.
    Platform::Subscription ends;
};

TEST_F(HostilePacks, ALinkToAFileOutsideLeavesItUntouchedAndThePackRefused) {
    // The pack is complete and honest apart from the link added next, so the refusal can only come
    // from the link.
    MakePack("linked");
    fs::create_symlink(outside / "victim.txt", delivery / "linked" / "steal.json");
    EXPECT_EQ(Get("linked"), nullptr);
    EXPECT_TRUE(Refused("linked", (delivery / "linked" / "steal.json").string() + " is a symbolic link"));
    EXPECT_EQ(ReadFile(outside / "victim.txt"), "precious");
    EXPECT_FALSE(fs::exists(device / "linked"));
    // The refused pack must leave nothing on the device, neither the finished folder nor the
    // ".partial" one beside it.
    EXPECT_FALSE(fs::exists(device / "linked.partial"));
    ExpectThePlainPackStillLoads();
}

TEST_F(HostilePacks, LinksToFoldersAndRelativeLinksOutAreRefused) {
    MakePack("dirlink");
    fs::create_symlink(outside, delivery / "dirlink" / "sub");
    MakePack("climb");
    fs::create_directories(delivery / "climb" / "deep");
    // Counted from the folder "deep", the three steps up pass climb and delivery and reach the
    // data directory, where "outside" lies. The link sits one folder down, so a check of the
    // pack's top level alone would miss it.
    fs::create_symlink("../../../outside/victim.txt", delivery / "climb" / "deep" / "x.png");
    EXPECT_EQ(Get("dirlink"), nullptr);
    EXPECT_TRUE(Refused("dirlink", "is a symbolic link"));
    EXPECT_EQ(Get("climb"), nullptr);
    EXPECT_TRUE(Refused("climb", "x.png is a symbolic link"));
    EXPECT_EQ(ReadFile(outside / "victim.txt"), "precious");
    ExpectThePlainPackStillLoads();
}

TEST_F(HostilePacks, APackFolderThatIsALinkIsRefused) {
    // Here the pack folder itself is the link, and its target holds a valid scene. Had the link
    // been followed, "Elsewhere" would be registered, which is what the null check below rules
    // out.
    fs::create_symlink(outside / "pack", delivery / "alias");
    EXPECT_EQ(Get("alias"), nullptr);
    EXPECT_TRUE(Refused("alias", (delivery / "alias").string() + " is a symbolic link"));
    EXPECT_EQ(Platform::Assets::Get().FindScene("Elsewhere"), nullptr);

    // On the device a linked pack folder does not count as downloaded, and is never loaded.
    fs::create_directories(device);
    // No pack of this name was delivered, so the link planted on the device is the only place it
    // could load from.
    fs::create_symlink(outside / "pack", device / "planted");
    EXPECT_FALSE(Quillmere::AssetBundlesManager::IsDownloaded("planted"));
    EXPECT_EQ(Get("planted"), nullptr);
    EXPECT_EQ(Platform::Assets::Get().FindScene("Elsewhere"), nullptr);
    // Turning the link down must not delete anything through it.
    EXPECT_TRUE(fs::exists(outside / "pack" / "Elsewhere.json"));
    ExpectThePlainPackStillLoads();
}

// ---- preferences --------------------------------------------------------------------------

struct PreferenceCase {
    const char* name;
    std::function<std::string()> file;
    const char* expected;     // part of the warning
    // Tells the two outcomes apart: true where only the bad key is dropped from a readable file,
    // false where the whole file is unusable and the store starts empty.
    bool keepsVolume;         // the good key "Volume" (0.5) survives
};

class HostilePreferences : public ::testing::TestWithParam<PreferenceCase> {};

// Opens a damaged file, checks the warning and the surviving value, saves a new one and opens the
// file again. The second store shows that what was saved is a sound file and not the damage
// written back.
TEST_P(HostilePreferences, AreSetAsideOrTrimmedAndNothingIsLost) {
    QmTest::TestWorld world;
    const PreferenceCase& c = GetParam();
    fs::path file = world.dataDir() / "prefs.json";
    const std::string original = c.file();
    WriteFile(file, original);
    {
        // The inner block ends this store before the file is read again below, so the second one
        // starts from what is on disk.
        Platform::PreferenceStore store(file);
        EXPECT_TRUE(world.log().Contains(LogLevel::Warning, file.string())) << "the warning names the file";
        EXPECT_TRUE(world.log().Contains(LogLevel::Warning, c.expected));
        // The fallback of -1 is a value no case stores, so it marks a missing key. 0.5 is exact as
        // a float, which makes the plain comparison sound.
        EXPECT_EQ(store.GetFloat("Volume", -1), c.keepsVolume ? 0.5f : -1.0f);
        store.SetInt("Coins", 7);
        EXPECT_TRUE(store.Save());
    }
    // Holds for the trimmed file too: although its good key lives on in the store, the original
    // bytes are kept, with the dropped key among them.
    EXPECT_EQ(ReadFile(world.dataDir() / "prefs.json.corrupt"), original) << "the whole file is kept aside";
    Platform::PreferenceStore again(file);
    EXPECT_EQ(again.GetInt("Coins"), 7);
    EXPECT_EQ(again.GetFloat("Volume", -1), c.keepsVolume ? 0.5f : -1.0f);
    EXPECT_FALSE(again.HasKey("Deep"));
}

// In the NUL case the text before the NUL is valid JSON by itself, so a reader that stopped there
// would accept half a file. The warning and the lost "Volume" show that the whole file was judged.
INSTANTIATE_TEST_SUITE_P(Cases, HostilePreferences, ::testing::Values(
    PreferenceCase{"DeepValue",
                   [] { return R"({"Volume": 0.5, "Deep": )" + Repeat("[", 100000) + Repeat("]", 100000) + "}"; },
                   "nests values more than 256 levels deep (\"Deep\"); those keys are left out", true},
    PreferenceCase{"NulByte", [] { return std::string(R"({"Volume": 0.5})") + '\0' + R"(,"Deep": 1})"; }, "holds a NUL byte", false},
    PreferenceCase{"NumberPastADouble", [] { return std::string(R"({"Volume": 0.5, "Deep": 1e400})"); }, "is not valid JSON", false},
    PreferenceCase{"NotAnObject", [] { return std::string("[0.5]"); }, "does not hold a JSON object", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostilePreference, TheHundredthSetAsideFileKeepsTheNewestFew) {
    QmTest::TestWorld world;
    fs::path file = world.dataDir() / "prefs.json";
    WriteFile(world.dataDir() / "prefs.json.corrupt", "copy 1");
    // The first copy has no number and the later ones count from 2, so with this loop 99 copies
    // exist and the next free name ends in 100.
    for (int n = 2; n <= 99; ++n) WriteFile(world.dataDir() / ("prefs.json.corrupt." + std::to_string(n)), "copy " + std::to_string(n));
    WriteFile(file, "not json 100");
    { Platform::PreferenceStore store(file); }
    // Opening the store is enough to set the file aside; no save is needed. As text "100" sorts
    // before "99", so choosing the newest by comparing names would drop the wrong copies.
    EXPECT_EQ(ReadFile(world.dataDir() / "prefs.json.corrupt.100"), "not json 100");
    EXPECT_EQ(ReadFile(world.dataDir() / "prefs.json.corrupt.99"), "copy 99") << "the 99th is not overwritten";
    int kept = 0;
    // rfind with position 0 can match only at the start, so this adds one for each file whose name
    // begins with the prefix.
    for (auto& e : fs::directory_iterator(world.dataDir())) kept += e.path().filename().string().rfind("prefs.json.corrupt", 0) == 0;
    EXPECT_EQ(kept, static_cast<int>(Platform::PreferenceStore::KeptSetAsideCopies));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "only the newest 5 set-aside copies are kept; removed \"prefs.json.corrupt\""));
}

// ---- driver lines -------------------------------------------------------------------------

struct DriverCase {
    const char* name;
    std::function<std::string()> line;
    const char* expected;  // part of the error answer
};

class HostileDriverLines : public ::testing::TestWithParam<DriverCase> {};

// Sends the hostile line and then a harmless one in the same run. The first answer must be a short
// error, the second a success, and the clock and the preference file must be as they were.
TEST_P(HostileDriverLines, AreRefusedAndTheRunGoesOn) {
    QmTest::DriverScene scene;
    fs::path prefs = scene.world.dataDir() / Platform::PreferenceStore::FileName;
    // Gives the screenshot cases a real file to aim at, and lets the comparison at the end show
    // that its bytes did not change.
    WriteFile(prefs, R"({"Volume": 0.5})");
    const DriverCase& c = GetParam();
    // The driver answers with one line of JSON per command, so the first line read back belongs to
    // the hostile command and the second to the frames command.
    std::string out = scene.RunAll(c.line() + "\n{\"do\":\"frames\",\"n\":2}\n");
    std::istringstream lines(out);
    std::string first, second;
    ASSERT_TRUE(std::getline(lines, first));
    json answer = json::parse(first);
    EXPECT_EQ(answer["ok"], false) << first;
    EXPECT_NE(answer.value("error", "").find(c.expected), std::string::npos) << first;
    // The unknown command of 60000 letters is the hard case: it is under the limit of 65536 bytes,
    // so it is parsed, and its name must be cut short in the message.
    EXPECT_LT(first.size(), 1000u) << "the answer does not echo the whole line";
    ASSERT_TRUE(std::getline(lines, second));
    EXPECT_EQ(json::parse(second)["ok"], true) << second;
    // An infinite or undefined time scale would spread into the game time at the next frame and
    // stay there, which is why the time is checked after the two frames.
    EXPECT_TRUE(std::isfinite(scene.world.engine().Time().time));
    EXPECT_EQ(scene.world.engine().Time().timeScale, 1.0);
    EXPECT_EQ(ReadFile(prefs), R"({"Volume": 0.5})");
    EXPECT_FALSE(fs::exists(scene.world.dataDir() / "screenshots" / ".." / "preferences.png"));
}

// 1e300 and -1e39 are valid doubles past the range of a float, so the parser lets them through and
// the field's own range must refuse them. In TimescaleWithANul the raw string keeps the escape as
// six characters, so the line itself holds no NUL byte; it appears only in the parsed text, where
// a C-style number reader would stop after the 2 and accept it.
INSTANTIATE_TEST_SUITE_P(Cases, HostileDriverLines, ::testing::Values(
    DriverCase{"NulByteBeforeAnotherCommand", [] { return std::string(R"({"do":"frames","n":1})") + '\0' + R"({"do":"quit"})"; },
               "malformed JSON: a NUL byte"},
    DriverCase{"LineOf100000Bytes", [] { return R"({"do":"frames","n":1,"pad":")" + std::string(100000, 'x') + "\"}"; },
               "a line longer than 65536 bytes is refused"},
    DriverCase{"LongUnknownCommand", [] { return R"({"do":")" + std::string(60000, 'z') + "\"}"; }, "unknown command \"zzzz"},
    DriverCase{"NestedTooDeep", [] { return R"({"do":"frames","n":)" + Repeat("[", 300) + Repeat("]", 300) + "}"; },
               "nested more than 256 levels deep"},
    DriverCase{"NumberPastADouble", [] { return std::string(R"({"do":"tap","screen":[1e400,0]})"); }, "malformed JSON"},
    DriverCase{"CoordinatePastAFloat", [] { return std::string(R"({"do":"tap","screen":[1e300,0]})"); },
               "field \"screen\" must be [x, y] with x and y from -1000000 to 1000000"},
    DriverCase{"DragPastAFloat", [] { return std::string(R"({"do":"drag","from":[10,10],"to":[-1e39,0],"s":0.1})"); },
               "field \"to\" must be [x, y] with x and y from -1000000 to 1000000"},
    DriverCase{"PinchPastAFloat", [] { return std::string(R"({"do":"pinch","center":[10,10],"from":1e300,"to":5,"s":1})"); },
               "field \"from\" must be a number from 0 to 1000000"},
    DriverCase{"WheelPastAFloat", [] { return std::string(R"({"do":"wheel","screen":[10,10],"amount":-1e300})"); },
               "field \"amount\" must be a number from -1000000 to 1000000"},
    DriverCase{"TimescaleNan", [] { return std::string(R"({"do":"console","line":"timescale nan"})"); }, "the console command failed"},
    DriverCase{"TimescaleInfinite", [] { return std::string(R"({"do":"console","line":"timescale inf"})"); }, "the console command failed"},
    DriverCase{"TimescaleWithANul", [] { return std::string(R"({"do":"console","line":"timescale 2\u0000junk"})"); },
               "the console command failed"},
    DriverCase{"ScreenshotOverThePreferences", [] { return std::string(R"({"do":"screenshot","file":"../preferences.json"})"); },
               "screenshot refused: \"../preferences.json\" is not a plain file name"},
    DriverCase{"ScreenshotNamedLikeAGameFile", [] { return std::string(R"({"do":"screenshot","file":"preferences.json"})"); },
               "does not end in \".png\""},
    DriverCase{"ScreenshotToAnAbsolutePath", [] { return std::string(R"({"do":"screenshot","file":"/tmp/quillmere-hostile.png"})"); },
               "is not a plain file name"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- command-line flags -------------------------------------------------------------------

struct FlagCase {
    // The words after the program name, which the test puts in front itself. The struct has no
    // name field, so GoogleTest numbers these cases.
    std::vector<const char*> args;
    const char* expected;
};

class HostileFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(HostileFlags, AreRefusedWithTheAcceptedRange) {
    std::vector<const char*> argv{"quillmere"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    Quillmere::App::AppOptions o;
    std::string error;
    // The list does not end in a null pointer as the argv of main does, so the parser has to go by
    // the count.
    EXPECT_FALSE(Quillmere::App::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Values that a loose check lets through. nan is neither below nor above any bound, so a test for
// "too small or too large" misses it; twenty nines overflow 64 bits; "5x" and "540x960junk" begin
// with a good value and must be refused for the rest.
INSTANTIATE_TEST_SUITE_P(Cases, HostileFlags, ::testing::Values(
    FlagCase{{"--dt", "nan"}, "from 0.0001 to 1"},
    FlagCase{{"--dt", "inf"}, "from 0.0001 to 1"},
    FlagCase{{"--dt", "1e-300"}, "from 0.0001 to 1"},
    FlagCase{{"--seconds", "nan"}, "from 0 to 1000000"},
    FlagCase{{"--seconds", "-inf"}, "from 0 to 1000000"},
    FlagCase{{"--seconds", "1e300"}, "from 0 to 1000000"},
    FlagCase{{"--frames", "99999999999999999999"}, "from 0 to 1000000000"},
    FlagCase{{"--frames", "5x"}, "from 0 to 1000000000"},
    FlagCase{{"--seed", "99999999999999999999"}, "from 0 to 9223372036854775807"},
    FlagCase{{"--size", "99999999999x960"}, "between 16 and 8192"},
    FlagCase{{"--size", "540x960junk"}, "between 16 and 8192"}));

// The real executable: a folder as the script, and screenshots aimed at the game's own files.
class HostileCommandLine : public ::testing::Test {
protected:
    // The process number keeps test processes that run at the same time apart, and the removal
    // clears what an earlier run with the same number may have left.
    HostileCommandLine() : dir(fs::temp_directory_path() / ("quillmere-hostile-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        WriteFile(dir / "data" / "preferences.json", R"({"Volume": 0.5})");
    }
    ~HostileCommandLine() override { fs::remove_all(dir); }
    int Run(const std::string& flags, std::string& out) {
        // Changes into the test's folder first, so relative paths in the flags start there. Paths
        // stand in single quotes to survive spaces, and one frame is enough because the flags are
        // what is tested.
        return Shell("cd '" + dir.string() + "' && '" + QM_BINARY + "' --headless --frames 1 --data-dir '" + (dir / "data").string() +
                         "' " + flags,
                     out);
    }
    fs::path dir;
};

TEST_F(HostileCommandLine, AFolderAsTheScriptIsAnError) {
    std::string out;
    // A folder can often be opened like a file and fails only when read, so without a check it
    // would pass for an empty script and the run would end with 0.
    EXPECT_EQ(Run("--script '" + dir.string() + "'", out), 1) << out;
    EXPECT_NE(out.find("is not a file that can be read"), std::string::npos) << out;
}

TEST_F(HostileCommandLine, AScreenshotNeverReplacesAGameFile) {
    std::string out;
    // Three forms of target are refused in turn: an absolute path into the data directory, a
    // relative path with a folder in it, and an absolute path into the content folder. Each has
    // its own message, so each check is seen to work.
    EXPECT_EQ(Run("--screenshot '" + (dir / "data" / "preferences.json").string() + "'", out), 1) << out;
    EXPECT_NE(out.find("lies in the data directory"), std::string::npos) << out;
    EXPECT_EQ(Run("--screenshot data/preferences.png", out), 1) << out;
    EXPECT_NE(out.find("is not a plain file name or an absolute path"), std::string::npos) << out;
    EXPECT_EQ(Run("--screenshot '" + (fs::path(QM_SOURCE_DIR) / "content" / "sprites" / "x.png").string() + "'", out), 1) << out;
    EXPECT_NE(out.find("lies in the content folder"), std::string::npos) << out;
    // The exit code alone would not show a picture written before the error, so the target is
    // checked as well.
    EXPECT_FALSE(fs::exists(fs::path(QM_SOURCE_DIR) / "content" / "sprites" / "x.png"));
    EXPECT_EQ(ReadFile(dir / "data" / "preferences.json"), R"({"Volume": 0.5})");
    // The counterpart to the refusals: a plain name is accepted and lands in the screenshots
    // folder of the data directory, so the rules above do not block ordinary use.
    EXPECT_EQ(Run("--screenshot shot.png", out), 0) << out;
    EXPECT_TRUE(fs::exists(dir / "data" / "screenshots" / "shot.png"));
}

}  // namespace
