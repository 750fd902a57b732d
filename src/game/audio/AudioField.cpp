/*
 * Resolves a sound description to a clip and plays it, on a source of the field's own or on the
 * manager's shared one. The Play overloads all end in the one that takes a clip, which binds the
 * field to its category on first use and reads volume and mute at that moment. Between plays, the
 * category's change events reach the handlers here, which keep cached values and adjust the
 * dedicated source.
 */
#include "game/audio/AudioField.h"

#include "platform/assets/Field.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"


namespace VeskPack::Audio {
using Platform::AudioClip;
using Platform::AudioSource;
using Platform::SceneObject;

void AudioField::AdvancedSettings::Describe(Platform::FieldVisitor& f) {
    f("CustomAudioSource", CustomAudioSource);
    f("LocalAudioSource", LocalAudioSource);
    f("OneShot", OneShot);
}

// Leaves the binding members at their defaults, because the original's subscriptions call handlers
// on the original. Advanced is copied whole, so a copy refers to the same LocalAudioSource.
AudioField::AudioField(const AudioField& other)
    : Type(other.Type),
      LocalVolume(other.LocalVolume),
      FindAudioMethod(other.FindAudioMethod),
      GroupID(other.GroupID),
      Clip(other.Clip),
      Advanced(other.Advanced) {}

AudioField& AudioField::operator=(const AudioField& other) {
    // Without this check, self-assignment would drop a live binding although no setting changed.
    if (this == &other) return *this;
    Type = other.Type;
    LocalVolume = other.LocalVolume;
    FindAudioMethod = other.FindAudioMethod;
    GroupID = other.GroupID;
    Clip = other.Clip;
    Advanced = other.Advanced;
    // What was bound belongs to the old settings: bind again on the next play.
    muteChanged.Reset();
    volumeChanged.Reset();
    category = nullptr;
    owner = nullptr;
    isInited = false;
    return *this;
}

void AudioField::Describe(Platform::FieldVisitor& f) {
    f("Type", Type);
    f("LocalVolume", LocalVolume);
    f("FindAudioMethod", FindAudioMethod);
    f("GroupID", GroupID);
    f("Clip", Clip);
    f("Advanced", Advanced);
}

void AudioField::Initialize(Platform::Component* newOwner) {
    // Later calls end here, so the first owner stays and the handlers are not subscribed twice;
    // only assignment clears the flag.
    if (isInited) return;
    isInited = true;
    owner = newOwner;
    category = &AudioManager::GetAudioType(Type);
    globalVolume = category->Volume();
    isMuted = category->Muted();
    muteChanged = category->ChangeMuteEvent.Add([this](bool s) { OnMuteChange(s); });
    volumeChanged = category->ChangeVolumeEvent.Add([this](float v) { OnGlobalVolumeChange(v); });
    // The first clip names the source even when FindAudioMethod is Name: a clip "wind" gives
    // "windAudioSource", no clip but group "steps" gives "stepsAudioSource", and neither gives
    // plain "AudioSource".
    if (Advanced.CustomAudioSource && !Advanced.LocalAudioSource) {
        std::string name;
        if (!Clip.empty() && Clip.front()) name = Clip.front()->name;
        else if (FindAudioMethod == FindAudioMethods::Name) name = GroupID;
        Advanced.LocalAudioSource = NewAudioSource(name + "AudioSource", nullptr);
    }
}

AudioSource* AudioField::NewAudioSource(const std::string& name, const std::shared_ptr<AudioClip>& clip) {
    Platform::Component* o = owner.Get();
    // The new source needs an object to hang under. The null returned here leaves LocalAudioSource
    // empty, which sends Play to the shared source.
    if (!o) {
        Platform::Log::Error(
            "When you use not global audio source, you should INIT the audio field or SET TO THE INSPECTOR local audio "
            "source! Now will be used global audio source");
        return nullptr;
    }
    SceneObject* folder = o->Object().Find("Audio Folder");
    if (!folder) {
        folder = SceneObject::Create("Audio Folder", &o->Object());
        folder->GetTransform().SetLocalPosition({});
    }
    SceneObject* holder = SceneObject::Create(name, folder);
    holder->GetTransform().SetLocalPosition({});
    auto* source = holder->AddComponent<AudioSource>();
    source->playOnAwake = false;  // it plays when its field plays, not when it wakes up again
    source->SetClip(clip);
    source->SetLoop(true);
    source->spatialBlend = 1;
    source->minDistance = 38;
    source->maxDistance = 130;
    return source;
}

std::shared_ptr<AudioClip> AudioField::GetClip(int index) {
    // With Name the index plays no part.
    if (FindAudioMethod == FindAudioMethods::Name) return AudioManager::Instance()->GetClipFromGroup(GroupID);
    // The index counts non-empty entries only: for {a, null, b}, index 1 gives b and index 2 gives
    // the warning.
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (auto& c : Clip)
        if (c) clips.push_back(c);
    if (clips.empty()) return nullptr;
    if (index < 0) return clips[static_cast<size_t>(Platform::Engine::Get().GetRandom().Range(0, static_cast<int>(clips.size())))];
    if (index >= static_cast<int>(clips.size())) {
        Platform::Log::Warning("AudioField: no clip at index " + std::to_string(index) + "; the field has " +
                               std::to_string(clips.size()));
        return nullptr;
    }
    return clips[static_cast<size_t>(index)];
}

void AudioField::Play(float volume) { Play(GetClip(-1), volume); }
void AudioField::Play(int index, float volume) { Play(GetClip(index), volume); }
void AudioField::Play(const std::string& audioGroupID) { Play(audioGroupID, 1); }
void AudioField::Play(const std::string& audioGroupID, float volume) {
    Play(AudioManager::Instance()->GetClipFromGroup(audioGroupID), volume);
}

void AudioField::Play(const std::shared_ptr<AudioClip>& clip, float volume) {
    // A field played before Initialize is bound without an owner, so it cannot make a source of
    // its own.
    if (!isInited) Initialize(nullptr);
    if (!clip) return;
    float categoryVolume = category->Volume();
    bool muted = category->Muted();
    AudioSource* local = Advanced.LocalAudioSource.Get();
    if (!local) {
        // The volume is noted before muting: category 0.5, LocalVolume 0.8 and volume 1 note 0.4,
        // muted or not.
        AudioManager::NotePlayed(clip->name, categoryVolume * LocalVolume * volume, muted);
        if (!muted) AudioManager::Instance()->PlayOneShot(clip, categoryVolume * LocalVolume * volume);
        return;
    }
    // On a dedicated source a muted play still starts, at volume 0, instead of being skipped.
    float effective = categoryVolume * LocalVolume * volume * (muted ? 0.0f : 1.0f);
    AudioManager::NotePlayed(clip->name, effective, muted);
    if (Advanced.OneShot) {
        local->PlayOneShot(clip, effective);
    } else {
        local->SetClip(clip);
        local->SetVolume(effective);
        local->Play();
    }
}

void AudioField::OnMuteChange(bool state) {
    isMuted = state;
    // Uses the cached category volume, so unmuting restores the level: with LocalVolume 0.8 and
    // category 0.5 the source goes to 0 and back to 0.4.
    if (AudioSource* local = Advanced.LocalAudioSource.Get()) local->SetVolume(LocalVolume * (state ? 0.0f : 1.0f) * globalVolume);
}

void AudioField::OnGlobalVolumeChange(float volume) {
    globalVolume = volume;
    if (AudioSource* local = Advanced.LocalAudioSource.Get()) local->SetVolume((isMuted ? 0.0f : 1.0f) * volume * LocalVolume);
}

void AudioField::SetLocalVolume(float volume) {
    LocalVolume = volume;
    // Passes the cached category volume through the handler again, so the dedicated source gets
    // the new product and mute still counts.
    OnGlobalVolumeChange(globalVolume);
}

}  // namespace VeskPack::Audio
