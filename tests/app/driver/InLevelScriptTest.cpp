// A level played end to end on the real executable, only through its automation driver: the
// InLevel fixture (a Garden level with five pictures in the open, a door and a room of three)
// starts from the menu, the camera is panned and zoomed, every hidden object is tapped at the
// screen point the dump gives, the room opens from its door and is finished, the win window
// continues to the next episode, and the home button goes back to the menu. Each step is checked
// in the dump. Screenshots of the level, a flight in progress, the room, the win window and the
// menu are written to test-output/InLevelScript/data/screenshots under the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/DriverSession.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

class InLevelScript : public ::testing::Test {
protected:
    InLevelScript() {
        fs::remove_all(out);
        fs::create_directories(out / "data");
        transcript.open(out / "transcript.jsonl");
        Start();
    }
    // Starts the game on the test's data folder (again after a quit: the save stays).
    void Start(const std::string& log = "game.log") {
        game.reset();
        game = std::make_unique<QmTest::DriverSession>(
            QM_BINARY,
            std::vector<std::string>{"--seed", "7", "--size", "540x960", "--content",
                                     std::string(QM_SOURCE_DIR) + "/tests/app/fixtures/inlevel", "--data-dir",
                                     (out / "data").string()},
            out / log,
            // The fixture's own packs are delivered (by default the built-in content's are).
            std::vector<std::pair<std::string, std::string>>{
                {"QUILLMERE_SETTING_CONTENTPACKS_DELIVERYFOLDER", std::string(QM_SOURCE_DIR) + "/tests/app/fixtures/inlevel/packs"}});
    }

    Json Send(const Json& command) {
        Json answer = game->Send(command);
        transcript << command.dump() << "\n  -> " << answer.dump() << "\n";
        return answer;
    }
    Json Dump() { return Send({{"do", "dump"}}); }
    void Seconds(double s) { Send({{"do", "seconds"}, {"s", s}}); }
    // Steps in tenths of a second until the dump satisfies the test (at most the given seconds).
    template <class F> Json WaitFor(F condition, double seconds = 10) {
        Json d = Dump();
        for (int i = 0; i < seconds * 10 && !condition(d); ++i) {
            Seconds(0.1);
            d = Dump();
        }
        return d;
    }
    void Screenshot(const std::string& name) {
        Json answer = Send({{"do", "screenshot"}, {"file", name}});
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_TRUE(fs::exists(out / "data" / "screenshots" / name)) << name;
    }
    // An entry of a dump list ("objects" or "interactives") by the last name of its path.
    static Json Object(const Json& dump, const std::string& name, const char* section = "objects") {
        for (auto& o : dump[section])
            if (o["path"].get<std::string>().ends_with("/" + name)) return o;
        return nullptr;
    }
    static int Count(const Json& dump, const std::string& state) {
        int n = 0;
        for (auto& o : dump["objects"]) n += o["state"] == state;
        return n;
    }
    static Json Window(const Json& dump, const std::string& path) {
        for (auto& w : dump["windows"])
            if (w["path"] == path) return w;
        return nullptr;
    }
    // Pans with drags until the object is well inside the camera's usable view (the part no bar
    // covers), from where the dump says it is in the world; false when it never gets there.
    bool BringIntoView(const std::string& name, const char* section = "objects") {
        for (int attempt = 0; attempt < 6; ++attempt) {
            Json d = Dump();
            Json o = Object(d, name, section), camera = d["camera"];
            if (o.is_null() || o["world"].is_null() || camera.is_null()) return false;
            float dx = o["world"][0].get<float>() - camera["usable"]["center"][0].get<float>();
            float dy = o["world"][1].get<float>() - camera["usable"]["center"][1].get<float>();
            if (std::abs(dx) < 0.6f * camera["usable"]["extents"][0].get<float>() &&
                std::abs(dy) < 0.6f * camera["usable"]["extents"][1].get<float>() && !o["screen"].is_null())
                return true;
            // The content follows the finger: drag the object's way round, from the middle.
            float perUnit = 960 / (2 * camera["size"].get<float>());
            float tx = std::clamp(270 - dx * perUnit, 10.0f, 530.0f), ty = std::clamp(480 + dy * perUnit, 10.0f, 950.0f);
            Send({{"do", "drag"}, {"from", {270, 480}}, {"to", {tx, ty}}, {"s", 0.4}});
            Seconds(1.5);  // the glide after the finger lifts
        }
        return false;
    }
    // Taps an object where the dump says it is on screen; false when it is off screen.
    bool TapAtDumpPoint(const std::string& name, const char* section = "objects") {
        Json o = Object(Dump(), name, section);
        if (o.is_null() || o["screen"].is_null()) return false;
        Json answer = Send({{"do", "tap"}, {"screen", o["screen"]}});
        return answer["tapped"] == true;
    }

