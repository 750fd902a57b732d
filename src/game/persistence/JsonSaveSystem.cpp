/*
 * Stores a JSON object as "<key>.json" in a folder and reads it back, with an optional password
 * transform between the text and the file. Saving dumps, transforms and writes; loading reads,
 * transforms and parses, so the two must stay mirror images. Both first get their path from
 * FileOf, which turns away a bad key before any file is touched. Failures come back as false with
 * a log line, except a missing file, which is silent.
 */
#include "game/persistence/JsonSaveSystem.h"

#include <fstream>
#include <sstream>

#include "game/persistence/XORCipher.h"
#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataDirectory.h"

namespace SaveSystem {
using Platform::Log;

namespace {
// The record's file, or nothing (logged) for an empty or non-plain key.
std::optional<std::filesystem::path> FileOf(const std::string& key, const std::filesystem::path& path) {
    if (key.empty()) {
        Log::Error("Key is null!");
        return std::nullopt;
    }
    // The whole file name is tested, extension included: the key "slot1" is checked as
    // "slot1.json". The log line shows at most 64 characters of a refused key.
    if (!Platform::DataDirectory::IsPlainName(key + ".json")) {
        Log::Error("JsonSaveSystem: the key is not a plain file name: " + key.substr(0, 64));
        return std::nullopt;
    }
    return (path.empty() ? JsonSaveSystem::DefaultPath() : path) / (key + ".json");
}
}  // namespace

std::filesystem::path JsonSaveSystem::DefaultPath() { return Platform::DataDirectory::Current().Root() / "JsonSaves"; }

bool JsonSaveSystem::LoadJson(const std::string& key, const std::string& password, const std::filesystem::path& path,
                              Platform::Json& out) {
    auto file = FileOf(key, path);
    if (!file) return false;
    std::error_code ec;
    if (!std::filesystem::exists(*file, ec)) return false;
    // Binary mode matters for transformed content, whose bytes may look like line endings and must
    // not be translated.
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // This catches a file that could not be opened. An empty file sets the fail bit on text, not
    // on in, so it goes on to the steps below.
    if (!in) {
        Report(key, "the file cannot be read");
        return false;
    }
    std::string content = text.str();
    if (!password.empty()) {
        std::string error;
        // The same Transform serves both directions, because XOR with the same password undoes
        // itself.
        auto plain = XORCipher::Transform(content, password, &error);
        if (!plain) {
            Report(key, error);
            return false;
        }
        content = std::move(*plain);
    }
    try {
        out = Platform::Json::parse(content);
    } catch (const std::exception& e) {
        Report(key, e.what());
        return false;
    }
    // Valid JSON such as [1, 2] parses but has no named fields. By now out has been overwritten,
    // so callers may use it only after true.
    if (!out.is_object()) {
        Report(key, "the file does not hold a JSON object");
        return false;
    }
    return true;
}

bool JsonSaveSystem::SaveJson(const Platform::Json& json, const std::string& key, const std::string& password,
                              const std::filesystem::path& path) {
    auto file = FileOf(key, path);
    if (!file) return false;
    std::string text;
    // The text is made before any file is touched, so a throw here leaves an earlier record as it
    // was.
    try {
        text = json.dump();
    } catch (const std::exception& e) {
        Report(key, e.what());
        return false;
    }
    if (!password.empty()) {
        std::string error;
        auto mixed = XORCipher::Transform(text, password, &error);
        if (!mixed) {
            Report(key, error);
            return false;
        }
        text = std::move(*mixed);
    }
    std::error_code ec;
    std::filesystem::create_directories(file->parent_path(), ec);
    std::string error;
    if (!Platform::AtomicFile::Write(*file, text, error)) {
        Report(key, error);
        return false;
    }
    return true;
}

void JsonSaveSystem::Delete(const std::string& key, const std::filesystem::path& path) {
    auto file = FileOf(key, path);
    if (!file) return;
    std::error_code ec;
    // Removing a file that does not exist sets no error, so deleting a missing record is silent.
    std::filesystem::remove(*file, ec);
    if (ec) Report(key, ec.message());
}

bool JsonSaveSystem::NullData(const std::string& key) {
    Log::Error("Null data!   Key: " + key + "!");
    return false;
}

void JsonSaveSystem::Report(const std::string& key, const std::string& error) {
    Log::Error("JsonSaveSystem [" + key + "]: " + error);
}

}  // namespace SaveSystem
