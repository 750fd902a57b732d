/*
 * Builds audio clips and works out their length from file headers, without decoding any sound.
 * LoadFolder lists the files, FromFile makes a clip of each, and ReadAudioLength tries the WAV
 * reader and then the Ogg one. The clips are then added to the asset database, where Find and the
 * field reader look them up by name. A file whose length cannot be read still gives a clip.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/assets/ContentFiles.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {

// Little-endian, whatever the host's byte order. The top byte is cast first because shifting a
// value of 128 or more by 24 would overflow a signed int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint64_t U64(const unsigned char* p) { return uint64_t(U32(p)) | (uint64_t(U32(p + 4)) << 32); }

// RIFF/WAVE: the "fmt " chunk gives the byte rate, the "data" chunk the size of the samples.
bool ReadWav(std::ifstream& in, AudioClip& out) {
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return false;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
    uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        uint32_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return false;
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return false;
            out.channels = U16(fmt + 2);
            out.frequency = static_cast<int>(U32(fmt + 4));
            byteRate = U32(fmt + 8);
            // Skips what is left of a longer format chunk: for size 18 that is 2 bytes. An odd
            // size has one pad byte more.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The byte rate is the divisor below, so the format chunk has to come before the data
            // chunk.
            if (byteRate == 0) return false;
            // For example, 352800 bytes at 176400 bytes per second last 2 seconds. The samples
            // themselves are not read.
            out.length = static_cast<float>(double(size) / byteRate);
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    return false;
}

// Ogg Vorbis: the identification header gives the sample rate; the granule position of the
// last page is the number of samples.
bool ReadOgg(std::ifstream& in, AudioClip& out) {
    unsigned char first[64];
    if (!in.read(reinterpret_cast<char*>(first), sizeof first)) return false;
    if (std::memcmp(first, "OggS", 4) != 0) return false;
    size_t segments = first[26];
    // The page header is 27 bytes, followed by a table with one byte per segment; byte 26 holds
    // their count. With one segment the packet starts at 28.
    size_t packet = 27 + segments;
    // The last byte needed is packet + 15, the end of the sample rate, so it has to lie within the
    // 64 bytes read.
    if (packet + 16 > sizeof first || first[packet] != 1 || std::memcmp(first + packet + 1, "vorbis", 6) != 0)
        return false;
    out.channels = first[packet + 11];
    out.frequency = static_cast<int>(U32(first + packet + 12));
    // The rate is a divisor below. One too large for an int turns negative and is refused here as
    // well.
    if (out.frequency <= 0) return false;

    in.clear();
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // An Ogg page is at most 27 + 255 + 255 * 255 = 65307 bytes, so 64 KiB from the end are enough
    // to hold a whole last page.
    std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::vector<unsigned char> buf(static_cast<size_t>(tail));
    in.seekg(size - tail);
    if (!in.read(reinterpret_cast<char*>(buf.data()), tail)) return false;
    if (buf.size() < 14) return false;
    // Searches backwards for the last page. A match needs 14 bytes, 6 up to the granule position
    // and 8 for it, so in a 20-byte buffer the search starts at 6. Testing before the decrement
    // lets the unsigned index reach 0 without wrapping.
    for (size_t i = buf.size() - 14 + 1; i-- > 0;) {
        if (std::memcmp(buf.data() + i, "OggS", 4) != 0) continue;
        uint64_t granule = U64(buf.data() + i + 6);
        if (granule == ~uint64_t(0)) continue;  // a page on which no packet ends
        // A granule position of 96000 at 48000 Hz gives 2 seconds.
        out.length = static_cast<float>(double(granule) / out.frequency);
        return true;
    }
    return false;
}

}  // namespace

bool ReadAudioLength(const std::filesystem::path& file, AudioClip& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    if (ReadWav(in, out)) return true;
    // The WAV attempt moved the read position and may have set the fail flag, with which seekg
    // would do nothing.
    in.clear();
    in.seekg(0);
    return ReadOgg(in, out);
}

// Never returns null: a missing or unreadable file gives a warning and a clip of length 0 that
// keeps its name and path.
std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& name, const std::filesystem::path& file) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->path = file.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("Audio clip \"" + name + "\": file " + file.string() + " not found");
    } else if (!ReadAudioLength(file, *clip)) {
        clip->length = 0;
        Log::Warning("Audio clip \"" + name + "\": length unknown (not a readable WAV or Ogg Vorbis file)");
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Make(const std::string& name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // Negative lengths become 0, and so does NaN, since it fails the comparison.
    clip->length = length > 0 ? length : 0;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    return Assets::Get().FindResource<AudioClip>(name);
}

void FieldCodec<std::shared_ptr<AudioClip>>::Read(const Json& j, std::shared_ptr<AudioClip>& v, FieldContext& ctx) {
    ReadNamedResource(j, v, ctx, "audio clip", [](const std::string& name) { return AudioClip::Find(name); });
}

int AudioClip::LoadFolder(const std::filesystem::path& folder, const std::string& source,
                          const std::vector<std::filesystem::path>& skip) {
    std::error_code ec;
    // A missing folder counts as one without clips, and the error code keeps the check from
    // throwing.
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    std::vector<std::filesystem::path> files = ListContentFiles(
        folder,
        [](const std::filesystem::path& f) {
            std::string ext = LowerExtension(f);
            return ext == ".wav" || ext == ".ogg" || ext == ".mp3";
        },
        "Audio clips", skip);
    // The clip is named after the file without folder or extension, so "door.ogg" becomes "door".
    for (auto& f : files) Assets::Get().AddResource<AudioClip>(f.stem().string(), FromFile(f.stem().string(), f), source);
    // Counts the files listed, including those whose length could not be read.
    return static_cast<int>(files.size());
}

}  // namespace Platform
