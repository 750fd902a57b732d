// The built-in content played on the real executable through its automation driver only, as a
// new player would: from a fresh data directory `quillmere` boots into the first level, every
// hidden object of the first episode is brought into view and tapped at the screen point the dump
// gives, the win window's Continue starts the next episode, Home goes to the menu, and a second
// run of the executable on the same data resumes there. A second test makes the pictures a person
// looks at (the start of each planet's first episode, its closest zoom, the win window) in the
// test's output folder under data/screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/DriverSession.h"
#include "support/TestOutput.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

class BuiltInPlay : public ::testing::Test {
protected:
    BuiltInPlay() : out(QmTest::TestOutputDir()) {
        fs::remove_all(out / "data");
        fs::remove_all(out / "account");
        fs::create_directories(out / "data");
        transcript.open(out / "transcript.jsonl");
    }

    // Starts the executable on the built-in content (no --content) with this test's data folder
    // and its own saved-games account, so no other run's save is found.
    void Launch(const std::string& logName) {
        game.reset();
        game = std::make_unique<QmTest::DriverSession>(
            QM_BINARY, std::vector<std::string>{"--seed", "11", "--size", "540x960", "--data-dir", (out / "data").string()},
            out / logName,
            std::vector<std::pair<std::string, std::string>>{{"QUILLMERE_SETTING_SAVEDGAMES_ACCOUNTFOLDER", (out / "account").string()}});
        ASSERT_TRUE(game->Running());
    }
    Json Send(const Json& command) {
        Json answer = game->Send(command);
        transcript << command.dump() << "\n  -> " << answer.dump().substr(0, 2000) << "\n";
        return answer;
    }
    Json Dump() { return Send({{"do", "dump"}}); }
    void Seconds(double s) { Send({{"do", "seconds"}, {"s", s}}); }
    template <class F> Json WaitFor(F condition, double seconds = 15) {
        Json d = Dump();
        for (int i = 0; i < seconds * 10 && !condition(d); ++i) {
            Seconds(0.1);
            d = Dump();
        }
        return d;
    }
    static std::string WindowState(const Json& dump, const std::string& path) {
        for (auto& w : dump["windows"])
            if (w["path"] == path) return w["state"];
        return "";
    }
    // Boots and answers the first-launch questions (the privacy notice, the ads consent) the way
    // a player would, by their buttons; true once the game runs or the menu shows.
    bool BootAndAnswer() {
        Json d = WaitFor([](const Json& s) { return s["boot"]["finished"] == true; }, 30);
        if (d["boot"]["finished"] != true) return false;
        for (int i = 0; i < 100; ++i) {
            d = Dump();
            if (WindowState(d, "PrivacyPolicyCanvas") == "Opened")
                Send({{"do", "press"}, {"object", "PrivacyPolicyCanvas/Panel/Accept"}});
            else if (WindowState(d, "ConsentCanvas") == "Opened")
                Send({{"do", "press"}, {"object", "ConsentCanvas/Panel/Decline"}});
            else if (i >= 10 && WindowState(d, "PrivacyPolicyCanvas") != "Opening" && WindowState(d, "ConsentCanvas") != "Opening" &&
                     (d["gameRunning"] == true || d["menu"]["state"] == "Opened"))
                return true;
            Seconds(0.1);
        }
        return false;
    }
    void Screenshot(const std::string& name) {
        Json answer = Send({{"do", "screenshot"}, {"file", name}});
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_TRUE(fs::exists(out / "data" / "screenshots" / name)) << name;
    }
    static Json Object(const Json& dump, const std::string& path) {
        for (auto& o : dump["objects"])
            if (o["path"] == path) return o;
        return nullptr;
    }
    // Pans with drags until the object lies inside the camera's usable view (the part no bar
    // covers) and is on screen; the camera stops at the level's edges, so an object near them
    // may stay near the view's edge. False when it never gets there.
    bool BringIntoView(const std::string& path) {
        for (int attempt = 0; attempt < 12; ++attempt) {
            Json d = Dump();
            Json o = Object(d, path), camera = d["camera"];
            if (o.is_null() || o["world"].is_null() || camera.is_null()) return false;
            float dx = o["world"][0].get<float>() - camera["usable"]["center"][0].get<float>();
            float dy = o["world"][1].get<float>() - camera["usable"]["center"][1].get<float>();
            if (std::abs(dx) < 0.95f * camera["usable"]["extents"][0].get<float>() &&
                std::abs(dy) < 0.95f * camera["usable"]["extents"][1].get<float>() && !o["screen"].is_null())
                return true;
            // The content follows the finger: a stroke the object's way round, centred on the
            // play area (between the top bar and the panel) and as long as it fits.
            float perUnit = 960 / (2 * camera["size"].get<float>());
            float vx = std::clamp(-dx * perUnit, -500.0f, 500.0f), vy = std::clamp(dy * perUnit, -680.0f, 680.0f);
            Send({{"do", "drag"}, {"from", {270 - vx / 2, 440 - vy / 2}}, {"to", {270 + vx / 2, 440 + vy / 2}}, {"s", 0.4}});
            Seconds(1.0);  // the glide after the finger lifts
        }
        return false;
    }
    // Finds every object of the episode: each one still to find is brought into view and tapped
    // at its dump point. A tap can land on a neighbour drawn over it (that one is found instead),
    // so the rounds go on while they make progress. The number of taps is returned.
    int FindEverything() {
        int taps = 0;
        for (int round = 0; round < 8; ++round) {
            // Left to right across the scene, so the camera sweeps it once a round.
            std::vector<std::pair<float, std::string>> todo;
            Json d = Dump();
            for (auto& o : d["objects"])
                if (o["state"] == "Available" && o["active"] == true && !o["world"].is_null())
                    todo.push_back({o["world"][0].get<float>(), o["path"]});
            if (todo.empty()) break;
            std::sort(todo.begin(), todo.end());
            for (const auto& [x, path] : todo) {
                Json o = Object(Dump(), path);
                if (o.is_null() || o["state"] != "Available") continue;
                if (!BringIntoView(path)) {
                    ADD_FAILURE() << "cannot bring into view: " << Object(Dump(), path).dump();
                    continue;
                }
                Send({{"do", "tap"}, {"screen", Object(Dump(), path)["screen"]}});
                ++taps;
                Seconds(0.2);
            }
            Seconds(1);  // the last flights land
        }
        return taps;
    }

