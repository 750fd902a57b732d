#pragma once
// The save contract of everything whose state a carrier episode keeps: one text per object,
// written by GetData() and given back to SetData() after a restart. ISaveData marks the small
// records behind those texts. (C++ form of the SaveSystem namespace.)
#include <string>

namespace SaveSystem {

class ISaveData {
public:
    virtual ~ISaveData() = default;
};

class ISavable {
public:
    virtual ~ISavable() = default;
    virtual std::string GetData() = 0;
    // Restores from a text of GetData(); a text it cannot use is logged and changes nothing.
    virtual void SetData(const std::string& text) = 0;
};

}  // namespace SaveSystem
