#pragma once
// Reads and writes the per-record files of earlier versions of the game: one plain JSON object
// of a record's fields (no type tags) in "<folder>/<key>.json", optionally XOR-transformed with a
// password. Only the migration of old carrier-episode saves reads them.
//
// The folder defaults to the data directory's "JsonSaves/"; the key is a plain file stem (a key
// such as "../x" is refused, so no record can be read or written outside its folder).
#include <filesystem>
#include <optional>
#include <string>

#include "platform/assets/Field.h"

namespace SaveSystem {

class JsonSaveSystem {
public:
    // The default folder: the persistent data directory + "/JsonSaves/".
    static std::filesystem::path DefaultPath();

    // The record in path/key.json, or nothing when the file is missing or unreadable (logged).
    template <class T> static std::optional<T> Load(const std::string& key, const std::string& password = "",
                                                    const std::filesystem::path& path = {}) {
        Platform::Json json;
        if (!LoadJson(key, password, path, json)) return std::nullopt;
        T record{};
        Platform::FieldContext ctx;
        Platform::ReadDescribed(json, record, ctx);
        if (!ctx.errors.empty()) {
            Report(key, ctx.errors.front());
            return std::nullopt;
        }
        return record;
    }
    // Writes the record to path/key.json (atomically); false when it could not (logged).
    template <class T> static bool Save(const T* data, const std::string& key, const std::string& password = "",
                                        const std::filesystem::path& path = {}) {
        if (!data) return NullData(key);
        Platform::FieldContext ctx;
        Platform::Json json = Platform::WriteDescribed(const_cast<T&>(*data), ctx);
        return SaveJson(json, key, password, path);
    }
    // Deletes path/key.json when it exists.
    static void Delete(const std::string& key, const std::filesystem::path& path = {});

private:
    static bool LoadJson(const std::string& key, const std::string& password, const std::filesystem::path& path,
                         Platform::Json& out);
    static bool SaveJson(const Platform::Json& json, const std::string& key, const std::string& password,
                         const std::filesystem::path& path);
    static bool NullData(const std::string& key);
    static void Report(const std::string& key, const std::string& error);
};

}  // namespace SaveSystem
