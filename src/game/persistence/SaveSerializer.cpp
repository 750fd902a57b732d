/*
 * Turns a save into compact type-tagged JSON text and back. Writing builds a JSON tree, either
 * straight from the live save or from a snapshot taken earlier; both paths share the helpers for
 * the root, the entries and the list wrapper, so their trees agree, and DumpValue prints the tree.
 * Reading refuses text that is nested too deeply, parses the rest, fills the root's fields and
 * then rebuilds the entries one at a time by their tags. An entry whose class cannot be created
 * passes through as a KeptSaveEntry holding its own JSON.
 */
#include "game/persistence/SaveSerializer.h"

#include <charconv>
#include <cmath>
#include <typeinfo>

#include "platform/text/Utf.h"

namespace VeskSaveSystem {
using Platform::Json;

namespace {

// The tag on the AllDatas list itself. It already carries its module part, so it is written
// without going through Tag; Read looks only for "$values" and never compares this text.
constexpr std::string_view EntryListClass = "System.Collections.Generic.List`1[[VeskSaveSystem.BaseSaveData+Data, Quillmere]], mscorlib";

// Nesting depth of JSON text, counted without parsing (strings skipped); stops early once past
// the limit, so hostile text cannot make the parser or the walks below recurse deeply.
bool DepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character too, so in "a\"[" the quote does not end the string and
            // the bracket is not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 64, the 64th open bracket still passes and the 65th ends the scan.
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    // Brackets left open or mismatched also end here: only depth is judged, and malformed text is
    // left to the parser to report.
    return true;
}

void Escape(std::string_view s, std::string& out) {
    static const char* hex = "0123456789abcdef";
    out.push_back('"');
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // A whole valid sequence passes as it is; a bad byte becomes U+FFFD.
            size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
            // The length claimed by the lead byte is checked against what is left before
            // validating. A text ending in E2 82 claims three bytes but has two, so E2 is
            // replaced, then 82 on its own: two U+FFFD in all.
            if (len > 1 && i + len <= s.size() && Platform::Utf::IsValidUtf8(s.substr(i, len))) {
                out.append(s.substr(i, len));
                i += len;
            } else {
                out.append("\xEF\xBF\xBD");
                i += 1;
            }
            // i has already moved past the sequence, so the ++i at the bottom must be skipped.
            continue;
        }
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            default:
                if (c < 0x20) {
                    out.append("\\u00");
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
}

// to_chars ignores the locale and gives the shortest text that reads back to the same value. The
// longest double takes 24 characters and a 64-bit integer 20, so the buffer cannot run out. No
// terminator is written, hence the append up to r.ptr.
template <class N> void Number(N value, std::string& out) {
    char buffer[40];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

void DumpValue(const Json& j, std::string& out) {
    switch (j.type()) {
        case Json::value_t::null: out.append("null"); break;
        case Json::value_t::boolean: out.append(j.get<bool>() ? "true" : "false"); break;
        case Json::value_t::number_integer: Number(j.get<long long>(), out); break;
        case Json::value_t::number_unsigned: Number(j.get<unsigned long long>(), out); break;
        case Json::value_t::number_float: {
            double d = j.get<double>();
            if (!std::isfinite(d)) {
                out.append("null");
            } else {
                // Marks where this number starts, so that a dot or an "e" earlier in out is not
                // mistaken for its own. 3.0 prints as "3" and gains ".0"; 1e+30 already has its
                // "e" and stays.
                size_t at = out.size();
                Number(d, out);
                // Keep it a float for readers that tell 1 from 1.0.
                if (out.find_first_of(".eE", at) == std::string::npos) out.append(".0");
            }
            break;
        }
        case Json::value_t::string: Escape(j.get_ref<const std::string&>(), out); break;
        case Json::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& e : j) {
                if (!first) out.push_back(',');
                first = false;
                DumpValue(e, out);
            }
            out.push_back(']');
            break;
        }
        case Json::value_t::object: {
            out.push_back('{');
            bool first = true;
            // Shares `first` between the two tags and the loop below, so the commas come out right
            // whether or not either tag is present.
            auto member = [&](const std::string& key, const Json& value) {
                if (!first) out.push_back(',');
                first = false;
                Escape(key, out);
                out.push_back(':');
                DumpValue(value, out);
            };
            // Members are otherwise written in the tree's own order, so the tags are fetched by
            // name first and passed over in the loop to avoid writing them twice.
            auto type = j.find("$type");
            if (type != j.end()) member("$type", *type);
            auto values = j.find("$values");
            if (values != j.end()) member("$values", *values);
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() != "$type" && it.key() != "$values") member(it.key(), it.value());
            }
            out.push_back('}');
            break;
        }
        default: out.append("null"); break;  // binary and discarded values have no JSON form
    }
}

}  // namespace

std::string SaveSerializer::Tag(std::string_view className) {
    std::string tag(className);
    tag += ", ";
    tag += Platform::TypeTagModule;
    return tag;
}

