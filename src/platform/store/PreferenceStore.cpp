#include "platform/store/PreferenceStore.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataDirectory.h"

namespace Platform {
namespace {
PreferenceStore*& CurrentSlot() {
    static PreferenceStore* current = nullptr;
    return current;
}
}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file(std::move(file)) { Load(); }

PreferenceStore::~PreferenceStore() {
    if (dirty) Save();
}

PreferenceStore& PreferenceStore::Current() {
    auto& slot = CurrentSlot();
    if (!slot) {
        auto path = DataDirectory::Current().FilePath(FileName);
        slot = new PreferenceStore(path ? *path : std::filesystem::path(FileName));
    }
    return *slot;
}

void PreferenceStore::OpenCurrent(const std::filesystem::path& file) {
    auto& slot = CurrentSlot();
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
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        SetAside(parsed.is_discarded() ? "is not valid JSON" : "does not hold a JSON object");
        return;
    }
    values = std::move(parsed);
}

// Moves an unusable file out of the way so the next save cannot overwrite what it held.
void PreferenceStore::SetAside(const std::string& reason) {
    std::filesystem::path aside = file;
    aside += ".corrupt";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 100; ++n) {
        aside = file;
        aside += ".corrupt." + std::to_string(n);
    }
    std::string kept;
    if (std::filesystem::is_regular_file(file, ec)) {
        std::filesystem::rename(file, aside, ec);
        kept = ec ? "; it could not be set aside: " + ec.message() : "; it is kept as \"" + aside.filename().string() + "\"";
    }
    Log::Warning("PreferenceStore: \"" + file.string() + "\" " + reason + "; starting empty" + kept);
    values = nlohmann::json::object();
}

const nlohmann::json* PreferenceStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

void PreferenceStore::Put(std::string_view key, nlohmann::json value) {
    auto it = values.find(key);
    if (it != values.end() && *it == value && it->type() == value.type()) return;
    values[std::string(key)] = std::move(value);
    dirty = true;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
    }
    auto i = v->get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(i);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Put(key, value); }

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number_float()) return defaultValue;
    return static_cast<float>(v->get<double>());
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
