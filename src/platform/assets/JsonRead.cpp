/*
 * Parses JSON text or files and reports a failure as a false return plus a message. ReadJsonFile
 * loads the bytes and hands them to ParseJson, which scans the raw text before the parser builds
 * anything. Offsets found by the scans or the parser become line numbers through LineOf.
 * JsonDeeperThan applies the same depth count to a value already built.
 */
#include "platform/assets/JsonRead.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace Platform {

size_t LineOf(std::string_view text, size_t offset) {
    size_t line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

size_t JsonDepthExceededAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Skips the escaped character, so \" does not end the quoted text.
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" returns 2, the offset of the third bracket.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // A stray closer must not take the depth below zero, or later openers would get past
            // the limit.
            if (depth > 0) --depth;
        }
    }
    return std::string_view::npos;
}

bool JsonDeeperThan(const nlohmann::json& value, int maxDepth) {
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [j, depth] = pending.back();
        pending.pop_back();
        if (!j->is_structured()) continue;
        // An empty array or object counts as a level too, so [] is already too deep for maxDepth
        // 0.
        if (depth + 1 > maxDepth) return true;
        for (const auto& child : *j) pending.push_back({&child, depth + 1});
    }
    return false;
}

bool ParseJson(std::string_view text, const std::string& document, nlohmann::json& out, std::string& error,
               int maxDepth) {
    auto fail = [&](size_t offset, const std::string& what) {
        error = document + ": malformed JSON at line " + std::to_string(LineOf(text, offset)) + ": " + what;
        return false;
    };
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) return fail(nul, "a NUL byte");
    if (size_t deep = JsonDepthExceededAt(text, maxDepth); deep != std::string_view::npos)
        return fail(deep, "nested more than " + std::to_string(maxDepth) + " levels deep");
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and LineOf takes an offset from 0.
        return fail(e.byte > 0 ? e.byte - 1 : 0, e.what());
    } catch (const std::exception& e) {
        // Numbers past the range of a double, and whatever else the reader may report.
        error = document + ": malformed JSON: " + e.what();
        return false;
    }
}

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error, int maxDepth) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return ParseJson(ss.str(), path, out, error, maxDepth);
}

}  // namespace Platform
