#pragma once
// The save's JSON dialect, shared by the file, the cloud copy and the debug dumps: compact; every
// object's first member is "$type" naming its class ("<class>, <module>"); every list is
// {"$type", "$values": [...]}; every dictionary is "$type" followed by one member per key.
//
// Reading builds each entry of AllDatas by its tag from the closed list of the save's own entry
// classes (SaveEntryRegistry), never from anything else a tag might name. An entry of a class
// this version does not know is kept as it was read and written back unchanged, so a save made
// by a newer version loses nothing here; a field that cannot be read keeps its default with a
// warning. Only text that is not JSON, or not a JSON object, fails the whole read.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/BaseSaveData.h"

namespace VeskSaveSystem {

// An entry whose class the reader does not know, kept as read.
class KeptSaveEntry : public BaseSaveData::Data {
public:
    KeptSaveEntry(std::string className, Platform::Json json) : className(std::move(className)), json(std::move(json)) {}
    std::string_view SaveEntryName() const override { return className; }
    const Platform::Json& Json() const { return json; }

private:
    std::string className;
    Platform::Json json;
};

class SaveSerializer {
public:
    // The deepest nesting a save text may have; deeper text is refused before it is parsed.
    static constexpr int MaxDepth = 64;

    // The save as compact JSON text of the dialect.
    static std::string Write(BaseSaveData& save);
    // The save as a JSON tree of the dialect, which Dump turns into the same text as Write.
    static Platform::Json ToJson(BaseSaveData& save);

    // A copy of the save that no later change reaches, cheap to take on the main thread: the
    // key-value store is copied as it is (most of a save), every other entry is turned into its
    // JSON form at once. ToJson of the snapshot gives the same tree as ToJson of the save.
    struct Snapshot {
        Platform::Json root;  // the root's own fields and its tag
        std::vector<std::shared_ptr<BaseSaveData::LikePlayerPrefsData>> stores;  // by position below
        std::vector<Platform::Json> entries;  // null where the store of that position goes
    };
    static std::shared_ptr<Snapshot> TakeSnapshot(BaseSaveData& save);
    static Platform::Json ToJson(const Snapshot& snapshot);

    struct Outcome {
        enum class Kind { Empty, Read, Failed };
        Kind kind = Kind::Failed;
        std::string error;                  // why the text failed (Failed)
        std::vector<std::string> warnings;  // entries or fields passed over (Read)
        bool Ok() const { return kind != Kind::Failed; }
    };
    // Reads text into `into` (a new, empty save of the wanted root class). Empty text (or only
    // blanks, or null) is Empty and leaves `into` alone.
    static Outcome Read(std::string_view text, BaseSaveData& into);

    // The full tag of a class name: "<name>, <module>".
    static std::string Tag(std::string_view className);
    // The class name of a tag (the part before ", "), or the whole text when it has no module.
    static std::string_view ClassOf(std::string_view tag);
    // Compact JSON text with "$type" (then "$values") first in every object. Texts that are not
    // valid UTF-8 are written with U+FFFD in place of each bad byte, so that the file stays
    // readable; non-finite numbers are written as null.
    static void Dump(const Platform::Json& json, std::string& out);
};

}  // namespace VeskSaveSystem