// The result is a view into tag, so the caller must copy it before the tag's text goes away.
std::string_view SaveSerializer::ClassOf(std::string_view tag) {
    size_t comma = tag.find(", ");
    return comma == std::string_view::npos ? tag : tag.substr(0, comma);
}

void SaveSerializer::Dump(const Json& json, std::string& out) { DumpValue(json, out); }

namespace {
Json RootJson(BaseSaveData& save, Platform::FieldContext& ctx) {
    Json root = Json::object();
    Platform::FieldVisitor f(Platform::FieldVisitor::Mode::Write, root, ctx);
    save.DescribeRoot(f);
    root["$type"] = SaveSerializer::Tag(save.RootTypeName());
    return root;
}

// Adds a tag only when the object has none and a name is known. An entry kept by Read has a name
// only if its tag was a string, so it goes out exactly as it came in.
Json KeptJson(const KeptSaveEntry& kept) {
    Json raw = kept.Json();
    if (raw.is_object() && !raw.contains("$type") && !kept.SaveEntryName().empty())
        raw["$type"] = SaveSerializer::Tag(kept.SaveEntryName());
    return raw;
}

Json EntryJson(BaseSaveData::Data& data, Platform::FieldContext& ctx) {
    // Must come before Describe: a kept entry's content is in its JSON, and it has no Describe of
    // its own to write it.
    if (auto* kept = dynamic_cast<const KeptSaveEntry*>(&data)) return KeptJson(*kept);
    Json entry = Json::object();
    entry["$type"] = SaveSerializer::Tag(data.SaveEntryName());
    Platform::FieldVisitor f(Platform::FieldVisitor::Mode::Write, entry, ctx);
    data.Describe(f);
    return entry;
}

using Store = BaseSaveData::LikePlayerPrefsData;

// The store entry as Describe writes it, from its frozen dictionaries.
Json StoreJson(const SaveSerializer::StoreSnapshot& store, Platform::FieldContext& ctx) {
    using Platform::FieldCodec;
    // These keys must match what the store's Describe writes, or a snapshot would save differently
    // from the live save. A new dictionary in the store also needs a place in StoreSnapshot,
    // TakeSnapshot and FreezeStores.
    Json entry = Json::object();
    entry["$type"] = SaveSerializer::Tag(Store::StaticSaveEntryName);
    entry["stringData"] = FieldCodec<std::map<std::string, std::string>>::Write(*store.strings, ctx);
    entry["intData"] = FieldCodec<std::map<std::string, int>>::Write(*store.ints, ctx);
    entry["floatData"] = FieldCodec<std::map<std::string, float>>::Write(*store.floats, ctx);
    entry["boolData"] = FieldCodec<std::map<std::string, bool>>::Write(*store.bools, ctx);
    entry["ID"] = FieldCodec<std::string>::Write(store.id, ctx);
    return entry;
}

// A store of exactly the store class (a subclass may have fields of its own).
Store* PlainStore(BaseSaveData::Data* data) {
    auto* store = dynamic_cast<Store*>(data);
    // The cast alone would accept subclasses, whose extra fields StoreJson would drop. A null
    // entry gives nullptr, so callers need no check of their own.
    return store && typeid(*store) == typeid(Store) && data->SaveEntryName() == Store::StaticSaveEntryName ? store : nullptr;
}

Json EntryList(Json entries) { return Json{{"$type", std::string(EntryListClass)}, {"$values", std::move(entries)}}; }
}  // namespace

Json SaveSerializer::ToJson(BaseSaveData& save) {
    Platform::FieldContext ctx;
    ctx.typeTags = true;
    Json root = RootJson(save, ctx);
    Json entries = Json::array();
    for (const auto& data : save.AllDatas)
        if (data) entries.push_back(EntryJson(*data, ctx));
    root["AllDatas"] = EntryList(std::move(entries));
    return root;
}

// Each entry fills one of the four forms, and ToJson of the snapshot tests them in the same order.
// Null entries are left out, as they are in ToJson of the save.
std::shared_ptr<SaveSerializer::Snapshot> SaveSerializer::TakeSnapshot(BaseSaveData& save) {
    auto snapshot = std::make_shared<Snapshot>();
    Platform::FieldContext ctx;
    ctx.typeTags = true;
    snapshot->root = RootJson(save, ctx);
    snapshot->entries.reserve(save.AllDatas.size());
    for (const auto& data : save.AllDatas) {
        if (!data) continue;
        Snapshot::Entry entry;
        if (auto* store = PlainStore(data.get())) {
            auto frozen = std::make_shared<StoreSnapshot>();
            // With 1000 keys and 3 changed, this updates 3 keys if the previous snapshot has been
            // released; while it is still held, all 1000 are copied.
            frozen->strings = store->stringData.Freeze();
            frozen->ints = store->intData.Freeze();
            frozen->floats = store->floatData.Freeze();
            frozen->bools = store->boolData.Freeze();
            frozen->id = store->ID;
            entry.store = std::move(frozen);
        } else if (auto kept = std::dynamic_pointer_cast<const KeptSaveEntry>(data)) {
            entry.kept = std::move(kept);
        } else if (auto copy = data->CopyForSave()) {
            entry.copy = std::move(copy);
        } else {
            // With no copy to hand over, the entry is turned into JSON here, on the calling
            // thread, because the live object may change later.
            entry.json = EntryJson(*data, ctx);
        }
        snapshot->entries.push_back(std::move(entry));
    }
    return snapshot;
}

