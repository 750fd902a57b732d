/*
 * Converts a hidden object's state to a saved number and back. SaveMappedState replaces a half-way
 * state with the settled one to store. DeserializeData writes the record out as text and
 * SerializeData reads one in, while RestoredState builds a record from text and passes its number
 * on once IsSavedStateValid accepts it.
 */
#include "game/episodes/HiddenObjectSaveData.h"

#include <nlohmann/json.hpp>

#include "game/episodes/IHiddenObject.h"
#include "platform/engine/Log.h"

namespace Quillmere {

int SaveMappedState(HiddenObjectStates state) {
    switch (state) {
        case HiddenObjectStates::NotAvailable: return 1;
        case HiddenObjectStates::WillAvailable:
        case HiddenObjectStates::Available: return 3;
        case HiddenObjectStates::WillCollected:
        case HiddenObjectStates::Collected: return 5;
        default: return 0;
    }
}

bool IsSavedStateValid(int value) { return value >= 1 && value <= 5; }

std::string HiddenObjectSaveData::DeserializeData() const { return nlohmann::json{{"ST", ST}}.dump(); }

bool HiddenObjectSaveData::SerializeData(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    auto it = j.find("ST");
    if (it == j.end() || !it->is_number_integer()) return false;
    // The range is tested on the wide value, before the cast: 4294967299 would otherwise narrow to
    // 3 and pass for a real state.
    long long v = it->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    ST = static_cast<int>(v);
    return true;
}

std::optional<HiddenObjectStates> HiddenObjectSaveData::RestoredState(const std::string& text, const std::string& who,
                                                                     HiddenObjectStates current) {
    // Unusable text leaves ST at -1, which fails the check below just as 0 or 6 would.
    HiddenObjectSaveData record(text);
    if (!IsSavedStateValid(record.ST)) {
        Platform::Log::Warning(who + ": saved text \"" + text + "\" holds no state 1..5; it keeps " +
                               Platform::EnumName(current));
        return std::nullopt;
    }
    return static_cast<HiddenObjectStates>(record.ST);
}

}  // namespace Quillmere