    fs::path out;
    std::ofstream transcript;
    std::unique_ptr<QmTest::DriverSession> game;
};

TEST_F(BuiltInPlay, ANewPlayerWinsTheFirstEpisodeContinuesGoesHomeAndTheNextRunResumesThere) {
    Launch("game-first-run.log");
    ASSERT_TRUE(BootAndAnswer()) << Dump().dump().substr(0, 3000);
    Json d = WaitFor([](const Json& s) { return s["gameRunning"] == true; });
    EXPECT_EQ(d["boot"]["outcome"], "level");
    ASSERT_EQ(d["gameRunning"], true);
    ASSERT_EQ(d["level"], d["levels"][0]["name"]);  // the first planet of the list
    EXPECT_EQ(d["level"], "Volcanus");
    EXPECT_EQ(d["episode"]["kind"], "carrier");
    EXPECT_EQ(d["episode"]["template"], 0);
    EXPECT_EQ(d["episode"]["collected"], 0);
    int all = d["episode"]["all"];
    EXPECT_GE(all, 20);
    EXPECT_EQ(d["levels"][0]["counter"], 0);

    int taps = FindEverything();
    d = WaitFor([](const Json& s) { return s["win"]["open"] == true && s["win"]["state"] == "Opened"; });
    ASSERT_EQ(d["win"]["open"], true) << d["episode"].dump() << " after " << taps << " taps";
    EXPECT_EQ(d["win"]["level"], "Volcanus");
    EXPECT_EQ(d["win"]["kind"], "carrier");
    EXPECT_EQ(d["win"]["episode"], 1);
    EXPECT_EQ(d["win"]["found"], all);
    EXPECT_LE(taps, all + all / 2) << "taps that found nothing";
    Seconds(1);  // the bar towards the next planet moves by this win's share
    Screenshot("win.png");

    // Continue: the planet's second episode, without the menu on the way.
    ASSERT_FALSE(d["win"]["buttons"]["continue"]["screen"].is_null()) << d["win"].dump();
    Send({{"do", "tap"}, {"screen", d["win"]["buttons"]["continue"]["screen"]}});
    d = WaitFor([](const Json& s) { return s["gameRunning"] == true && s["win"]["open"] == false; });
    ASSERT_EQ(d["gameRunning"], true) << d["win"].dump();
    EXPECT_EQ(d["level"], "Volcanus");
    EXPECT_EQ(d["episode"]["template"], 1);
    EXPECT_EQ(d["episode"]["collected"], 0);
    EXPECT_EQ(d["levels"][0]["counter"], 1);
    EXPECT_EQ(d["levels"][0]["episode"], 2);

    // Home: the menu lists the planets, the first one at its second episode.
    Json press = Send({{"do", "press"}, {"object", "GameCanvas/TopBar/HomeButton"}});
    ASSERT_EQ(press["ok"], true) << press.dump();
    d = WaitFor([](const Json& s) { return s["menu"]["state"] == "Opened" && s["level"].is_null(); });
    ASSERT_EQ(d["menu"]["state"], "Opened");
    EXPECT_EQ(d["inMenu"], true);
    ASSERT_GE(d["menu"]["levels"].size(), 4u);
    EXPECT_EQ(d["menu"]["levels"][0]["name"], "Volcanus");
    EXPECT_EQ(d["menu"]["levels"][0]["episode"], 2);
    EXPECT_NE(d["menu"]["credits"].get<std::string>().find("Twemoji"), std::string::npos) << d["menu"].dump();
    // The player leaves: the game loses focus (as when a phone's player switches away, or a
    // person closes the window), which writes the save, and ends.
    EXPECT_EQ(Send({{"do", "focus"}, {"value", false}})["ok"], true);
    Send({{"do", "quit"}});

    // A second run on the same data: the progress is there, and play goes on where it was.
    Launch("game-second-run.log");
    ASSERT_TRUE(BootAndAnswer()) << Dump().dump().substr(0, 3000);
    d = Dump();
    EXPECT_EQ(d["boot"]["launches"], 1);  // a launch of its own, not a restart
    EXPECT_EQ(d["levels"][0]["counter"], 1);
    EXPECT_EQ(d["levels"][0]["episode"], 2);
    if (d["gameRunning"] == true) {
        EXPECT_EQ(d["level"], "Volcanus");
        EXPECT_EQ(d["episode"]["template"], 1);
    } else {
        EXPECT_EQ(d["menu"]["levels"][0]["episode"], 2);
    }
}

