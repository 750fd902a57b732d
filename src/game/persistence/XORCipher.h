#pragma once
// The save file's optional transform: every 16-bit code unit of the text XORed with the
// password's unit at the same index (the password repeated as often as needed). The transform
// is its own inverse, so Encrypt and Decrypt are the same.
//
// Saves are UTF-8, while the transform works on UTF-16 units. A password of ASCII letters only
// changes the low seven bits of each unit, so a surrogate stays a surrogate of the same kind and
// every result can be written as UTF-8 again; the save manager therefore only accepts such
// passwords (UsablePassword). An empty password has no key and is refused, never divided by.
#include <optional>
#include <string>
#include <string_view>

namespace VeskSaveSystem {

class XORCipher {
public:
    // The transform on UTF-16 units; nothing for an empty password. An empty text gives "".
    static std::optional<std::u16string> Encrypt(std::u16string_view plainText, std::u16string_view password);
    static std::optional<std::u16string> Decrypt(std::u16string_view encryptedText, std::u16string_view password) {
        return Encrypt(encryptedText, password);
    }

    // The same transform on UTF-8 texts. Nothing, with the reason in `error`, for an empty
    // password, a text that is not UTF-8, or a result that UTF-8 cannot hold.
    static std::optional<std::string> Transform(std::string_view utf8Text, std::string_view password, std::string* error = nullptr);

    // True for a password the save may use: not empty and ASCII only. The reason otherwise; the
    // password itself is never part of it.
    static bool UsablePassword(std::string_view password, std::string* why = nullptr);
};

}  // namespace VeskSaveSystem

// The legacy record files were written by an older copy of the same transform.
namespace SaveSystem {
using XORCipher = VeskSaveSystem::XORCipher;
}
