#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/assets/JsonRead.h"
#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/text/Numbers.h"
#include "platform/store/DataDirectory.h"
#include "platform/text/Utf.h"

namespace Platform {
namespace {
PreferenceStore*& PreferenceStoreSlot() {
    static PreferenceStore* current = nullptr;
    return current;
}
}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file(std::move(file)) { Load(); }

PreferenceStore::~PreferenceStore() {
    if (dirty) Save();
}

PreferenceStore& PreferenceStore::Current() {
    auto& slot = PreferenceStoreSlot();
    if (!slot) {
        auto path = DataDirectory::Current().FilePath(FileName);
        slot = new PreferenceStore(path ? *path : std::filesystem::path(FileName));
    }
    return *slot;
}

void PreferenceStore::OpenCurrent(const std::filesystem::path& file) {
    auto& slot = PreferenceStoreSlot();
    delete slot;  // saves when dirty
    slot = new PreferenceStore(file);
}

void PreferenceStore::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || !std::filesystem::is_regular_file(file, ec)) {
        SetAside("cannot be read");
        return;
    }
    const std::string content = text.str();
    if (content.find('\0') != std::string::npos) {
        SetAside("holds a NUL byte");
        return;
    }
    // The parser itself is not recursive, so a deep file is read whole; only its deep values are
    // left out, since writing them back would recurse once per level.
    nlohmann::json parsed = nlohmann::json::parse(content, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        SetAside(parsed.is_discarded() ? "is not valid JSON" : "does not hold a JSON object");
        return;
    }
    std::string dropped;
    if (JsonDepthExceededAt(content, MaxJsonDepth) != std::string::npos) {
        for (auto it = parsed.begin(); it != parsed.end();) {
            if (!JsonDeeperThan(*it, MaxJsonDepth - 1)) {
                ++it;
                continue;
            }
            dropped += (dropped.empty() ? "\"" : ", \"") + it.key() + "\"";
            it = parsed.erase(it);
        }
    }
    if (!dropped.empty()) {
        SetAside("nests values more than " + std::to_string(MaxJsonDepth) + " levels deep (" + dropped +
                     "); those keys are left out",
                 true);
        dirty = true;  // the next save writes the file without them
    }
    values = std::move(parsed);
}

std::vector<std::pair<unsigned long long, std::filesystem::path>> PreferenceStore::SetAsideCopies() const {
    std::vector<std::pair<unsigned long long, std::filesystem::path>> copies;
    const std::string base = file.filename().string() + ".corrupt";
    std::error_code ec;
    std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name == base) {
            copies.push_back({1, it->path()});
        } else if (name.size() > base.size() + 1 && name.compare(0, base.size() + 1, base + ".") == 0) {
            unsigned long long n = 0;
            const char* first = name.data() + base.size() + 1;
            const char* last = name.data() + name.size();
            auto r = std::from_chars(first, last, n);
            if (r.ec == std::errc() && r.ptr == last && n >= 2 && n < std::numeric_limits<unsigned long long>::max())
                copies.push_back({n, it->path()});
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Keeps an unusable file out of the way so the next save cannot overwrite what it held: moved
// (or copied, when the store goes on with part of it) to "<name>.corrupt", then ".corrupt.2", ...
// Only the newest KeptSetAsideCopies stay; older ones are removed, and the log says which.
void PreferenceStore::SetAside(const std::string& reason, bool copy) {
    std::error_code ec;
    std::string kept;
    if (std::filesystem::is_regular_file(file, ec)) {
        auto copies = SetAsideCopies();
        std::filesystem::path aside = file;
        aside += copies.empty() ? ".corrupt" : ".corrupt." + std::to_string(copies.back().first + 1);
        size_t excess = copies.size() + 1 > KeptSetAsideCopies ? copies.size() + 1 - KeptSetAsideCopies : 0;
        std::string removed;
        for (size_t i = 0; i < excess; ++i) {
            if (std::filesystem::remove(copies[i].second, ec))
                removed += (removed.empty() ? "\"" : ", \"") + copies[i].second.filename().string() + "\"";
        }
        if (copy) std::filesystem::copy_file(file, aside, ec);
        else std::filesystem::rename(file, aside, ec);
        kept = ec ? "; it could not be set aside: " + ec.message() : "; it is kept as \"" + aside.filename().string() + "\"";
        if (!removed.empty())
            kept += " (only the newest " + std::to_string(KeptSetAsideCopies) + " set-aside copies are kept; removed " +
                    removed + ")";
    }
    if (copy) {
        Log::Warning("PreferenceStore: \"" + file.string() + "\" " + reason + kept);
        return;
    }
    Log::Warning("PreferenceStore: \"" + file.string() + "\" " + reason + "; starting empty" + kept);
    values = nlohmann::json::object();
}

const nlohmann::json* PreferenceStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

void PreferenceStore::Put(std::string_view key, nlohmann::json value) {
    // Such a key would be written with replacement characters and could land on (and replace)
    // another key that already is that text.
    if (!Utf::IsValidUtf8(key)) {
        Log::Warning("PreferenceStore: refused a key that is not valid UTF-8");
        return;
    }
    auto it = values.find(key);
    if (it != values.end() && *it == value && it->type() == value.type()) return;
    values[std::string(key)] = std::move(value);
    dirty = true;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    // A file may hold a number no int can take: that reads as the default, like a wrong type.
    int out = defaultValue;
    bool fits = v->is_number_unsigned() ? NarrowNumber(v->get<std::uint64_t>(), out)
                                        : NarrowNumber(static_cast<long long>(v->get<std::int64_t>()), out);
    return fits ? out : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value) { Put(key, value); }

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number_float()) return defaultValue;
    // A file may hold a double no float can take: that reads as the default, like a wrong type.
    float out = defaultValue;
    return NarrowNumber(v->get<double>(), out) ? out : defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("PreferenceStore: refused a non-finite value for \"" + std::string(key) + "\"");
        return;
    }
    Put(key, static_cast<double>(value));
}

std::string PreferenceStore::GetString(std::string_view key, const std::string& defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_string()) return defaultValue;
    return v->get<std::string>();
}

void PreferenceStore::SetString(std::string_view key, const std::string& value) { Put(key, value); }

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    dirty = true;
}

void PreferenceStore::DeleteAll() {
    if (values.empty()) return;
    values = nlohmann::json::object();
    dirty = true;
}

bool PreferenceStore::Save() {
    if (!dirty) return true;
    std::error_code ec;
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string text;
    try {
        // Invalid UTF-8 in a key or text is written replaced rather than failing the whole save.
        text = values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Exception(e, "PreferenceStore::Save");
        return false;
    }
    std::string error;
    if (!AtomicFile::Write(file, text + "\n", error)) {
        Log::Error("PreferenceStore: saving failed, " + error);
        return false;
    }
    dirty = false;
    return true;
}

}  // namespace Platform
