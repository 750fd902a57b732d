/*
 * Holds volume and mute for each sound category, draws clips from named groups and plays shared
 * one-shots. Category states and the list of recent plays live outside the component, so static
 * calls can use them without a manager object. A setter writes the store, then the member, then
 * raises the event, and fields and settings controls follow through that event.
 */
#include "game/audio/AudioManager.h"

#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"


namespace VeskPack::Audio {
using Platform::PreferenceStore;
QM_REGISTER_COMPONENT(AudioManager);

namespace {
// The category states and the engine they were read for: a new engine reads them again.
struct AudioList {
    // Held by pointer so that a category keeps its address when the list grows; fields and
    // settings keep pointers to it.
    std::vector<std::unique_ptr<AudioManager::AudioByType>> list;
    std::deque<AudioManager::Played> recent;
    Platform::Subscription engineAlive;  // disconnects when that engine is destroyed
};
// The empty quit handler serves only as a sign of life: once its engine is gone, the next call
// clears both lists and connects to the current engine. References from GetAudioType end with that
// clear. With no current engine nothing connects, so the following call clears again.
AudioList& Shared() {
    static AudioList shared;
    if (!shared.engineAlive.Connected()) {
        shared.list.clear();
        shared.recent.clear();
        if (auto* engine = Platform::Engine::Current()) shared.engineAlive = engine->ApplicationQuitting.Add([] {});
    }
    return shared;
}
}  // namespace

const char* AudioManager::TypeName(AudioTypes type) {
    const char* name = Platform::EnumName(type);
    return name ? name : "Unknown";
}

void AudioManager::AudioGroup::Describe(Platform::FieldVisitor& f) {
    f("ID", ID);
    f("Clips", Clips);
}

AudioManager::AudioByType::AudioByType(AudioTypes type) : Type(type) {
    auto& store = PreferenceStore::Current();
    float stored = store.GetFloat(VolumeKey(), 1.0f);
    // A stored 1.7 becomes 1 and -0.2 becomes 0, while NaN or infinity falls back to full volume.
    volume = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : 1.0f;
    muted = store.GetInt(MuteKey(), 0) == 1;
}

// The keys contain the enumerator's registered name, so changing a name in QM_ENUM_NAMES loses the
// values players have stored under the old one.
std::string AudioManager::AudioByType::VolumeKey() const { return std::string("AudioVolume_") + TypeName(Type); }
std::string AudioManager::AudioByType::MuteKey() const { return std::string("AudioMute_") + TypeName(Type); }

void AudioManager::AudioByType::SetVolume(float value) {
    // Has to come before the clamp, which would let NaN through because NaN compares false with
    // both bounds. Infinity is accepted and ends at 0 or 1.
    if (std::isnan(value)) {
        Platform::Log::Warning(std::string("Audio: a volume that is not a number for ") + TypeName(Type) + " was ignored");
        return;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    PreferenceStore::Current().SetFloat(VolumeKey(), value);
    // Set before the event is raised, so a handler that calls Volume() reads the new value.
    volume = value;
    ChangeVolumeEvent.Raise(value);
}

void AudioManager::AudioByType::SetMute(bool state) {
    PreferenceStore::Current().SetInt(MuteKey(), state ? 1 : 0);
    muted = state;
    ChangeMuteEvent.Raise(state);
}

AudioManager::AudioByType& AudioManager::GetAudioType(AudioTypes type) {
    AudioList& shared = Shared();
    for (auto& entry : shared.list)
        if (entry->Type == type) return *entry;
    shared.list.push_back(std::make_unique<AudioByType>(type));
    return *shared.list.back();
}

void AudioManager::Describe(Platform::FieldVisitor& f) { f("AudioGroups", AudioGroups); }

void AudioManager::Awake() {
    GeneralSingleton::Awake();
    // A duplicate must not add a source or register a second "audio" section.
    if (IsDuplicate()) return;
    Source();
    dump.emplace("audio", [] { return DumpSection(); });
}

void AudioManager::NotePlayed(const std::string& clip, float volume, bool muted) {
    auto& recent = Shared().recent;
    // Without a running engine the play is noted under frame 0.
    long long frame = Platform::Engine::Current() ? Platform::Engine::Get().Time().frameCount : 0;
    recent.push_back({clip, volume, muted, frame});
    while (recent.size() > RecentPlays) recent.pop_front();
}

std::vector<AudioManager::Played> AudioManager::Recent() {
    auto& recent = Shared().recent;
    return {recent.begin(), recent.end()};
}

Platform::StateDump::Value AudioManager::DumpSection() {
    using Value = Platform::StateDump::Value;
    Value categories = Value::object();
    for (auto& c : Shared().list) categories[TypeName(c->Type)] = Value{{"volume", c->Volume()}, {"muted", c->Muted()}};
    Value recent = Value::array();
    for (const Played& p : Shared().recent)
        recent.push_back(Value{{"clip", p.clip}, {"volume", p.volume}, {"muted", p.muted}, {"frame", p.frame}});
    return Value{{"categories", std::move(categories)}, {"recent", std::move(recent)}};
}

Platform::AudioSource* AudioManager::Source() {
    // A source already on the manager's object is preferred; one is added only when none is found.
    if (!_audioSource) _audioSource = GetComponent<Platform::AudioSource>();
    if (!_audioSource) {
        auto* source = Object().AddComponent<Platform::AudioSource>();
        source->playOnAwake = false;
        _audioSource = source;
    }
    return _audioSource.Get();
}

void AudioManager::PlayOneShot(const std::shared_ptr<Platform::AudioClip>& clip, float volume) {
    // Lets the group overload pass on the null it gets for a missing or empty group.
    if (!clip) return;
    Source()->PlayOneShot(clip, volume);
}

void AudioManager::PlayOneShot(const std::string& audioClipGroupID, float volume) {
    PlayOneShot(GetClipFromGroup(audioClipGroupID), volume);
}

const AudioManager::AudioGroup* AudioManager::GetAudioGroup(const std::string& id) const {
    for (const AudioGroup& g : AudioGroups)
        if (g.ID == id) return &g;
    Platform::Log::Warning("AudioGroup by id: " + id + " does not exists!");
    return nullptr;
}

std::shared_ptr<Platform::AudioClip> AudioManager::GetClipFromGroup(const std::string& id) const {
    const AudioGroup* group = GetAudioGroup(id);
    if (!group || group->Clips.empty()) return nullptr;
    int index = Platform::Engine::Get().GetRandom().Range(0, static_cast<int>(group->Clips.size()));
    // Empty entries are not skipped as in AudioField::GetClip, so a null entry can be drawn;
    // PlayOneShot and AudioField::Play ignore it.
    return group->Clips[static_cast<size_t>(index)];
}

}  // namespace VeskPack::Audio