void SaveSerializer::FreezeStores(BaseSaveData& save) {
    for (const auto& data : save.AllDatas) {
        if (auto* store = PlainStore(data.get())) {
            // The results are dropped on purpose: each dictionary keeps its frozen map and is then
            // its only holder, which lets the next Freeze update it key by key.
            store->stringData.Freeze();
            store->intData.Freeze();
            store->floatData.Freeze();
            store->boolData.Freeze();
        }
    }
}

Json SaveSerializer::ToJson(const Snapshot& snapshot) {
    Platform::FieldContext ctx;
    ctx.typeTags = true;
    Json root = snapshot.root;
    Json entries = Json::array();
    for (const auto& entry : snapshot.entries) {
        if (entry.store) entries.push_back(StoreJson(*entry.store, ctx));
        else if (entry.kept) entries.push_back(KeptJson(*entry.kept));
        else if (entry.copy) entries.push_back(EntryJson(*entry.copy, ctx));
        else entries.push_back(entry.json);
    }
    root["AllDatas"] = EntryList(std::move(entries));
    return root;
}

std::string SaveSerializer::Write(BaseSaveData& save) {
    std::string out;
    Dump(ToJson(save), out);
    return out;
}

SaveSerializer::Outcome SaveSerializer::Read(std::string_view text, BaseSaveData& into) {
    Outcome outcome;
    // Tested before parsing, since the parser throws on blank text and the outcome would be Failed
    // instead of Empty.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        outcome.kind = Outcome::Kind::Empty;
        return outcome;
    }
    if (!DepthWithin(text, MaxDepth)) {
        outcome.error = "the text is nested more than " + std::to_string(MaxDepth) + " levels deep";
        return outcome;
    }
    Json root;
    try {
        root = Json::parse(text);
    } catch (const std::exception& e) {
        outcome.error = e.what();
        return outcome;
    }
    if (root.is_null()) {
        outcome.kind = Outcome::Kind::Empty;
        return outcome;
    }
    if (!root.is_object()) {
        outcome.error = "the save is not a JSON object";
        return outcome;
    }
    // Outcome starts as Failed, so the returns above needed only an error text. From here on,
    // problems become warnings and the read still counts as done.
    outcome.kind = Outcome::Kind::Read;

    Platform::FieldContext ctx;
    ctx.document = "save";
    {
        Platform::FieldVisitor f(Platform::FieldVisitor::Mode::Read, root, ctx);
        into.DescribeRoot(f);
    }
    for (auto& e : ctx.errors) outcome.warnings.push_back(e);

    // Cleared before the list is looked up, so a save without AllDatas ends with no entries.
    into.AllDatas.clear();
    auto all = root.find("AllDatas");
    if (all == root.end() || all->is_null()) return outcome;
    const Json* list = &*all;
    // Takes both the wrapped list and a bare array.
    if (list->is_object() && list->contains("$values")) list = &(*list)["$values"];
    if (!list->is_array()) {
        outcome.warnings.push_back("AllDatas is not a list; the save has no entries");
        return outcome;
    }
    size_t index = 0;
    for (const Json& item : *list) {
        // Counts from zero and includes nulls, so the number is the position in the list: [null,
        // 5] warns about entry 1.
        std::string where = "entry " + std::to_string(index++);
        if (item.is_null()) continue;
        if (!item.is_object()) {
            outcome.warnings.push_back(where + " is not an object; passed over");
            continue;
        }
        auto tag = item.find("$type");
        // A missing tag, or one that is not a string, gives an empty name, which skips the
        // registry and keeps the entry untagged.
        std::string className = tag != item.end() && tag->is_string() ? std::string(ClassOf(tag->get<std::string>())) : "";
        std::shared_ptr<BaseSaveData::Data> entry = className.empty() ? nullptr : SaveEntryRegistry::Create(className);
        if (!entry) {
            outcome.warnings.push_back(where + (className.empty() ? " has no type tag" : " is of the unknown class \"" + className + "\"") +
                                       "; kept as it is");
            into.AllDatas.push_back(std::make_shared<KeptSaveEntry>(className, item));
            continue;
        }
        // A fresh context for each entry, so its errors carry that entry's position and class and
        // are not reported again for the next one.
        Platform::FieldContext entryCtx;
        entryCtx.document = "save";
        entryCtx.object = where + " (" + className + ")";
        Platform::ReadDescribed(item, *entry, entryCtx);
        for (auto& e : entryCtx.errors) outcome.warnings.push_back(e);
        into.AllDatas.push_back(std::move(entry));
    }
    return outcome;
}

}  // namespace VeskSaveSystem
