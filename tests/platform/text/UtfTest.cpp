#include <gtest/gtest.h>

#include "platform/text/Utf.h"

using namespace Platform::Utf;

namespace {

TEST(Utf, RoundTripsEveryPlane) {
    const std::string text = "plain \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\x8D end";  // été 日本 🌍
    auto units = ToUtf16(text);
    ASSERT_TRUE(units);
    EXPECT_EQ(units->size(), 19u);  // the globe is a surrogate pair
    EXPECT_EQ((*units)[13], 0xD83C);
    auto back = ToUtf8(*units);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
}

TEST(Utf, RefusesMalformedUtf8) {
    const char* bad[] = {
        "\x80",                  // a continuation byte alone
        "\xC3",                  // cut short
        "\xC0\xAF",              // overlong '/'
        "\xE0\x80\xAF",          // overlong, three bytes
        "\xED\xA0\x80",          // a surrogate written in UTF-8
        "\xF4\x90\x80\x80",      // past U+10FFFF
        "\xF8\x88\x80\x80\x80",  // five-byte form
        "ok\xE6\x97",            // cut short at the end
    };
    for (const char* b : bad) {
        SCOPED_TRACE(testing::PrintToString(std::string(b)));
        EXPECT_FALSE(ToUtf16(b));
        EXPECT_FALSE(IsValidUtf8(b));
    }
    EXPECT_TRUE(IsValidUtf8(std::string("nul \0 inside", 12)));
}

TEST(Utf, RefusesLoneSurrogatesTowardsUtf8) {
    EXPECT_FALSE(ToUtf8(std::u16string(1, char16_t(0xD800))));
    EXPECT_FALSE(ToUtf8(std::u16string(1, char16_t(0xDC00))));
    EXPECT_FALSE(ToUtf8(u"a\xDC00\xD800"));
    EXPECT_TRUE(ToUtf8(u"\xD83C\xDF0D"));
}

}  // namespace
