// The real executable on the built-in content, from a fresh data directory: the loading screen
// (its bar moving while a launch waits), the privacy notice, the consent form, the first level; the next starts;
// and a cloud sign-in that never answers. Screenshots go to the test's output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/sdl/PngImage.h"
#include "platform/text/Localization.h"
#include "support/TestOutput.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct GameRun {
    std::vector<Json> answers;
    std::string log;
    int code = -1;
};

// Runs the game headless on a script (one command a line) with extra environment settings.
GameRun Play(const fs::path& dataDir, const std::vector<std::string>& commands, const std::string& env = "",
             const std::string& args = "") {
    fs::create_directories(dataDir);
    fs::path script = dataDir.parent_path() / (dataDir.filename().string() + "-script.jsonl");
    {
        std::ofstream out(script);
        for (const auto& c : commands) out << c << "\n";
    }
    fs::path log = dataDir.parent_path() / (dataDir.filename().string() + "-log.txt");
    // The account of saved games lives beside the data directory, one per test.
    std::string account = "QUILLMERE_SETTING_SAVEDGAMES_ACCOUNTFOLDER='" + (dataDir.parent_path() / "account").string() + "'";
    std::string command = account + " " + env + " '" + std::string(QM_BINARY) + "' --headless --data-dir '" + dataDir.string() + "' --script '" +
                          script.string() + "' " + args + " 2>'" + log.string() + "'";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) run.answers.push_back(Json::parse(line, nullptr, false));
    std::ifstream in(log);
    run.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

std::string WindowState(const Json& dump, const std::string& path) {
    for (const auto& w : dump["windows"])
        if (w["path"] == path) return w["state"].get<std::string>();
    return "absent";
}

// Copies a screenshot the run wrote into the test's output folder and checks it is a real picture.
void Keep(const fs::path& dataDir, const std::string& name) {
    fs::path shot = dataDir / "screenshots" / name;
    ASSERT_TRUE(fs::exists(shot)) << shot;
    fs::copy_file(shot, QmTest::TestOutputDir() / name, fs::copy_options::overwrite_existing);
    Backends::PngImage image;
    std::string error;
    ASSERT_TRUE(image.Load(shot.string(), error)) << error;
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
}

class GameLaunch : public ::testing::Test {
protected:
    GameLaunch() : dir(fs::temp_directory_path() / ("quillmere-launch-" + std::to_string(::getpid()))) { fs::remove_all(dir); }
    ~GameLaunch() override { fs::remove_all(dir); }
    fs::path dir;
};

constexpr const char* Privacy = "PrivacyPolicyCanvas";
constexpr const char* Consent = "ConsentCanvas";

