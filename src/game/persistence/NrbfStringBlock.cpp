/*
 * Wraps one text in a binary block and takes it out again. Encode appends a fixed header, a string
 * record with its length prefix, and an end byte; Decode walks the same order with a Reader that
 * only moves forward, and returns through Fail at the first mismatch. Both use the constants
 * below, so a change to one of them changes what is written and what is accepted. Encode copies
 * the text as it is; the UTF-8 and length checks are made in Decode.
 */
#include "game/persistence/NrbfStringBlock.h"

#include "platform/text/Utf.h"

namespace VeskSaveSystem {
namespace {

constexpr uint8_t SerializedStreamHeader = 0;
constexpr uint8_t BinaryObjectString = 6;
constexpr uint8_t MessageEnd = 11;
constexpr int32_t RootId = 1;
constexpr int32_t HeaderId = -1;
constexpr int32_t MajorVersion = 1;
constexpr int32_t MinorVersion = 0;

// Going through uint32_t keeps the shifts well defined for negative values: 1 is written as 01 00
// 00 00 and -1 as FF FF FF FF.
void PutInt32(NrbfStringBlock::Bytes& out, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));  // little-endian
}

// Reads the block front to back; every read checks what is left.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    // Depends on at never passing size; otherwise the unsigned subtraction would wrap to a huge
    // count and the checks built on it would pass.
    size_t Left() const { return size - at; }
    bool Byte(uint8_t& b) {
        if (Left() < 1) return false;
        b = data[at++];
        return true;
    }
    bool Int32(int32_t& value) {
        // All four bytes are checked before the first is read, so a failure moves nothing and
        // leaves value untouched.
        if (Left() < 4) return false;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[at + i]) << (8 * i);
        at += 4;
        value = static_cast<int32_t>(v);
        return true;
    }
    // The 7-bit variable-length length: at most five bytes, at most MaxLength, and no longer
    // form than the value needs.
    bool Length(uint32_t& length, std::string& error) {
        // Five groups of 7 bits carry up to 35 bits, which would not fit in 32, so the sum is kept
        // in 64 bits until it is compared with the limit.
        uint64_t value = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t b;
            if (!Byte(b)) {
                error = "the text's length prefix is cut short";
                return false;
            }
            // The low group comes first: AC 02 gives 44, then 2 shifted by 7, which is 256,
            // together 300.
            value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                // A last byte of zero adds nothing, so 80 00 is refused as a longer form of 0. A
                // single 00 is the proper form for an empty text, hence the test on i.
                if (i > 0 && b == 0) {
                    error = "the text's length prefix is longer than its value needs";
                    return false;
                }
                if (value > NrbfStringBlock::MaxLength) {
                    error = "the text's length prefix is past the format's limit";
                    return false;
                }
                length = static_cast<uint32_t>(value);
                return true;
            }
        }
        error = "the text's length prefix runs past five bytes";
        return false;
    }
    const uint8_t* Here() const { return data + at; }
    // Makes no check of its own; the caller must first compare n with Left().
    void Skip(size_t n) { at += n; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

NrbfStringBlock::Decoded Fail(std::string error) {
    NrbfStringBlock::Decoded d;
    d.Error = std::move(error);
    return d;
}

}  // namespace

NrbfStringBlock::Bytes NrbfStringBlock::Encode(std::string_view text) {
    Bytes out;
    // The 32 spare bytes cover the frame: 17 for the header, 5 for the record type and id, at most
    // 5 for the prefix of a text within MaxLength, and 1 for the end, 28 in all.
    out.reserve(text.size() + 32);
    out.push_back(SerializedStreamHeader);
    PutInt32(out, RootId);
    PutInt32(out, HeaderId);
    PutInt32(out, MajorVersion);
    PutInt32(out, MinorVersion);
    out.push_back(BinaryObjectString);
    // Repeats the root id from the header, which marks this string as the root object; Decode
    // refuses a block where the two differ.
    PutInt32(out, RootId);
    uint64_t length = text.size();
    // The loop body runs at least once, so an empty text still gets its one prefix byte, 00.
    do {
        uint8_t b = length & 0x7F;
        length >>= 7;
        if (length) b |= 0x80;
        out.push_back(b);
    } while (length);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(MessageEnd);
    return out;
}

NrbfStringBlock::Decoded NrbfStringBlock::Decode(const uint8_t* data, size_t size) {
    // A null pointer with size 0 is let through and ends below as an empty block.
    if (!data && size) return Fail("no block");
    Reader r(data, size);
    uint8_t type;
    int32_t rootId, headerId, major, minor;
    if (!r.Byte(type)) return Fail("the block is empty");
    if (type != SerializedStreamHeader) return Fail("the block does not start with a serialization header record");
    if (!r.Int32(rootId) || !r.Int32(headerId) || !r.Int32(major) || !r.Int32(minor))
        return Fail("the serialization header record is cut short");
    if (major != MajorVersion || minor != MinorVersion) return Fail("the block's format version is not 1.0");
    // Any positive id is accepted, not just the 1 that Encode writes, as long as the string record
    // carries the same one.
    if (rootId <= 0) return Fail("the block's root id is not a positive object id");

    if (!r.Byte(type)) return Fail("the block ends after its header");
    if (type != BinaryObjectString) return Fail("the block's root record is not a string object");
    int32_t objectId;
    if (!r.Int32(objectId)) return Fail("the string object record is cut short");
    if (objectId != rootId) return Fail("the string object is not the block's root object");
    uint32_t length = 0;
    std::string error;
    if (!r.Length(length, error)) return Fail(error);
    // Must come before the view is made, which would otherwise reach past the block. Comparing
    // with what is left, instead of adding to the position, cannot overflow.
    if (length > r.Left()) return Fail("the text runs past the end of the block");
    std::string_view text(reinterpret_cast<const char*>(r.Here()), length);
    if (!Platform::Utf::IsValidUtf8(text)) return Fail("the text is not valid UTF-8");
    r.Skip(length);

    if (!r.Byte(type)) return Fail("the block has no message end record");
    if (type != MessageEnd) return Fail("the string object is followed by another record, not the message end");
    Decoded d;
    d.Ok = true;
    // The view points into the caller's block, so the text is copied out, and only once the end
    // record has been accepted.
    d.Text.assign(text);
    return d;
}

}  // namespace VeskSaveSystem