    // The first test's pictures are in InLevelScript; each other test has a folder of its own.
    static fs::path OutputFolder() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string folder = name == "PlaysALevelFromTheMenuToTheNextEpisodeAndHome" ? "InLevelScript" : "InLevelScript." + name;
        return fs::current_path() / "test-output" / folder;
    }
    // From the menu into the Garden level: playing, or won at once (a restored episode whose
    // objects were all found).
    void PlayGarden() {
        Send({{"do", "frames"}, {"n", 3}});
        ASSERT_EQ(Send({{"do", "console"}, {"line", "menu.open"}})["ok"], true);
        Json d = WaitFor([](const Json& s) { return s["menu"]["state"] == "Opened"; });
        ASSERT_EQ(d["menu"]["state"], "Opened") << d.dump();
        Send({{"do", "tap"}, {"screen", d["menu"]["levels"][0]["play"]["screen"]}});
        d = WaitFor([](const Json& s) { return s["gameRunning"] == true || s["win"]["open"] == true; });
        ASSERT_EQ(d["level"], "Garden") << d.dump();
        Seconds(0.5);  // the game canvas fades in
        Send({{"do", "wheel"}, {"screen", {270, 480}}, {"amount", -1}});  // out a little, to see more
        Seconds(1);
    }
    // Brings the picture into view, taps it and waits until it has landed in the panel.
    void Find(const std::string& name) {
        ASSERT_TRUE(BringIntoView(name)) << name << " " << Object(Dump(), name).dump();
        ASSERT_TRUE(TapAtDumpPoint(name)) << name << " " << Object(Dump(), name).dump();
        Json d = WaitFor([&](const Json& s) { return Object(s, name)["state"] == "Collected"; });
        ASSERT_EQ(Object(d, name)["state"], "Collected") << name;
    }

    fs::path out = OutputFolder();
    std::ofstream transcript;
    std::unique_ptr<QmTest::DriverSession> game;
};