TEST_F(GameLaunch, AFreshStartShowsTheLoadingScreenThePrivacyNoticeAndTheFirstLevel) {
    fs::path data = dir / "data";
    GameRun first = Play(data, {
        R"({"do":"frames","n":3})",
        R"({"do":"screenshot","file":"1-loading.png"})",
        R"({"do":"dump"})",
        R"({"do":"frames","n":9})",
        R"({"do":"screenshot","file":"2-loading-later.png"})",
        R"({"do":"dump"})",
        R"({"do":"seconds","s":2})",
        R"({"do":"screenshot","file":"3-privacy.png"})",
        R"({"do":"dump"})",
        R"({"do":"press","object":"PrivacyPolicyCanvas/Panel/Accept"})",
        R"({"do":"seconds","s":0.6})",
        R"({"do":"screenshot","file":"4-consent.png"})",
        R"({"do":"dump"})",
        R"({"do":"press","object":"ConsentCanvas/Panel/Agree"})",
        R"({"do":"seconds","s":0.6})",
        R"({"do":"screenshot","file":"5-first-level.png"})",
        R"({"do":"dump"})",
        R"({"do":"focus","value":false})",
        R"({"do":"quit"})",
    });
    ASSERT_EQ(first.code, 0) << first.log;
    ASSERT_EQ(first.answers.size(), 19u) << first.log;
    for (const auto& a : first.answers) ASSERT_TRUE(a.value("ok", false)) << a << first.log;
    const Json& loading1 = first.answers[2];
    const Json& loading2 = first.answers[5];
    // The loading screen stays while the launch works and goes as soon as it is done; its bar
    // moves once a launch lasts beyond the canned run's first half second (see the sign-in wait below).
    EXPECT_FALSE(loading1["boot"]["finished"].get<bool>()) << loading1["boot"];
    EXPECT_FALSE(loading2["boot"]["finished"].get<bool>()) << loading2["boot"];
    EXPECT_LT(loading2["boot"]["bar"].get<float>(), 1.0f);
    const Json& privacy = first.answers[8];
    EXPECT_EQ(privacy["boot"]["outcome"], "level") << privacy["boot"];
    EXPECT_EQ(WindowState(privacy, Privacy), "Opened");
    EXPECT_NE(privacy["level"], nullptr);
    const Json& consent = first.answers[12];
    EXPECT_EQ(WindowState(consent, Privacy), "Closed");
    EXPECT_EQ(WindowState(consent, Consent), "Opened");
    const Json& level = first.answers[16];
    EXPECT_EQ(WindowState(level, Consent), "Closed");
    EXPECT_TRUE(level["gameRunning"].get<bool>()) << level;
    EXPECT_EQ(level["store"]["intData"]["PrivacyPolicyAccepted"], 1);
    EXPECT_NE(first.log.find("Consent has been gathered!"), std::string::npos) << first.log;
    for (const char* shot : {"1-loading.png", "2-loading-later.png", "3-privacy.png", "4-consent.png", "5-first-level.png"})
        Keep(data, shot);

    // The second start: no notices; without the first guide's key the player is in the level again.
    GameRun second = Play(data, {
        R"({"do":"seconds","s":3})",
        R"({"do":"screenshot","file":"6-second-start.png"})",
        R"({"do":"dump"})",
        R"({"do":"console","line":"boot.guideDone"})",
        R"({"do":"focus","value":false})",
        R"({"do":"quit"})",
    });
    ASSERT_EQ(second.code, 0) << second.log;
    ASSERT_EQ(second.answers.size(), 6u) << second.log;
    const Json& again = second.answers[2];
    EXPECT_EQ(again["boot"]["outcome"], "level");
    EXPECT_EQ(WindowState(again, Privacy), "Closed");
    EXPECT_EQ(WindowState(again, Consent), "Closed");
    EXPECT_TRUE(again["gameRunning"].get<bool>());
    Keep(data, "6-second-start.png");

    // With the guide done, the start shows the menu; choosing the planet covers the load with the
    // level-load window until the level plays.
    GameRun third = Play(data, {
        R"({"do":"seconds","s":3})",
        R"({"do":"screenshot","file":"7-menu.png"})",
        R"({"do":"dump"})",
        R"({"do":"press","object":"MenuCanvas/MenuWindow/Levels/Volcanus/Play"})",
        R"({"do":"frames","n":9})",
        R"({"do":"screenshot","file":"8-level-load.png"})",
        R"({"do":"dump"})",
        R"({"do":"seconds","s":3})",
        R"({"do":"dump"})",
        R"({"do":"quit"})",
    });
    ASSERT_EQ(third.code, 0) << third.log;
    ASSERT_EQ(third.answers.size(), 10u) << third.log;
    for (const auto& a : third.answers) ASSERT_TRUE(a.value("ok", false)) << a << third.log;
    EXPECT_EQ(third.answers[2]["boot"]["outcome"], "menu") << third.answers[2]["boot"];
    EXPECT_TRUE(third.answers[2]["inMenu"].get<bool>());
    std::string cover = WindowState(third.answers[6], "LoadLevelWindow");
    EXPECT_TRUE(cover == "Opened" || cover == "Opening") << third.answers[6]["windows"];
    EXPECT_FALSE(third.answers[6]["gameRunning"].get<bool>()) << "no play under the load window";
    EXPECT_EQ(WindowState(third.answers[8], "LoadLevelWindow"), "Closed");
    EXPECT_TRUE(third.answers[8]["gameRunning"].get<bool>());
    Keep(data, "7-menu.png");
    Keep(data, "8-level-load.png");
}

