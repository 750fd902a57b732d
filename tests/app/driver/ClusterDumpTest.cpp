// The driver's dump over the "Orchard" fixture level: a script tells an object that the cluster
// system hides (available, not active) from one that was found (collected, still active).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/driver/DriverHost.h"
#include "app/driver/ScriptDriver.h"
#include "game/episodes/OrchardWorld.h"

namespace {
using Quillmere::App::ScriptDriver;

class ClusterDump : public ::testing::Test {
protected:
    ClusterDump() {
        host.engine = &w.world().engine();
        host.input = &injected;
        host.frameStep = w.world().frameStep;
        host.frame = [this](double dt) { w.world().engine().Tick(dt); };
        driver = std::make_unique<ScriptDriver>(host);
    }
    // Object name -> its dump entry.
    std::map<std::string, ScriptDriver::Value> Objects() {
        std::map<std::string, ScriptDriver::Value> out;
        ScriptDriver::Value dump = *driver->Execute(R"({"do":"dump"})");
        for (auto& o : dump["objects"]) {
            std::string path = o["path"].get<std::string>();
            out[path.substr(path.rfind('/') + 1)] = o;
        }
        return out;
    }
    int ActiveCherries(const std::string& state) {
        int n = 0;
        for (auto& [name, o] : Objects())
            if (name.rfind("Cherry", 0) == 0 && o["state"] == state && o["active"] == true) ++n;
        return n;
    }

    QmTest::OrchardWorld w;
    Platform::Input input;
    Platform::InjectedInput injected;
    Quillmere::App::DriverHost host;
    std::unique_ptr<ScriptDriver> driver;
};

TEST_F(ClusterDump, HiddenByTheClusterSystemIsAvailableButNotActive) {
    ASSERT_TRUE(w.Load(std::make_shared<Quillmere::CarrierData>()));
    auto objects = Objects();
    int hidden = 0;
    for (auto& [name, o] : objects)
        if (name.rfind("Cherry", 0) == 0) {
            EXPECT_EQ(o["state"], "Available") << name;
            hidden += o["active"] == false ? 1 : 0;
        }
    EXPECT_EQ(hidden, 3);  // one cherry at a time
    EXPECT_EQ(ActiveCherries("Available"), 1);
    EXPECT_EQ(objects["Plum1"]["active"], true);  // on the cell border: never hidden
    EXPECT_EQ(objects["Plum2"]["state"], "NotAvailable");

    std::string shown;
    for (auto& [name, o] : objects)
        if (name.rfind("Cherry", 0) == 0 && o["active"] == true) shown = name;
    w.Object(shown)->OnClick();
    driver->Execute(R"({"do":"frames","n":3})");
    auto after = Objects();
    EXPECT_EQ(after[shown]["state"], "Collected");
    EXPECT_EQ(after[shown]["active"], true);  // found, not hidden
    EXPECT_EQ(ActiveCherries("Available"), 1);  // the group's next cherry
}
}  // namespace
