/*
 * Merges text sheets into one table and answers lookups by key in the current language. Loading
 * from a folder or file ends in LoadSheetText, which adds languages in the order they are first
 * met and one entry per key, its texts indexed by language number. Lookups go through entryByKey,
 * which holds positions in `entries`, so the two must change together. LanguageChanged is raised
 * when a language is chosen, by SetLanguage or by the first load.
 */
#include "platform/text/Localization.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

namespace Platform {

Localization& Localization::Current() { return Services::Get<Localization>(); }

bool Localization::LoadSheet(const std::filesystem::path& path, const TextSheetOptions& options) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Localization: cannot read the sheet \"" + path.string() + "\"");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadSheetText(text.str(), path.filename().string(), options);
}

int Localization::LoadSheets(const std::filesystem::path& folder, const TextSheetOptions& options) {
    std::error_code ec;
    std::vector<std::filesystem::path> sheets;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) {
        Log::Error("Localization: cannot list the sheets in \"" + folder.string() + "\": " + ec.message());
        return 0;
    }
    // One unreadable entry (a link loop, a vanished file) is skipped; it does not cost the others.
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code kind;
        bool regular = it->is_regular_file(kind);
        if (kind) Log::Warning("Localization: \"" + it->path().string() + "\" cannot be read (" + kind.message() + "); skipped");
        else if (regular && it->path().extension() == ".csv") sheets.push_back(it->path());
    }
    if (ec) Log::Warning("Localization: listing \"" + folder.string() + "\" stopped early: " + ec.message());
    // Directory order is unspecified, and order matters: the first sheet to define a key wins, and
    // the first language loaded becomes the fallback of TryGet.
    std::sort(sheets.begin(), sheets.end());
    int loaded = 0;
    for (const auto& sheet : sheets) loaded += LoadSheet(sheet, options) ? 1 : 0;
    return loaded;
}

bool Localization::LoadSheetText(std::string_view text, std::string_view sheetName, const TextSheetOptions& options) {
    const std::string sheet(sheetName);
    auto rows = TextSheet::Parse(text, sheetName, options);
    if (rows.empty()) {
        Log::Warning("Localization: sheet \"" + sheet + "\" is empty");
        return false;
    }

    // Header: the key column, then one language per column (an empty header cell is no language).
    const auto& header = rows[0];
    std::vector<int> columnLanguage(header.size(), -1);
    std::unordered_set<std::string> seen;
    for (size_t c = 1; c < header.size(); ++c) {
        if (header[c].empty()) continue;
        // The whole header is checked before `languages` is touched, so a rejected sheet leaves no
        // trace.
        if (!seen.insert(header[c]).second) {
            Log::Error("Localization: sheet \"" + sheet + "\" names the language \"" + header[c] +
                       "\" twice in its header; the sheet is skipped");
            return false;
        }
    }
    for (size_t c = 1; c < header.size(); ++c) {
        if (header[c].empty()) continue;
        int index = LanguageIndex(header[c]);
        if (index < 0) {
            // Entries loaded earlier are not widened for a new language, so their `texts` can be
            // shorter than `languages`; Find and Texts check the bound.
            index = static_cast<int>(languages.size());
            languages.push_back(header[c]);
        }
        columnLanguage[c] = index;
    }

    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const std::string& key = row[0];
        if (key.empty()) continue;
        if (entryByKey.count(key)) {
            Log::Error("Localization: key \"" + key + "\" of sheet \"" + sheet +
                       "\" is already defined; the line is skipped");
            continue;
        }
        Entry entry{key, std::vector<std::string>(languages.size())};
        for (size_t c = 1; c < row.size() && c < columnLanguage.size(); ++c) {
            if (columnLanguage[c] >= 0) entry.texts[columnLanguage[c]] = row[c];
        }
        // Must run before the push_back: entries.size() is the position the new entry is about to
        // take.
        entryByKey.emplace(key, entries.size());
        entries.push_back(std::move(entry));
    }

    // Applies while no language is set, so later sheets leave the player's choice alone.
    if (currentLanguage.empty() && !languages.empty()) {
        currentLanguage = languages.front();
        LanguageChanged.Raise();
    }
    return true;
}

// Drops the chosen language as well, without raising LanguageChanged; the next load that brings a
// language selects the first one and raises it.
void Localization::Clear() {
    languages.clear();
    currentLanguage.clear();
    entries.clear();
    entryByKey.clear();
}

int Localization::LanguageIndex(std::string_view name) const {
    auto it = std::find(languages.begin(), languages.end(), name);
    return it == languages.end() ? -1 : static_cast<int>(it - languages.begin());
}

// An empty cell counts as missing, like an unknown key. The pointer leads into `entries`, so it
// must not be kept across a load or Clear.
const std::string* Localization::Find(std::string_view key, int language) const {
    if (language < 0) return nullptr;
    auto it = entryByKey.find(std::string(key));
    if (it == entryByKey.end()) return nullptr;
    const auto& texts = entries[it->second].texts;
    if (language >= static_cast<int>(texts.size()) || texts[language].empty()) return nullptr;
    return &texts[language];
}

bool Localization::TryGet(std::string_view key, std::string& out) const {
    const std::string* text = Find(key, LanguageIndex(currentLanguage));
    // Language 0 fills gaps: a key with an empty cell in the current language shows the first
    // language's text. `out` stays untouched when both lack it.
    if (!text) text = Find(key, 0);
    if (!text) return false;
    out = *text;
    return true;
}

std::string Localization::Get(std::string_view key, bool* found) const {
    std::string text;
    bool ok = TryGet(key, text);
    if (found) *found = ok;
    return ok ? text : std::string(key);
}

std::string Localization::GetFormattedList(std::string_view key, const std::vector<FormatArg>& args) const {
    std::string text;
    // A missing key comes back unformatted, so a gap shows on screen as the key itself.
    if (!TryGet(key, text)) return std::string(key);
    return FormatList(text, args);
}

// True even for a key whose texts are all empty, where TryGet fails.
bool Localization::HasKey(std::string_view key) const { return entryByKey.count(std::string(key)) > 0; }

bool Localization::SetLanguage(std::string_view name) {
    if (LanguageIndex(name) < 0) {
        Log::Warning("Localization: unknown language \"" + std::string(name) + "\"");
        return false;
    }
    if (name == currentLanguage) return true;
    currentLanguage = std::string(name);
    // Raised after the assignment, so listeners that look up texts already get the new language.
    LanguageChanged.Raise();
    return true;
}

// Lists the language's own texts in loading order, without the fallback that TryGet applies; an
// unknown language gives an empty list.
std::vector<std::pair<std::string, std::string>> Localization::Texts(std::string_view language) const {
    std::vector<std::pair<std::string, std::string>> out;
    int index = LanguageIndex(language);
    if (index < 0) return out;
    for (const auto& entry : entries) {
        if (index < static_cast<int>(entry.texts.size()) && !entry.texts[index].empty())
            out.emplace_back(entry.key, entry.texts[index]);
    }
    return out;
}

}  // namespace Platform
