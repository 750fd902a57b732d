// A challenge played end to end on the real executable, only through its automation driver and
// taps at the dump's screen points: the InLevel fixture with a challenge added to its Garden
// level (find the apples in 30 seconds). One run wins it from the menu's challenge tab and comes
// back to that tab with the challenge done; the other lets the countdown run out at an
// accelerated step, gets nothing from an advertisement that fails (the stand-in's scripted
// fault), buys more time with one that is watched, loses again and plays it again from the start
// window. Screenshots of the challenge tab, the group, the start, lose and win windows go to
// test-output/ChallengeScript/<test>/data/screenshots under the build folder.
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

class ChallengeScript : public ::testing::Test {
protected:
    ChallengeScript() {
        fs::remove_all(out);
        fs::create_directories(out / "data");
        transcript.open(out / "transcript.jsonl");
        // The fixture with a challenge for the Garden's apples (its pack has the challenge's episode).
        fs::path source = fs::path(QM_SOURCE_DIR) / "tests/app/fixtures/inlevel";
        fs::copy(source, content, fs::copy_options::recursive);
        // Its challenge episode keeps only the apples (the fixture's copy also has the main
        // episode's other pictures and its room).
        fs::path episode = content / "packs/Garden/Challenge0.template.json";
        std::ifstream template_(episode);
        Json challenge = Json::parse(template_);
        template_.close();
        Json apples = Json::array();
        for (auto& child : challenge["root"]["children"])
            if (child["name"].get<std::string>().starts_with("Apple")) apples.push_back(child);
        challenge["root"]["children"] = apples;
        std::ofstream(episode) << challenge.dump(1);
        std::ifstream in(content / "assets/InLevel.json");
        Json assets = Json::parse(in);
        in.close();
        for (auto& a : assets["assets"])
            if (a["name"] == "Garden") a["ChallengeDatas"] = Json::array({{{"GroupIndex", 1}, {"ItemName", "Apple"}, {"Count", 2}, {"Time", 30}}});
        std::ofstream(content / "assets/InLevel.json") << assets.dump(1);
    }
    void Start(double dt) {
        game = std::make_unique<QmTest::DriverSession>(
            QM_BINARY,
            std::vector<std::string>{"--seed", "3", "--size", "540x960", "--dt", std::to_string(dt), "--content", content.string(),
                                     "--data-dir", (out / "data").string()},
            out / "game.log",
            std::vector<std::pair<std::string, std::string>>{
                {"QUILLMERE_SETTING_CONTENTPACKS_DELIVERYFOLDER", (content / "packs").string()},
                {"QUILLMERE_SETTING_SAVEDGAMES_ACCOUNTFOLDER", (out / "account").string()}});
        ASSERT_TRUE(game->Running());
        Send({{"do", "frames"}, {"n", 3}});
    }

