/*
 * Builds tiny WAV and Ogg files in memory, writes them to the test world's data folder and checks
 * the clip length read from their headers. The Put helpers append fields to a byte vector, Wav and
 * Ogg assemble whole files from them, and the fixture's Write puts the bytes on disk. Other tests
 * cover files that can't be read, which still give a clip, and loading a folder under a source
 * name that can be unloaded again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/audio/AudioClip.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first, as WAV and Ogg store numbers: 8000 (0x1F40) becomes 40 1F 00 00.
void Put32(Bytes& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff); }
void Put16(Bytes& b, uint16_t v) { b.push_back(v & 0xff); b.push_back(v >> 8); }
// Copies exactly four characters without looking for the end, so the text must have at least four.
void PutText(Bytes& b, const char* s) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(s[i])); }

// A PCM WAV of the given rate/channels/bits with dataBytes of silence; an optional chunk
// before "fmt " checks that unknown chunks are skipped.
Bytes Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes, bool extraChunk) {
    Bytes b;
    PutText(b, "RIFF");
    // The overall RIFF size stays 0, so the length has to come from the chunks themselves.
    Put32(b, 0);
    PutText(b, "WAVE");
    if (extraChunk) {
        PutText(b, "LIST");
        // The stated size is 3 but four bytes follow. A reader that skips just 3 would look for
        // "fmt " one byte too early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size plus its pad byte
    }
    PutText(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second; 44100 Hz, 2 channels and 16 bits give 176400.
    Put32(b, rate * channels * bits / 8);
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    PutText(b, "data");
    Put32(b, dataBytes);
    b.resize(b.size() + dataBytes, 0);
    return b;
}

// One Ogg page with a single segment holding the packet.
void OggPage(Bytes& b, uint64_t granule, const Bytes& packet) {
    PutText(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    Put32(b, static_cast<uint32_t>(granule));
    Put32(b, static_cast<uint32_t>(granule >> 32));
    Put32(b, 1);  // serial
    Put32(b, 0);  // sequence
    Put32(b, 0);  // checksum (not checked)
    b.push_back(1);
    // One length byte describes the packet, so it must be shorter than 255 bytes; the packets here
    // have 30 and 40.
    b.push_back(static_cast<unsigned char>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
}

Bytes Ogg(uint32_t rate, uint64_t samples) {
    Bytes id{1, 'v', 'o', 'r', 'b', 'i', 's'};
    Put32(id, 0);
    id.push_back(2);
    Put32(id, rate);
    // Sixteen bytes are filled so far, with the rate at offset 12. Zeros pad the packet to the 30
    // bytes of a Vorbis identification header.
    id.resize(30, 0);
    Bytes b;
    OggPage(b, 0, id);
    // Half the samples on a middle page: a reader that stopped here would report 1.5 seconds for
    // the 3 second song.
    OggPage(b, samples / 2, Bytes(40, 7));
    OggPage(b, samples, Bytes(40, 7));
    return b;
}

struct LengthCase {
    const char* name;
    Bytes bytes;
    bool readable;
    float length;
};

class AudioClipLengthTest : public QmTest::WorldTest {
protected:
    std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
        auto path = world.dataDir() / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anyone reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
};

TEST_F(AudioClipLengthTest, LengthComesFromTheHeaders) {
    Bytes cut = Wav(8000, 1, 16, 0, false);
    // Twenty bytes end right after the size field of "fmt ", so the format itself is missing.
    cut.resize(20);
    // Length is data bytes over bytes per second: 16000 / (8000 * 2) = 1 for mono, 88200 / (44100
    // * 4) = 0.5 for stereo. For Ogg it is the last sample position over the rate: 132300 / 44100
    // = 3.
    const std::vector<LengthCase> cases = {
        {"mono.wav", Wav(8000, 1, 16, 16000, false), true, 1.0f},
        {"stereo.wav", Wav(44100, 2, 16, 44100 * 4 / 2, true), true, 0.5f},
        {"song.ogg", Ogg(44100, 44100 * 3), true, 3.0f},
        {"junk.mp3", Bytes(100, 0x55), false, 0.0f},
        {"empty.wav", Bytes{}, false, 0.0f},
        {"cut.wav", cut, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        EXPECT_EQ(ReadAudioLength(Write(c.name, c.bytes), clip), c.readable);
        EXPECT_NEAR(clip.length, c.length, 1e-4f);
    }
}

TEST_F(AudioClipLengthTest, UnreadableOrMissingFilesGiveAClipOfUnknownLength) {
    // The caller gets a clip even when the file can't be understood; length 0 marks it as unknown
    // and a warning names it.
    auto clip = AudioClip::FromFile("noise", Write("noise.bin", Bytes(64, 1)));
    EXPECT_EQ(clip->name, "noise");
    EXPECT_FLOAT_EQ(clip->length, 0);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "noise"));

    auto gone = AudioClip::FromFile("gone", world.dataDir() / "gone.wav");
    EXPECT_FLOAT_EQ(gone->length, 0);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "not found"));

    auto good = AudioClip::FromFile("beep", Write("beep.wav", Wav(8000, 1, 8, 4000, false)));
    EXPECT_FLOAT_EQ(good->length, 0.5f);
    EXPECT_EQ(good->frequency, 8000);
    EXPECT_EQ(good->channels, 1);
}

}  // namespace

// The fake click.wav still counts as a clip, since a sound file is kept even if its length can't
// be read, while notes.txt is passed over. It lies in a subfolder, so the search has to go below
// the given folder.
TEST(AudioClipFolder, EverySoundFileBecomesANamedClipOfItsSource) {
    QmTest::TestWorld world;
    std::filesystem::create_directories(world.dataDir() / "sfx");
    std::ofstream(world.dataDir() / "sfx" / "click.wav") << "not really a wave";
    std::ofstream(world.dataDir() / "notes.txt") << "ignored";
    EXPECT_EQ(Platform::AudioClip::LoadFolder(world.dataDir(), "pack:test"), 1);
    ASSERT_NE(Platform::AudioClip::Find("click"), nullptr);
    Platform::Assets::Get().UnloadSource("pack:test");
    EXPECT_EQ(Platform::AudioClip::Find("click"), nullptr);
}
