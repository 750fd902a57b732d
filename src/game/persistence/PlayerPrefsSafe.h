#pragma once
// Reads the tamper-checked int and float values that earlier versions of the game kept in the
// device preference store. A value for key K sits under the upper-case hexadecimal SHA-256 of
// K, as a 32-bit integer (a float by its bit pattern) XORed with a mask; a companion entry,
// under the digest of a one-character prefix followed by K, holds a hash of the unmasked value.
// A value whose companion is missing or does not match counts as absent.
//
// The mask, the prefix and the hash multiplier are settings ("PlayerPrefsSafe.Mask",
// "PlayerPrefsSafe.Prefix", "PlayerPrefsSafe.HashMultiplier"). Nothing in the game writes these
// entries; the setters exist for tools and tests.
#include <cstdint>
#include <string>

namespace Platform {
class PreferenceStore;
}

namespace VeskSaveSystem {

class PlayerPrefsSafe {
public:
    struct Options {
        uint32_t Mask = 0;
        std::string Prefix;
        uint32_t HashMultiplier = 0;
        // The values of the settings.
        static Options FromSettings();
    };

    // Reads the process-wide device preference store with the settings' options.
    PlayerPrefsSafe();
    PlayerPrefsSafe(Platform::PreferenceStore& store, Options options);

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);

    // Upper-case hexadecimal SHA-256 of the text's bytes.
    static std::string Digest(const std::string& text);
    // The tamper-check hash of an unmasked value.
    uint32_t Hash(uint32_t value) const;

private:
    bool Read(const std::string& key, uint32_t& bits) const;
    void Write(const std::string& key, uint32_t bits);

    Platform::PreferenceStore& store;
    Options options;
};

}  // namespace VeskSaveSystem