// A player who accepts the privacy notice and quits at once, before anything else is saved, is
// not asked again on the next start.
TEST_F(GameLaunch, ThePrivacyNoticeAcceptedJustBeforeAQuitIsNotShownAgain) {
    fs::path data = dir / "data";
    GameRun first = Play(data, {
        R"({"do":"seconds","s":3})",
        R"({"do":"dump"})",
        R"({"do":"press","object":"PrivacyPolicyCanvas/Panel/Accept"})",
        R"({"do":"quit"})",
    });
    ASSERT_EQ(first.code, 0) << first.log;
    ASSERT_EQ(first.answers.size(), 4u) << first.log;
    EXPECT_EQ(WindowState(first.answers[1], Privacy), "Opened") << first.answers[1]["windows"];
    EXPECT_EQ(first.answers[2]["ok"], true) << first.answers[2];

    GameRun second = Play(data, {
        R"({"do":"seconds","s":3})",
        R"({"do":"dump"})",
        R"({"do":"quit"})",
    });
    ASSERT_EQ(second.code, 0) << second.log;
    ASSERT_EQ(second.answers.size(), 3u) << second.log;
    const Json& again = second.answers[1];
    EXPECT_TRUE(again["boot"]["finished"].get<bool>()) << again["boot"];
    EXPECT_EQ(WindowState(again, Privacy), "Closed") << again["windows"];
    EXPECT_EQ(again["store"]["intData"]["PrivacyPolicyAccepted"], 1) << again["store"];
}

// The privacy notice and the consent form after it speak the player's language: their titles,
// texts and buttons are the text sheets' words in each of their languages.
TEST_F(GameLaunch, ThePrivacyNoticeSpeaksEachLanguageOfTheTextSheets) {
    Platform::Localization sheets;
    ASSERT_GT(sheets.LoadSheets(fs::path(QM_SOURCE_DIR) / "content" / "text"), 0);
    ASSERT_GE(sheets.Languages().size(), 2u);
    auto words = [&](const std::string& language) {
        std::map<std::string, std::string> w;
        for (auto& [key, text] : sheets.Texts(language))
            if (key.rfind("Privacy.", 0) == 0 || key.rfind("Consent.", 0) == 0) w[key] = text;
        return w;
    };
    const std::map<std::string, std::string> english = words(sheets.Languages().front());
    for (const std::string& language : sheets.Languages()) {
        SCOPED_TRACE(language);
        std::map<std::string, std::string> expected = words(language);
        GameRun run = Play(dir / ("data-" + language),
                           {R"({"do":"seconds","s":3})", R"({"do":"dump","only":["privacy"]})",
                            R"({"do":"press","object":"PrivacyPolicyCanvas/Panel/Accept"})", R"({"do":"seconds","s":0.6})",
                            R"({"do":"dump","only":["consent"]})", R"({"do":"quit"})"},
                           "", "--lang '" + language + "'");
        ASSERT_EQ(run.code, 0) << run.log;
        ASSERT_EQ(run.answers.size(), 6u) << run.log;
        const Json& notice = run.answers[1]["privacy"];
        EXPECT_EQ(notice["state"], "Opened") << notice;
        for (auto [field, key] : {std::pair{"title", "Privacy.Title"}, std::pair{"accept", "Privacy.Accept"},
                                  std::pair{"privacyPolicy", "Privacy.PrivacyPolicy"}, std::pair{"termsOfUse", "Privacy.TermsOfUse"}}) {
            ASSERT_FALSE(expected[key].empty()) << "no text for " << key;
            EXPECT_EQ(notice[field], expected[key]) << key;
            if (language != sheets.Languages().front()) EXPECT_NE(expected[key], english.at(key)) << key << " is still English";
        }
        // The text names the documents in the words of their buttons (in any case).
        auto lower = [](std::string t) {
            for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return t;
        };
        std::string text = lower(notice["text"]);
        for (const char* key : {"Privacy.PrivacyPolicy", "Privacy.TermsOfUse"})
            EXPECT_NE(text.find(lower(expected[key])), std::string::npos) << text << " / " << expected[key];

        const Json& form = run.answers[4]["consent"];
        EXPECT_EQ(form["state"], "Opened") << form;
        for (auto [field, key] : {std::pair{"title", "Consent.Title"}, std::pair{"message", "Consent.Message"},
                                  std::pair{"agree", "Consent.Agree"}, std::pair{"decline", "Consent.Decline"}}) {
            ASSERT_FALSE(expected[key].empty()) << "no text for " << key;
            EXPECT_EQ(form[field], expected[key]) << key;
            if (language != sheets.Languages().front()) EXPECT_NE(expected[key], english.at(key)) << key << " is still English";
        }
    }
}

