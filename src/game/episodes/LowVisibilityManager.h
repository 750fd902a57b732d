#pragma once
// Holds the rhythm of the low-visibility episodes: how long the smoke stays, how long the view
// stays clear, how long the binocular works and when the first smoke comes. The values come
// from the remote configuration key "LowVisibility" as a JSON object; until a text arrives the
// values before any configuration apply (the binocular then works 30 seconds, not 20).
// The "Enabled" member also switches the rest of the game's use of the smoke on and off.
#include <string>

#include "game/core/GeneralSingleton.h"

namespace Quillmere {

class LowVisibilityManager : public VeskPack::GeneralSingleton<LowVisibilityManager> {
public:
    QM_TYPE(LowVisibilityManager)

    // The configuration key whose JSON object this manager reads.
    static constexpr const char* RemoteKey = "LowVisibility";

    struct LowVisibilityRemoteData {
        bool Enabled = true;
        int ActiveTime = 40;                 // seconds the smoke stays on
        int DisableTime = 30;                // seconds the view stays clear between smokes
        int BinocularsActiveTime = 20;       // seconds the binocular works once used
        int PopUpBeforeLowVisOpenTime = 10;  // seconds from an episode's start to its first smoke
    };

    // The record in use; before any configuration arrives the binocular works 30 seconds.
    static LowVisibilityRemoteData RemoteData;
    // The record in use before any configuration arrives.
    static LowVisibilityRemoteData BeforeAnyConfiguration();


    // Parses a configuration text into a new record (missing members take the record's
    // defaults) and makes it RemoteData. A bad text is logged, leaves RemoteData as it was and
    // returns false with the message in error.
    bool FetchRemoteConfigData(const std::string& text, std::string* error = nullptr);

    // Puts back the values before any configuration (for a fresh run and for tests).
    static void ResetRemoteData();
};

}  // namespace Quillmere
