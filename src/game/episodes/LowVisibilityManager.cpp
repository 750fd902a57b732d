/*
 * Keeps one shared record of low-visibility timings and replaces it from a JSON text. A text is
 * parsed into a local record first and published only when each member has been read, so a
 * rejected text changes neither the record nor the switch. Publishing also passes Enabled on to
 * the episodes' low-visibility switch.
 */
#include "game/episodes/LowVisibilityManager.h"

#include "game/episodes/EpisodeSeams.h"
#include "platform/assets/JsonRead.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LowVisibilityManager);

LowVisibilityManager::LowVisibilityRemoteData LowVisibilityManager::BeforeAnyConfiguration() {
    LowVisibilityRemoteData d;
    // Differs from the struct's default on purpose of order: before a text the value is 30, but a
    // text of {} brings it to 20.
    d.BinocularsActiveTime = 30;
    return d;
}
LowVisibilityManager::LowVisibilityRemoteData LowVisibilityManager::RemoteData = LowVisibilityManager::BeforeAnyConfiguration();

namespace {
// A configuration holds for one run; the next run starts with the values before any arrives.
QM_SERVICE_RESET("low visibility rhythm", [] { LowVisibilityManager::RemoteData = LowVisibilityManager::BeforeAnyConfiguration(); });
}  // namespace

namespace {

// Reads one member when present; a member of the wrong type is an error naming it.
template <class T>
bool ReadMember(const nlohmann::json& j, const char* name, T& out, std::string& error) {
    auto it = j.find(name);
    // A null member counts as missing: out keeps its default and the read succeeds.
    if (it == j.end() || it->is_null()) return true;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) {
            error = std::string("\"") + name + "\" is not true or false";
            return false;
        }
        out = it->get<bool>();
    } else {
        if (!it->is_number()) {
            error = std::string("\"") + name + "\" is not a number";
            return false;
        }
        double v = it->get<double>();
        // The check comes before the cast because converting a double outside int's range is
        // undefined. Fractions are cut towards zero, so 12.7 is stored as 12.
        if (v < -2147483648.0 || v > 2147483647.0) {
            error = std::string("\"") + name + "\" is out of range";
            return false;
        }
        out = static_cast<int>(v);
    }
    return true;
}

}  // namespace

bool LowVisibilityManager::FetchRemoteConfigData(const std::string& text, std::string* errorOut) {
    nlohmann::json j;
    std::string error;
    LowVisibilityRemoteData data;  // members missing from the text keep the record's defaults
    bool ok = Platform::ParseJson(text, RemoteKey, j, error);
    if (ok && !j.is_object()) {
        ok = false;
        error = std::string(RemoteKey) + ": not a JSON object";
    }
    if (ok) {
        std::string member;
        // The chain stops at the first bad member, so the error names that one; members already
        // read stay in the local record and are dropped with it.
        ok = ReadMember(j, "Enabled", data.Enabled, member) && ReadMember(j, "ActiveTime", data.ActiveTime, member) &&
             ReadMember(j, "DisableTime", data.DisableTime, member) &&
             ReadMember(j, "BinocularsActiveTime", data.BinocularsActiveTime, member) &&
             ReadMember(j, "PopUpBeforeLowVisOpenTime", data.PopUpBeforeLowVisOpenTime, member);
        if (!ok) error = std::string(RemoteKey) + ": " + member;
    }
    if (!ok) {
        Platform::Log::Exception(error, "LowVisibilityManager.FetchRemoteConfigData");
        if (errorOut) *errorOut = error;
        return false;
    }
    // From here nothing can reject the text, so record and switch change together.
    RemoteData = data;
    IEpisodeLowVisibility::SetSwitchedOn(data.Enabled);
    return true;
}

void LowVisibilityManager::ResetRemoteData() {
    RemoteData = BeforeAnyConfiguration();
    // Matches the record's default of Enabled, which is true.
    IEpisodeLowVisibility::SetSwitchedOn(true);
}

}  // namespace Quillmere
