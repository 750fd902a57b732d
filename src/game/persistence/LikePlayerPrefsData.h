#pragma once
// The save's key-value store, where most parts of the game keep small values (counters,
// flags, dates as text). Texts, ints, floats and bools are separate name spaces: one key may
// hold one of each. A getter on a missing key stores what it returns (the caller's default, or
// a value an earlier version of the game left in the device preference store), so a later
// getter with another default still sees the first one.
//
// The four dictionaries read like maps and change only through the setters (and DeleteKey,
// DeleteAll), which note each key, so that a save takes only what changed since the last one.
#include <string>

#include "game/persistence/BaseSaveData.h"
#include "game/persistence/StoreDictionary.h"

namespace VeskSaveSystem {

class BaseSaveData::LikePlayerPrefsData : public BaseSaveData::Data {
public:
    QM_SAVE_ENTRY("VeskSaveSystem.BaseSaveData+LikePlayerPrefsData")
    // Whether the getters look for values of earlier versions; always on.
    static constexpr bool CheckOriginalPlayerPrefsKeys = true;

    StoreDictionary<std::string> stringData;
    StoreDictionary<int> intData;
    StoreDictionary<float> floatData;
    StoreDictionary<bool> boolData;

    void SetString(const std::string& key, const std::string& value) { stringData.Set(key, value); }
    void SetInt(const std::string& key, int value) { intData.Set(key, value); }
    void SetFloat(const std::string& key, float value) { floatData.Set(key, value); }
    void SetBool(const std::string& key, bool value) { boolData.Set(key, value); }

    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    int GetInt(const std::string& key, int defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    bool GetBool(const std::string& key, bool defaultValue = false);

    // True when any of the four name spaces holds the key.
    bool HasKey(const std::string& key) const;
    // Removes the key from every name space.
    void DeleteKey(const std::string& key);
    void DeleteAll();

    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace VeskSaveSystem