TEST_F(InLevelScript, PlaysALevelFromTheMenuToTheNextEpisodeAndHome) {
    ASSERT_TRUE(game->Running());
    Send({{"do", "frames"}, {"n", 3}});  // the start scene is built at the end of the first frame
    Json d = Dump();
    ASSERT_EQ(d["ok"], true) << d.dump();
    EXPECT_EQ(d["inMenu"], true);

    // The menu: Play is tapped where it is (a pack still on its way is waited for).
    ASSERT_EQ(Send({{"do", "console"}, {"line", "menu.open"}})["ok"], true);
    d = WaitFor([](const Json& s) { return s["menu"]["state"] == "Opened"; });
    ASSERT_EQ(d["menu"]["levels"].size(), 2u) << d["menu"].dump();
    EXPECT_EQ(d["menu"]["levels"][0]["name"], "Garden");
    EXPECT_EQ(d["menu"]["levels"][1]["available"], false);
    Screenshot("menu.png");
    Send({{"do", "tap"}, {"screen", d["menu"]["levels"][0]["play"]["screen"]}});
    d = WaitFor([](const Json& s) { return s["gameRunning"] == true; });
    ASSERT_EQ(d["gameRunning"], true) << d.dump();
    EXPECT_EQ(d["level"], "Garden");
    EXPECT_EQ(d["menu"]["open"], false);
    EXPECT_EQ(d["episode"]["all"], 8);
    Seconds(0.5);  // the game canvas fades in
    Screenshot("level.png");

    // Pan: the camera follows the finger (content moves with it), then zoom in with the wheel.
    d = Dump();
    Json camera = d["camera"];
    Send({{"do", "drag"}, {"from", {270, 600}}, {"to", {330, 480}}, {"s", 0.3}});
    Seconds(1);
    d = Dump();
    EXPECT_NE(d["camera"]["position"], camera["position"]) << d["camera"].dump();
    float size = d["camera"]["size"].get<float>();
    Send({{"do", "wheel"}, {"screen", {270, 480}}, {"amount", 2}});
    Seconds(1);
    d = Dump();
    EXPECT_LT(d["camera"]["size"].get<float>(), size) << d["camera"].dump();
    Send({{"do", "wheel"}, {"screen", {270, 480}}, {"amount", -3}});  // and out again, to see more
    Seconds(1);

    // The pictures in the open, tapped at their dump points; a flight is caught in a screenshot.
    bool shotFlight = false;
    for (const char* name : {"Mushroom1", "Mushroom2", "Apple1", "Apple2", "Key1"}) {
        Json o = Object(Dump(), name);
        ASSERT_FALSE(o.is_null()) << name;
        ASSERT_TRUE(BringIntoView(name)) << name << " " << o.dump();
        ASSERT_TRUE(TapAtDumpPoint(name)) << name << " " << Object(Dump(), name).dump();
        if (!shotFlight) {
            Send({{"do", "frames"}, {"n", 15}});  // half way to the panel
            Json mid = Dump();
            EXPECT_EQ(Object(mid, name)["state"], "WillCollected") << Object(mid, name).dump();
            Screenshot("flight.png");
            shotFlight = true;
        }
        Seconds(1);
        EXPECT_EQ(Object(Dump(), name)["state"], "Collected") << name;
    }
    d = Dump();
    EXPECT_EQ(d["episode"]["collected"], 5);

    // The door, listed with the level's other props under "interactives": brought into view and
    // tapped at its dump point; then the room's three pictures at theirs inside the room window.
    Json door = Object(d, "Door", "interactives");
    ASSERT_FALSE(door.is_null()) << d["interactives"].dump();
    EXPECT_EQ(door["kind"], "OpenRoomObject");
    ASSERT_TRUE(BringIntoView("Door", "interactives")) << Object(Dump(), "Door", "interactives").dump();
    ASSERT_TRUE(TapAtDumpPoint("Door", "interactives"));
    d = WaitFor([](const Json& s) {
        for (auto& w : s["windows"])
            if (w["path"].get<std::string>().ends_with("RoomWindow") && w["state"] == "Opened") return true;
        return false;
    });
    Json room = Window(d, "GameCanvas/RoomWindow");
    ASSERT_EQ(room["state"], "Opened") << d["windows"].dump();
    Screenshot("room.png");
    for (const char* name : {"Candle1", "Book1", "Candle2"}) {
        ASSERT_TRUE(TapAtDumpPoint(name)) << name << " " << Object(Dump(), name).dump();
        Seconds(1);
        EXPECT_EQ(Object(Dump(), name)["state"], "Collected") << name;
    }

    // Every picture found: the win window opens over the level with its two buttons.
    d = WaitFor([](const Json& s) { return s["win"]["open"] == true && s["win"]["state"] == "Opened"; });
    ASSERT_EQ(d["win"]["open"], true) << d.dump();
    EXPECT_EQ(d["win"]["level"], "Garden");
    EXPECT_EQ(d["win"]["episode"], 1);
    EXPECT_EQ(d["win"]["found"], 8);
    EXPECT_EQ(d["gameRunning"], false);
    EXPECT_EQ(Window(d, "GameCanvas/RoomWindow")["state"], "Closed");  // the win closes the room
    Seconds(1);  // the bar towards the next planet moves by this win's share
    Screenshot("win.png");

    // Continue: the level's next episode (counted once), no menu on the way.
    Send({{"do", "tap"}, {"screen", d["win"]["buttons"]["continue"]["screen"]}});
    d = WaitFor([](const Json& s) { return s["gameRunning"] == true; });
    ASSERT_EQ(d["gameRunning"], true) << d.dump();
    EXPECT_EQ(d["win"]["open"], false);
    EXPECT_EQ(d["inMenu"], false);
    EXPECT_EQ(d["episode"]["collected"], 0);
    EXPECT_EQ(d["levels"][0]["counter"], 1);
    EXPECT_EQ(d["levels"][1]["available"], true);  // the second planet opened with that win

    // Home from the level: the menu shows the new episode and the opened planet.
    Json canvas = Window(d, "GameCanvas");
    ASSERT_FALSE(canvas.is_null());
    Json press = Send({{"do", "press"}, {"object", "GameCanvas/TopBar/HomeButton"}});
    ASSERT_EQ(press["ok"], true) << press.dump();
    d = WaitFor([](const Json& s) { return s["menu"]["state"] == "Opened" && s["level"].is_null(); });
    EXPECT_EQ(d["inMenu"], true);
    EXPECT_EQ(d["menu"]["levels"][0]["episode"], 2);
    EXPECT_EQ(d["menu"]["levels"][1]["play"]["interactable"], true);
    for (auto& o : d["objects"]) ADD_FAILURE() << "left on screen after going home: " << o.dump();
    Screenshot("home.png");

    // The player leaves (the game loses focus, which writes the save); a new start shows the progress.
    Send({{"do", "focus"}, {"value", false}});
    Seconds(0.5);
    Start("game-again.log");
    Send({{"do", "frames"}, {"n", 3}});
    ASSERT_EQ(Send({{"do", "console"}, {"line", "menu.open"}})["ok"], true);
    d = WaitFor([](const Json& s) { return s["menu"]["state"] == "Opened"; });
    EXPECT_EQ(d["menu"]["levels"][0]["episode"], 2) << d["menu"].dump();
    EXPECT_EQ(d["menu"]["levels"][1]["available"], true);
}

