// The device preference store on arbitrary files and arbitrary changes: the input's first part
// (up to a form feed) is the file on disk, the rest a list of changes. The store loads the file,
// makes the changes, saves, and loads again; every value it was given must read back the same,
// and no file outside its folder may appear.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/store/PreferenceStore.h"

namespace {
bool ValidUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QmFuzz::QuietEngine();
    const std::filesystem::path folder = QmFuzz::Scratch() / "preferences";
    QmFuzz::Empty(folder);
    const std::filesystem::path file = folder / "preferences.json";

    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\f');
    std::string_view content = input.substr(0, split);
    std::string_view changes = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    if (!content.empty()) std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));

    // What the store must hold afterwards for the keys the changes touched (monostate: deleted).
    using Expected = std::variant<std::monostate, int, float, std::string>;
    std::map<std::string, Expected> expected;
    {
        Platform::PreferenceStore store(file);
        FuzzedDataProvider p(reinterpret_cast<const uint8_t*>(changes.data()), changes.size());
        for (int step = 0; step < 64 && p.remaining_bytes() > 0; ++step) {
            std::string key = p.ConsumeRandomLengthString(16);
            switch (p.ConsumeIntegralInRange(0, 5)) {
                case 0: {
                    int v = p.ConsumeIntegral<int>();
                    store.SetInt(key, v);
                    expected[key] = v;
                    break;
                }
                case 1: {
                    float v = p.ConsumeFloatingPoint<float>();
                    store.SetFloat(key, v);
                    if (std::isfinite(v)) expected[key] = v;  // non-finite values are refused
                    break;
                }
                case 2: {
                    std::string v = p.ConsumeRandomLengthString(64);
                    store.SetString(key, v);
                    expected[key] = v;
                    break;
                }
                case 3:
                    store.DeleteKey(key);
                    expected[key] = std::monostate{};
                    break;
                case 4:
                    store.DeleteAll();
                    for (auto& [k, v] : expected) v = std::monostate{};
                    break;
                default:
                    (void)store.GetInt(key);
                    (void)store.GetFloat(key);
                    (void)store.GetString(key);
                    break;
            }
        }
        store.Save();
    }
    Platform::PreferenceStore again(file);
    for (auto& [key, value] : expected) {
        // Invalid UTF-8 is written with replacement characters, so only valid keys and texts read back.
        if (!ValidUtf8(key)) continue;
        if (auto* s = std::get_if<std::string>(&value)) {
            if (ValidUtf8(*s)) QmFuzz::Check(again.GetString(key, "\x01missing") == *s, "a text reads back the same");
        } else if (auto* i = std::get_if<int>(&value)) {
            QmFuzz::Check(again.GetInt(key, *i ^ 1) == *i, "a whole number reads back the same");
        } else if (auto* f = std::get_if<float>(&value)) {
            QmFuzz::Check(again.GetFloat(key, -*f - 1) == *f, "a number reads back the same");
        } else {
            QmFuzz::Check(!again.HasKey(key), "a deleted key stays deleted");
        }
    }
    // Only the store's file, its set-aside copies and nothing else, all inside the folder.
    for (auto& e : std::filesystem::directory_iterator(folder))
        QmFuzz::Check(e.path().filename().string().rfind("preferences.json", 0) == 0, "no stray file in the store's folder");
    return 0;
}
