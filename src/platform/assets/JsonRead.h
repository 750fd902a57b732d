#pragma once
// Reading JSON that comes from outside the program (documents, manifests, packs, preferences,
// settings, driver lines). Every way such text can be bad gives false and one message naming
// the document and the place, never an exception: syntax errors, numbers outside the range of a
// double, a NUL byte (the parser would stop there and silently drop the rest), and nesting past
// MaxJsonDepth (deeper trees would make later recursive copies and writes overflow the stack).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

// Arrays and objects may nest this deep in any JSON text read from outside.
constexpr int MaxJsonDepth = 256;

// Parses JSON text; on failure returns false with a message that names the document and line.
bool ParseJson(std::string_view text, const std::string& document, nlohmann::json& out, std::string& error,
               int maxDepth = MaxJsonDepth);
// Reads and parses a file; a file that cannot be opened is an error naming it.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error, int maxDepth = MaxJsonDepth);

// Where JSON text first nests deeper than maxDepth (a byte offset), or npos. Quoted texts are
// skipped; the text need not be valid JSON.
size_t JsonDepthExceededAt(std::string_view text, int maxDepth);
// Whether a parsed value nests deeper than maxDepth (a scalar has depth 0). Not recursive.
bool JsonDeeperThan(const nlohmann::json& value, int maxDepth);
// The 1-based line of a byte offset.
size_t LineOf(std::string_view text, size_t offset);

}  // namespace Platform
