#pragma once
// The ear of the game: one volume over every sound, kept across mixers.
namespace Platform {

class AudioListener {
public:
    static float Volume();
    static void SetVolume(float volume);  // clamped to 0..1
};

}  // namespace Platform
