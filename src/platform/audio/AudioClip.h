#pragma once
// A named sound of a content pack: its file and its length in seconds. The length comes from
// the file's header (WAV and Ogg Vorbis) so headless runs know when a sound would have ended;
// other formats report 0 (unknown).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Field.h"
#include "platform/assets/PackResource.h"

namespace Platform {

struct AudioClip : PackResource {
    std::string name;
    std::string path;   // sound file; empty for clips made in code
    float length = 0;   // seconds; 0 when unknown
    int frequency = 0;  // samples per second, when the header gave it
    int channels = 0;

    // A clip of a file, with its length read from the header; a missing or unreadable file
    // logs a warning and gives a clip of unknown length.
    static std::shared_ptr<AudioClip> FromFile(const std::string& name, const std::filesystem::path& file);
    // A clip made in code (tests, generated sounds).
    static std::shared_ptr<AudioClip> Make(const std::string& name, float length);
    // The clip of this name among the named resources; nullptr when there is none.
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    // Makes every sound file (WAV, Ogg, MP3) below a folder a clip named by its file name
    // without extension, owned by the source, leaving out the subfolders in skip; returns how many.
    static int LoadFolder(const std::filesystem::path& folder, const std::string& source = "builtin",
                          const std::vector<std::filesystem::path>& skip = {});
};

// Reads the length of a WAV or Ogg Vorbis file from its headers; false for other files.
bool ReadAudioLength(const std::filesystem::path& file, AudioClip& out);

// Documents name clips: "Clip": "door_creak".
template <> struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Read(const Json& j, std::shared_ptr<AudioClip>& v, FieldContext& ctx);
    static Json Write(const std::shared_ptr<AudioClip>& v, FieldContext&) {
        if (!v) return nullptr;
        return v->name;
    }
};

}  // namespace Platform
