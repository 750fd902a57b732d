#pragma once
// The settings of the game's components: values such as the save cipher's password, service
// identifiers and addresses that are data rather than code, so that secrets need not live in
// the repository.
//
// A value comes from, in order of precedence:
//   1. the environment variable QUILLMERE_SETTING_<KEY> (key upper-cased, every character that
//      is not a letter or digit replaced by '_'; "Save.CipherPassword" ->
//      QUILLMERE_SETTING_SAVE_CIPHERPASSWORD),
//   2. "settings.json" in the data directory,
//   3. "settings.json" of the content folder in use (the source tree's content/ by default).
// Both files are flat JSON objects of key -> string, number or bool.
//
// Values are never written to the log; problems name the key or the file only.
// Until Load is called, the first lookup loads the built-in file of the source tree and the
// current data directory's file.
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

class Settings {
public:
    static constexpr const char* FileName = "settings.json";

    // Replaces the loaded values. A missing override file is fine; a missing built-in file is
    // an error. An unreadable file is reported and counts as empty.
    static void Load(const std::filesystem::path& builtInFile, const std::filesystem::path& overrideFile);
    // Forgets the loaded values (the next lookup loads the defaults again).
    static void Reset();
    // Forgets the loaded values; the next lookup reads the built-in file from this content folder.
    static void UseContentFolder(const std::filesystem::path& folder);
    // The content folder whose settings are in use.
    static std::filesystem::path ContentFolder();

    static bool Has(std::string_view key);
    static std::string Get(std::string_view key, const std::string& defaultValue = "");
    // A value that is not a whole number (or float) gives the default and a warning naming the key.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // "true"/"false", "1"/"0", "yes"/"no", "on"/"off" in any case.
    static bool GetBool(std::string_view key, bool defaultValue = false);

    // The environment variable that overrides a key.
    static std::string EnvironmentName(std::string_view key);
};

}  // namespace Platform
