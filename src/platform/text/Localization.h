#pragma once
// The game's localization tables: texts by key for every language of the loaded sheets.
//
// A sheet's first row names the key column and then one language per column; every further
// row is a key and its texts. The first definition of a key wins: a key defined again (in the
// same or a later sheet) is skipped with an error, and a sheet whose header repeats a language
// is skipped whole.
//
// Lookup: the current language's text; when it has none (missing or empty cell), the first
// language's text; when that is missing too, the key itself with found = false.
//
// The game reads the process-wide tables through Localization::Current() (an instance of the
// service table, so every test world and run starts empty); tests and tools may make instances
// of their own.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/text/Format.h"
#include "platform/text/TextSheet.h"

namespace Platform {

class Localization {
public:
    static Localization& Current();

    // Adds the sheet's texts to the tables; false (with a log line) when nothing could be added.
    bool LoadSheet(const std::filesystem::path& path, const TextSheetOptions& options = {});
    bool LoadSheetText(std::string_view text, std::string_view sheetName, const TextSheetOptions& options = {});
    // Loads every "*.csv" of a folder in file-name order; returns how many sheets were added.
    int LoadSheets(const std::filesystem::path& folder, const TextSheetOptions& options = {});
    // Forgets every table and the current language.
    void Clear();

    bool TryGet(std::string_view key, std::string& out) const;
    std::string Get(std::string_view key, bool* found = nullptr) const;
    // The text of the key with its {n} placeholders filled; a missing key gives the key itself.
    template <class... Args>
    std::string GetFormatted(std::string_view key, const Args&... args) const {
        return GetFormattedList(key, std::vector<FormatArg>{FormatArg(args)...});
    }
    std::string GetFormattedList(std::string_view key, const std::vector<FormatArg>& args) const;
    bool HasKey(std::string_view key) const;

    // Languages in the order the sheets' headers name them.
    const std::vector<std::string>& Languages() const { return languages; }
    // The current language; the first loaded language until one is chosen.
    const std::string& CurrentLanguage() const { return currentLanguage; }
    // Switches the language and raises LanguageChanged; an unknown name is refused with a
    // warning, and the language already current changes nothing.
    bool SetLanguage(std::string_view name);
    // Every (key, text) of one language in the order the sheets list the keys.
    std::vector<std::pair<std::string, std::string>> Texts(std::string_view language) const;

    Event<> LanguageChanged;

private:
    struct Entry {
        std::string key;
        std::vector<std::string> texts;  // by language index; empty = no text
    };
    int LanguageIndex(std::string_view name) const;
    const std::string* Find(std::string_view key, int language) const;

    std::vector<std::string> languages;
    std::string currentLanguage;
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> entryByKey;
};

}  // namespace Platform
