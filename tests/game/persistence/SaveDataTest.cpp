/*
 * Tests the save data in memory: typed preferences, lists of entries looked up by class and id,
 * the registry that builds entries by name, and the older values kept in the device's preference
 * store. A preference getter answers from the save first, then from the device store, then from
 * the caller's default, and it stores what it found, so the order of reads and writes matters in
 * these tests. Two small entry classes, one derived from the other, show where lookups go by exact
 * class.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/fixtures/GameWorld.h"
#include "game/persistence/BaseSaveData.h"
#include "game/persistence/PlayerPrefsSafe.h"
#include "game/persistence/SaveManager.h"
#include "platform/store/PreferenceStore.h"

using VeskSaveSystem::BaseSaveData;
using VeskSaveSystem::PlayerPrefsSafe;
using VeskSaveSystem::SaveManager;

namespace {

struct Calendar : BaseSaveData::Data {
    QM_SAVE_ENTRY("Tests.Calendar")
    int Week = 0;
};
// Adds no fields. It differs from its base only in class and registered name, which is enough to
// tell whether a lookup matches the exact class or accepts a subclass.
struct SpecialCalendar : Calendar {
    QM_SAVE_ENTRY("Tests.SpecialCalendar")
};
QM_REGISTER_SAVE_ENTRY(Calendar);
QM_REGISTER_SAVE_ENTRY(SpecialCalendar);

using SaveData = QmTest::GameTest;

TEST_F(SaveData, GetterStoresItsDefault) {
    auto& prefs = game.Prefs();
    EXPECT_EQ(prefs.GetInt("Coins", 0), 0);
    // The first read stored 0 under the key, so the new default of 5 is not used.
    EXPECT_EQ(prefs.GetInt("Coins", 5), 0);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Speed", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Speed", 9), 1.5f);
    EXPECT_EQ(prefs.GetString("Date", "x"), "x");
    EXPECT_EQ(prefs.GetString("Date", "y"), "x");
    EXPECT_TRUE(prefs.GetBool("Flag", true));
    EXPECT_TRUE(prefs.GetBool("Flag", false));
    // Only getters have touched this key, so its presence proves that reading a missing key writes
    // it.
    EXPECT_TRUE(prefs.HasKey("Coins"));
}

TEST_F(SaveData, TypesAreSeparateNameSpacesAndDeleteRemovesAll) {
    auto& prefs = game.Prefs();
    prefs.SetInt("K", 3);
    prefs.SetString("K", "three");
    EXPECT_EQ(prefs.GetInt("K"), 3);
    EXPECT_EQ(prefs.GetString("K"), "three");
    EXPECT_TRUE(prefs.HasKey("K"));
    prefs.DeleteKey("K");
    EXPECT_FALSE(prefs.HasKey("K"));
    // Every name space: a bool or a float alone under a key goes too.
    prefs.SetBool("OnlyBool", true);
    prefs.SetFloat("OnlyFloat", 1.5f);
    prefs.DeleteKey("OnlyBool");
    prefs.DeleteKey("OnlyFloat");
    EXPECT_FALSE(prefs.HasKey("OnlyBool"));
    EXPECT_FALSE(prefs.HasKey("OnlyFloat"));
    // Looks at the map itself, because a deleted key must leave no entry behind there.
    EXPECT_TRUE(prefs.boolData.empty());
    // The deleted key falls back to the default 8, and this read stores it again. That is why
    // DeleteAll below has an int to remove as well as the bool.
    EXPECT_EQ(prefs.GetInt("K", 8), 8);
    prefs.SetBool("B", true);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("B"));
    EXPECT_FALSE(prefs.HasKey("K"));
}

TEST_F(SaveData, GetDataMatchesTheExactClassAndAppendsOnce) {
    BaseSaveData save;
    auto a = save.GetData<Calendar>();
    EXPECT_EQ(save.GetData<Calendar>(), a);
    EXPECT_EQ(save.AllDatas.size(), 1u);
    auto special = save.GetData<SpecialCalendar>();  // a subclass is not the base class's entry
    // Both pointers are brought to the base type so that they can be compared; different addresses
    // mean two separate entries.
    EXPECT_NE(std::static_pointer_cast<Calendar>(special), a);
    EXPECT_EQ(save.AllDatas.size(), 2u);
    auto one = save.GetData<Calendar>("one");
    auto two = save.GetData<Calendar>("two");
    EXPECT_NE(one, two);
    EXPECT_EQ(two->ID, "two");
    EXPECT_EQ(save.GetData<Calendar>("one"), one);
    // Four entries: the Calendar without an id, the SpecialCalendar, "one" and "two". Repeated
    // lookups added nothing.
    EXPECT_EQ(save.AllDatas.size(), 4u);
}

TEST_F(SaveData, SetDataWithASubclassReplacesTheEntryOfTheNamedClass) {
    BaseSaveData save;
    auto plain = save.GetData<Calendar>();
    auto special = save.GetData<SpecialCalendar>();
    auto replacement = std::make_shared<SpecialCalendar>();
    replacement->Week = 4;
    // The template argument picks the entry to replace, not the object's own class. The Calendar
    // at index 0 gives way to a SpecialCalendar, while the SpecialCalendar already at index 1
    // stays.
    save.SetData<Calendar>(replacement);
    ASSERT_EQ(save.AllDatas.size(), 2u);
    EXPECT_EQ(save.AllDatas[0], replacement);
    EXPECT_EQ(save.AllDatas[1], special);
    // With an id: sets the id, replaces the matching entry or appends.
    auto level = std::make_shared<Calendar>();
    save.SetData<Calendar>(level, "Level1");
    EXPECT_EQ(level->ID, "Level1");
    EXPECT_EQ(save.AllDatas.size(), 3u);
    auto again = std::make_shared<Calendar>();
    save.SetData<Calendar>(again, "Level1");
    EXPECT_EQ(save.AllDatas.size(), 3u);
    // The save shares ownership of the object it was given, so the lookup returns that same
    // pointer and not a copy.
    EXPECT_EQ(save.GetData<Calendar>("Level1"), again);
}

TEST_F(SaveData, LikePlayerPrefsIsTheEntryWithIdPlayerPrefs) {
    BaseSaveData save;
    auto& prefs = save.LikePlayerPrefs();
    EXPECT_EQ(prefs.ID, "PlayerPrefs");
    // Comparing addresses shows that a second call finds the existing entry; a new one would lose
    // the preferences set through the first reference.
    EXPECT_EQ(&save.LikePlayerPrefs(), &prefs);
    EXPECT_EQ(save.AllDatas.size(), 1u);
}

TEST_F(SaveData, ManagerReportsAccessBeforeALoadAndStillServes) {
    auto* manager = SaveManager::Instance();
    // With -1 the manager counts as not loaded: access is logged as an exception, yet a usable
    // entry still comes back, so callers need no null check for this case.
    manager->successfullyLoaded = -1;
    auto entry = SaveManager::GetData<Calendar>();
    EXPECT_NE(entry, nullptr);
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Exception, "Attempt to GET a save when successfullyLoaded = -1"));
    SaveManager::SetData<Calendar>(std::make_shared<Calendar>());
    EXPECT_TRUE(world.log().Contains("Attempt to SET a save when successfullyLoaded = -1"));
    manager->successfullyLoaded = 1;
    // The earlier reports must go first, or the count of exceptions below would include them.
    world.log().Clear();
    SaveManager::GetData<Calendar>("x");
    EXPECT_EQ(world.log().Count(Platform::LogLevel::Exception), 0u);
}

TEST_F(SaveData, EntryClassesAreRegisteredByStableName) {
    EXPECT_TRUE(VeskSaveSystem::SaveEntryRegistry::Has("VeskSaveSystem.BaseSaveData+LikePlayerPrefsData"));
    EXPECT_TRUE(VeskSaveSystem::SaveEntryRegistry::Has("Quillmere.CarrierLevelEpisode+NewLevelSaveData"));
    auto made = VeskSaveSystem::SaveEntryRegistry::Create("Tests.SpecialCalendar");
    ASSERT_NE(made, nullptr);
    // Create returns the general entry type; the cast proves that the object behind it is the
    // registered subclass.
    EXPECT_NE(std::dynamic_pointer_cast<SpecialCalendar>(made), nullptr);
    EXPECT_EQ(made->SaveEntryName(), "Tests.SpecialCalendar");
    // An unknown name builds nothing, so a reader can refuse it.
    EXPECT_EQ(VeskSaveSystem::SaveEntryRegistry::Create("Tests.Nobody"), nullptr);
    EXPECT_FALSE(VeskSaveSystem::SaveEntryRegistry::Has("Tests.Nobody"));
    // A name is given to one class only: a second class under it is refused with an error.
    EXPECT_FALSE(VeskSaveSystem::SaveEntryRegistry::Register("Tests.Calendar", [] { return std::make_shared<SpecialCalendar>(); }));
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "\"Tests.Calendar\" is taken"));
    EXPECT_NE(std::dynamic_pointer_cast<Calendar>(VeskSaveSystem::SaveEntryRegistry::Create("Tests.Calendar")), nullptr);
    // After the refused registration the name must still build the first class. The line above
    // alone would not show this, since a SpecialCalendar also passes a cast to Calendar.
    EXPECT_EQ(std::dynamic_pointer_cast<SpecialCalendar>(VeskSaveSystem::SaveEntryRegistry::Create("Tests.Calendar")), nullptr);
    EXPECT_FALSE(VeskSaveSystem::SaveEntryRegistry::Register("", [] { return std::make_shared<Calendar>(); }));
    auto names = VeskSaveSystem::SaveEntryRegistry::Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(SaveData, LegacyValuesFillMissingKeysOnce) {
    auto& device = Platform::PreferenceStore::Current();
    PlayerPrefsSafe safe;
    // The device values must be in place before the first read through the preferences, because
    // that read stores its result and later reads no longer look at the device.
    safe.SetInt("Gems", 42);
    safe.SetFloat("Volume", 0.25f);
    safe.SetInt("Tutorial", 1);
    device.SetInt("Plain", 7);
    device.SetString("Name", "Ada");
    auto& prefs = game.Prefs();
    EXPECT_EQ(prefs.GetInt("Gems", 0), 42);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Volume", 1), 0.25f);
    // The device store holds this flag as the int 1, and the bool getter turns it into true.
    EXPECT_TRUE(prefs.GetBool("Tutorial", false));
    EXPECT_EQ(prefs.GetInt("Plain", 0), 7);
    EXPECT_EQ(prefs.GetString("Name", ""), "Ada");
    // Stored in the save: a later change of the device store changes nothing.
    safe.SetInt("Gems", 1);
    EXPECT_EQ(prefs.GetInt("Gems", 0), 42);
}

TEST_F(SaveData, TamperedLegacyValueCountsAsAbsent) {
    auto& device = Platform::PreferenceStore::Current();
    PlayerPrefsSafe safe;
    safe.SetInt("Gems", 42);
    EXPECT_TRUE(safe.HasKey("Gems"));
    std::string valueKey = PlayerPrefsSafe::Digest("Gems");
    // Flipping this bit in the masked value flips it in the real one too: 42 becomes 58. The
    // companion hash still belongs to 42, so the pair no longer matches.
    device.SetInt(valueKey, device.GetInt(valueKey) ^ 0x10);  // someone edited the value
    EXPECT_FALSE(safe.HasKey("Gems"));
    EXPECT_EQ(safe.GetInt("Gems", -1), -1);
    EXPECT_EQ(game.Prefs().GetInt("Gems", 3), 3);
    safe.SetInt("Other", 5);
    // The companion lives under the digest of the prefix plus the key. The value itself is
    // untouched here, but without its companion it counts as absent.
    device.DeleteKey(PlayerPrefsSafe::Digest(PlayerPrefsSafe::Options::FromSettings().Prefix + "Other"));
    EXPECT_FALSE(safe.HasKey("Other"));  // companion missing
}

TEST_F(SaveData, LegacyLayoutUsesDigestMaskAndSettings) {
    EXPECT_EQ(PlayerPrefsSafe::Digest("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    auto options = PlayerPrefsSafe::Options::FromSettings();
    EXPECT_NE(options.Mask, 0u);
    // The prefix must not be empty, since the value and its companion hash would then share one
    // digest and overwrite each other.
    EXPECT_EQ(options.Prefix.size(), 1u);
    Platform::PreferenceStore store(world.dataDir() / "other.json");
    PlayerPrefsSafe safe(store, {0x0F0F0F0Fu, "p", 16777619u});
    safe.SetInt("Lives", 3);
    // The value is stored masked under the digest of the bare key: 3 ^ 0x0F0F0F0F is 0x0F0F0F0C.
    // The companion holds the hash of the unmasked 3.
    EXPECT_EQ(store.GetInt(PlayerPrefsSafe::Digest("Lives")), static_cast<int>(3u ^ 0x0F0F0F0Fu));
    EXPECT_EQ(static_cast<uint32_t>(store.GetInt(PlayerPrefsSafe::Digest("pLives"))), safe.Hash(3));
    PlayerPrefsSafe otherMask(store, {0x1u, "p", 16777619u});
    // Read with mask 1, the stored 0x0F0F0F0C becomes 0x0F0F0F0D, whose hash differs from the
    // companion's, so changing the mask makes existing values unreadable.
    EXPECT_FALSE(otherMask.HasKey("Lives"));
}

}  // namespace
