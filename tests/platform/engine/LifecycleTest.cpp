/*
 * Pins down the order of component hooks across frames, and the behaviour of scene objects, scenes
 * and engine shutdown. In the table-driven part a case builds objects in a fresh TestWorld and
 * steps it, while Recorder components append their hooks to a shared journal that is compared in
 * full with the expected list. The later tests check state directly: transforms, Ref validity,
 * scene lookups, logged errors. Destroy takes effect at the end of a frame, so tests that use it
 * must step the world before looking at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace Platform;

namespace {
// Points at the log of the running LifecycleOrder case and is null otherwise, so a test that sets
// it must clear it before its vector goes away.
std::vector<std::string>* journal = nullptr;

// Writes "name.Hook" for every hook into the journal.
class Recorder : public Component {
public:
    QM_TYPE(Recorder)
    explicit Recorder(std::string t = {}) : tag(std::move(t)) {}
    std::string tag;
    // Runs after "Update" has been noted, so whatever the callback causes appears in the journal
    // after that entry.
    std::function<void(Recorder&)> onUpdate;
    // With a null journal this does nothing, which lets the scene tests use Recorder as a plain
    // component.
    void Note(const char* hook) { if (journal) journal->push_back(tag + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); if (onUpdate) onUpdate(*this); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// The returned pointer does not own the component; tests that look at it after a possible
// destruction hold it in a Ref instead.
Recorder* Add(SceneObject* o, std::string tag) {
    return o->AddComponent<Recorder>(std::move(tag));
}

struct Thrower : Component {
    QM_TYPE(Thrower)
    void Start() override { throw std::runtime_error("bad start"); }
};

// The expected list covers what was journalled since the start of act, or since its last
// journal->clear() where the case drops the setup hooks.
struct LifecycleCase {
    const char* name;
    std::function<void(QmTest::TestWorld&)> act;
    std::vector<std::string> expected;
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInOrder) {
    QmTest::TestWorld world;
    std::vector<std::string> log;
    journal = &log;
    GetParam().act(world);
    // log is declared after world and so is destroyed first. Without this line, a hook that ran
    // while the world is torn down would write into a dead vector.
    journal = nullptr;
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Component, LifecycleOrder, ::testing::Values(
    LifecycleCase{"AddToActiveObject", [](QmTest::TestWorld& w) {
        Add(SceneObject::Create("a"), "a");
        // The first frame runs Start ahead of Update; the second has just Update and LateUpdate,
        // as Start runs once.
        w.Step(2);
    }, {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}},
    LifecycleCase{"InactiveObjectWaitsForActivation", [](QmTest::TestWorld& w) {
        auto* o = SceneObject::Create("a");
        o->SetActive(false);
        Add(o, "a");
        // The object is inactive, so this frame adds nothing to the journal; even Awake waits for
        // the activation below.
        w.Step();
        o->SetActive(true);
        w.Step();
    }, {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
    LifecycleCase{"DisabledComponentAwakesButDoesNotStart", [](QmTest::TestWorld& w) {
        auto* o = SceneObject::Create("a");
        o->SetActive(false);
        auto* r = Add(o, "a");
        // Activation then brings Awake alone. OnEnable comes with SetEnabled(true), and Start with
        // the frame after it.
        r->SetEnabled(false);
        o->SetActive(true);
        w.Step();
        r->SetEnabled(true);
        w.Step();
    }, {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
    LifecycleCase{"ParentFoldsActivityOfChildren", [](QmTest::TestWorld& w) {
        auto* p = SceneObject::Create("p");
        auto* c = SceneObject::Create("c", p);
        Add(p, "p");
        Add(c, "c");
        // Both components were active, so this disables the parent's and then the child's.
        // Switching off the child's own flag next brings no hook, since it is already inactive in
        // effect.
        p->SetActive(false);
        c->SetActive(false);
        p->SetActive(true);  // the child stays inactive by its own flag
        c->SetActive(true);
    }, {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}},
    LifecycleCase{"DestroyIsDeferredToEndOfFrame", [](QmTest::TestWorld& w) {
        auto* a = Add(SceneObject::Create("a"), "a");
        // A Ref rather than a raw pointer, because the callback below runs again in the second
        // frame, when b has been destroyed and the Ref reads null.
        Ref<Recorder> b = Add(SceneObject::Create("b"), "b");
        w.Step();
        journal->clear();
        a->onUpdate = [b](Recorder&) {
            if (b) Destroy(&b->Object());
        };
        w.Step();
        w.Step();
    }, {"a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy", "a.Update", "a.LateUpdate"}},  // no more calls once marked
    LifecycleCase{"AddedDuringUpdateStartsNextFrame", [](QmTest::TestWorld& w) {
        auto* a = Add(SceneObject::Create("a"), "a");
        w.Step();
        journal->clear();
        // The flag lives inside the stored callback and keeps its value between frames, so one
        // object is made although Update runs twice.
        a->onUpdate = [added = false](Recorder&) mutable {
            // Awake and OnEnable run inside this call, between a.Update and a.LateUpdate. Start
            // opens the next frame, ahead of a.Update, and the new component gets no LateUpdate in
            // the frame that made it.
            if (!added) Add(SceneObject::Create("n"), "n");
            added = true;
        };
        w.Step();
        w.Step();
    }, {"a.Update", "n.Awake", "n.OnEnable", "a.LateUpdate", "n.Start", "a.Update", "n.Update", "a.LateUpdate", "n.LateUpdate"}},
    LifecycleCase{"NeverAwokenGetsNoOnDestroy", [](QmTest::TestWorld& w) {
        auto* o = SceneObject::Create("a");
        o->SetActive(false);
        Add(o, "a");
        // Awake has not run, so the closing hooks OnDisable and OnDestroy are left out too and the
        // journal stays empty.
        Destroy(o);
        w.Step();
    }, {}},
    LifecycleCase{"DestroyComponentOnly", [](QmTest::TestWorld& w) {
        auto* o = SceneObject::Create("a");
        auto* a = Add(o, "a");
        Add(o, "b");
        w.Step();
        journal->clear();
        // Marks the component and not its object: b on the same object keeps updating, while a
        // gets no further Update and is taken down after b.LateUpdate.
        Destroy(a);
        w.Step();
    }, {"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
    // Its Start is still pending when the end of the frame destroys it.
    LifecycleCase{"DestroyedInTheFrameItWasAddedNeverStarts", [](QmTest::TestWorld& w) {
        auto* a = Add(SceneObject::Create("a"), "a");
        w.Step();
        journal->clear();
        a->onUpdate = [added = false](Recorder&) mutable {
            if (added) return;
            added = true;
            auto* o = SceneObject::Create("n");
            Add(o, "n");
            // Awake and OnEnable have already run, so their counterparts OnDisable and OnDestroy
            // still follow, after a.LateUpdate.
            Destroy(o);
        };
        w.Step();
        w.Step();
    }, {"a.Update", "n.Awake", "n.OnEnable", "a.LateUpdate", "n.OnDisable", "n.OnDestroy", "a.Update", "a.LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneObject, TransformsComposeThroughParents) {
    QmTest::TestWorld world;
    auto* p = SceneObject::Create("p");
    auto* c = SceneObject::Create("c", p);
    p->GetTransform().SetLocalPosition({10, 0, 0});
    p->GetTransform().SetLocalEulerAngles({0, 0, 90});
    p->GetTransform().SetLocalScale({2, 2, 1});
    c->GetTransform().SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1, 0) becomes (2, 0), turned by 90
    // degrees (0, 2), and moved by the parent (10, 2).
    Vec3 w = c->GetTransform().Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // A world position has to be taken back through the parent's move, turn and scale, which here
    // makes the local position (0, 5).
    c->GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(c->GetTransform().Position().x, 0, 1e-4);
    EXPECT_NEAR(c->GetTransform().Position().y, 0, 1e-4);

    // Re-parenting keeps the world position.
    auto* q = SceneObject::Create("q");
    q->GetTransform().SetLocalPosition({-3, 4, 0});
    c->SetParent(q);
    EXPECT_NEAR(c->GetTransform().Position().x, 0, 1e-4);
    // The world x of 0 less the new parent's x of -3 gives 3; q is neither turned nor scaled.
    EXPECT_NEAR(c->GetTransform().LocalPosition().x, 3, 1e-4);
    EXPECT_EQ(c->Path(), "q/c");
    EXPECT_EQ(q->Find("c"), c);
}

TEST(SceneObject, RectTransformFollowsAnchorsAndPivot) {
    QmTest::TestWorld world;
    auto* canvas = SceneObject::Create("canvas");
    auto& root = canvas->AddRectTransform();
    root.SetSize({200, 100});
    auto* child = SceneObject::Create("panel", canvas);
    auto& rt = child->AddRectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};  // stretched along the bottom edge
    rt.pivot = {0.5f, 0};
    rt.sizeDelta = {-20, 30};
    rt.anchoredPosition = {0, 5};
    // The anchors span the full parent width and no height, and sizeDelta is added to that span:
    // 200 - 20 = 180 and 0 + 30 = 30.
    EXPECT_EQ(rt.Size(), (Vec2{180, 30}));
    Rect bounds = rt.WorldRect();
    // The pivot sits at half the width, so the left edge is 0 - 180 * 0.5 = -90.
    EXPECT_NEAR(bounds.x, -90, 1e-4);
    EXPECT_NEAR(bounds.y, -45, 1e-4);  // parent bottom is -50, plus 5
    // The panel reaches from y = -45 up to -15, which takes in -30 but not 0.
    EXPECT_TRUE(rt.ContainsWorldPoint({0, -30}));
    EXPECT_FALSE(rt.ContainsWorldPoint({0, 0}));
}

TEST(SceneObject, RefusesToBecomeChildOfItsDescendant) {
    QmTest::TestWorld world;
    auto* p = SceneObject::Create("p");
    auto* c = SceneObject::Create("c", p);
    // The call must change nothing: making p a child of c would close a loop in the hierarchy. The
    // refusal is reported in the log, not by an exception.
    p->SetParent(c);
    EXPECT_EQ(c->Parent(), p);
    EXPECT_EQ(p->Parent(), nullptr);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "descendant"));
}

TEST(SceneObject, RefsReadNullAfterDestroyAndHooksThatThrowAreLogged) {
    QmTest::TestWorld world;
    auto* o = SceneObject::Create("o");
    Ref<Thrower> ref = o->AddComponent<Thrower>();
    world.Step();
    // The log entry names the type and the hook. The exception does not leave Step, and the
    // component stays in place.
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "Thrower.Start"));
    Destroy(o);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    world.Step();
    EXPECT_FALSE(ref);
}

TEST(Scene, FindByTypeIncludesInactiveWhenAsked) {
    QmTest::TestWorld world;
    auto* a = Add(SceneObject::Create("a"), "a");
    auto* hidden = SceneObject::Create("b");
    auto* b = Add(hidden, "b");
    hidden->SetActive(false);
    // By default a component on an inactive object is left out; passing true adds it.
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{a}));
    EXPECT_EQ(FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{a, b}));
}

TEST(Scene, AdditiveLoadUnloadAndPersistentObjects) {
    QmTest::TestWorld world;
    auto* keeper = SceneObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<Recorder> inLevel;
    // The callback fills the scene it is given and returns whether that worked; on false, the text
    // it put into the string says why.
    auto op = world.engine().LoadSceneAsync("Level", [&](Scene& s, std::string&) {
        inLevel = Add(SceneObject::CreateIn(s, "root"), "level");
        return true;
    });
    // Must be set before the step that would finish the load. While it is false the operation
    // waits at a progress of 0.9 and isDone stays false.
    op->allowSceneActivation = false;
    world.Step();
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    world.Step();
    ASSERT_TRUE(op->isDone);
    ASSERT_NE(world.engine().FindScene("Level"), nullptr);
    EXPECT_TRUE(inLevel);
    auto un = world.engine().UnloadSceneAsync(op->scene);
    world.Step();
    EXPECT_TRUE(un->isDone);
    // Unloading the scene destroyed the objects in it, so the Ref reads null without a Destroy
    // call.
    EXPECT_FALSE(inLevel);
    EXPECT_EQ(world.engine().FindScene("Level"), nullptr);
    EXPECT_EQ(keeper->GetScene(), &world.engine().PersistentScene());

    auto failing = world.engine().LoadSceneAsync("Broken", [](Scene&, std::string& error) {
        error = "missing pack";
        return false;
    });
    world.Step();
    // A failed load also counts as done, so a waiting caller has to look at failed as well. The
    // scene does not stay findable by name.
    EXPECT_TRUE(failing->isDone);
    EXPECT_TRUE(failing->failed);
    EXPECT_EQ(world.engine().FindScene("Broken"), nullptr);
}

// New objects must never land in a freed scene: the other loaded scene becomes the active one.
TEST(Scene, UnloadingTheActiveSceneMakesAnotherLoadedSceneActive) {
    QmTest::TestWorld world;
    Scene* first = world.engine().ActiveScene();
    auto op = world.engine().LoadSceneAsync("Level", [](Scene& s, std::string&) {
        SceneObject::CreateIn(s, "root");
        return true;
    });
    world.Step();
    ASSERT_TRUE(op->isDone);
    world.engine().UnloadSceneImmediate(first);
    EXPECT_EQ(world.engine().ActiveScene(), op->scene);
    SceneObject* made = SceneObject::Create("made");
    EXPECT_EQ(made->GetScene(), op->scene);
    // The two roots are "root" from the load callback and "made", created after the switch.
    EXPECT_EQ(op->scene->RootCount(), 2u);
}

// With the last scene unloaded none is active; an object made then gets a new scene "Main" that
// is loaded, active and listed like any other, so it is found and goes when that scene is unloaded.
TEST(Scene, WithNoSceneLeftNoneIsActiveAndANewObjectGetsAListedScene) {
    QmTest::TestWorld world;
    Engine& engine = world.engine();
    engine.UnloadSceneImmediate(engine.ActiveScene());
    EXPECT_EQ(engine.ActiveScene(), nullptr);
    EXPECT_EQ(engine.FindScene("Main"), nullptr);

    // Creating an object with no active scene is what brings "Main" into being; the lookup just
    // above still found nothing.
    Ref<Recorder> made = Add(SceneObject::Create("made"), "made");
    Scene* home = made->Object().GetScene();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(engine.ActiveScene(), home);
    EXPECT_EQ(engine.FindScene("Main"), home);
    auto loaded = engine.LoadedScenes();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), home), loaded.end());
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{made.Get()}));

    engine.UnloadSceneImmediate(home);
    // The immediate unload destroys the object within the call, so no Step is needed before the
    // Ref reads null.
    EXPECT_FALSE(made);
    EXPECT_EQ(engine.ActiveScene(), nullptr);
}

// A listener of SceneLoaded sees the new scene among the loaded ones, by name and in the list.
TEST(Scene, ASceneLoadedListenerFindsTheNewScene) {
    QmTest::TestWorld world;
    // Both results start out as failures, so the test also fails if SceneLoaded is not raised.
    Scene* byName = nullptr;
    bool listed = false;
    Subscription s = world.engine().SceneLoaded.Add([&](Scene* scene) {
        byName = world.engine().FindScene("Level");
        auto loaded = world.engine().LoadedScenes();
        listed = std::find(loaded.begin(), loaded.end(), scene) != loaded.end();
    });
    auto op = world.engine().LoadSceneAsync("Level", [](Scene&, std::string&) { return true; });
    world.Step();
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(byName, op->scene);
    EXPECT_TRUE(listed);
}

// Writes what the application tells it, and whether the engine was quitting by then.
struct AppHooks : Component {
    QM_TYPE(AppHooks)
    std::vector<std::string> heard;
    void OnApplicationFocus(bool focus) override {
        // QuitRequested is read at the moment of the call, which lets the expected text tell a
        // focus loss before the quit from one after it.
        heard.push_back(std::string(focus ? "focus" : "unfocus") + (Engine::Get().QuitRequested() ? " (quitting)" : ""));
    }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};

// Closing the game: focus goes first, while nothing is quitting yet (what saves on focus loss
// still finds everything), then the quit; a game already unfocused is not told twice.
TEST(Engine, ClosingLosesFocusFirstThenQuitsOnce) {
    struct Case {
        const char* name;
        bool unfocusedBefore, quitBefore;
        std::vector<std::string> heard;
    };
    for (const Case& c : {Case{"focused", false, false, {"unfocus", "quit"}},
                          Case{"already unfocused", true, false, {"unfocus", "quit"}},
                          Case{"quit by the game first", false, true, {"quit", "unfocus (quitting)"}}}) {
        SCOPED_TRACE(c.name);
        QmTest::TestWorld world;
        auto* hooks = SceneObject::Create("app")->AddComponent<AppHooks>();
        world.Step();
        if (c.unfocusedBefore) world.engine().SetApplicationFocus(false);
        if (c.quitBefore) world.engine().Quit();
        int focusEvents = 0;
        // Subscribed after the preparing steps, so it counts just what Close causes: none if focus
        // was already lost, otherwise one.
        Subscription s = world.engine().ApplicationFocusChanged.Add([&](bool) { ++focusEvents; });
        world.engine().Close();
        // The second call must add nothing to heard or to the focus count.
        world.engine().Close();
        EXPECT_EQ(hooks->heard, c.heard);
        EXPECT_EQ(focusEvents, c.unfocusedBefore ? 0 : 1);
        EXPECT_FALSE(world.engine().HasFocus());
        EXPECT_TRUE(world.engine().QuitRequested());
    }
}
}  // namespace
