/*
 * Feeds JSON command lines to the script driver and checks both its JSON answers and what the
 * objects of a small scene recorded. Most tests build their own DriverScene, send one line at a
 * time through Do, and then read counters such as taps and clicks. RunAll takes a whole script
 * instead, returns the output text and hands back the exit code through a pointer. The frame count
 * carries over from command to command within a scene, so an expected frame number depends on the
 * calls made before it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/driver/DriverScene.h"
#include "game/core/LevelManager.h"
#include "game/persistence/LikePlayerPrefsData.h"
#include "game/persistence/SaveManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/DevConsole.h"
#include "platform/services/StateDump.h"

namespace QmTest {
namespace {
using nlohmann::json;

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Three ways to name one point must land on the same object. The numbers fit a 540 by 960 screen
// measured from the top: a camera of size 5 shows 10 units, 96 pixels each, so world y 2 is at 480
// - 2 * 96 = 288.
TEST(ScriptDriverTest, TapsAnObjectByPathByScreenPointAndByWorldPoint) {
    DriverScene scene;
    json byPath = scene.Do(R"({"do":"tap","object":"World/Key"})");
    // The tap ends on frame 2 because the press and the release take a frame each.
    EXPECT_EQ(byPath, json::parse(R"({"ok":true,"screen":[270,288],"tapped":true,"target":"World/Key","hit":true,"frame":2})"));
    json byScreen = scene.Do(R"({"do":"tap","screen":[270,288]})");
    EXPECT_EQ(byScreen["target"], "World/Key");
    // "hit" compares the object asked for with the one that took the tap, so a tap by point has
    // none.
    EXPECT_FALSE(byScreen.contains("hit"));
    json byWorld = scene.Do(R"({"do":"tap","world":[0,2]})");
    EXPECT_EQ(byWorld["screen"], json::parse("[270,288]"));
    EXPECT_EQ(scene.taps["World/Key"], 3);
}

// A miss is still an "ok" answer: the command ran, and "hit" tells that the object was not
// reached. With a target, the tap was made and something in front took it; with a reason, no tap
// was made.
TEST(ScriptDriverTest, TapsOnCoveredOffScreenOrInactiveObjectsMiss) {
    struct Case {
        const char* path;
        const char* target;  // what takes the tap instead; null when no tap is made
        const char* reason;
    };
    const Case cases[] = {
        {"World/Lamp", "World/Blanket", nullptr},
        {"World/Shaded", "Canvas/Shade", nullptr},
        {"Canvas/Covered", "Canvas/Cover", nullptr},
        {"World/FarAway", nullptr, "off screen"},
        {"Canvas/Outside", nullptr, "off screen"},
        {"World/Sleeping", nullptr, "inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new scene for each case starts the counters at zero, so the counts below belong to
        // this one tap.
        DriverScene scene;
        json answer = scene.Do(std::string(R"({"do":"tap","object":")") + c.path + "\"}");
        EXPECT_EQ(answer["ok"], true);
        EXPECT_EQ(answer["hit"], false);
        EXPECT_EQ(answer["tapped"], c.target != nullptr);
        if (c.target) {
            EXPECT_EQ(answer["target"], c.target);
        }
        if (c.reason) {
            EXPECT_EQ(answer["reason"], c.reason);
        }
        EXPECT_EQ(scene.taps[c.path], 0);
        EXPECT_EQ(scene.clicks["Canvas/Covered"], 0);
        // The blanket may take the tap meant for the lamp and no other. In the "World/Shaded" case
        // the tap must stop at the canvas and not fall through to the world.
        EXPECT_EQ(scene.taps["World/Blanket"], std::string(c.path) == "World/Lamp" ? 1 : 0);
    }
}

// A press calls the button within a single frame, while a tap needs two. The click count going
// from 1 to 2 shows that both routes end in the same handler.
TEST(ScriptDriverTest, PressRunsTheClickOfAButtonThatCanBePressed) {
    DriverScene scene;
    json answer = scene.Do(R"({"do":"press","object":"Canvas/Play"})");
    EXPECT_EQ(answer, json::parse(R"({"ok":true,"frame":1})"));
    EXPECT_EQ(scene.clicks["Canvas/Play"], 1);
    // A tap on the button reaches it through the same event system.
    EXPECT_EQ(scene.Do(R"({"do":"tap","object":"Canvas/Play"})")["hit"], true);
    EXPECT_EQ(scene.clicks["Canvas/Play"], 2);
}

// Each reason for refusal has its own text, and the whole answer is compared, so a refused press
// must carry nothing but "ok" and "error".
TEST(ScriptDriverTest, PressFailsWhenTheButtonCannotBePressed) {
    const std::pair<const char*, const char*> cases[] = {
        {"Canvas/Locked", "the button is not interactable"},
        {"Canvas/Faded/Ghost", "the button is not visible (faded out)"},
        {"Canvas/Asleep", "the button is not visible (inactive)"},
        {"Canvas/Outside", "the button is not visible (off screen)"},
        {"Canvas/Covered", "the button is covered by \"Canvas/Cover\""},
        {"Canvas/Surface", "\"Canvas/Surface\" has no button"},
        {"Canvas/Nothing", "no object at \"Canvas/Nothing\""},
    };
    // One scene serves all the cases, since a refused press must leave nothing behind that changes
    // the next one. The clicks are checked once, after the loop.
    DriverScene scene;
    for (auto [path, error] : cases) {
        SCOPED_TRACE(path);
        json answer = scene.Do(std::string(R"({"do":"press","object":")") + path + "\"}");
        EXPECT_EQ(answer, (json{{"ok", false}, {"error", error}}));
    }
    for (auto& [path, count] : scene.clicks) EXPECT_EQ(count, 0) << path;
}

TEST(ScriptDriverTest, DragWheelAndPinchReachTheInputHandlers) {
    DriverScene scene;
    json drag = scene.Do(R"({"do":"drag","from":[200,120],"to":[320,120],"s":0.25})");
    // At 60 frames a second, 0.25 s gives the 15 moves.
    EXPECT_EQ(drag, json::parse(R"({"ok":true,"frame":17})"));  // press, 15 moves, release
    EXPECT_EQ(scene.surface->begins, 1);
    EXPECT_EQ(scene.surface->ends, 1);
    EXPECT_GT(scene.surface->drags, 5);
    // The first step lies within the event system's drag threshold; the rest arrive as drags.
    EXPECT_GT(scene.surface->moved.x, 100);
    // The pointer travels 320 - 200 = 120 pixels, about 8 in each move. What is covered before the
    // drag begins is not reported, so the sum may fall short of 120 but never pass it.
    EXPECT_LE(scene.surface->moved.x, 120);
    EXPECT_FLOAT_EQ(scene.surface->moved.y, 0);
    // A drag must not count as a tap on whatever lies under its start or end.
    EXPECT_EQ(scene.taps.size(), 0u);

    EXPECT_EQ(scene.Do(R"({"do":"wheel","screen":[270,120],"amount":-2})")["ok"], true);
    // The amount arrives with its sign, so scrolling down and up stay distinct.
    EXPECT_FLOAT_EQ(scene.surface->scrolled, -2);

    EXPECT_EQ(scene.Do(R"({"do":"pinch","center":[270,500],"from":100,"to":300,"s":0.5})")["ok"], true);
    EXPECT_EQ(scene.gestures->maxTouches, 2);
    // The gap between the two touches must be exactly "from" at the first reading and exactly "to"
    // at the last, with no step lost at either end.
    EXPECT_FLOAT_EQ(scene.gestures->firstDistance, 100);
    EXPECT_FLOAT_EQ(scene.gestures->lastDistance, 300);
}

TEST(ScriptDriverTest, FramesSecondsAndFocus) {
    DriverScene scene;
    EXPECT_EQ(scene.Do(R"({"do":"frames","n":3})"), json::parse(R"({"ok":true,"frame":3})"));
    // Half a second is 30 frames, on top of the 3 already run.
    EXPECT_EQ(scene.Do(R"({"do":"seconds","s":0.5})")["frame"], 33);
    // Zero is a valid count: the answer is ok and the frame number stays where it was.
    EXPECT_EQ(scene.Do(R"({"do":"frames","n":0})")["frame"], 33);
    // The answer has no "frame" field, unlike the commands that step the game.
    EXPECT_EQ(scene.Do(R"({"do":"focus","value":false})"), json::parse(R"({"ok":true,"focus":false})"));
    scene.Do(R"({"do":"focus","value":true})");
    EXPECT_EQ(scene.gestures->focusChanges, (std::vector<bool>{false, true}));
    EXPECT_TRUE(scene.world.engine().HasFocus());
}

// A script's quit closes the game as the window's close button does: focus loss, then quit.
TEST(ScriptDriverTest, QuitLosesFocusThenQuitsTheGame) {
    DriverScene scene;
    scene.Do(R"({"do":"frames","n":1})");
    EXPECT_EQ(scene.Do(R"({"do":"quit"})"), json::parse(R"({"ok":true})"));
    // Exactly one focus change, so the quit does not report the loss twice.
    EXPECT_EQ(scene.gestures->focusChanges, (std::vector<bool>{false}));
    EXPECT_TRUE(scene.world.engine().QuitRequested());
    EXPECT_FALSE(scene.world.engine().HasFocus());
}

// Quits the game from its Update on a given frame, as a quit button would.
struct QuitsOnFrame : Platform::Component {
    long long frame = 0;
    void Update() override {
        // The test for equality makes this fire on one frame only, not on every frame after it.
        if (Platform::Time::FrameCount() == frame) Platform::Engine::Get().Quit();
    }
};

TEST(ScriptDriverTest, AGameThatQuitsDuringFramesEndsTheAnswerAtTheQuitFrame) {
    DriverScene scene;
    // The frame is set after AddComponent, which is early enough because no Update runs before the
    // first command steps the engine.
    Platform::SceneObject::Create("Quitter")->AddComponent<QuitsOnFrame>()->frame = 5;
    // Frame 5 itself is completed and counted; the other 15 of the 20 are dropped, and the answer
    // is still ok.
    EXPECT_EQ(scene.Do(R"({"do":"frames","n":20})"), json::parse(R"({"ok":true,"frame":5})"));
    EXPECT_EQ(scene.world.engine().Time().frameCount, 5);
}

// Destroys an object when the application loses focus: outside any frame.
struct DestroysOnFocusLoss : Platform::Component {
    // Kept as a path and looked up when focus goes, so an object that is no longer there is simply
    // skipped.
    std::string path;
    void OnApplicationFocus(bool focus) override {
        if (!focus)
            if (auto* o = Platform::Engine::Get().ActiveScene()->Find(path)) Platform::Destroy(o);
    }
};

// The focus command runs no frame, so the destroyed object is still waiting for removal when the
// next tap looks for it. The answer must be the same before and after the frame that removes it.
TEST(ScriptDriverTest, AnObjectDestroyedOutsideAFrameIsNotFoundByPath) {
    DriverScene scene;
    Platform::SceneObject::Create("Watcher")->AddComponent<DestroysOnFocusLoss>()->path = "World/Key";
    scene.Do(R"({"do":"frames","n":1})");
    scene.Do(R"({"do":"focus","value":false})");
    // Marked for the end of the next frame, yet already gone for scripts.
    json tap = scene.Do(R"({"do":"tap","object":"World/Key"})");
    EXPECT_EQ(tap["ok"], false);
    EXPECT_EQ(tap["error"], "no object at \"World/Key\"");
    EXPECT_EQ(scene.taps["World/Key"], 0);
    scene.Do(R"({"do":"frames","n":1})");
    EXPECT_EQ(scene.Do(R"({"do":"tap","object":"World/Key"})")["error"], "no object at \"World/Key\"");
}

TEST(ScriptDriverTest, DumpReportsTheRealObjects) {
    DriverScene scene;
    scene.Do(R"({"do":"frames","n":2})");
    json dump = scene.Do(R"({"do":"dump"})");
    EXPECT_EQ(dump["ok"], true);
    EXPECT_EQ(dump["frame"], 2);
    // Two frames at the fixed step of 1/60 s.
    EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 2.0 / 60.0);
    for (const char* unbuilt : {"inMenu", "gameRunning", "level", "episode", "items", "syncState"})
        EXPECT_TRUE(dump[unbuilt].is_null()) << unbuilt;
    // With nobody providing them, these two are empty lists and not null, so a script can loop
    // over them without a check.
    EXPECT_EQ(dump["objects"], json::array());
    EXPECT_EQ(dump["windows"], json::array());
    EXPECT_EQ(dump["camera"], json::parse(R"({"position":[0,0],"size":5})"));
    // Asked with contains because operator[] on a non-const json adds a missing key as null, which
    // would hide its absence.
    EXPECT_TRUE(dump.contains("store"));

    // Sections that game modules provide; the driver adds screen points and pressable buttons.
    Platform::StateDumpSection level("level", [] { return Platform::StateDump::Value("Kitchen"); });
    // A section is registered for as long as its object lives, so each one needs a name; an
    // unnamed temporary would be gone before the dump.
    Platform::StateDumpSection objects("objects", [] {
        return Platform::StateDump::Value::parse(
            R"([{"path":"World/Key","state":"Available"},{"path":"World/FarAway","state":"Available"}])");
    });
    Platform::StateDumpSection windows("windows", [] {
        return Platform::StateDump::Value::parse(R"([{"path":"Canvas","state":"Opened"}])");
    });
    // A provider that throws costs only its own section: "items" becomes null, the exception is
    // logged, and the rest of the dump is still answered.
    Platform::StateDumpSection broken("items", []() -> Platform::StateDump::Value { throw std::runtime_error("no items"); });
    dump = scene.Do(R"({"do":"dump"})");
    EXPECT_EQ(dump["level"], "Kitchen");
    // An object at world x 20 is out of the camera's view, so its screen point is null while its
    // world point is still given.
    EXPECT_EQ(dump["objects"], json::parse(R"([{"path":"World/Key","state":"Available","screen":[270,288],"world":[0,2]},
                                               {"path":"World/FarAway","state":"Available","screen":null,"world":[20,0]}])"));
    // The list leaves out the locked, faded, inactive, off-screen and covered buttons under the
    // canvas, the same ones that a press refuses.
    EXPECT_EQ(dump["windows"], json::parse(R"([{"path":"Canvas","state":"Opened","buttons":["Canvas/Play"]}])"));
    EXPECT_TRUE(dump["items"].is_null());
    EXPECT_TRUE(scene.world.log().Contains(Platform::LogLevel::Exception, "no items"));

    // A section that replaced another stays when the first one's owner goes.
    {
        Platform::StateDumpSection first("syncState", [] { return Platform::StateDump::Value("NotSyncedYet"); });
        Platform::StateDumpSection second("syncState", [] { return Platform::StateDump::Value("Synced"); });
        std::optional<Platform::StateDumpSection> gone;
        // Held in an optional so that it can be ended by hand before the section that replaced it.
        gone.emplace("syncState", [] { return Platform::StateDump::Value("Disabled"); });
        Platform::StateDumpSection latest("syncState", [] { return Platform::StateDump::Value("Synced"); });
        // Ending the older owner must not unregister the name, which now belongs to the newer one.
        gone.reset();
        EXPECT_EQ(scene.Do(R"({"do":"dump"})")["syncState"], "Synced");
    }
    // All the owners ended with the block, so the section is null again and no earlier value comes
    // back.
    EXPECT_TRUE(scene.Do(R"({"do":"dump"})")["syncState"].is_null());

    // The dump reads the objects as they are now.
    scene.world.engine().ActiveScene()->Find("Canvas/Play")->SetActive(false);
    // Only the button was switched off: the window is still listed, with an empty list of buttons.
    EXPECT_EQ(scene.Do(R"({"do":"dump"})")["windows"][0]["buttons"], json::array());
}

TEST(ScriptDriverTest, DumpKeepsOnlyTheSectionsAskedFor) {
    DriverScene scene;
    scene.Do(R"({"do":"frames","n":2})");
    json dump = scene.Do(R"({"do":"dump","only":["camera","objects","nosuch"]})");
    EXPECT_EQ(dump["ok"], true);
    std::vector<std::string> keys;
    for (auto& [key, value] : dump.items()) keys.push_back(key);
    // The keys come out in alphabetical order because a json object sorts them. "ok", "frame" and
    // "time" are there even when not asked for, which makes five with the two known sections.
    EXPECT_EQ(keys, (std::vector<std::string>{"camera", "frame", "objects", "ok", "time"}));  // a name nobody has gives nothing
    EXPECT_EQ(dump["camera"], scene.Do(R"({"do":"dump"})")["camera"]);
    EXPECT_EQ(scene.Do(R"({"do":"dump","only":[]})").size(), 3u);  // ok, frame and time
    // A bare text is refused as well as a list holding something other than a text, and both get
    // the same message.
    for (const char* bad : {R"({"do":"dump","only":"camera"})", R"({"do":"dump","only":[1]})"})
        EXPECT_EQ(scene.Do(bad)["error"], "field \"only\" must be a list of section names") << bad;
}

TEST(ScriptDriverTest, DumpReadsTheLevelManagerAndTheKeyValueStore) {
    DriverScene scene;
    // This has to come before the first use of LikePlayerPrefs below; after that a store exists
    // and the null case can no longer be seen.
    EXPECT_TRUE(scene.Do(R"({"do":"dump"})")["store"].is_null());  // the dump never creates a save manager
    EXPECT_EQ(VeskSaveSystem::SaveManager::Existing(), nullptr);

    Platform::SceneObject::Create("Managers")->AddComponent<Quillmere::LevelManager>();
    auto& prefs = VeskSaveSystem::SaveManager::LikePlayerPrefs();
    prefs.SetInt("Coins", 5);
    prefs.SetFloat("Volume", 0.1f);
    prefs.SetBool("Music", true);
    prefs.SetString("Name", "Ada");
    scene.Do(R"({"do":"frames","n":1})");
    json dump = scene.Do(R"({"do":"dump"})");
    // With a level manager in the scene these two are real values, no longer null. Level and
    // episode stay null because nothing has been loaded.
    EXPECT_EQ(dump["inMenu"], true);
    EXPECT_EQ(dump["gameRunning"], false);
    EXPECT_TRUE(dump["level"].is_null());
    EXPECT_TRUE(dump["episode"].is_null());
    EXPECT_EQ(dump["objects"], json::array());
    // Widened to double, 0.1f is about 0.1000000015, which is not equal to 0.1. The comparison
    // holds only because the dump gives the float in its short decimal form.
    EXPECT_EQ(dump["store"], json::parse(R"({"stringData":{"Name":"Ada"},"intData":{"Coins":5},
                                             "floatData":{"Volume":0.1},"boolData":{"Music":true}})"));
}

TEST(ScriptDriverTest, ConsoleAnswersWithItsLogLines) {
    DriverScene scene;
    auto echo = Platform::DevConsole::Current().Register("test.echo", "logs its words", [](const std::vector<std::string>& args) {
        for (const auto& a : args) Platform::Log::Info(a);
        Platform::Log::Warning("done");
    });
    // Quotes keep "two words" together as one argument. Info lines come back bare, and a warning
    // gets its level in front.
    EXPECT_EQ(scene.Do(R"({"do":"console","line":"test.echo one 'two words'"})"),
              json::parse(R"({"ok":true,"lines":["one","two words","[warning] done"]})"));
    json unknown = scene.Do(R"({"do":"console","line":"test.nothing"})");
    EXPECT_EQ(unknown["ok"], false);
    EXPECT_EQ(unknown["error"], "the console command failed");
    // A failed command still returns the line it logged, so the script can see why it failed.
    EXPECT_EQ(unknown["lines"].size(), 1u);
}

TEST(ScriptDriverTest, ScreenshotGoesThroughTheHostIntoTheScreenshotsFolder) {
    DriverScene scene;
    std::string file = (scene.world.dataDir() / "screenshots" / "shot.png").string();
    // The script gives a bare name, and the answer gives the full path under the data directory.
    EXPECT_EQ(scene.Do(R"({"do":"screenshot","file":"shot.png"})"), (json{{"ok", true}, {"file", file}}));
    EXPECT_TRUE(std::filesystem::exists(file));
    json failed = scene.Do(R"({"do":"screenshot","file":"unwritable.png"})");
    // The host's own message follows the fixed prefix, so the cause reaches the script.
    EXPECT_EQ(failed["error"], "screenshot failed: cannot write " + (scene.world.dataDir() / "screenshots" / "unwritable.png").string());
    // Cleared after the driver was built, yet it takes effect, so the driver looks at the host
    // again for each command.
    scene.host.screenshot = nullptr;
    EXPECT_EQ(scene.Do(R"({"do":"screenshot","file":"x.png"})")["error"], "this run cannot take screenshots");
}

// All the bad lines go through one run, followed by good ones. 99999999999999999999 does not fit
// in 64 bits, so it is read as a floating-point number and is not whole; 18446744073709551615 does
// fit and gets as far as the frame limit. The 1e300 seconds must meet that limit too, before any
// conversion to a frame count could overflow.
TEST(ScriptDriverTest, BadLinesGetAnErrorAndTheRunGoesOn) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"do":"fly"})", "unknown command \"fly\""},
        {R"({"do":"frames","n":)", "malformed JSON"},
        {R"([1,2])", "a command must be a JSON object"},
        {R"({"n":3})", "missing field \"do\""},
        {R"({"do":7})", "field \"do\" must be a text"},
        {R"({"do":"frames"})", "missing field \"n\""},
        {R"({"do":"frames","n":"3"})", "field \"n\" must be a whole number of at least 0"},
        {R"({"do":"frames","n":-1})", "field \"n\" must be a whole number of at least 0"},
        {R"({"do":"frames","n":2.5})", "field \"n\" must be a whole number of at least 0"},
        {R"({"do":"frames","n":99999999999999999999})", "field \"n\" must be a whole number of at least 0"},
        {R"({"do":"frames","n":18446744073709551615})", "more than 1000000 frames in one command"},
        {R"({"do":"seconds","s":-1})", "field \"s\" must be a number of at least 0"},
        {R"({"do":"seconds","s":1e300})", "more than 1000000 frames in one command"},
        {R"({"do":"tap","screen":[1]})", "field \"screen\" must be [x, y]"},
        {R"({"do":"tap","screen":["a",1]})", "field \"screen\" must be [x, y]"},
        {R"({"do":"tap"})", "tap needs exactly one of \"screen\", \"world\" or \"object\""},
        {R"({"do":"tap","screen":[1,1],"object":"World/Key"})", "tap needs exactly one of \"screen\", \"world\" or \"object\""},
        {R"({"do":"tap","object":"World/Nothing"})", "no object at \"World/Nothing\""},
        {R"({"do":"tap","object":""})", "no object at \"\""},
        {R"({"do":"drag","from":[1,1],"to":[2,2]})", "missing field \"s\""},
        {R"({"do":"drag","from":[-5,1],"to":[2,2],"s":0.1})", "a drag cannot start off screen"},
        {R"({"do":"pinch","center":[10,10],"from":"a","to":5,"s":1})", "field \"from\" must be a number"},
        {R"({"do":"wheel","screen":[10,10],"amount":true})", "field \"amount\" must be a number"},
        {R"({"do":"focus","value":"yes"})", "field \"value\" must be true or false"},
        {R"({"do":"console","line":5})", "field \"line\" must be a text"},
        {R"({"do":"screenshot","file":""})", "field \"file\" must not be empty"},
    };
    DriverScene scene;
    std::string script;
    for (auto [line, error] : cases) script += std::string(line) + "\n";
    // After the bad lines come an empty line and one of spaces, a command that works, the quit,
    // and a command that must not run.
    script += "\n   \n{\"do\":\"frames\",\"n\":1}\n{\"do\":\"quit\"}\n{\"do\":\"frames\",\"n\":5}\n";
    int code = -1;
    std::istringstream out(scene.RunAll(script, &code));
    // Refused commands do not make the run fail: the exit code stays 0.
    EXPECT_EQ(code, 0);
    std::string line;
    for (auto [command, error] : cases) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(std::getline(out, line));
        EXPECT_EQ(json::parse(line), (json{{"ok", false}, {"error", error}}));
    }
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(line, R"({"ok":true,"frame":1})");  // blank lines get no answer
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(line, R"({"ok":true})");
    EXPECT_FALSE(std::getline(out, line));  // nothing after quit runs
    // One frame in total, so none of the refused commands stepped the game before it was turned
    // down.
    EXPECT_EQ(scene.world.engine().Time().frameCount, 1);
    // The log counts script lines from 1, so a failure can be found in the script.
    EXPECT_TRUE(scene.world.log().Contains(Platform::LogLevel::Warning, "line 1: unknown command \"fly\""));
}

// The limit is inclusive: 5 frames pass and 6 do not. Seconds are turned into frames first, so 1 s
// counts as 60.
TEST(ScriptDriverTest, ALowerFrameLimitRefusesLongerCommands) {
    DriverScene scene;
    scene.driver->SetFrameLimit(5);
    EXPECT_EQ(scene.Do(R"({"do":"frames","n":6})")["error"], "more than 5 frames in one command");
    EXPECT_EQ(scene.Do(R"({"do":"seconds","s":1})")["error"], "more than 5 frames in one command");
    EXPECT_EQ(scene.Do(R"({"do":"frames","n":5})")["ok"], true);
}

TEST(ScriptDriverTest, EndOfInputAndAQuitOfTheGameEndTheRun) {
    DriverScene scene;
    int code = -1;
    // The last line has no newline and must still run.
    EXPECT_EQ(scene.RunAll("{\"do\":\"frames\",\"n\":2}", &code), "{\"ok\":true,\"frame\":2}\n");
    EXPECT_EQ(code, 0);
    scene.world.engine().Quit();
    // Once the game has quit, the next line is neither run nor answered, and this counts as a
    // normal end.
    EXPECT_EQ(scene.RunAll("{\"do\":\"frames\",\"n\":2}\n", &code), "");
    EXPECT_EQ(code, 0);

    Quillmere::App::DriverHost empty;
    std::istringstream in("{\"do\":\"quit\"}\n");
    std::ostringstream out;
    // A host with nothing filled in is refused with code 1, even for a script that only quits.
    EXPECT_EQ(Quillmere::App::RunScript(empty, in, out), 1);
}

// The same script on a fresh scene gives the same answers, byte for byte: fixed step, seeded
// random and a fake clock that follows the frames.
TEST(ScriptDriverTest, TheSameScriptGivesTheSameAnswersTwice) {
    std::string script = ReadFile(std::filesystem::path(QM_SOURCE_DIR) / "tests/app/fixtures/driver/tour.jsonl");
    ASSERT_FALSE(script.empty());
    auto run = [&] {
        // Built inside the lambda, so each run has its own engine, random state and clock, and
        // nothing carries over from the first.
        DriverScene scene(777);
        // Puts a random draw and the clock's time into the answers. A difference in either between
        // the runs then shows up in the text.
        auto roll = Platform::DevConsole::Current().Register("test.roll", "logs a roll and the time", [](const auto&) {
            auto& engine = Platform::Engine::Get();
            Platform::Log::Info("roll " + std::to_string(engine.GetRandom().Range(0, 1000000)) + " at " +
                                std::to_string(engine.GetClock().Now().UnixMilliseconds()));
        });
        std::string out = scene.RunAll(script);
        return out;
    };
    std::string first = run();
    std::string second = run();
    EXPECT_EQ(first, second);
    // One answer for each line of the script, which also means that the fixture must have no blank
    // lines.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), std::count(script.begin(), script.end(), '\n'));
    // Two runs that fail in the same way would still be equal, so failures are ruled out
    // separately.
    EXPECT_EQ(first.find("\"ok\":false"), std::string::npos) << first;
}

}  // namespace
}  // namespace QmTest
