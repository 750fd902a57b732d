/*
 * Drives an AudioSource against the null mixer, which makes no sound but records each start with
 * its clip, volume, flags and time. The fixture installs that mixer, then creates one object with
 * a source; tests set a clip, play it and step the world's clock to see when the sound ends. State
 * is checked on both sides: what the source reports and what the mixer recorded. Listener volume
 * is shared beyond a single mixer, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/assets/Assets.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

class AudioSourceTest : public QmTest::WorldTest {
protected:
    // The null mixer is installed in the initializer list, before the body creates the source that
    // will play through it.
    AudioSourceTest() : mixer(Audio::UseNullBackend()) {
        holder = SceneObject::Create("Speaker");
        source = holder->AddComponent<AudioSource>();
    }
    // The volume outlives a change of mixer, so a value left by one test would carry over to the
    // next.
    ~AudioSourceTest() override { AudioListener::SetVolume(1); }

    AudioSource* Made(std::shared_ptr<AudioClip> clip) {
        source->SetClip(std::move(clip));
        return source;
    }

    NullAudioBackend& mixer;
    SceneObject* holder = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> half = AudioClip::Make("half", 0.5f);
    std::shared_ptr<AudioClip> ding = AudioClip::Make("ding", 0.2f);
};

TEST_F(AudioSourceTest, PlayIsRecordedAndEndsAfterTheClipLength) {
    // Moves the clock off its start, so the recorded time checked below can't match by being a
    // plain 0.
    world.Step(3);
    double startedAt = world.engine().Time().unscaledTime;
    Made(half)->SetVolume(0.8f);
    source->Play();

    ASSERT_NE(mixer.Last(), nullptr);
    EXPECT_EQ(mixer.Last()->clip, "half");
    EXPECT_FLOAT_EQ(mixer.Last()->volume, 0.8f);
    EXPECT_FALSE(mixer.Last()->loop);
    EXPECT_FALSE(mixer.Last()->oneShot);
    EXPECT_DOUBLE_EQ(mixer.Last()->time, startedAt);

    world.StepSeconds(0.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25f, 0.02f);
    // 0.25 + 0.3 = 0.55 seconds, just past the 0.5 second clip.
    world.StepSeconds(0.3);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndTimeWraps) {
    Made(half)->SetLoop(true);
    source->Play();
    // 1.25 seconds is two full rounds of 0.5 plus 0.25, which is the time expected below.
    world.StepSeconds(1.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25f, 0.02f);
    EXPECT_TRUE(mixer.Last()->loop);
}

TEST_F(AudioSourceTest, PauseHoldsTimeUntilUnPause) {
    Made(half)->Play();
    world.StepSeconds(0.2);
    source->Pause();
    float held = source->Time();
    world.StepSeconds(1.0);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FLOAT_EQ(source->Time(), held);

    // 0.2 seconds were used before the pause. After another 0.2 the clip stands at 0.4 and still
    // plays; the next 0.2 takes it past 0.5. Had the paused second counted, it would have ended
    // already.
    source->UnPause();
    world.StepSeconds(0.2);
    EXPECT_TRUE(source->IsPlaying());
    world.StepSeconds(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

// One-shots have voices of their own in the mixer, so Stop has to end them along with the main
// clip.
TEST_F(AudioSourceTest, StopEndsTheClipAndItsOneShots) {
    Made(half)->Play();
    source->PlayOneShot(ding);
    EXPECT_EQ(mixer.PlayingCount(), 2u);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0);
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsKeepTheirVolumeAndDoNotCountAsPlaying) {
    Made(half)->SetVolume(0.5f);
    source->PlayOneShot(ding, 0.5f);
    // Copied by value, because Last() is asked again after later sounds have started. The shot's
    // volume is the source's 0.5 times its own 0.5, or 0.25.
    const auto shot = *mixer.Last();
    EXPECT_TRUE(shot.oneShot);
    EXPECT_EQ(shot.clip, "ding");
    EXPECT_FLOAT_EQ(shot.volume, 0.25f);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    AudioVoice main = mixer.Last()->voice;
    // Clamped to 1 and passed on to the main voice, while the shot already under way keeps its
    // 0.25.
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(mixer.VoiceVolume(main), 1.0f);
    EXPECT_FLOAT_EQ(mixer.VoiceVolume(shot.voice), 0.25f);

    source->SetMute(true);
    EXPECT_FLOAT_EQ(mixer.VoiceVolume(main), 0.0f);
    // Mute also applies to one-shots started while it is on.
    source->PlayOneShot(ding);
    EXPECT_FLOAT_EQ(mixer.Last()->volume, 0.0f);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(mixer.History().empty());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisableStops) {
    SceneObject* off = SceneObject::Create("Off");
    // Switched off before the source is added, so the clip can be set before the source is first
    // enabled.
    off->SetActive(false);
    auto* s = off->AddComponent<AudioSource>();
    s->SetClip(half);
    EXPECT_TRUE(mixer.History().empty());
    off->SetActive(true);
    EXPECT_EQ(mixer.Count("half"), 1u);
    EXPECT_TRUE(s->IsPlaying());
    off->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 0u);

    s->playOnAwake = false;
    off->SetActive(true);
    // Still the one start from before: with playOnAwake off, enabling the object plays nothing
    // new.
    EXPECT_EQ(mixer.Count("half"), 1u);
}

// With a time scale of 0 game time stands still, yet the half-second clip must end after 0.6 real
// seconds.
TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhenTheGameIsPaused) {
    Made(half)->Play();
    Time::SetTimeScale(0);
    world.StepSeconds(0.6);
    EXPECT_FALSE(source->IsPlaying());
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, UnknownLengthAsksTheMixer) {
    // Length 0 means unknown, so the source can't work out the end from the clock.
    Made(AudioClip::Make("mystery", 0))->Play();
    // The null mixer cannot know how long it is, so it ends at once.
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsSound) {
    // A looping clip never ends by itself, so only the destruction can bring the count to 0.
    Made(half)->SetLoop(true);
    source->Play();
    DestroyImmediate(holder);
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndKeptAcrossMixers) {
    AudioListener::SetVolume(1.7f);
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 1.0f);
    AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.3f);
    // A new mixer must start with the listener volume already set, not with its own default.
    NullAudioBackend& next = Audio::UseNullBackend();
    EXPECT_FLOAT_EQ(next.MasterVolume(), 0.3f);
    AudioListener::SetVolume(-2);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
}

TEST_F(AudioSourceTest, DocumentsNameClipsAndTolerateUnknownOnes) {
    Assets::Get().AddResource<AudioClip>("half", half);
    Json j = {{"clip", "half"}, {"volume", 0.4}, {"loop", true}, {"pitch", 1.5}};
    FieldContext ctx;
    FieldVisitor reader(FieldVisitor::Mode::Read, j, ctx);
    source->Describe(reader);
    EXPECT_EQ(source->Clip(), half);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    EXPECT_TRUE(source->Loop());
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
    EXPECT_TRUE(ctx.errors.empty());

    // An unknown clip name is milder than other bad references: the clip becomes null, even though
    // one was set before, and the reader adds a warning instead of an error.
    Json missing = {{"clip", "nowhere"}};
    FieldContext ctx2;
    FieldVisitor reader2(FieldVisitor::Mode::Read, missing, ctx2);
    source->Describe(reader2);
    EXPECT_EQ(source->Clip(), nullptr);
    EXPECT_TRUE(ctx2.errors.empty());
    ASSERT_EQ(ctx2.warnings.size(), 1u);
    EXPECT_NE(ctx2.warnings[0].find("nowhere"), std::string::npos);
}

}  // namespace
