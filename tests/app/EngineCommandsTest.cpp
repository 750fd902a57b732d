/*
 * Runs the engine's console commands as typed text and checks both the printed answer and the
 * effect on the engine, in one world whose state carries over from step to step.
 */
#include <gtest/gtest.h>

#include "app/EngineCommands.h"
#include "platform/services/DevConsole.h"
#include "support/TestWorld.h"

namespace {
using Platform::DevConsole;

TEST(EngineCommands, ListSceneObjectsAndSetTime) {
    QmTest::TestWorld world;
    auto commands = Quillmere::App::RegisterEngineCommands();
    Platform::SceneObject::Create("Panel", Platform::SceneObject::Create("Canvas"));
    auto& console = DevConsole::Current();

    EXPECT_NE(console.Execute("scenes").Output.find("Main: Canvas"), std::string::npos);
    auto tree = console.Execute("object Canvas/Panel");
    EXPECT_NE(tree.Output.find("\"name\":\"Panel\""), std::string::npos) << tree.Output;
    EXPECT_NE(console.Execute("object Canvas/Nope").Output.find("nothing at \"Canvas/Nope\""), std::string::npos);

    console.Execute("timescale 0.5");
    EXPECT_DOUBLE_EQ(world.engine().Time().timeScale, 0.5);
    // The 0.5 set above must survive these lines, so a refused value that still reset the scale
    // would show. "2x" starts with a valid number and is refused for what follows it.
    for (const char* bad : {"timescale", "timescale fast", "timescale -1", "timescale 2x"}) {
        EXPECT_NE(console.Execute(bad).Output.find("give a number"), std::string::npos) << bad;
        EXPECT_DOUBLE_EQ(world.engine().Time().timeScale, 0.5) << bad;
    }
    world.Step(3);
    EXPECT_NE(console.Execute("time").Output.find("frame 3"), std::string::npos);
}
}  // namespace
