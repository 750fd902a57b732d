/*
 * XORs a text with a repeating password, either directly on UTF-16 units or on UTF-8 text that is
 * converted to units and back. The UTF-8 entry first tries a shortcut over plain bytes and falls
 * back to the unit version when it meets anything outside ASCII. Nothing is kept between calls.
 */
#include "game/persistence/XORCipher.h"

#include "platform/text/Utf.h"

namespace VeskSaveSystem {

std::optional<std::u16string> XORCipher::Encrypt(std::u16string_view plainText, std::u16string_view password) {
    // Tested before the password, so an empty text succeeds even without one.
    if (plainText.empty()) return std::u16string();
    if (password.empty()) return std::nullopt;
    std::u16string out(plainText);
    for (size_t i = 0, k = 0; i < out.size(); ++i) {
        out[i] = static_cast<char16_t>(out[i] ^ password[k]);
        // Wraps the key index without a division: with a three-unit password, text unit 3 meets
        // password unit 0 again.
        if (++k == password.size()) k = 0;
    }
    return out;
}

std::optional<std::string> XORCipher::Transform(std::string_view text, std::string_view password, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.empty()) return std::string();
    if (password.empty()) return fail("the cipher password is empty");

    // ASCII text with an ASCII password: one byte is one unit, and the result stays ASCII.
    bool asciiPassword = true;
    for (char c : password) asciiPassword = asciiPassword && static_cast<unsigned char>(c) < 0x80;
    if (asciiPassword) {
        // Works on a copy, so a byte outside ASCII found midway just drops the copy and the full
        // route starts again from the untouched text.
        std::string out(text);
        size_t k = 0;
        size_t i = 0;
        for (; i < out.size(); ++i) {
            if (static_cast<unsigned char>(out[i]) >= 0x80) break;
            out[i] = static_cast<char>(out[i] ^ password[k]);
            if (++k == password.size()) k = 0;
        }
        if (i == out.size()) return out;
    }

    auto units = Platform::Utf::ToUtf16(text);
    if (!units) return fail("the text is not valid UTF-8");
    auto key = Platform::Utf::ToUtf16(password);
    if (!key) return fail("the cipher password is not valid UTF-8");
    auto mixed = Encrypt(*units, *key);
    if (!mixed) return fail("the cipher password is empty");
    auto out = Platform::Utf::ToUtf8(*mixed);
    // Reached with a password outside ASCII: the text "A" (0x0041) against the key unit 0xD83D
    // gives 0xD87C, half of a pair with no partner.
    if (!out) return fail("the transformed text has a lone surrogate, which UTF-8 cannot hold");
    return out;
}

bool XORCipher::UsablePassword(std::string_view password, std::string* why) {
    if (password.empty()) {
        if (why) *why = "the cipher password is empty";
        return false;
    }
    for (char c : password) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (why) *why = "the cipher password has letters outside ASCII";
            return false;
        }
    }
    return true;
}

}  // namespace VeskSaveSystem
