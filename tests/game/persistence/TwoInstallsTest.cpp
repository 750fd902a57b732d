// Two installs of the real executable with their own data directories and one saved-games
// account behave like two devices: the second reaches the choice between the copies, and after
// the choice and the next save both start in sync.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "game/persistence/GameProcess.h"

namespace {
namespace fs = std::filesystem;

class TwoInstalls : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("quillmere-installs-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::unique_ptr<QmTest::GameProcess> Run(const std::string& install) {
        auto game = std::make_unique<QmTest::GameProcess>(
            root / install, fs::path(QM_SOURCE_DIR) / "tests" / "game" / "persistence" / "fixtures" / "SaveLoop",
            std::vector<std::string>{"SAVEDGAMES_ACCOUNTFOLDER=" + (root / "account").string(), "SAVE_CIPHERPASSWORD=lantern"});
        EXPECT_TRUE(game->Started());
        return game;
    }
    // The step the save holds, from what the soak says when it starts one more step.
    static int Progress(QmTest::GameProcess& game) {
        game.Send("saves.soak 1 0");
        EXPECT_TRUE(game.WaitFor("soak resumes after step"));
        static const std::regex resumes(R"(soak resumes after step (\d+))");
        for (const auto& line : game.Lines()) {
            std::smatch m;
            if (std::regex_search(line, m, resumes)) return std::stoi(m[1]);
        }
        return -1;
    }

    fs::path root;
};

TEST_F(TwoInstalls, TheSecondReachesTheChoiceAndBothEndInSync) {
    for (const char* choice : {"cloud", "local"}) {
        SCOPED_TRACE(choice);
        fs::remove_all(root);
        fs::create_directories(root);
        {
            auto a = Run("A");
            ASSERT_TRUE(a->WaitFor("Cloud data null or guid is null. Auto sync on."));
            a->Send("saves.soak 3 20");
            ASSERT_TRUE(a->WaitFor("soak step 3 saved"));
            ASSERT_TRUE(a->WaitFor("SaveCallback Success!"));
            EXPECT_EQ(a->Finish(), 0);
        }
        {
            auto b = Run("B");
            ASSERT_TRUE(b->WaitFor("Saves not synced! needs sync by user"));
            b->Send("saves.syncState");
            ASSERT_TRUE(b->WaitFor("Sync status: NeedsSyncByUser"));
            b->Send(std::string("saves.choose ") + choice);
            ASSERT_TRUE(b->WaitFor("[Cloud Save]: Data synced!"));
            b->Send("saves.save now");
            ASSERT_TRUE(b->WaitFor("SaveCallback Success!"));
            EXPECT_EQ(b->Finish(), 0);
        }
        {
            auto b = Run("B");
            ASSERT_TRUE(b->WaitFor("Saves synced successfully!"));
            EXPECT_EQ(Progress(*b), std::string(choice) == "cloud" ? 3 : 0);
            EXPECT_EQ(b->Finish(), 0);
        }
        auto a = Run("A");
        if (std::string(choice) == "cloud") {
            ASSERT_TRUE(a->WaitFor("Saves synced successfully!")) << "the device whose copy was chosen is in sync";
        } else {
            // The player set this device's progress aside on the other one: it is asked once,
            // and choosing the cloud copy joins the line of play.
            ASSERT_TRUE(a->WaitFor("Saves not synced! needs sync by user"));
            a->Send("saves.choose cloud");
            a->Send("saves.save now");
            ASSERT_TRUE(a->WaitFor("SaveCallback Success!"));
            EXPECT_EQ(a->Finish(), 0);
            a = Run("A");
            ASSERT_TRUE(a->WaitFor("Saves synced successfully!"));
            auto b = std::move(a);
            b->Finish();
            auto b2 = Run("B");
            ASSERT_TRUE(b2->WaitFor("Saves synced successfully!"));
            b2->Finish();
            continue;
        }
        a->Finish();
    }
}

}  // namespace