    Json Send(const Json& command) {
        Json answer = game->Send(command);
        transcript << command.dump() << "\n  -> " << answer.dump().substr(0, 4000) << "\n";
        return answer;
    }
    Json Dump() { return Send({{"do", "dump"}}); }
    void Seconds(double s) { Send({{"do", "seconds"}, {"s", s}}); }
    template <class F> Json WaitFor(F condition, double seconds = 15) {
        Json d = Dump();
        for (int i = 0; i < seconds * 5 && !condition(d); ++i) {
            Seconds(0.2);
            d = Dump();
        }
        return d;
    }
    void Tap(const Json& button) {
        ASSERT_TRUE(button.is_object()) << button.dump();
        ASSERT_EQ(button["onScreen"], true) << button.dump();
        ASSERT_EQ(button["interactable"], true) << button.dump();
        Send({{"do", "tap"}, {"screen", button["screen"]}});
    }
    void Screenshot(const std::string& name) {
        Json answer = Send({{"do", "screenshot"}, {"file", name}});
        EXPECT_EQ(answer["ok"], true) << answer.dump();
    }
    static bool NoLoading(const Json& d) {
        for (auto& w : d["windows"])
            if (w["path"].get<std::string>().find("Load") != std::string::npos && (w["state"] == "Opened" || w["state"] == "Opening"))
                return false;
        return true;
    }
    // Menu → challenge tab → the apples' group → its challenge → the start window, fully shown.
    Json ToStartWindow(bool screenshots) {
        EXPECT_EQ(Send({{"do", "console"}, {"line", "menu.open"}})["ok"], true);
        Json d = WaitFor([](const Json& s) { return s["menu"]["state"] == "Opened"; });
        EXPECT_EQ(d["challenges"]["tabs"].size(), 2u) << d["challenges"].dump();
        Tap(d["challenges"]["tabs"][1]["button"]);
        d = WaitFor([](const Json& s) { return s["challenges"]["open"] == true && s["challenges"]["state"] == "Opened"; });
        EXPECT_EQ(d["menu"]["page"], "challenges");
        EXPECT_EQ(d["challenges"]["tabs"][1]["selected"], true);
        if (d["challenges"]["view"] == "groups") {
            EXPECT_EQ(d["challenges"]["groups"].size(), 1u);
            EXPECT_EQ(d["challenges"]["groups"][0]["id"], "Apple");
            if (screenshots) Screenshot("challenges.png");
            Tap(d["challenges"]["groups"][0]["button"]);
            Seconds(1);  // the group slides in
            d = Dump();
        }
        EXPECT_EQ(d["challenges"]["view"], "group");
        EXPECT_EQ(d["challenges"]["group"], "Apple");
        EXPECT_EQ(d["challenges"]["buttons"].size(), 1u) << d["challenges"].dump();
        if (screenshots) Screenshot("group.png");
        Json button = d["challenges"]["buttons"][0];
        EXPECT_EQ(button["level"], "Garden");
        EXPECT_EQ(button["available"], true);
        Tap(button["button"]);
        d = WaitFor([](const Json& s) { return s["challenges"]["start"]["state"] == "Opened" && NoLoading(s); });
        EXPECT_EQ(d["challenges"]["start"]["open"], true) << d["challenges"].dump();
        EXPECT_EQ(d["level"], "Garden");
        EXPECT_EQ(d["challenges"]["countdown"]["started"], false);
        EXPECT_EQ(d["challenges"]["countdown"]["seconds"], 30.0);
        EXPECT_EQ(d["episode"]["all"], 2);
        EXPECT_EQ(d["gameRunning"], false);  // play waits for the window
        return d;
    }
    // Closes the start window with its button and waits for the countdown to run.
    void StartCountdown(const Json& d) {
        Tap(d["challenges"]["start"]["start"]);
        Json after = WaitFor([](const Json& s) { return s["challenges"]["countdown"]["started"] == true && s["gameRunning"] == true; });
        EXPECT_EQ(after["challenges"]["countdown"]["started"], true) << after["challenges"].dump();
    }

    // A folder per test: the two may run at once.
    fs::path out = fs::current_path() / "test-output" / "ChallengeScript" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::path content = out / "content";
    std::ofstream transcript;
    std::unique_ptr<QmTest::DriverSession> game;
};

TEST_F(ChallengeScript, FromTheChallengeTabToAWinAndBackToTheTabWithTheChallengeDone) {
    Start(1.0 / 30);
    Json d = ToStartWindow(true);
    Screenshot("start.png");
    EXPECT_EQ(d["challenges"]["start"]["time"], "30 ");  // the fixture's sheet has no "Sec"
    StartCountdown(d);
    double before = Dump()["challenges"]["countdown"]["seconds"].get<double>();
    Seconds(2);
    d = Dump();
    EXPECT_LT(d["challenges"]["countdown"]["seconds"].get<double>(), before - 1.5);

    // The apples, where the dump shows them (the camera brings each into the usable view).
    for (int round = 0; round < 20 && d["win"]["open"] != true; ++round) {
        bool tapped = false;
        for (auto& o : d["objects"]) {
            if (o["state"] != "Available" || o["screen"].is_null() || o["active"] == false) continue;
            float x = o["screen"][0].get<float>(), y = o["screen"][1].get<float>();
            if (x < 20 || x > 520 || y < 150 || y > 780) continue;
            Send({{"do", "tap"}, {"screen", o["screen"]}});
            tapped = true;
            Seconds(1);
        }
        if (!tapped) {
            // Nothing in view: pan towards the first object left, by its world point.
            for (auto& o : d["objects"]) {
                if (o["state"] != "Available" || o["world"].is_null()) continue;
                Json camera = d["camera"];
                float dx = o["world"][0].get<float>() - camera["usable"]["center"][0].get<float>();
                float dy = o["world"][1].get<float>() - camera["usable"]["center"][1].get<float>();
                float perUnit = 960 / (2 * camera["size"].get<float>());
                float tx = std::clamp(270 - dx * perUnit, 60.0f, 480.0f), ty = std::clamp(480 + dy * perUnit, 200.0f, 760.0f);
                Send({{"do", "drag"}, {"from", {270, 480}}, {"to", {tx, ty}}, {"s", 0.4}});
                Seconds(1.5);
                break;
            }
        }
        d = Dump();
    }
    d = WaitFor([](const Json& s) { return s["win"]["open"] == true && s["win"]["state"] == "Opened"; });
    ASSERT_EQ(d["win"]["open"], true) << d["episode"].dump() << d["challenges"]["countdown"].dump();
    EXPECT_EQ(d["win"]["kind"], "challenge");
    EXPECT_EQ(d["win"]["challenge"], "Apple");
    EXPECT_EQ(d["challenges"]["lose"]["open"], false);
    Screenshot("win.png");

    Send({{"do", "tap"}, {"screen", d["win"]["buttons"]["continue"]["screen"]}});
    d = WaitFor([](const Json& s) { return s["menu"]["state"] == "Opened" && s["challenges"]["state"] == "Opened"; });
    EXPECT_EQ(d["menu"]["tab"], 1);
    EXPECT_EQ(d["menu"]["page"], "challenges");
    EXPECT_EQ(d["challenges"]["view"], "group");
    ASSERT_EQ(d["challenges"]["buttons"].size(), 1u);
    EXPECT_EQ(d["challenges"]["buttons"][0]["state"], "Done");
    EXPECT_EQ(d["challenges"]["buttons"][0]["button"]["interactable"], true);  // it can be played again
    EXPECT_EQ(d["challenges"]["groups"][0]["done"], 1);
    Screenshot("done.png");
}

