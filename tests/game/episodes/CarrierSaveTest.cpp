/*
 * Plays a carrier episode, saves it and builds it again on the same LevelWorld to see which object
 * states survive. RaiseSaveStarted turns the live states into one text per savable object in
 * EpisodeData.Datas, and the next InitCarrier applies those texts by position, then leaves the
 * record holding the current states. State changes therefore have to come before the save, and
 * edits to the record before InitCarrier. Texts from another counter value or for another number
 * of objects are dropped. The last test uses the same fixture to check which template a counter
 * value plays.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelWorld.h"
#include "platform/assets/Field.h"

using namespace Quillmere;
using QmTest::LevelWorld;
using States = HiddenObjectStates;
using Record = CarrierLevelEpisode::NewLevelSaveData;

namespace {
// The record as the save file holds it, read back into a new entry: what a restart sees.
std::shared_ptr<Record> RoundTrip(Record& record) {
    Platform::FieldContext write;
    Platform::Json json = Platform::WriteDescribed(record, write);
    // Reading into a new Record means that a field missing from the JSON shows up with its default
    // and not with the value it had before the save.
    auto back = std::make_shared<Record>();
    Platform::FieldContext read;
    Platform::ReadDescribed(json, *back, read);
    EXPECT_TRUE(read.errors.empty());
    return back;
}

// Moves every local id and reference of a copied object tree out of the way of the original's.
void ShiftIds(Platform::Json& j, int by) {
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            // Ids and refs move by the same amount, so links within the copy still meet: by 1000,
            // id 12 and ref 12 both become 1012. A ref that points outside the copied tree would
            // move too and lose its target.
            if ((key == "id" || key == "ref") && value.is_number_integer()) value = value.get<int>() + by;
            else ShiftIds(value, by);
        }
    } else if (j.is_array()) {
        for (auto& e : j) ShiftIds(e, by);
    }
}
}  // namespace

TEST(CarrierSave, ARestartMidEpisodeRestoresFoundObjectsAndTheSpawnerState) {
    LevelWorld w;
    w.InitCarrier();
    w.Object("Apple1")->Collect();
    w.PlayChest();
    EXPECT_EQ(w.Object("Pear2")->CurrentState(), States::Available);
    VeskSaveSystem::SaveManager::Instance()->RaiseSaveStarted();
    // The order is Apple1, Apple2, Pear1, Pear2, chest. Apple1 was collected (5), the other
    // pictures are available (3), Pear2 only because the chest was played, and the chest keeps its
    // own state under "S".
    EXPECT_EQ(w.Record()->EpisodeData.Datas,
              (std::vector<std::string>{R"({"ST":5})", R"({"ST":3})", R"({"ST":3})", R"({"ST":3})", R"({"S":3})"}));

    auto restored = RoundTrip(*w.Record());
    EXPECT_EQ(restored->ID, "Meadow");
    EXPECT_TRUE(restored->OldDataSynced);
    // Replaces the live record, so the InitCarrier below sees only what came through the JSON.
    VeskSaveSystem::SaveManager::SetData<Record>(restored, "Meadow");
    w.InitCarrier();  // a new instance of the same template for the same counter
    w.world().Step();
    EXPECT_EQ(w.Object("Apple1")->CurrentState(), States::Collected);
    EXPECT_EQ(w.Object("Apple2")->CurrentState(), States::Available);
    EXPECT_EQ(w.Object("Pear2")->CurrentState(), States::Available);
    EXPECT_EQ(w.Chest()->CurrentState, OnceSpawner::States::Played);
    EXPECT_EQ(w.so->CurrentEpisode(), 0);
    EXPECT_EQ(w.episode()->CollectedObjectCount(), 1);
}

// The states are read only after the rebuild and a step, so this fixes the end result and not
// whether the save or the restore finishes them.
TEST(CarrierSave, HalfWayStatesComeBackFinished) {
    LevelWorld w;
    w.InitCarrier();
    w.Object("Apple1")->SetState(States::WillCollected);
    w.Object("Pear2")->SetState(States::WillAvailable);
    VeskSaveSystem::SaveManager::Instance()->RaiseSaveStarted();
    w.InitCarrier();
    w.world().Step();
    EXPECT_EQ(w.Object("Apple1")->CurrentState(), States::Collected);
    EXPECT_EQ(w.Object("Pear2")->CurrentState(), States::Available);
}

TEST(CarrierSave, AWonEpisodesTextsAreDiscardedWhenTheCounterMoves) {
    LevelWorld w;
    w.level->CarrierPrefabs.resize(1);  // every counter value plays the same template
    w.InitCarrier();
    w.PlayChest();
    for (HiddenObjectBehaviour* o : w.episode()->AvailableObjects()) o->Collect();
    EXPECT_EQ(w.episode()->CollectedObjectCount(), 4);
    // The win: the counter moves on, and an autosave comes before the next episode is built.
    w.so->SetCurrentEpisode(1);
    VeskSaveSystem::SaveManager::Instance()->RaiseSaveStarted();
    // The counter is already 1, but the objects that were saved still belong to episode 0. If the
    // index moved with the counter here, the next InitCarrier would take these found texts for its
    // own and start with four objects collected.
    EXPECT_EQ(w.Record()->SavedEpisodeIndex, 0);
    w.InitCarrier();
    EXPECT_EQ(w.episode()->CollectedObjectCount(), 0);
    EXPECT_EQ(w.Object("Pear2")->CurrentState(), States::NotAvailable);
    EXPECT_EQ(w.Record()->SavedEpisodeIndex, 1);
    VeskSaveSystem::SaveManager::Instance()->RaiseSaveStarted();
    w.world().Step();
    EXPECT_EQ(w.Record()->EpisodeData.Datas[0], R"({"ST":3})");
}

TEST(CarrierSave, ATemplateWithOneMoreSavableObjectIgnoresTheOldTexts) {
    LevelWorld w;
    w.InitCarrier();
    w.Object("Apple1")->Collect();
    VeskSaveSystem::SaveManager::Instance()->RaiseSaveStarted();
    ASSERT_EQ(w.Record()->EpisodeData.Datas.size(), 5u);

    Platform::Template edited = *LevelWorld::Template("Meadow.Episode0");
    edited.name = "Meadow.Episode0b";
    Platform::Json extra = edited.root["children"][0];
    extra["name"] = "Apple3";
    // Without new ids, Apple3 would share those of the child it was copied from within one
    // template.
    ShiftIds(extra, 1000);
    edited.root["children"].push_back(extra);
    Platform::Assets::Get().AddTemplate(edited);
    w.level->CarrierPrefabs[0] = LevelWorld::Template("Meadow.Episode0b");
    w.InitCarrier();
    // Apple1's old text said collected. With 5 texts for 6 objects a position no longer tells
    // whose text it is, so none is applied, not even those that would still fit.
    EXPECT_EQ(w.Object("Apple1")->CurrentState(), States::Available);
    EXPECT_TRUE(w.world().log().Contains(Platform::LogLevel::Warning, "5 saved texts for 6 savable objects"));
    EXPECT_EQ(w.Record()->EpisodeData.Datas.size(), 6u);  // overwritten by the current states
}

TEST(CarrierSave, ACorruptTextKeepsTheObjectFindableAndTheOthersRestore) {
    LevelWorld w;
    w.InitCarrier();
    w.Object("Apple2")->Collect();
    VeskSaveSystem::SaveManager::Instance()->RaiseSaveStarted();
    w.Record()->EpisodeData.Datas[0] = "{oops";
    // Unlike entry 0, this one parses, but its state doesn't leave Pear1 findable. Entry 1 stays
    // intact between the two, which shows that a bad text doesn't stop the ones after it.
    w.Record()->EpisodeData.Datas[2] = R"({"ST":0})";
    w.InitCarrier();
    EXPECT_EQ(w.Object("Apple1")->CurrentState(), States::Available);
    EXPECT_EQ(w.Object("Apple2")->CurrentState(), States::Collected);
    EXPECT_EQ(w.Object("Pear1")->CurrentState(), States::Available);
    // No save was raised since the edit, so it was InitCarrier that wrote the current state over
    // the corrupt text.
    EXPECT_EQ(w.Record()->EpisodeData.Datas[0], R"({"ST":3})");
}

TEST(CarrierSave, NothingIsSavedWhenSaveablesMapsIsOff) {
    LevelWorld w;
    w.gameManager->SaveablesMaps = false;
    w.InitCarrier();
    w.Object("Apple1")->Collect();
    VeskSaveSystem::SaveManager::Instance()->RaiseSaveStarted();
    EXPECT_TRUE(w.Record()->EpisodeData.Datas.empty());
}

TEST(CarrierSave, TwelveTemplatesWithNineEpisodesPlayTemplateNineAtCounterNine) {
    LevelWorld w;
    w.level->CarrierPrefabs.clear();
    for (int i = 0; i < 12; ++i) {
        Platform::Template t;
        t.name = "Meadow.T" + std::to_string(i);
        t.root = {{"name", "T" + std::to_string(i)}, {"components", {{{"type", "CarrierLevelEpisode"}}}}};
        Platform::Assets::Get().AddTemplate(t);
        w.level->CarrierPrefabs.push_back(LevelWorld::Template(t.name));
    }
    w.so->EpisodesCount = 9;
    w.so->RepeatEpisodesAt = 1;
    struct Case {
        int counter;
        int played;
    };
    // Counters below 12 play their own template, even 9 and 11, which lie past EpisodesCount. From
    // 12 on the level repeats templates 1 to 11, as 1 + (counter - 12) % 11: 12 gives 1, 22 gives
    // 11 and 23 gives 1 again. Template 0 doesn't come back.
    for (Case c : {Case{0, 0}, Case{8, 8}, Case{9, 9}, Case{11, 11}, Case{12, 1}, Case{22, 11}, Case{23, 1}}) {
        w.so->SetCurrentEpisode(c.counter);
        w.InitCarrier();
        EXPECT_EQ(w.level->CarrierEpisodeIndex(), c.played) << c.counter;
        EXPECT_EQ(w.episode()->Object().Name(), "T" + std::to_string(c.played)) << c.counter;
    }
    w.so->SetCurrentEpisode(9);
    EXPECT_EQ(w.so->CarrierEpisodeIndex(), 1);  // the definition's own index wraps by EpisodesCount
}
