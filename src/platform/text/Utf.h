#pragma once
// Strict conversions between UTF-8 and UTF-16 code units. Texts from files and the network are
// checked here: an overlong form, a surrogate written in UTF-8, a code point past U+10FFFF, a
// truncated sequence or (towards UTF-8) a lone surrogate is refused, never silently replaced,
// so that a round trip either gives back the same text or says that it cannot.
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Utf {

// UTF-16 code units of a UTF-8 text; nothing when the bytes are not valid UTF-8.
std::optional<std::u16string> ToUtf16(std::string_view utf8);
// UTF-8 of UTF-16 code units; nothing when a surrogate is not part of a pair.
std::optional<std::string> ToUtf8(std::u16string_view utf16);
// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace Platform::Utf
