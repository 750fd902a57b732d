// Hooks, listeners and routines that change the engine's lists while the engine walks them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Runs a chosen action from a chosen hook.
class Hooked : public Component {
public:
    QM_TYPE(Hooked)
    std::function<void()> onEnable, onDestroy, onFocus;
    // Each hook does nothing while its function is empty, so a test sets just the one it needs.
    void OnEnable() override { if (onEnable) onEnable(); }
    void OnDestroy() override { if (onDestroy) onDestroy(); }
    void OnApplicationFocus(bool) override { if (onFocus) onFocus(); }
};

class ReentryTest : public QmTest::WorldTest {};

TEST_F(ReentryTest, AHookDestroyingADescendantDuringActivationIsSafe) {
    SceneObject* root = SceneObject::Create("Root");
    // Kept inactive while the tree is built, so that OnEnable runs for the first time in the
    // SetActive call below, after the hook has been set.
    root->SetActive(false);
    SceneObject* child = SceneObject::Create("Child", root);
    SceneObject* grandchild = SceneObject::Create("Grandchild", child);
    grandchild->AddComponent<Hooked>();
    // Watches the child through its destruction: the reference turns false, where the raw pointer
    // would dangle.
    Ref<SceneObject> childRef(child);
    root->AddComponent<Hooked>()->onEnable = [child] { DestroyImmediate(child); };

    root->SetActive(true);

    EXPECT_FALSE(childRef);
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_TRUE(root->IsActiveInHierarchy());
}

TEST_F(ReentryTest, ASceneLoadedListenerMayLoadAnotherScene) {
    std::vector<std::string> loaded;
    SceneOperationPtr second;
    auto sub = world.engine().SceneLoaded.Add([&](Scene* s) {
        loaded.push_back(s->Name());
        if (s->Name() == "A") {
            // Several loads, so the list of pending loads has to grow while it is walked.
            for (int i = 0; i < 8; ++i) world.engine().LoadSceneAsync("B" + std::to_string(i), {});
            second = world.engine().LoadSceneAsync("C", {});
        }
    });
    auto first = world.engine().LoadSceneAsync("A", {});
    world.Step();
    // A finishes in the first step; the nine loads its listener asked for are done by the second.
    world.Step();

    EXPECT_TRUE(first->isDone);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isDone);
    EXPECT_NE(world.engine().FindScene("C"), nullptr);
    // A, B0 to B7 and C: 1 + 8 + 1 = 10 calls, so no scene is announced twice or left out.
    EXPECT_EQ(loaded.size(), 10u);
}

// Three loads in different states share the pending list: Held waits for permission, Free
// completes, and Extra is added while Free is being announced. Removing the finished one must not
// drop or complete either of the others.
TEST_F(ReentryTest, ALoadHeldBackStaysPendingWhileAnotherLoadsOne) {
    auto held = world.engine().LoadSceneAsync("Held", {});
    held->allowSceneActivation = false;
    SceneOperationPtr extra;
    auto sub = world.engine().SceneLoaded.Add([&](Scene* s) {
        if (s->Name() == "Free") extra = world.engine().LoadSceneAsync("Extra", {});
    });
    world.engine().LoadSceneAsync("Free", {});
    world.Step();
    ASSERT_TRUE(extra);
    EXPECT_FALSE(held->isDone);
    world.Step();
    EXPECT_TRUE(extra->isDone);
    held->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(held->isDone);
}

TEST_F(ReentryTest, UnloadingASceneWhoseRootDestroysAnotherRootIsSafe) {
    Scene& scene = world.engine().CreateScene("Level");
    // The scene is created directly and not through a load, so the test marks it as loaded itself.
    scene.loaded = true;
    SceneObject* a = SceneObject::CreateIn(scene, "A");
    SceneObject* b = SceneObject::CreateIn(scene, "B");
    SceneObject* c = SceneObject::CreateIn(scene, "C");
    Ref<SceneObject> cRef(c);
    // Destroying A removes two more roots while the unload is going through them, so a list of raw
    // pointers taken beforehand would lead to dead objects.
    a->AddComponent<Hooked>()->onDestroy = [b, c] {
        DestroyImmediate(b);
        DestroyImmediate(c);
    };
    b->AddComponent<Hooked>();
    c->AddComponent<Hooked>();

    world.engine().UnloadSceneImmediate(&scene);

    EXPECT_FALSE(cRef);
    EXPECT_EQ(world.engine().FindScene("Level"), nullptr);
}

TEST_F(ReentryTest, AFocusHookDestroyingAnotherComponentIsSafe) {
    SceneObject* o = SceneObject::Create("O");
    auto* first = o->AddComponent<Hooked>();
    auto* second = o->AddComponent<Hooked>();
    int secondCalls = 0;
    second->onFocus = [&] { ++secondCalls; };
    // The first hook removes the component that is next in line, so the engine must notice that it
    // is gone before calling its hook; the count of 0 below proves it did.
    first->onFocus = [second] { DestroyImmediate(second); };
    world.Step();

    world.engine().SetApplicationFocus(false);

    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(o->ComponentCount(), 1u);
}

// A routine whose sub-routine ends its owner in its first step must not carry on.
class NestedOwner : public Component {
public:
    QM_TYPE(NestedOwner)
    bool* resumedAfter = nullptr;
    bool destroyOwner = false;
    Routine Child() {
        // Destroys the object this routine's component belongs to, so nothing after this line may
        // touch a member; co_return is all that follows.
        if (destroyOwner) DestroyImmediate(&Object());
        else StopAllRoutines();
        co_return;
    }
    // The flag lives in the test and not in the component, so it can still be read after the owner
    // is gone.
    Routine Parent(bool* flag) {
        co_await Child();
        *flag = true;  // must never run: the routine was stopped
    }
};

TEST_F(ReentryTest, ARoutineStoppedByItsSubRoutinesFirstStepDoesNotResume) {
    // Runs both ways of ending the parent from inside its child: stopping the routines while the
    // owner lives, and destroying the owner outright.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "owner destroyed" : "routines stopped");
        SceneObject* o = SceneObject::Create("Owner");
        auto* c = o->AddComponent<NestedOwner>();
        c->destroyOwner = destroy;
        bool resumed = false;
        c->StartRoutine(c->Parent(&resumed));
        world.Step(2);
        EXPECT_FALSE(resumed);
        EXPECT_EQ(world.engine().Routines().RunningCount(), 0u);
        // In the stopped case the owner is still there and has to be removed by hand; in the other
        // the routine has already destroyed it.
        if (!destroy) DestroyImmediate(o);
    }
}

}  // namespace