// A second device on the same account: the copies differ, so the launch shows the menu with the
// choice over it even for a new player; taking the account's copy restarts the launch on it.
TEST_F(GameLaunch, APlayerWhoseSavesDifferIsSentToTheMenuToChoose) {
    // The phone plays, saves on losing focus, and the upload of its copy ends a moment later.
    GameRun phone = Play(dir / "phone", {R"({"do":"seconds","s":3})", R"({"do":"focus","value":false})", R"({"do":"seconds","s":1})",
                                         R"({"do":"quit"})"});
    ASSERT_EQ(phone.code, 0) << phone.log;
    fs::path tablet = dir / "tablet";
    GameRun run = Play(tablet, {
        R"({"do":"seconds","s":3})",
        R"({"do":"press","object":"PrivacyPolicyCanvas/Panel/Accept"})",
        R"({"do":"press","object":"ConsentCanvas/Panel/Decline"})",
        R"({"do":"seconds","s":0.6})",
        R"({"do":"screenshot","file":"choice.png"})",
        R"({"do":"dump"})",
        R"({"do":"press","object":"CloudSaveCanvas/Select/Panel/UseCloud"})",
        R"({"do":"seconds","s":0.6})",
        R"({"do":"press","object":"CloudSaveCanvas/Confirm/Panel/Confirm"})",
        R"({"do":"seconds","s":3})",
        R"({"do":"dump"})",
        R"({"do":"quit"})",
    });
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 12u) << run.log;
    for (const auto& a : run.answers) ASSERT_TRUE(a.value("ok", false)) << a << run.log;
    const Json& choice = run.answers[5];
    EXPECT_EQ(choice["syncState"], "NeedsSyncByUser");
    EXPECT_EQ(choice["boot"]["outcome"], "menu") << choice["boot"];
    EXPECT_TRUE(choice["inMenu"].get<bool>());
    EXPECT_EQ(WindowState(choice, "CloudSaveCanvas/Select"), "Opened");
    // The choice says what it offers in the sheets' words (English, the default language).
    Platform::Localization sheets;
    ASSERT_GT(sheets.LoadSheets(fs::path(QM_SOURCE_DIR) / "content" / "text"), 0);
    auto english = [&](const std::string& key) {
        auto texts = sheets.Texts(sheets.Languages().front());
        auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& entry) { return entry.first == key; });
        return it == texts.end() ? std::string("no text for ") + key : std::string(it->second);
    };
    const Json& words = choice["saveChoice"];
    EXPECT_EQ(words["state"], "Opened") << words;
    EXPECT_EQ(words["title"], english("Saves.Title"));
    EXPECT_EQ(words["useCloud"], english("Saves.UseAccount"));
    EXPECT_EQ(words["useLocal"], english("Saves.UseDevice"));
    EXPECT_EQ(words["cloud"]["title"], english("Saves.Cloud"));
    EXPECT_EQ(words["confirm"]["confirm"], english("Saves.TakeIt"));
    Keep(tablet, "choice.png");
    const Json& restarted = run.answers[10];
    EXPECT_EQ(restarted["syncState"], "Synced");
    EXPECT_EQ(restarted["boot"]["launches"], 2) << "the launch ran again on the chosen save";
    EXPECT_TRUE(restarted["boot"]["finished"].get<bool>()) << restarted["boot"];
    EXPECT_EQ(restarted["boot"]["outcome"], "level") << "the chosen copy has not finished the first guide";
}

