/*
 * Answers the getters from the save's own four dictionaries and fills those on a miss. Ints,
 * floats and bools then go through Legacy, which asks PlayerPrefsSafe and after it the device
 * preferences; strings ask the device preferences alone. Whatever comes out, the default included,
 * is stored with Set, so the older stores are not asked again for that key and type until it is
 * deleted.
 */
#include "game/persistence/LikePlayerPrefsData.h"

#include "game/persistence/PlayerPrefsSafe.h"
#include "platform/store/PreferenceStore.h"

namespace VeskSaveSystem {
QM_REGISTER_SAVE_ENTRY(BaseSaveData::LikePlayerPrefsData);

namespace {
// A value of an earlier version of the game: the tamper-checked store first, then a plain
// device preference of the same name.
template <class T, class SafeGet, class PlainGet>
T Legacy(const std::string& key, T value, SafeGet safeGet, PlainGet plainGet) {
    if (!BaseSaveData::LikePlayerPrefsData::CheckOriginalPlayerPrefsKeys) return value;
    PlayerPrefsSafe safe;
    // HasKey is true only for an entry whose check value matches, so one that fails its check
    // counts as absent and the search moves on to the plain preference.
    if (safe.HasKey(key)) return safeGet(safe);
    auto& device = Platform::PreferenceStore::Current();
    if (device.HasKey(key)) return plainGet(device);
    return value;
}
}  // namespace

// Strings do not use Legacy, because the entries of the tamper-checked store are 32-bit values.
std::string BaseSaveData::LikePlayerPrefsData::GetString(const std::string& key, const std::string& defaultValue) {
    if (auto it = stringData.find(key); it != stringData.end()) return it->second;
    std::string value = defaultValue;
    if (CheckOriginalPlayerPrefsKeys) {
        auto& device = Platform::PreferenceStore::Current();
        if (device.HasKey(key)) value = device.GetString(key, defaultValue);
    }
    stringData.Set(key, value);
    return value;
}

int BaseSaveData::LikePlayerPrefsData::GetInt(const std::string& key, int defaultValue) {
    if (auto it = intData.find(key); it != intData.end()) return it->second;
    int value = Legacy<int>(
        key, defaultValue, [&](PlayerPrefsSafe& s) { return s.GetInt(key, defaultValue); },
        [&](Platform::PreferenceStore& d) { return d.GetInt(key, defaultValue); });
    // With no older value, GetInt("lives", 3) stores 3 here, and a later GetInt("lives", 5)
    // returns 3.
    intData.Set(key, value);
    return value;
}

float BaseSaveData::LikePlayerPrefsData::GetFloat(const std::string& key, float defaultValue) {
    if (auto it = floatData.find(key); it != floatData.end()) return it->second;
    float value = Legacy<float>(
        key, defaultValue, [&](PlayerPrefsSafe& s) { return s.GetFloat(key, defaultValue); },
        [&](Platform::PreferenceStore& d) { return d.GetFloat(key, defaultValue); });
    floatData.Set(key, value);
    return value;
}

bool BaseSaveData::LikePlayerPrefsData::GetBool(const std::string& key, bool defaultValue) {
    if (auto it = boolData.find(key); it != boolData.end()) return it->second;
    // Earlier versions kept flags as the int 1 or 0.
    bool value = Legacy<bool>(
        key, defaultValue, [&](PlayerPrefsSafe& s) { return s.GetInt(key, 0) == 1; },
        [&](Platform::PreferenceStore& d) { return d.GetInt(key, 0) == 1; });
    // An older flag holding any int but 1 is stored as false; defaultValue counts only when
    // neither older store has the key.
    boolData.Set(key, value);
    return value;
}

// Looks only in the save, so a key still waiting in an older store is not reported until a getter
// has taken it in.
bool BaseSaveData::LikePlayerPrefsData::HasKey(const std::string& key) const {
    return stringData.count(key) || intData.count(key) || floatData.count(key) || boolData.count(key);
}

// The older stores are left alone, so a value still held there is picked up again by the next
// getter for this key.
void BaseSaveData::LikePlayerPrefsData::DeleteKey(const std::string& key) {
    stringData.erase(key);
    intData.erase(key);
    floatData.erase(key);
    boolData.erase(key);
}

void BaseSaveData::LikePlayerPrefsData::DeleteAll() {
    stringData.clear();
    intData.clear();
    floatData.clear();
    boolData.clear();
}

void BaseSaveData::LikePlayerPrefsData::Describe(Platform::FieldVisitor& f) {
    f("stringData", stringData);
    f("intData", intData);
    f("floatData", floatData);
    f("boolData", boolData);
    Data::Describe(f);
}

}  // namespace VeskSaveSystem
