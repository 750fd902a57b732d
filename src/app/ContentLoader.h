#pragma once
// Loads a content folder for the application: its documents (Assets::LoadFolder), its sprites
// (SpriteLoader), its sounds, its text sheets (text/*.csv) and its manifest, which names the start
// scene, the sorting layers and the subfolder that holds the content packs (delivered and loaded
// as packs by the game, so the built-in load leaves that folder out):
//   {"manifest": {"startScene": "Start", "sortingLayers": ["Background", "Default", "Above"],
//                 "packs": "packs"}}
#include <filesystem>
#include <string>
#include <vector>

namespace Quillmere::App {

struct ContentInfo {
    std::string startScene = "Start";
    std::vector<std::string> sortingLayers;
    std::string packs;  // the pack folder, relative to the content folder; empty: none
};

class ContentLoader {
public:
    // The repository's content/ when it exists (QM_SOURCE_DIR), else content/ next to the executable.
    static std::filesystem::path DefaultContentDir(const std::filesystem::path& executable);
    // Loads everything; false if the folder is missing or a document failed (each failure logged).
    static bool Load(const std::filesystem::path& folder, ContentInfo& info);
    // Off for builds without threads: the documents are then read on the calling thread.
    static inline bool UseWorkerThreads = true;
    // Reads manifest.json of the folder into info; a missing manifest keeps the defaults.
    static bool ReadManifest(const std::filesystem::path& folder, ContentInfo& info);
};

}  // namespace Quillmere::App
