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
    void OnEnable() override { if (onEnable) onEnable(); }
    void OnDestroy() override { if (onDestroy) onDestroy(); }
    void OnApplicationFocus(bool) override { if (onFocus) onFocus(); }
};

class ReentryTest : public QmTest::WorldTest {};

TEST_F(ReentryTest, AHookDestroyingADescendantDuringActivationIsSafe) {
    SceneObject* root = SceneObject::Create("Root");
    root->SetActive(false);
    SceneObject* child = SceneObject::Create("Child", root);
    SceneObject* grandchild = SceneObject::Create("Grandchild", child);
    grandchild->AddComponent<Hooked>();
    Ref<SceneObject> childRef(child);
    root->AddComponent<Hooked>()->onEnable = [child] { DestroyImmediate(child); };

    root->SetActive(true);

    EXPECT_FALSE(childRef);
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_TRUE(root->IsActiveInHierarchy());
}

}  // namespace