// The first planet's pack cannot be delivered: the start-up records it, and instead of a loading
// screen for ever the player gets a notice that offers to try again or go to the menu.
TEST_F(GameLaunch, AFirstLevelThatCannotBeLoadedShowsANoticeInsteadOfLoadingForEver) {
    fs::path data = dir / "nopacks";
    fs::create_directories(dir / "empty-delivery");
    GameRun run = Play(data,
                       {
                           R"({"do":"seconds","s":3})",
                           R"({"do":"screenshot","file":"first-level-notice.png"})",
                           R"({"do":"dump"})",
                           R"({"do":"press","object":"LoadingCanvas/FirstLevelNotice/Panel/Retry"})",
                           R"({"do":"seconds","s":1})",
                           R"({"do":"dump"})",
                           R"({"do":"press","object":"LoadingCanvas/FirstLevelNotice/Panel/Menu"})",
                           R"({"do":"seconds","s":1})",
                           R"({"do":"dump"})",
                           R"({"do":"quit"})",
                       },
                       "QUILLMERE_SETTING_CONTENTPACKS_DELIVERYFOLDER='" + (dir / "empty-delivery").string() + "'");
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 10u) << run.log;
    for (const auto& a : run.answers) ASSERT_TRUE(a.value("ok", false)) << a << run.log;
    const Json& notice = run.answers[2];
    EXPECT_EQ(notice["boot"]["stage"], "firstLevelFailed") << notice["boot"];
    EXPECT_EQ(notice["packs"]["startUp"][0]["outcome"], "failed") << notice["packs"];
    EXPECT_EQ(WindowState(notice, "LoadingCanvas/FirstLevelNotice"), "Opened");
    EXPECT_EQ(run.answers[5]["boot"]["firstLevelAttempts"], 2) << "tried again";
    EXPECT_EQ(run.answers[5]["boot"]["stage"], "firstLevelFailed");
    const Json& menu = run.answers[8];
    EXPECT_EQ(menu["boot"]["outcome"], "menu") << menu["boot"];
    EXPECT_TRUE(menu["boot"]["playable"].get<bool>());
    EXPECT_EQ(WindowState(menu, "MenuCanvas/MenuWindow"), "Opened");
    Keep(data, "first-level-notice.png");
}

// The cloud sign-in never answers: after its time-out the sign-in counts as failed, the cloud
// copy is not used in this run, and the launch still reaches the first level.
TEST_F(GameLaunch, ACloudSignInThatNeverAnswersTimesOutAndTheGameStillStarts) {
    fs::path data = dir / "silent";
    GameRun run = Play(data,
                   {
                       R"({"do":"seconds","s":0.8})",
                       R"({"do":"dump"})",
                       R"({"do":"seconds","s":0.4})",
                       R"({"do":"screenshot","file":"loading-bar.png"})",
                       R"({"do":"dump"})",
                       R"({"do":"seconds","s":19})",
                       R"({"do":"dump"})",
                       R"({"do":"screenshot","file":"waiting-for-sign-in.png"})",
                       R"({"do":"seconds","s":15})",
                       R"({"do":"screenshot","file":"after-time-out.png"})",
                       R"({"do":"dump"})",
                       R"({"do":"quit"})",
                   },
                   "QUILLMERE_SETTING_SAVEDGAMES_FAKE=signin=silent");
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 12u) << run.log;
    // While the launch waits, the loading screen's bar moves along its canned curve.
    float bar1 = run.answers[1]["boot"]["bar"].get<float>(), bar2 = run.answers[4]["boot"]["bar"].get<float>();
    EXPECT_GT(bar1, 0.0f) << run.answers[1]["boot"];
    EXPECT_GT(bar2, bar1) << "the bar moves";
    EXPECT_LT(bar2, 1.0f);
    const Json& waiting = run.answers[6];
    EXPECT_FALSE(waiting["boot"]["finished"].get<bool>()) << "still waiting for the sign-in";
    EXPECT_EQ(waiting["boot"]["stage"], "waitingForSave");
    const Json& after = run.answers[10];
    EXPECT_EQ(after["syncState"], "Disabled");
    EXPECT_TRUE(after["boot"]["finished"].get<bool>()) << after["boot"];
    EXPECT_TRUE(after["boot"]["playable"].get<bool>()) << after["boot"];
    EXPECT_NE(run.log.find("no sign-in answer in 30 seconds"), std::string::npos) << run.log;
    Keep(data, "loading-bar.png");
    Keep(data, "waiting-for-sign-in.png");
    Keep(data, "after-time-out.png");
}

}  // namespace
