// The built-in content load leaves the pack folder that its manifest names to the pack loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ContentLoader.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/SpriteLoader.h"
#include "support/TestWorld.h"

namespace {
namespace fs = std::filesystem;
using Quillmere::App::ContentInfo;
using Quillmere::App::ContentLoader;

// Creates the parent folders first, because ofstream makes a file but no folders. The temporary
// stream closes at the end of the statement, so the text is on disk before a test calls the
// loader.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

const char* Svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36"><rect width="36" height="36"/></svg>)";
// The smallest WAV header: 16-bit mono at 8000 Hz with no samples.
std::string EmptyWav() {
    std::string w = "RIFF";
    // WAV numbers are little-endian, so the low byte goes first whatever the host's order: 8000
    // (0x1F40) becomes 40 1F 00 00.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff); };
    // The RIFF size counts what follows it: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header and 0 of samples, which makes 36.
    u32(36);
    w += "WAVEfmt ";
    // A 16-byte format chunk: PCM, one channel, 8000 samples a second, 8000 * 2 = 16000 bytes a
    // second, 2 bytes a frame, 16 bits a sample.
    u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    w += "data";
    u32(0);
    return w;
}

class ContentLoaderTest : public QmTest::WorldTest {
protected:
    void SetUp() override {
        root = world.dataDir() / "content";
        Write(root / "scenes/Home.json", R"({"scene": "Home", "objects": []})");
        Write(root / "sprites/Sun.svg", Svg);
        Write(root / "sounds/Tap.wav", EmptyWav());
        Write(root / "packs/Lava/Lava.json", R"({"scene": "LavaScene", "objects": []})");
        Write(root / "packs/Lava/LavaRock.svg", Svg);
        Write(root / "packs/Lava/Rumble.wav", EmptyWav());
    }
    // The asset registry is reached through a static call and outlives the fixture. Scenes left by
    // one test would upset another's null checks, as both use the Lava names.
    void TearDown() override { Platform::Assets::Get().UnloadSource("builtin"); }
    fs::path root;
};

TEST_F(ContentLoaderTest, ThePackFolderOfTheManifestIsLeftToThePackLoader) {
    Write(root / "manifest.json", R"({"manifest": {"startScene": "Home", "packs": "packs"}})");
    ContentInfo info;
    ASSERT_TRUE(ContentLoader::Load(root, info));
    EXPECT_EQ(info.packs, "packs");
    auto& assets = Platform::Assets::Get();
    EXPECT_NE(assets.FindScene("Home"), nullptr);
    EXPECT_NE(Platform::SpriteLoader::Find("Sun"), nullptr);
    EXPECT_NE(Platform::AudioClip::Find("Tap"), nullptr);
    EXPECT_EQ(assets.FindScene("LavaScene"), nullptr);
    EXPECT_EQ(Platform::SpriteLoader::Find("LavaRock"), nullptr);
    EXPECT_EQ(Platform::AudioClip::Find("Rumble"), nullptr);
}

TEST_F(ContentLoaderTest, WithoutAPackFolderEverythingIsBuiltIn) {
    Write(root / "manifest.json", R"({"manifest": {"startScene": "Home"}})");
    ContentInfo info;
    ASSERT_TRUE(ContentLoader::Load(root, info));
    EXPECT_NE(Platform::Assets::Get().FindScene("LavaScene"), nullptr);
    EXPECT_NE(Platform::SpriteLoader::Find("LavaRock"), nullptr);
}

TEST_F(ContentLoaderTest, APackFolderThatIsAPathIsRefused) {
    for (const char* bad : {R"("../packs")", R"("a/b")", R"("..")", R"(3)"}) {
        // The bad values carry their own JSON quotes, so 3 goes in as a number and tests the type,
        // while ".." tests a climb without any slash.
        Write(root / "manifest.json", std::string(R"({"manifest": {"packs": )") + bad + "}}");
        ContentInfo info;
        EXPECT_FALSE(ContentLoader::ReadManifest(root, info)) << bad;
        EXPECT_TRUE(info.packs.empty()) << bad;
    }
}

}  // namespace
