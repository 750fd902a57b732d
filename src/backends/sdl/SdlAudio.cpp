/*
 * Plays clips through SDL_mixer. Play fetches the decoded chunk from the cache, lets the mixer
 * pick a free channel and writes a fresh voice id into that channel's slot; the other calls find
 * the channel again by that id. What is heard is the voice's own volume times the master volume.
 * When the device did not open, the slots stay empty and the calls do nothing audible.
 */
#include "backends/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {
constexpr int kChannels = 32;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. NaN and infinity become silence, since clamp
// would let NaN through to lround.
int MixVolume(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<AudioBackend> CreateDesktopAudio() {
    auto sdl = std::make_unique<SdlAudioBackend>();
    if (sdl->Opened()) return sdl;
    Log::Info("Audio: no audio device (" + sdl->OpenError() + "); sounds are not played");
    return std::make_unique<NullAudioBackend>();
}

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openError = SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        openError = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    channels.assign(kChannels, {});
    opened = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    // A constructor that failed has already shut down what it started.
    if (!opened) return;
    // Channels stop first, so that none is still playing a chunk when it is freed.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Load(const AudioClip& clip) {
    if (clip.path.empty()) return nullptr;
    auto it = chunks.find(clip.path);
    if (it != chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
    // A file that fails is remembered too, so its warning is written once.
    if (!chunk) Log::Warning("Audio clip \"" + clip.name + "\" cannot be decoded: " + Mix_GetError());
    chunks[clip.path] = chunk;
    return chunk;
}

AudioVoice SdlAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    if (!opened) return 0;
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(channels.size())) return 0;  // every channel busy: the sound is dropped
    AudioVoice id = Audio::NextVoiceId();
    channels[ch] = {id, volume};
    // A mixer channel keeps the volume of its previous sound, so it is set anew for each voice.
    ApplyVolume(ch);
    return id;
}

// Voice 0 means "no voice" and also marks a stopped slot, so it must never match. A sound that
// ends by itself leaves its id in the slot until the channel is reused.
int SdlAudioBackend::ChannelOf(AudioVoice voice) const {
    if (!opened || voice == 0) return -1;
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].voice == voice) return static_cast<int>(i);
    return -1;
}

void SdlAudioBackend::ApplyVolume(int channel) {
    Mix_Volume(channel, MixVolume(channels[channel].volume * master));
}

void SdlAudioBackend::Stop(AudioVoice voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels[ch].voice = 0;
}

void SdlAudioBackend::Pause(AudioVoice voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudioBackend::Resume(AudioVoice voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudioBackend::SetVolume(AudioVoice voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    channels[ch].volume = volume;
    ApplyVolume(ch);
}

bool SdlAudioBackend::IsPlaying(AudioVoice voice) const {
    int ch = ChannelOf(voice);
    // Mix_Playing also counts paused channels, hence the second test.
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

void SdlAudioBackend::StopAll() {
    if (!opened) return;
    Mix_HaltChannel(-1);
    for (auto& c : channels) c.voice = 0;
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    // Kept apart from the voice volumes, so lowering and raising it again restores each voice's
    // level.
    master = volume;
    if (!opened) return;
    for (int i = 0; i < static_cast<int>(channels.size()); ++i) ApplyVolume(i);
}

}  // namespace Platform
