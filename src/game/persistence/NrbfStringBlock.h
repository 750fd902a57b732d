#pragma once
// The cloud copy's transport block: one text wrapped as a single string object in the published
// .NET Remoting binary format [MS-NRBF]:
//   serialization header record  (type 0, root id 1, header id -1, version 1.0)  17 bytes
//   binary object string record  (type 6, object id 1, length-prefixed UTF-8 text)
//   message end record           (type 11)
// The length prefix is the format's 7-bit variable-length integer (1 to 5 bytes). Anything after
// the message end (a writer may send its whole buffer) is ignored. Decode checks every field and
// bound and names what is wrong; it never reads past the block.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VeskSaveSystem {

class NrbfStringBlock {
public:
    using Bytes = std::vector<uint8_t>;

    // The block holding `text` (UTF-8 bytes, copied as they are).
    static Bytes Encode(std::string_view text);

    struct Decoded {
        bool Ok = false;
        std::string Text;   // the string object's UTF-8 text
        std::string Error;  // what is wrong with the block, when not Ok
    };
    // The text inside a block. Refuses a block that is short, has other records or values than
    // the three above, a length prefix that is overlong or past the block, text that is not
    // UTF-8, or no message end.
    static Decoded Decode(const uint8_t* data, size_t size);
    static Decoded Decode(const Bytes& block) { return Decode(block.data(), block.size()); }

    // The largest text a length prefix can announce (the format's signed 32-bit limit).
    static constexpr uint32_t MaxLength = 0x7FFFFFFF;
};

}  // namespace VeskSaveSystem
