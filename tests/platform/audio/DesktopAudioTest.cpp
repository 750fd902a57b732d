/*
 * Checks the SDL mixer without needing a sound card, by choosing SDL's audio driver through an
 * environment variable for the length of a test. One test names a driver that does not exist and
 * expects the null mixer in its place; the other uses the dummy driver to play, pause and stop
 * real voices. ScopedEnv must be set before the mixer is created, because the driver is chosen
 * when audio is opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "backends/sdl/SdlAudio.h"
#include "platform/audio/AudioClip.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) previous = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // The optional keeps a variable that was set to an empty text apart from one that was not
        // set, which has to be removed again.
        if (previous) setenv(name.c_str(), previous->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    std::string name;
    std::optional<std::string> previous;
};

// Half a second of 8-bit mono silence at 8000 Hz.
void WriteSilentWav(const std::filesystem::path& path) {
    const uint32_t rate = 8000, bytes = 4000;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second equal the sample rate here, since a mono 8-bit sample is one byte.
    u32(rate);
    u16(1);
    u16(8);
    out.write("data", 4);
    u32(bytes);
    // 8-bit WAV samples are unsigned, so silence is the middle value 0x80 and not 0.
    for (uint32_t i = 0; i < bytes; ++i) out.put(static_cast<char>(0x80));
}

class DesktopAudioTest : public QmTest::WorldTest {};

TEST_F(DesktopAudioTest, WithoutADeviceItFallsBackToTheNullMixerWithOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // Drops lines logged while the world was set up, so the count below covers the fallback alone.
    world.log().Clear();
    auto backend = CreateDesktopAudio();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Name(), "null");
    EXPECT_EQ(world.log().Entries().size(), 1u);
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "no audio device"));

    auto clip = AudioClip::Make("tick", 0.1f);
    EXPECT_NE(backend->Play(*clip, 1, false), 0u);  // the null mixer still takes sounds
}

TEST_F(DesktopAudioTest, PlaysStopsAndForgetsVoicesOnARealMixer) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // SDL's device that plays into nothing
    // Declared after the driver setting, so it is destroyed first, while the variable still holds.
    SdlAudioBackend mixer;
    if (!mixer.Opened()) GTEST_SKIP() << "SDL has no dummy audio driver here: " << mixer.OpenError();

    auto path = world.dataDir() / "silence.wav";
    WriteSilentWav(path);
    auto clip = AudioClip::FromFile("silence", path);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);

    // Looped so that the sound can't run out between the checks below.
    AudioVoice looped = mixer.Play(*clip, 0.5f, true);
    ASSERT_NE(looped, 0u);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    mixer.Pause(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));
    mixer.Resume(looped);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    mixer.SetVolume(looped, 2.0f);  // out of range volumes are clamped by the mixer
    mixer.SetMasterVolume(0.5f);
    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));

    // The channel is reused by the next sound; the stale id must not reach it.
    AudioVoice next = mixer.PlayOneShot(*clip, 1);
    ASSERT_NE(next, 0u);
    // Voice ids must stay distinct even when a channel is used again; otherwise this stop would
    // silence the new sound.
    mixer.Stop(looped);
    EXPECT_TRUE(mixer.IsPlaying(next));
    mixer.StopAll();
    EXPECT_FALSE(mixer.IsPlaying(next));

    world.log().Clear();
    auto broken = AudioClip::Make("broken", 1);
    broken->path = (world.dataDir() / "missing.ogg").string();
    EXPECT_EQ(mixer.Play(*broken, 1, false), 0u);
    // The second attempt fails in the same way but adds no second warning, so a sound that is
    // played often can't flood the log.
    EXPECT_EQ(mixer.Play(*broken, 1, false), 0u);
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 1u);
}

}  // namespace
