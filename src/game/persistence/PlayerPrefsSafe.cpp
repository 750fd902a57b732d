/*
 * Keeps 32-bit values in the preference store so that a changed entry is noticed. Each key has two
 * entries: the masked value under the digest of the key, and a hash of the unmasked value under
 * the digest of prefix plus key. Write makes the pair and Read accepts a value only when both are
 * there and agree; ints and floats pass through them as raw bits. The options must be the same for
 * reading as they were for writing, or stored pairs no longer match.
 */
#include "game/persistence/PlayerPrefsSafe.h"

#include <cstring>

#include <openssl/evp.h>

#include "platform/engine/Log.h"
#include "platform/services/Settings.h"
#include "platform/store/PreferenceStore.h"

namespace VeskSaveSystem {

PlayerPrefsSafe::Options PlayerPrefsSafe::Options::FromSettings() {
    Options o;
    o.Mask = static_cast<uint32_t>(Platform::Settings::GetInt("PlayerPrefsSafe.Mask", 0));
    o.Prefix = Platform::Settings::Get("PlayerPrefsSafe.Prefix", "");
    o.HashMultiplier = static_cast<uint32_t>(Platform::Settings::GetInt("PlayerPrefsSafe.HashMultiplier", 0));
    return o;
}

PlayerPrefsSafe::PlayerPrefsSafe() : PlayerPrefsSafe(Platform::PreferenceStore::Current(), Options::FromSettings()) {}

PlayerPrefsSafe::PlayerPrefsSafe(Platform::PreferenceStore& store, Options options)
    : store(store), options(std::move(options)) {}

// Gives two uppercase hex digits per byte, so the 32 bytes of SHA-256 become 64 characters. These
// are the stored entry names, so another letter case would lose existing entries. A failure
// returns an empty string, which Read takes as no entry.
std::string PlayerPrefsSafe::Digest(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        Platform::Log::Error("PlayerPrefsSafe: SHA-256 is not available");
        return {};
    }
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Unsigned arithmetic wraps by definition, so the result is the same on each platform. The steps
// and their order must stay as they are, since stored check values are compared with this result.
uint32_t PlayerPrefsSafe::Hash(uint32_t value) const {
    uint32_t h = value;
    h ^= h >> 16;
    h *= options.HashMultiplier;
    h ^= h >> 13;
    h *= options.HashMultiplier;
    h ^= h >> 16;
    return h;
}

bool PlayerPrefsSafe::Read(const std::string& key, uint32_t& bits) const {
    std::string valueKey = Digest(key);
    std::string checkKey = Digest(options.Prefix + key);
    if (valueKey.empty() || !store.HasKey(valueKey) || !store.HasKey(checkKey)) return false;
    // A second XOR with the same mask undoes the one in Write.
    uint32_t value = static_cast<uint32_t>(store.GetInt(valueKey)) ^ options.Mask;
    if (static_cast<uint32_t>(store.GetInt(checkKey)) != Hash(value)) return false;
    // Set only on success, so callers leave bits unread when Read returns false.
    bits = value;
    return true;
}

void PlayerPrefsSafe::Write(const std::string& key, uint32_t bits) {
    store.SetInt(Digest(key), static_cast<int>(bits ^ options.Mask));
    store.SetInt(Digest(options.Prefix + key), static_cast<int>(Hash(bits)));
}

// Runs the full check, so an entry with a missing or wrong check value counts as no key.
bool PlayerPrefsSafe::HasKey(const std::string& key) const {
    uint32_t bits;
    return Read(key, bits);
}

int PlayerPrefsSafe::GetInt(const std::string& key, int defaultValue) const {
    uint32_t bits;
    return Read(key, bits) ? static_cast<int>(bits) : defaultValue;
}

float PlayerPrefsSafe::GetFloat(const std::string& key, float defaultValue) const {
    uint32_t bits;
    if (!Read(key, bits)) return defaultValue;
    float value;
    // Copies the bit pattern, matching SetFloat. 1.0f is stored as 0x3F800000, and a numeric cast
    // would turn that into about 1.07 billion.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PlayerPrefsSafe::SetInt(const std::string& key, int value) { Write(key, static_cast<uint32_t>(value)); }

void PlayerPrefsSafe::SetFloat(const std::string& key, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Write(key, bits);
}

}  // namespace VeskSaveSystem
