#pragma once
// The device preference store: small int, float and string values by key that belong to this
// device rather than to the player's save (sound volumes, switches, debug flags).
//
// Kept as one JSON object in a file of the data directory, written atomically by Save() and by
// the destructor when something changed. Each value keeps its type: reading a key as another
// type gives the caller's default. A file that cannot be read or parsed is set aside as
// "<name>.corrupt" (then ".corrupt.2", ...; the newest KeptSetAsideCopies are kept) with one
// warning, and the store starts empty. Values nested deeper than MaxJsonDepth are left out (the
// whole file is kept aside as a copy) and the rest is used.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

class PreferenceStore {
public:
    static constexpr const char* FileName = "preferences.json";
    static constexpr size_t KeptSetAsideCopies = 5;

    // Opens the store kept in `file` (a missing file is an empty store).
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The process-wide store in the current data directory, opened on first use. It is never
    // destroyed, so the application saves it itself (on focus loss and at exit).
    static PreferenceStore& Current();
    // Saves and replaces the process-wide store, e.g. after the data directory was chosen.
    static void OpenCurrent(const std::filesystem::path& file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // Refuses infinities and NaN with a warning: they have no JSON form. Every setter refuses a
    // key that is not valid UTF-8 with a warning; a text value that is not is saved with
    // replacement characters.
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    void SetString(std::string_view key, const std::string& value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store when it changed; false (with an error line) when the file could not be
    // written, in which case the store stays dirty and the old file is intact.
    bool Save();
    bool IsDirty() const { return dirty; }
    const std::filesystem::path& FilePath() const { return file; }

private:
    void Load();
    void SetAside(const std::string& reason, bool copy = false);
    // The set-aside copies of the file, oldest (lowest number) first.
    std::vector<std::pair<unsigned long long, std::filesystem::path>> SetAsideCopies() const;
    void Put(std::string_view key, nlohmann::json value);
    const nlohmann::json* Find(std::string_view key) const;

    std::filesystem::path file;
    nlohmann::json values = nlohmann::json::object();
    bool dirty = false;
};

}  // namespace Platform
