// The driver's dump over a level loaded through the real level flow (the "Meadow" pack): level,
// episode and hidden objects come from the live objects and follow play, a win and a reload.
#include <gtest/gtest.h>

#include "app/driver/DriverHost.h"
#include "app/driver/ScriptDriver.h"
#include "game/episodes/EpisodeWorld.h"

namespace {
using Quillmere::App::ScriptDriver;

class LevelDump : public ::testing::Test {
protected:
    LevelDump() {
        host.engine = &w.world().engine();
        host.input = &injected;
        host.frameStep = w.world().frameStep;
        host.frame = [this](double dt) { w.world().engine().Tick(dt); };
        driver = std::make_unique<ScriptDriver>(host);
    }
    ScriptDriver::Value Dump() { return *driver->Execute(R"({"do":"dump"})"); }

    QmTest::EpisodeWorld w;
    Platform::Input input;
    Platform::InjectedInput injected;
    Quillmere::App::DriverHost host;
    std::unique_ptr<ScriptDriver> driver;
};

TEST_F(LevelDump, FollowsTheLevelFlowFromLoadToTheNextEpisode) {
    auto before = Dump();
    EXPECT_TRUE(before["level"].is_null());
    EXPECT_TRUE(before["episode"].is_null());
    EXPECT_EQ(before["gameRunning"], false);

    ASSERT_TRUE(w.Load(std::make_shared<Quillmere::CarrierData>()));
    auto loaded = Dump();
    ASSERT_TRUE(loaded["ok"].get<bool>());
    EXPECT_EQ(loaded["level"], "Meadow");
    EXPECT_EQ(loaded["inMenu"], false);
    EXPECT_EQ(loaded["gameRunning"], true);
    EXPECT_EQ(loaded["episode"]["kind"], "carrier");
    EXPECT_EQ(loaded["episode"]["template"], 0);
    EXPECT_EQ(loaded["episode"]["collected"], 0);
    int all = loaded["episode"]["all"].get<int>();
    ASSERT_GT(all, 0);
    ASSERT_EQ(static_cast<int>(loaded["objects"].size()), all);
    for (auto& o : loaded["objects"]) {
        EXPECT_TRUE(o["path"].get<std::string>().find("Episode0/") != std::string::npos) << o.dump();
        EXPECT_TRUE(o["state"].is_string());
    }

    w.PlayChest();
    w.TapAllAvailable();
    driver->Execute(R"({"do":"frames","n":30})");
    auto won = Dump();
    EXPECT_EQ(won["episode"]["collected"], won["episode"]["all"]);
    for (auto& o : won["objects"]) EXPECT_EQ(o["state"], "Collected") << o.dump();

    w.levelManager->Reload();
    w.levelManager->OnWin();
    ASSERT_TRUE(w.StepUntilRunning());
    auto next = Dump();
    EXPECT_EQ(next["episode"]["template"], 1);
    EXPECT_EQ(next["episode"]["collected"], 0);
    ASSERT_EQ(next["objects"].size(), next["episode"]["all"].get<size_t>());
    for (auto& o : next["objects"]) {
        EXPECT_EQ(o["sprite"], "Key");
        EXPECT_EQ(o["state"], "Available");
        EXPECT_TRUE(o["screen"].is_null());  // no camera in this world: nothing is on screen
    }
}
TEST_F(LevelDump, ListsThePropsThatGiveUpObjectsUntilTheyHave) {
    EXPECT_EQ(Dump()["interactives"], ScriptDriver::Value::array());
    ASSERT_TRUE(w.Load(std::make_shared<Quillmere::CarrierData>()));
    auto loaded = Dump();
    ScriptDriver::Value chest;
    for (auto& i : loaded["interactives"]) {
        EXPECT_NE(i["kind"], "SpriteHiddenObject") << i.dump();  // hidden objects are under "objects"
        if (i["path"].get<std::string>().ends_with("/Chest")) chest = i;
    }
    ASSERT_TRUE(chest.is_object()) << loaded["interactives"].dump();
    EXPECT_EQ(chest["kind"], "OnceSpawner");
    EXPECT_EQ(chest["tappable"], true);
    EXPECT_EQ(chest["active"], true);
    EXPECT_TRUE(chest["screen"].is_null());  // no camera in this world

    w.PlayChest();
    auto after = Dump();  // kept: a loop over a part of a temporary would read freed memory
    for (auto& i : after["interactives"])
        if (i["path"] == chest["path"]) EXPECT_EQ(i["tappable"], false) << i.dump();
}

}  // namespace
