/*
 * Checks the byte block that wraps one string in a .NET binary-format message. Encode's output is
 * compared with a literal layout and then fed to Decode, so the two halves must agree on the same
 * offsets. A 17-byte header comes first, then a string record with its object id and length
 * prefix, then one end byte. The malformed cases start from a good block or spell out their bytes,
 * and expect a refusal that names its reason.
 */
#include <gtest/gtest.h>

#include "game/persistence/NrbfStringBlock.h"

using VeskSaveSystem::NrbfStringBlock;
using Bytes = NrbfStringBlock::Bytes;

namespace {

TEST(NrbfStringBlock, EncodesTheThreeRecordsByteForByte) {
    Bytes block = NrbfStringBlock::Encode("hi");
    const Bytes expected{
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // header
        0x06, 0x01, 0x00, 0x00, 0x00, 0x02, 'h', 'i',  // binary object string
        0x0B,                                          // message end
    };
    EXPECT_EQ(block, expected);
}

TEST(NrbfStringBlock, LengthPrefixGrowsBySevenBits) {
    // The lengths sit on both sides of each step in prefix size: 127 fits in seven bits, 128 needs
    // a second byte, and 16384 (2 to the 14th) needs a third.
    for (size_t length : {0u, 1u, 127u, 128u, 300u, 16383u, 16384u, 70000u}) {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        Bytes block = NrbfStringBlock::Encode(text);
        // What remains after the header (17), the record type with its object id (5), the end byte
        // (1) and the text is the prefix. For 300 characters the block has 325 bytes, which leaves
        // 2.
        size_t prefix = block.size() - 17 - 5 - 1 - length;
        EXPECT_EQ(prefix, length < 128 ? 1u : length < 16384 ? 2u : 3u);
        auto decoded = NrbfStringBlock::Decode(block);
        ASSERT_TRUE(decoded.Ok) << decoded.Error;
        EXPECT_EQ(decoded.Text, text);
    }
    Bytes block = NrbfStringBlock::Encode(std::string(300, 'x'));
    EXPECT_EQ(block[22], 0xAC);  // 300 = 0b10'0101100
    EXPECT_EQ(block[23], 0x02);
}

TEST(NrbfStringBlock, TrailingBytesAfterTheMessageEndAreIgnored) {
    const std::string text = "{\"Name\":\"caf\xC3\xA9\"}";
    Bytes block = NrbfStringBlock::Encode(text);
    block.resize(block.size() + 256, 0);  // the whole buffer of the writer's stream
    block.push_back(0x42);
    auto decoded = NrbfStringBlock::Decode(block);
    ASSERT_TRUE(decoded.Ok) << decoded.Error;
    EXPECT_EQ(decoded.Text, text);
}

// Each malformed block is refused with a reason, never read past its end.
TEST(NrbfStringBlock, MalformedBlocksAreRefused) {
    const Bytes good = NrbfStringBlock::Encode("abc");
    // Works on a copy, so each case differs from the good block in a single byte and later cases
    // still start from a good one.
    auto with = [&](size_t at, uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    auto cut = [&](size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };
    struct Case {
        const char* name;
        Bytes block;
        const char* reason;
    };
    // Offsets follow the layout of "abc": root id at 1, major version at 9, record type at 17,
    // object id at 18, length at 22, text from 23. Setting offset 22 to 0x7F claims 127 bytes
    // where only four are left. The last case writes length 1 as 0x81 0x00, though one byte would
    // do.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"not a header", with(0, 0x06), "serialization header"},
        {"header cut short", cut(9), "cut short"},
        {"version 2.0", with(9, 0x02), "version"},
        {"root id 0", with(1, 0x00), "root id"},
        {"nothing after the header", cut(17), "after its header"},
        {"another root record", with(17, 0x05), "not a string object"},
        {"object id is not the root", with(18, 0x02), "root object"},
        {"length past the block", with(22, 0x7F), "past the end"},
        {"no message end", cut(good.size() - 1), "no message end"},
        {"another record after the text", with(good.size() - 1, 0x06), "another record"},
        {"text is not UTF-8", with(23, 0xFF), "UTF-8"},
        {"length prefix cut short", Bytes{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0x80}, "cut short"},
        {"length prefix of six bytes", Bytes{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "five bytes"},
        {"length past the format's limit", Bytes{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, "limit"},
        {"overlong length prefix", Bytes{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0x81, 0x00, 'a', 0x0B}, "longer than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = NrbfStringBlock::Decode(c.block);
        EXPECT_FALSE(decoded.Ok);
        // Matching part of the reason shows that the intended check refused the block, not an
        // earlier one.
        EXPECT_NE(decoded.Error.find(c.reason), std::string::npos) << decoded.Error;
        EXPECT_EQ(decoded.Text, "");
    }
    EXPECT_FALSE(NrbfStringBlock::Decode(nullptr, 4).Ok);
}

}  // namespace
