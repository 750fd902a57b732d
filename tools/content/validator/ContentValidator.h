#pragma once
// Checks the game's content packs as the game loads them: every pack of the delivery folder
// goes through AssetBundlesManager and the folder pack loader, its level scene is built, and
// every episode template of the level is instantiated under it. For each template it reports:
//   - a template that fails to load (a missing template, an error while building it, a root
//     without an episode);
//   - hidden objects outside the level's bounds;
//   - hidden objects whose tap area is mostly covered by a collider that would block the tap
//     (one whose object is not interactive);
//   - hidden objects hidden too well: less than a quarter of their own pixels visible at the
//     closest zoom once everything drawn above them is drawn (measured with the software
//     renderer, comparing the frame with and without the object);
//   - kinds (sprite names) without a localized name "HO." + name in every language.
// Each problem is one line: "<pack>: <template>: <object>: <what is wrong>".
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace QuillmereTools {

struct ValidatorOptions {
    std::filesystem::path content;      // the built-in content (level list, pictures, text sheets)
    std::filesystem::path packs;        // the delivery folder of the packs; default content/packs
    std::vector<std::string> only;      // pack names to check; empty: every folder of packs
    float closestSize = 2.0f;           // the camera's orthographic size at its closest zoom
    int screenHeight = 960;             // the screen the closest zoom is measured on
    float minimumVisible = 0.25f;       // fraction of its own pixels an object must show
    std::filesystem::path screenshots;  // when set: a picture of each level's first episode
    bool verbose = false;               // pass the engine's log through
};

struct ValidatorReport {
    std::vector<std::string> problems;
    int packs = 0;
    int templates = 0;
    int objects = 0;
    float leastVisible = 1;             // the smallest visible fraction measured
    std::string leastVisibleObject;
};

class ContentValidator {
public:
    explicit ContentValidator(ValidatorOptions options) : options(std::move(options)) {}
    // Runs every check; lines go to the report (and to out as they are found, when given).
    ValidatorReport Run(const std::function<void(const std::string&)>& out = {});

private:
    ValidatorOptions options;
};

}  // namespace QuillmereTools
