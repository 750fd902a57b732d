/*
 * Checks the small record that keeps a hidden object's state in a save: the number each state is
 * stored as, the JSON text written and read, and which numbers may be restored. Reading does not
 * fail on bad text but leaves -1, which the validity check then refuses.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/episodes/HiddenObjectSaveData.h"
#include "game/episodes/IHiddenObject.h"

using namespace Quillmere;
using States = HiddenObjectStates;

TEST(HiddenObjectSaveData, MapsEveryStateToTheStateItComesBackIn) {
    struct Case {
        States state;
        int saved;
    };
    // States on the way to another are saved as the one they lead to: WillAvailable as 3,
    // WillCollected as 5. A value outside the enum falls back to 0.
    const Case cases[] = {{States::NULL_, 0},         {States::NotAvailable, 1},  {States::WillAvailable, 3},
                          {States::Available, 3},     {States::WillCollected, 5}, {States::Collected, 5},
                          {static_cast<States>(9), 0}};
    for (const Case& c : cases) EXPECT_EQ(SaveMappedState(c.state), c.saved) << static_cast<int>(c.state);
}

TEST(HiddenObjectSaveData, WritesAndReadsTheOneFieldRecord) {
    EXPECT_EQ(HiddenObjectSaveData(States::Available).DeserializeData(), R"({"ST":3})");
    EXPECT_EQ(HiddenObjectSaveData().DeserializeData(), R"({"ST":0})");
    EXPECT_EQ(HiddenObjectSaveData(std::string(R"({"ST":5})")).ST, 5);
    EXPECT_EQ(HiddenObjectSaveData(std::string(R"({ "ST" : 1, "extra": true })")).ST, 1);
}

TEST(HiddenObjectSaveData, TextsWithoutAWholeNumberStLeaveMinusOne) {
    for (const char* text : {"", "not json", "[3]", "{}", R"({"S":3})", R"({"ST":"3"})", R"({"ST":3.5})",
                             R"({"ST":99999999999})", "{\"ST\":"}) {
        HiddenObjectSaveData record{std::string(text)};
        EXPECT_EQ(record.ST, -1) << text;
        EXPECT_FALSE(IsSavedStateValid(record.ST)) << text;
    }
    // Zero is refused although a default record writes it, so such a record restores nothing.
    for (int v : {0, 6, -1}) EXPECT_FALSE(IsSavedStateValid(v)) << v;
    for (int v = 1; v <= 5; ++v) EXPECT_TRUE(IsSavedStateValid(v)) << v;
}