// A script's quit leaves the game the way the window's close button does: it loses focus (the
// save is written) and quits, so a find made just before is there after the next start, with no
// focus loss sent by the script.
TEST_F(InLevelScript, AFindJustBeforeTheScriptQuitsIsThereAfterTheNextStart) {
    PlayGarden();
    Find("Mushroom1");
    EXPECT_EQ(Dump()["episode"]["collected"], 1);
    // The process has ended by the time Quit returns: whatever it wrote is on disk.
    EXPECT_EQ(game->Quit(), 0);

    Start("game-again.log");
    PlayGarden();
    Json d = Dump();
    EXPECT_EQ(Object(d, "Mushroom1")["state"], "Collected") << Object(d, "Mushroom1").dump();
    EXPECT_EQ(d["episode"]["collected"], 1) << d["episode"].dump();
}

// The player quits at the moment of the win: with the win window open, or with the last find
// still flying into the panel. Every find is kept, so the next start wins the episode again as
// soon as it loads; Continue then counts that win once and plays the next episode.
TEST_F(InLevelScript, QuittingAtTheWinKeepsEveryFindAndTheWinCountsOnceOnTheNextStart) {
    for (bool inFlight : {false, true}) {
        SCOPED_TRACE(inFlight ? "the last find in flight" : "the win window open");
        fs::remove_all(out / "data");
        fs::create_directories(out / "data");
        Start(inFlight ? "game-flight.log" : "game-win.log");
        PlayGarden();
        for (const char* name : {"Mushroom1", "Mushroom2", "Apple1", "Apple2", "Key1"}) Find(name);
        ASSERT_TRUE(BringIntoView("Door", "interactives"));
        ASSERT_TRUE(TapAtDumpPoint("Door", "interactives"));
        WaitFor([](const Json& s) { return Window(s, "GameCanvas/RoomWindow")["state"] == "Opened"; });
        for (const char* name : {"Candle1", "Book1"}) {
            ASSERT_TRUE(TapAtDumpPoint(name)) << name;
            WaitFor([&](const Json& s) { return Object(s, name)["state"] == "Collected"; });
        }
        ASSERT_TRUE(TapAtDumpPoint("Candle2"));
        Json d;
        if (inFlight) {
            d = Dump();
            ASSERT_EQ(Object(d, "Candle2")["state"], "WillCollected") << Object(d, "Candle2").dump();
            EXPECT_EQ(d["win"]["open"], false);
        } else {
            d = WaitFor([](const Json& s) { return s["win"].value("state", "") == "Opened"; });
            ASSERT_EQ(d["win"]["state"], "Opened") << d["win"].dump();
            EXPECT_EQ(d["win"]["found"], 8);
        }
        EXPECT_EQ(game->Quit(), 0);

        // The next start: all eight found, won again at once, the counter not yet moved.
        Start(inFlight ? "game-flight-again.log" : "game-win-again.log");
        PlayGarden();
        d = WaitFor([](const Json& s) { return s["win"].value("state", "") == "Opened"; });
        EXPECT_EQ(d["episode"]["collected"], 8) << d["episode"].dump();
        for (auto& o : d["objects"]) EXPECT_EQ(o["state"], "Collected") << o.dump();
        ASSERT_EQ(d["win"]["state"], "Opened") << d["win"].dump();
        EXPECT_EQ(d["win"]["found"], 8);
        EXPECT_EQ(d["levels"][0]["counter"], 0);

        // Continue: the next episode, and the win counted once.
        Send({{"do", "tap"}, {"screen", d["win"]["buttons"]["continue"]["screen"]}});
        d = WaitFor([](const Json& s) { return s["gameRunning"] == true && s["win"]["open"] == false; });
        ASSERT_EQ(d["gameRunning"], true) << d["win"].dump();
        EXPECT_EQ(d["episode"]["collected"], 0);
        EXPECT_EQ(d["levels"][0]["counter"], 1);
        EXPECT_EQ(d["levels"][1]["available"], true);
        EXPECT_EQ(game->Quit(), 0);
    }
}

}  // namespace
