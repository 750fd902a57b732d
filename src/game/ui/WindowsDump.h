#pragma once
// The "windows" section of the driver's state dump: every window of the loaded scenes (closed
// and inactive ones too) in creation order, as {"path", "state", "method"}. The driver adds the
// buttons of each that a press would reach now. The section is registered while at least one
// window exists, so scripts always read the live windows.
#include "platform/services/StateDump.h"

namespace VeskPack::UI {

class WindowsDump {
public:
    static Platform::StateDump::Value Build();
    // Kept by Window's constructor and destructor.
    static void WindowCreated();
    static void WindowDestroyed();
};

}  // namespace VeskPack::UI
