// A feature reaches scripts through the seams alone: its dump section and console command are
// members of its component, so it appears in "dump" and "console" while it lives and is gone
// from both once destroyed, with nothing added to the driver.
#include <gtest/gtest.h>

#include <optional>

#include "app/driver/DriverDump.h"
#include "app/driver/DriverScene.h"
#include "platform/services/DevConsole.h"
#include "platform/services/StateDump.h"

namespace QmTest {
namespace {
using nlohmann::json;

class LanternCounter : public Platform::Component {
public:
    QM_TYPE(LanternCounter)
    int Lit = 0;
    void OnEnable() override {
        dump.emplace("lanterns", [this] { return Platform::StateDump::Value{{"lit", Lit}}; });
        light = Platform::DevConsole::Current().Register("lanterns.light", "lights one more lantern",
                                                         [this](const std::vector<std::string>&) {
                                                             ++Lit;
                                                             Platform::Log::Info("lit " + std::to_string(Lit));
                                                         });
    }
    void OnDisable() override {
        dump.reset();
        light.Reset();
    }

private:
    std::optional<Platform::StateDumpSection> dump;  // scoped: scripts see this feature
    Platform::Subscription light;                    // scoped: the command goes with the feature
};

TEST(FeatureSeam, AFeatureAppearsInDumpAndConsoleAndLeavesBothWhenDestroyed) {
    DriverScene scene;
    json before = scene.Do(R"({"do":"dump"})");
    EXPECT_FALSE(before.contains("lanterns"));

    auto* lanterns = Platform::SceneObject::Create("Lanterns")->AddComponent<LanternCounter>();
    EXPECT_EQ(scene.Do(R"({"do":"console","line":"lanterns.light"})"), json::parse(R"({"ok":true,"lines":["lit 1"]})"));
    json during = scene.Do(R"({"do":"dump"})");
    EXPECT_EQ(during["lanterns"], json::parse(R"({"lit":1})"));
    // The keys scripts rely on keep their places; the feature's section comes after them.
    Quillmere::App::DriverDump::Value built = Quillmere::App::DriverDump::Build(scene.world.engine());
    std::vector<std::string> keys;
    for (auto& [key, value] : built.items()) keys.push_back(key);
    const std::vector<std::string> known{"frame",  "time",  "inMenu", "gameRunning", "level",     "levels", "episode",
                                         "objects", "interactives", "windows", "menu", "win", "camera", "items",
                                         "store",  "syncState", "save", "audio", "boot", "packs"};
    ASSERT_GT(keys.size(), known.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + known.size()), known);
    EXPECT_EQ(keys.back(), "lanterns");

    Platform::Destroy(&lanterns->Object());
    scene.Do(R"({"do":"frames","n":1})");
    EXPECT_FALSE(scene.Do(R"({"do":"dump"})").contains("lanterns"));
    json gone = scene.Do(R"({"do":"console","line":"lanterns.light"})");
    EXPECT_EQ(gone["ok"], false);
    EXPECT_NE(gone["lines"][0].get<std::string>().find("unknown command \"lanterns.light\""), std::string::npos);
}

}  // namespace
}  // namespace QmTest
