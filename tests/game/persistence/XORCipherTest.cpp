#include <gtest/gtest.h>

#include "game/persistence/XORCipher.h"
#include "platform/text/Utf.h"

using VeskSaveSystem::XORCipher;

namespace {

TEST(XORCipher, KeyUnitIsPasswordUnitModuloItsLength) {
    auto out = XORCipher::Encrypt(u"abcde", u"\x01\x02");
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, std::u16string({u'a' ^ 1, u'b' ^ 2, u'c' ^ 1, u'd' ^ 2, u'e' ^ 1}));
    EXPECT_EQ(*XORCipher::Decrypt(*out, u"\x01\x02"), u"abcde");
}

TEST(XORCipher, TextWithItselfAsKeyGivesNulUnits) {
    const std::u16string text = u"Quillmere \x00E9t\x00E9 \xD83C\xDF0D";
    auto out = XORCipher::Encrypt(text, text);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, std::u16string(text.size(), u'\0'));
}

TEST(XORCipher, EmptyTextAndEmptyPassword) {
    EXPECT_EQ(*XORCipher::Encrypt(u"", u"key"), u"");
    EXPECT_EQ(*XORCipher::Encrypt(u"", u""), u"");
    EXPECT_FALSE(XORCipher::Encrypt(u"text", u""));  // no key: refused, never divided by zero
    std::string error;
    EXPECT_FALSE(XORCipher::Transform("text", "", &error));
    EXPECT_NE(error.find("empty"), std::string::npos);
}

// Save texts of every kind survive the transform twice with an ASCII password.
TEST(XORCipher, Utf8TextsSurviveTheRoundTrip) {
    const std::string texts[] = {
        "{\"$type\":\"x\"}",
        "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\x8D",  // été 日本 🌍
        std::string("nul \0 and \x7F", 12),
        "\xEF\xBF\xBF\xEF\xBF\xBE \xF4\x8F\xBF\xBF",  // U+FFFF, U+FFFE, U+10FFFF
    };
    for (const auto& text : texts) {
        for (const char* password : {"lantern", "a", "\x7F\x01"}) {
            std::string error;
            auto once = XORCipher::Transform(text, password, &error);
            ASSERT_TRUE(once) << error;
            EXPECT_TRUE(Platform::Utf::IsValidUtf8(*once));
            EXPECT_NE(*once, text);
            auto twice = XORCipher::Transform(*once, password, &error);
            ASSERT_TRUE(twice) << error;
            EXPECT_EQ(*twice, text);
        }
    }
}

TEST(XORCipher, TheUtf8FormMatchesTheUnitForm) {
    const std::string text = "A\xC3\xA9\xF0\x9F\x8C\x8DZ";
    auto units = *Platform::Utf::ToUtf16(text);
    auto expected = *Platform::Utf::ToUtf8(*XORCipher::Encrypt(units, u"lantern"));
    EXPECT_EQ(*XORCipher::Transform(text, "lantern"), expected);
}

// A password outside ASCII can move a unit into the surrogate range, which UTF-8 cannot hold:
// the transform says so instead of writing a broken text.
TEST(XORCipher, AResultThatUtf8CannotHoldIsRefused) {
    std::string error;
    // U+4E00 XOR U+9600 = U+D800, a lone high surrogate.
    EXPECT_FALSE(XORCipher::Transform("\xE4\xB8\x80", "\xE9\x98\x80", &error));
    EXPECT_NE(error.find("surrogate"), std::string::npos);
    EXPECT_FALSE(XORCipher::Transform("\xFF", "lantern", &error));
    EXPECT_NE(error.find("UTF-8"), std::string::npos);
}

TEST(XORCipher, UsablePasswords) {
    std::string why;
    EXPECT_TRUE(XORCipher::UsablePassword("lantern"));
    EXPECT_FALSE(XORCipher::UsablePassword("", &why));
    EXPECT_EQ(why, "the cipher password is empty");
    EXPECT_FALSE(XORCipher::UsablePassword("caf\xC3\xA9", &why));
    EXPECT_EQ(why.find("caf"), std::string::npos) << "the password itself is never in the reason";
}

}  // namespace