TEST_F(ChallengeScript, ARunOutCountdownOffersMoreTimeAndAClosedOfferPlaysTheChallengeAgain) {
    Start(0.25);
    Json d = ToStartWindow(false);
    StartCountdown(d);
    d = WaitFor([](const Json& s) { return s["challenges"]["lose"]["state"] == "Opened"; }, 60);
    ASSERT_EQ(d["challenges"]["lose"]["open"], true) << d["challenges"].dump();
    EXPECT_EQ(d["challenges"]["lose"]["available"], true);
    EXPECT_EQ(d["challenges"]["countdown"]["seconds"], 0.0);
    EXPECT_EQ(d["gameRunning"], false);
    Screenshot("lose.png");

    // An advertisement that cannot be shown gives nothing: the window stays with its offer.
    EXPECT_EQ(Send({{"do", "console"}, {"line", "fault Ads no-fill"}})["ok"], true);
    Tap(d["challenges"]["lose"]["addTime"]);
    Seconds(1);
    d = Dump();
    EXPECT_EQ(d["challenges"]["lose"]["state"], "Opened");
    EXPECT_EQ(d["challenges"]["lose"]["available"], true);
    EXPECT_EQ(d["challenges"]["countdown"]["seconds"], 0.0);
    EXPECT_EQ(Send({{"do", "console"}, {"line", "fault Ads none"}})["ok"], true);

    // The advertisement: more time, the same episode plays on.
    Tap(d["challenges"]["lose"]["addTime"]);
    d = WaitFor([](const Json& s) { return s["challenges"]["lose"]["open"] == false && s["gameRunning"] == true; });
    EXPECT_EQ(d["challenges"]["countdown"]["started"], true);
    EXPECT_GT(d["challenges"]["countdown"]["seconds"].get<double>(), 25);
    EXPECT_EQ(d["challenges"]["start"]["open"], false);

    // Lost again: the offer again; closed without it, the level reloads and the start window shows.
    d = WaitFor([](const Json& s) { return s["challenges"]["lose"]["state"] == "Opened"; }, 60);
    ASSERT_EQ(d["challenges"]["lose"]["open"], true);
    EXPECT_EQ(d["challenges"]["lose"]["available"], true);
    EXPECT_EQ(d["challenges"]["lose"]["addTime"]["interactable"], true);
    Tap(d["challenges"]["lose"]["retry"]);
    d = WaitFor([](const Json& s) { return s["challenges"]["start"]["state"] == "Opened" && NoLoading(s); }, 30);
    EXPECT_EQ(d["challenges"]["start"]["open"], true) << d["challenges"].dump();
    EXPECT_EQ(d["challenges"]["lose"]["open"], false);
    EXPECT_EQ(d["challenges"]["countdown"]["seconds"], 30.0);
    EXPECT_EQ(d["challenges"]["countdown"]["started"], false);
    EXPECT_EQ(d["episode"]["collected"], 0);
    EXPECT_EQ(d["level"], "Garden");
}

}  // namespace