TEST_F(BuiltInPlay, PicturesOfEachPlanetsFirstEpisodeItsClosestZoomAndTheWinWindow) {
    Launch("game.log");
    ASSERT_TRUE(BootAndAnswer());
    Json d = WaitFor([](const Json& s) { return s["gameRunning"] == true; });
    ASSERT_EQ(d["gameRunning"], true);
    std::vector<std::string> names;
    for (auto& l : d["levels"]) names.push_back(l["name"]);
    ASSERT_GE(names.size(), 4u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The developer console plays a planet's current episode, open or not.
        if (d["level"] != name) ASSERT_EQ(Send({{"do", "console"}, {"line", "level.play " + name}})["ok"], true);
        d = WaitFor([&](const Json& s) { return s["gameRunning"] == true && s["level"] == name; });
        ASSERT_EQ(d["level"], name);
        EXPECT_EQ(d["episode"]["template"], 0);
        Seconds(1);  // the game canvas fades in
        Screenshot(name + "-start.png");
        // Zoomed in all the way over the hidden object nearest the middle of the play area.
        d = Dump();
        float size = d["camera"]["size"];
        Json at = {270, 560};
        float best = 1e9f;
        for (auto& o : d["objects"])
            if (o["state"] == "Available" && !o["screen"].is_null()) {
                float x = o["screen"][0], y = o["screen"][1];
                if (y < 120 || y > 780) continue;  // under the bars
                float far = std::hypot(x - 270, y - 480);
                if (far < best) best = far, at = o["screen"];
            }
        Send({{"do", "wheel"}, {"screen", at}, {"amount", 20}});
        Seconds(1.5);
        d = Dump();
        EXPECT_LT(d["camera"]["size"].get<float>(), size);
        EXPECT_EQ(d["camera"]["size"], d["camera"]["zoomLimits"][0]) << d["camera"].dump();
        Screenshot(name + "-zoomed.png");
        Send({{"do", "wheel"}, {"screen", at}, {"amount", -20}});
        Seconds(1);
    }
    // The win window over the last planet's first episode.
    FindEverything();
    d = WaitFor([](const Json& s) { return s["win"]["open"] == true && s["win"]["state"] == "Opened"; });
    ASSERT_EQ(d["win"]["open"], true) << d["episode"].dump();
    Seconds(1);  // the bar towards the next planet moves by this win's share
    Screenshot(names.back() + "-win.png");
}

}  // namespace
