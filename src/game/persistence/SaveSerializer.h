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
#include <map>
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

    // The save as it is now, in a form that no later change reaches, cheap to take on the main
    // thread: the key-value store by its frozen dictionaries (what changed since the last save is
    // brought up to date, nothing else is copied), an entry the reader did not know by the entry
    // itself (it never changes), every other entry by its copy (or its JSON form when it has no
    // copy). The worker that writes it is the only one to read it; ToJson of the snapshot gives
    // the same tree as ToJson of the save.
    struct StoreSnapshot {
        std::shared_ptr<const std::map<std::string, std::string>> strings;
        std::shared_ptr<const std::map<std::string, int>> ints;
        std::shared_ptr<const std::map<std::string, float>> floats;
        std::shared_ptr<const std::map<std::string, bool>> bools;
        std::string id;
    };
    struct Snapshot {
        Platform::Json root;  // the root's own fields and its tag
        struct Entry {
            std::shared_ptr<const StoreSnapshot> store;
            std::shared_ptr<const KeptSaveEntry> kept;
            std::shared_ptr<BaseSaveData::Data> copy;
            Platform::Json json;  // when it is none of the above
        };
        std::vector<Entry> entries;
    };
    static std::shared_ptr<Snapshot> TakeSnapshot(BaseSaveData& save);
    static Platform::Json ToJson(const Snapshot& snapshot);
    // Brings the frozen dictionaries of the save's stores up to date, so that the first snapshot
    // of a save just read takes only what changed since. For whoever alone holds the save (the
    // loading worker).
    static void FreezeStores(BaseSaveData& save);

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
