/*
 * Looks up settings by key in three layers: an environment variable, then the override file in the
 * data directory, then the built-in file in the content folder. Values are kept as text, and the
 * typed getters parse them on each call, falling back to the caller's default. The files are read
 * at the first lookup the environment does not answer, and then stay in one shared state until
 * Load, Reset or UseContentFolder changes it.
 */
#include "platform/services/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/JsonRead.h"
#include "platform/engine/Log.h"
#include "platform/engine/Services.h"
#include "platform/store/DataDirectory.h"
#include "platform/text/Numbers.h"

namespace Platform {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct Loaded {
    // Kept apart from the tables because both may rightly be empty; without it, missing files
    // would be looked for again at every lookup.
    bool done = false;
    std::filesystem::path contentFolder;  // empty: the source tree's content/
    Table builtIn;
    Table overrides;
};

Loaded& State() {
    static Loaded state;
    return state;
}

// Reads a flat JSON object of scalars; other members are reported by key and ignored.
Table ReadFile(const std::filesystem::path& file, bool required) {
    Table table;
    // With an error code, exists() reports false instead of throwing, so a path that cannot be
    // checked is treated as missing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (required) Log::Error("Settings: the built-in settings file \"" + file.string() + "\" is missing");
        return table;
    }
    nlohmann::json json;
    std::string error;
    // A bad file yields an empty table rather than a failure, so the other file's values still
    // apply.
    if (!ReadJsonFile(file.string(), json, error) || !json.is_object()) {
        Log::Error("Settings: \"" + file.string() + "\" is not a readable JSON object; its values are ignored" +
                   (error.empty() ? std::string() : " (" + error + ")"));
        return table;
    }
    for (auto& [key, value] : json.items()) {
        if (value.is_string()) table[key] = value.get<std::string>();
        else if (value.is_boolean()) table[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_number()) table[key] = value.dump();
        else Log::Warning("Settings: \"" + key + "\" in \"" + file.string() + "\" is not a text, number or bool; ignored");
    }
    return table;
}

void EnsureLoaded() {
    if (State().done) return;
    auto overrideFile = DataDirectory::Current().Root() / Settings::FileName;
    std::filesystem::path content = State().contentFolder;
    if (content.empty()) content = std::filesystem::path(QM_SOURCE_DIR) / "content";
    // Load marks the state as done even when a file is missing or unreadable, so this runs once
    // per reset.
    Settings::Load(content / Settings::FileName, overrideFile);
}

std::optional<std::string> Lookup(std::string_view key) {
    // Read afresh each time, ahead of the files. A variable set to empty text still counts as a
    // value, so Get() returns "" and not the default.
    if (const char* env = std::getenv(Settings::EnvironmentName(key).c_str())) return std::string(env);
    EnsureLoaded();
    const auto& state = State();
    // The table's std::less<> comparator allows searching by string_view without building a
    // string.
    if (auto it = state.overrides.find(key); it != state.overrides.end()) return it->second;
    if (auto it = state.builtIn.find(key); it != state.builtIn.end()) return it->second;
    return std::nullopt;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

void ReportUnusable(std::string_view key, const char* wanted) {
    Log::Warning("Settings: \"" + std::string(key) + "\" is not " + wanted + "; using the default");
}

}  // namespace

void Settings::Load(const std::filesystem::path& builtInFile, const std::filesystem::path& overrideFile) {
    auto& state = State();
    state.builtIn = ReadFile(builtInFile, true);
    state.overrides = ReadFile(overrideFile, false);
    state.done = true;
}

// Also forgets the chosen content folder, so the next load goes back to the source tree's content.
void Settings::Reset() { State() = Loaded{}; }

void Settings::UseContentFolder(const std::filesystem::path& folder) {
    // Clearing everything first drops tables read from the previous folder; the next lookup then
    // loads from the new one.
    State() = Loaded{};
    State().contentFolder = folder;
}

std::filesystem::path Settings::ContentFolder() {
    std::filesystem::path content = State().contentFolder;
    return content.empty() ? std::filesystem::path(QM_SOURCE_DIR) / "content" : content;
}

QM_SERVICE_RESET("settings", [] { Settings::Reset(); });

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "QUILLMERE_SETTING_";
    for (char c : key) {
        unsigned char u = static_cast<unsigned char>(c);
        // "SavedGames.Fake" becomes QUILLMERE_SETTING_SAVEDGAMES_FAKE. Bytes from 0x80 up become
        // '_' whatever the locale says. Keys can collide: "A.B" and "A_B" share one variable.
        name += std::isalnum(u) && u < 0x80 ? static_cast<char>(std::toupper(u)) : '_';
    }
    return name;
}

// True for a value of any form, even one the typed getters would reject.
bool Settings::Has(std::string_view key) { return Lookup(key).has_value(); }

std::string Settings::Get(std::string_view key, const std::string& defaultValue) {
    auto value = Lookup(key);
    return value ? *value : defaultValue;
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    auto value = Lookup(key);
    if (!value) return defaultValue;
    int result = 0;
    // A missing key gives the default silently, while text that does not parse gives it with a
    // warning. The trimmed view points into `value`, which must outlive the parse.
    if (!ParseNumber(Trim(*value), result)) {
        ReportUnusable(key, "a whole number");
        return defaultValue;
    }
    return result;
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
    auto value = Lookup(key);
    if (!value) return defaultValue;
    float result = 0;
    if (!ParseNumber(Trim(*value), result)) {
        ReportUnusable(key, "a number");
        return defaultValue;
    }
    return result;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
    auto value = Lookup(key);
    if (!value) return defaultValue;
    std::string text(Trim(*value));
    // Lowercases a copy, so " Yes " is trimmed to "Yes" and read as true. A text such as "2"
    // matches neither list and gives the default with a warning.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return false;
    ReportUnusable(key, "true or false");
    return defaultValue;
}

}  // namespace Platform
