/*
 * These tests drive the audio classes inside a simulated world and check the outcome through what
 * a null mixer recorded, what the preference store holds and what the log says. Volume and mute
 * live in AudioManager per category: a change there is stored, announced through the category's
 * events, and so reaches bound fields, the playing music and the settings widgets. A field plays
 * either as a one-shot on the manager's shared source or on a source of its own. Components are
 * configured before the first Step, because their first frame acts on that configuration.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/audio/AudioButton.h"
#include "game/audio/AudioField.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/AudioSettings.h"
#include "game/audio/MusicPlayer.h"
#include "game/ui/Switcher.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/TestWorld.h"

using namespace Platform;
using VeskPack::Audio::AudioButton;
using VeskPack::Audio::AudioField;
using VeskPack::Audio::AudioManager;
using VeskPack::Audio::AudioPlayer;
using VeskPack::Audio::AudioSettings;
using VeskPack::Audio::MusicPlayer;
using Types = AudioManager::AudioTypes;

namespace {

// A world with a recording mixer.
struct AudioWorld {
    // The world is declared before the mixer, so the engine exists when the null backend is
    // installed. On the way out the destructor body runs before the members are destroyed, so the
    // backend is reset while the world still lives.
    QmTest::TestWorld world;
    NullAudioBackend& mixer = Audio::UseNullBackend();
    ~AudioWorld() { Audio::SetBackend(nullptr); }
    // Gives the clip names in the order they were played, including plays at volume zero, since
    // those are in the history too.
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (auto& p : mixer.History()) out.push_back(p.clip);
        return out;
    }
};

// A nullptr name becomes an empty clip slot rather than being skipped, which lets a test check how
// gaps in the list are counted.
AudioField FieldOf(std::initializer_list<const char*> names, Types type = Types::Audio) {
    AudioField f(type, 1);
    for (const char* n : names) f.Clip.push_back(n ? AudioClip::Make(n, 0.5f) : nullptr);
    return f;
}

// A component with no behaviour, used where a field needs an owner or a source needs an object.
struct Host : Component {};

TEST(AudioCategories, VolumesAreClampedStoredAndAnnounced) {
    struct Case {
        float set;
        float stored;
    };
    // A new world per case keeps stored values and listeners apart. Setting 1.5 must give 1 in
    // three places: the getter, the store and the single announced value; -0.2 must give 0 in the
    // same way.
    for (const Case& c : std::vector<Case>{{1.5f, 1}, {-0.2f, 0}, {0.25f, 0.25f}}) {
        QmTest::TestWorld world;
        std::vector<float> heard;
        auto sub = AudioManager::GetAudioType(Types::Music).ChangeVolumeEvent.Add([&](float v) { heard.push_back(v); });
        AudioManager::SetVolume(Types::Music, c.set);
        EXPECT_EQ(AudioManager::GetVolume(Types::Music), c.stored);
        // The fallback of -1 lies outside the volume range, so a missing key cannot pass for a
        // stored 0.
        EXPECT_EQ(PreferenceStore::Current().GetFloat("AudioVolume_Music", -1), c.stored);
        EXPECT_EQ(heard, std::vector<float>{c.stored});
    }
}

TEST(AudioCategories, MuteIsStoredAsOneOrZeroAndReadAsMutedOnlyWhenOne) {
    {
        QmTest::TestWorld world;
        std::vector<bool> heard;
        auto sub = AudioManager::GetAudioType(Types::UI).ChangeMuteEvent.Add([&](bool m) { heard.push_back(m); });
        AudioManager::SetMute(Types::UI, true);
        EXPECT_EQ(PreferenceStore::Current().GetInt("AudioMute_UI", -1), 1);
        AudioManager::SetMute(Types::UI, false);
        EXPECT_EQ(PreferenceStore::Current().GetInt("AudioMute_UI", -1), 0);
        EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    }
    for (int stored : {1, 2, -1, 0}) {
        QmTest::TestWorld world;
        // The values go straight into the store before the category is first read in this world,
        // so the getters must take them from there. Of 1, 2, -1 and 0, just 1 reads as muted.
        PreferenceStore::Current().SetInt("AudioMute_Environment", stored);
        PreferenceStore::Current().SetFloat("AudioVolume_Environment", 0.4f);
        EXPECT_EQ(AudioManager::GetMute(Types::Environment), stored == 1) << stored;
        EXPECT_FLOAT_EQ(AudioManager::GetVolume(Types::Environment), 0.4f) << "read again for a new engine";
    }
    QmTest::TestWorld world;
    EXPECT_EQ(AudioManager::GetVolume(Types::Some4), 1) << "missing means full volume";
    EXPECT_FALSE(AudioManager::GetMute(Types::Some4));
}

TEST(AudioField, PlaysOnTheSharedSourceAtCategoryTimesLocalTimesVolume) {
    AudioWorld w;
    AudioManager::SetVolume(Types::UI, 0.5f);
    AudioField field = FieldOf({"a"}, Types::UI);
    field.LocalVolume = 0.8f;
    field.Play(0.5f);
    ASSERT_EQ(w.mixer.History().size(), 1u);
    // Category 0.5 times local 0.8 times the call's 0.5 gives 0.2.
    EXPECT_FLOAT_EQ(w.mixer.History()[0].volume, 0.5f * 0.8f * 0.5f);
    EXPECT_TRUE(w.mixer.History()[0].oneShot);
    ASSERT_NE(AudioManager::Existing(), nullptr);
    EXPECT_EQ(AudioManager::Existing()->Source()->Object().Name(), "AudioManager");
}

TEST(AudioField, MutedCategoryIsSilentOnTheSharedSourceAndZeroOnADedicatedOne) {
    AudioWorld w;
    AudioManager::SetMute(Types::Audio, true);
    AudioField shared = FieldOf({"a"});
    shared.Play(1);
    EXPECT_TRUE(w.mixer.History().empty());
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
    AudioField local = FieldOf({"b"});
    // The source is handed to the field directly, with neither Initialize nor the
    // CustomAudioSource flag.
    local.Advanced.LocalAudioSource = host->Object().AddComponent<AudioSource>();
    local.Play(1);
    ASSERT_EQ(w.mixer.History().size(), 1u);
    // On a dedicated source the play still happens and is recorded, but at volume zero; on the
    // shared source above, the mute suppressed the play altogether.
    EXPECT_EQ(w.mixer.History()[0].volume, 0);
}

TEST(AudioField, ClipChoice) {
    AudioWorld w;
    AudioField field = FieldOf({"first", nullptr, "second", "third"});
    // With the empty slot left out, "first" is 0, "second" is 1 and "third" is 2. Index 3 is
    // therefore past the end below, although Clip has four entries.
    field.Play(1, 1);
    EXPECT_EQ(w.Clips(), std::vector<std::string>{"second"}) << "the index counts the non-empty clips";
    field.Play(3, 1);
    EXPECT_EQ(w.mixer.History().size(), 1u) << "past the clips: nothing";
    EXPECT_TRUE(w.world.log().Contains(LogLevel::Warning, "no clip at index 3"));
    std::set<std::string> seen;
    // Index -1 leaves the choice to the field. Sixty draws must turn up the three real clips, and
    // drawing the empty slot would dereference null here.
    for (int i = 0; i < 60; ++i) seen.insert(field.GetClip(-1)->name);
    EXPECT_EQ(seen, (std::set<std::string>{"first", "second", "third"}));
    AudioField empty;
    EXPECT_EQ(empty.GetClip(-1), nullptr);
    empty.Play(1);
    EXPECT_EQ(w.mixer.History().size(), 1u);
}

TEST(AudioField, GroupsByName) {
    AudioWorld w;
    AudioManager* manager = AudioManager::Instance();
    manager->AudioGroups.push_back({"Coins", {AudioClip::Make("coin1", 0.1f), AudioClip::Make("coin2", 0.1f)}});
    manager->AudioGroups.push_back({"Empty", {}});
    AudioField field;
    field.FindAudioMethod = AudioField::FindAudioMethods::Name;
    field.GroupID = "Coins";
    field.Play(1);
    ASSERT_EQ(w.mixer.History().size(), 1u);
    // rfind with position 0 is a prefix test, so either coin1 or coin2 is accepted from the group.
    EXPECT_EQ(w.mixer.History()[0].clip.rfind("coin", 0), 0u);
    // The name given in the call is looked up instead of GroupID, which is still "Coins". An
    // unknown group is logged, while a known group without clips adds nothing to the history.
    field.Play(std::string("Nowhere"));
    EXPECT_TRUE(w.world.log().Contains("AudioGroup by id: Nowhere does not exists!"));
    field.Play(std::string("Empty"), 1.0f);
    EXPECT_EQ(w.mixer.History().size(), 1u);
    manager->PlayOneShot("Coins", 1);
    EXPECT_EQ(w.mixer.History().size(), 2u);
}

TEST(AudioField, CustomSourceWithoutAnOwnerLogsAndUsesTheSharedSource) {
    AudioWorld w;
    AudioField field = FieldOf({"x"});
    // The field asks for its own source but Initialize is never called, so there is no owner to
    // put one under. The sound is still heard, as a one-shot on the shared source.
    field.Advanced.CustomAudioSource = true;
    field.Play(1);
    EXPECT_TRUE(w.world.log().Contains(LogLevel::Error, "When you use not global audio source, you should INIT the audio field"));
    ASSERT_EQ(w.mixer.History().size(), 1u);
    EXPECT_TRUE(w.mixer.History()[0].oneShot);
}

TEST(AudioField, CustomSourceUnderItsOwnerFollowsCategoryChanges) {
    AudioWorld w;
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
    AudioField field = FieldOf({"hum"});
    field.Advanced.CustomAudioSource = true;
    field.Advanced.OneShot = false;
    field.LocalVolume = 0.5f;
    // The options are set before Initialize, which creates the source. Its object is named after
    // the clip, "hum" plus "AudioSource", and sits in a folder below the owner.
    field.Initialize(host);
    AudioSource* source = field.Advanced.LocalAudioSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Object().Path(), "Host/Audio Folder/humAudioSource");
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->spatialBlend, 1);
    EXPECT_EQ(source->minDistance, 38);
    EXPECT_EQ(source->maxDistance, 130);
    field.Play(1);
    EXPECT_TRUE(source->IsPlaying());
    // The source follows category times local volume: 1 * 0.5 here, 0.5 * 0.5 = 0.25 after the
    // category change, and 0 while muted. After unmuting, the category's 0.5 is still there, so a
    // local volume of 1 gives 0.5.
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    AudioManager::SetVolume(Types::Audio, 0.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    AudioManager::SetMute(Types::Audio, true);
    EXPECT_EQ(source->Volume(), 0);
    AudioManager::SetMute(Types::Audio, false);
    field.SetLocalVolume(1);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    // A second field of the same owner shares the folder.
    AudioField other = FieldOf({"buzz"});
    other.Advanced.CustomAudioSource = true;
    other.Initialize(host);
    EXPECT_EQ(other.Advanced.LocalAudioSource->Object().Path(), "Host/Audio Folder/buzzAudioSource");
}

TEST(AudioField, CopiesBindAgainAndStopFollowingWhenDestroyed) {
    AudioWorld w;
    AudioField original = FieldOf({"a"});
    // Playing binds the field to its category when Initialize was not called before.
    original.Play(1);
    EXPECT_TRUE(original.IsInited());
    // The binding belongs to one field object and is not copied, so the copy has to bind through
    // its own first Play.
    AudioField copy = original;
    EXPECT_FALSE(copy.IsInited());
    copy.Play(1);
    EXPECT_TRUE(copy.IsInited());
    {
        AudioField temporary = FieldOf({"b"});
        temporary.Play(1);
    }
    AudioManager::SetVolume(Types::Audio, 0.3f);  // no listener of the gone field is called
    EXPECT_FLOAT_EQ(copy.GlobalVolume(), 0.3f);
}

TEST(AudioButton, PlaysOnClicksAndToggleChanges) {
    AudioWorld w;
    SceneObject* o = SceneObject::Create("Button");
    auto* button = o->AddComponent<Button>();
    auto* toggle = o->AddComponent<Toggle>();
    auto* audio = o->AddComponent<AudioButton>();
    audio->Audio = FieldOf({"click"});
    w.world.Step();
    button->Press();
    toggle->SetIsOn(!toggle->IsOn());
    toggle->SetIsOnWithoutNotify(!toggle->IsOn());
    // Three actions give two clips, because SetIsOnWithoutNotify raises no change event.
    EXPECT_EQ(w.Clips(), (std::vector<std::string>{"click", "click"}));
}

TEST(AudioPlayer, PlaysWhenEnabledAndOnItsFirstFrame) {
    AudioWorld w;
    SceneObject* o = SceneObject::Create("Player");
    // The object stays inactive while the component is set up, so enabling it finds PlayOnAwake
    // and Field already in place.
    o->SetActive(false);
    auto* player = o->AddComponent<AudioPlayer>();
    player->PlayOnAwake = true;
    player->Field = FieldOf({"hello"});
    o->SetActive(true);
    EXPECT_EQ(w.mixer.History().size(), 1u) << "on enable";
    w.world.Step();
    EXPECT_EQ(w.mixer.History().size(), 2u) << "and on its first frame";
    o->SetActive(false);
    // Enabling again plays once more, but the first frame does not come twice: the count is still
    // 3 after the later Step.
    o->SetActive(true);
    EXPECT_EQ(w.mixer.History().size(), 3u);
    SceneObject* quiet = SceneObject::Create("Quiet");
    // PlayOnAwake is left at its default here, and neither enabling nor the first frame plays
    // anything.
    quiet->AddComponent<AudioPlayer>()->Field = FieldOf({"hello"});
    w.world.Step();
    EXPECT_EQ(w.mixer.History().size(), 3u);
}

TEST(MusicPlayer, PlaysAfterTheDelayChainsClipsAndFollowsTheMusicCategory) {
    AudioWorld w;
    MusicPlayer* music = MusicPlayer::Instance();
    music->Field = AudioField(Types::Music, 1);
    music->Field.Clip = {AudioClip::Make("tune", 1.0f)};
    w.world.Step();
    // 1.9 seconds is just short of the pause and the further 0.2 passes it, which brackets the
    // delay near two seconds.
    w.world.StepSeconds(1.9);
    EXPECT_TRUE(w.mixer.History().empty()) << "waits DelayBetweenClips first";
    w.world.StepSeconds(0.2);
    ASSERT_EQ(w.Clips(), std::vector<std::string>{"tune"});
    EXPECT_FALSE(w.mixer.History()[0].oneShot) << "the music is the source's own clip";
    AudioSource* source = music->Source();
    EXPECT_TRUE(source->IsPlaying());
    AudioManager::SetVolume(Types::Music, 0.2f);
    EXPECT_FLOAT_EQ(w.mixer.VoiceVolume(w.mixer.History()[0].voice), 0.2f) << "a volume change reaches the playing music";
    AudioManager::SetMute(Types::Music, true);
    EXPECT_EQ(w.mixer.VoiceVolume(w.mixer.History()[0].voice), 0);
    AudioManager::SetMute(Types::Music, false);
    // The one-second clip has to end and the pause has to pass again before the next clip starts.
    w.world.StepSeconds(1.0 + 2.1);
    EXPECT_EQ(w.Clips(), (std::vector<std::string>{"tune", "tune"})) << "the next clip after the pause";
    // Play with another field replaces what plays after its delay.
    AudioField other(Types::Music, 1);
    other.Clip = {AudioClip::Make("other", 5)};
    // The playing music stops at once, while the new field waits for the 0.5 seconds given in the
    // call; 0.6 seconds of frames are enough to get past it.
    music->Play(other, 0.5f);
    EXPECT_FALSE(source->IsPlaying());
    w.world.StepSeconds(0.6);
    EXPECT_EQ(w.Clips().back(), "other");
    ASSERT_NE(music->NowAudioField(), nullptr);
    EXPECT_EQ(music->NowAudioField()->Clip[0]->name, "other");
}

TEST(AudioSettings, BindsSwitcherToggleAndSliderBothWays) {
    AudioWorld w;
    SceneObject* o = SceneObject::Create("Settings");
    SceneObject* s = SceneObject::Create("Switcher", o);
    s->AddRectTransform();
    auto* switcher = s->AddComponent<VeskPack::UI::Switcher>();
    // Both mute widgets start as off, matching the unmuted category, so the later changes are real
    // ones.
    switcher->StateOnStart = false;
    auto* toggle = SceneObject::Create("Toggle", o)->AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    auto* slider = SceneObject::Create("Slider", o)->AddComponent<Slider>();
    AudioManager::SetVolume(Types::Music, 0.7f);
    auto* settings = o->AddComponent<AudioSettings>();
    // The type and widgets are assigned after AddComponent but before the first Step, when the
    // slider takes over the 0.7 set above.
    settings->Type = Types::Music;
    settings->MuteSwitcher = switcher;
    settings->MuteToggle = toggle;
    settings->VolumeSlider = slider;
    w.world.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.7f) << "shows the current volume";
    // The change travels from the switcher to the category and from there to the toggle; the
    // toggle's change below takes the reverse way.
    switcher->Switch(true);  // on means muted
    EXPECT_TRUE(AudioManager::GetMute(Types::Music));
    EXPECT_TRUE(toggle->IsOn());
    toggle->SetIsOn(false);
    EXPECT_FALSE(AudioManager::GetMute(Types::Music));
    EXPECT_FALSE(switcher->CurrentState);
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(AudioManager::GetVolume(Types::Music), 0.3f);
    AudioManager::SetVolume(Types::Music, 0.9f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
    AudioManager::SetMute(Types::Music, true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(switcher->CurrentState);
    // The request of 2 is clamped to 1, and the slider shows the clamped value.
    settings->SetVolume(2);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
}

}  // namespace
