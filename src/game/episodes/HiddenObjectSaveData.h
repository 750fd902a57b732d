#pragma once
// The save record of a hidden object or collectable: its state as the text {"ST":n}.
#include <optional>
#include <string>

#include "game/core/CoreTypes.h"
#include "game/episodes/ISavable.h"

namespace Quillmere {

struct HiddenObjectSaveData : SaveSystem::ISaveData {
    int ST = 0;

    HiddenObjectSaveData() = default;
    explicit HiddenObjectSaveData(HiddenObjectStates state) : ST(static_cast<int>(state)) {}
    // Starts at -1, then reads the text; -1 stays when the text has no usable "ST".
    explicit HiddenObjectSaveData(const std::string& text) : ST(-1) { SerializeData(text); }

    // The record as text, e.g. {"ST":3}.
    std::string DeserializeData() const;
    // Reads "ST" from a text; false (ST unchanged) when the text is not JSON or has no whole
    // number "ST". Never throws.
    bool SerializeData(const std::string& text);

    // The state a saved text restores, for hidden objects and collectables alike; none (with a
    // warning naming `who` and the state it keeps) when the text holds no state 1..5.
    static std::optional<HiddenObjectStates> RestoredState(const std::string& text, const std::string& who,
                                                           HiddenObjectStates current);
};

}  // namespace Quillmere
