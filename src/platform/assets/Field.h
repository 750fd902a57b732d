#pragma once
// One description of a class's fields serves loading, copying and debug dumps:
//
//   void SpriteHiddenObject::Describe(FieldVisitor& f) {
//       HiddenObjectBehaviour::Describe(f);
//       f("SpriteRenderer", SpriteRenderer);
//   }
//
// A field's JSON form comes from FieldCodec<T>; the engine provides codecs for numbers, texts,
// vectors, colours, enumerations (by name or number), lists, nested described structs,
// references to objects and components of the same document ({"ref": id}), data assets and
// templates (by name) and named resources. Other modules add codecs by specialising FieldCodec.
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/TypeTag.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Platform {

using Json = nlohmann::json;
class FieldVisitor;
class SceneObject;
class Component;
class DataAsset;
struct Template;

// Where a field is, for error messages: document, object path, component and field.
struct FieldContext {
    std::string document;
    std::string object;
    std::string component;
    std::vector<std::string> fieldPath;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    std::string Where() const;
    void Error(const std::string& message) { errors.push_back(Where() + ": " + message); }
    void Warning(const std::string& message) { warnings.push_back(Where() + ": " + message); }

    // Reading: references to resolve once every object of the document exists.
    struct Fixup {
        std::string where;
        Json reference;
        std::function<bool(EngineObject*)> assign;  // false when the target has the wrong type
        std::string expected;
    };
    std::vector<Fixup> fixups;
    void AddFixup(const Json& reference, std::string expected, std::function<bool(EngineObject*)> assign) {
        fixups.push_back({Where(), reference, std::move(assign), std::move(expected)});
    }
    // Writing: local ids of the objects being written; others are written by instance id.
    std::map<const EngineObject*, long long> localIds;
    Json WriteReference(const EngineObject* target) const;
    // Writing: tag every object, list and dictionary with "$type" (the save file's dialect:
    // a list becomes {"$type", "$values"}). Readers take both forms.
    bool typeTags = false;
};

// Names of an enumeration for documents; specialise with QM_ENUM_NAMES.
template <class E> struct EnumNames {
    static const std::vector<std::pair<E, const char*>>& List() {
        static const std::vector<std::pair<E, const char*>> none;
        return none;
    }
};
#define QM_ENUM_NAMES(E, ...)                                              \
    template <> struct Platform::EnumNames<E> {                            \
        static const std::vector<std::pair<E, const char*>>& List() {      \
            static const std::vector<std::pair<E, const char*>> list{__VA_ARGS__}; \
            return list;                                                   \
        }                                                                  \
    }
template <class E> const char* EnumName(E value) {
    for (auto& [v, n] : EnumNames<E>::List())
        if (v == value) return n;
    return nullptr;
}

template <class T, class Enable = void> struct FieldCodec;
// The component of type U on o when o is a scene object (defined at the end of this header).
template <class U> U* ComponentOfObject(EngineObject* o);

template <class T> concept Described = requires(T& t, FieldVisitor& f) { t.Describe(f); };

class FieldVisitor {
public:
    enum class Mode { Read, Write };
    FieldVisitor(Mode mode, Json& node, FieldContext& ctx) : mode(mode), node(node), ctx(ctx) {}

    bool IsReading() const { return mode == Mode::Read; }
    bool IsWriting() const { return mode == Mode::Write; }
    FieldContext& Context() { return ctx; }
    Json& Node() { return node; }

    // An optional field: left at its default when the document does not have it.
    template <class T> void operator()(std::string_view name, T& value) { Visit(name, value, false); }
    // A field the document must give (not absent, not null).
    template <class T> void Required(std::string_view name, T& value) { Visit(name, value, true); }
    // An optional number field that must lie in [min, max]; a document value outside it is an
    // error naming the range, and the field keeps its value.
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    void operator()(std::string_view name, T& value, T min, T max) {
        T before = value;
        Visit(name, value, false);
        if (mode != Mode::Read || (value >= min && value <= max)) return;
        ctx.fieldPath.push_back(std::string(name));
        ctx.Error("must be from " + NumberText(min) + " to " + NumberText(max));
        ctx.fieldPath.pop_back();
        value = before;
    }
    static std::string NumberText(double v);

    // Names the reader has seen; used to report unknown fields.
    std::vector<std::string> visited;

private:
    template <class T> void Visit(std::string_view name, T& value, bool required) {
        std::string key(name);
        visited.push_back(key);
        ctx.fieldPath.push_back(key);
        if (mode == Mode::Read) {
            auto it = node.find(key);
            if (it == node.end() || it->is_null()) {
                if (required) ctx.Error("required field is missing");
            } else {
                FieldCodec<T>::Read(*it, value, ctx);
            }
        } else {
            node[key] = FieldCodec<T>::Write(value, ctx);
        }
        ctx.fieldPath.pop_back();
    }
    Mode mode;
    Json& node;
    FieldContext& ctx;
};

// Reads all described fields of a struct from a JSON object (used for nested structs).
template <class T> void ReadDescribed(const Json& j, T& value, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an object");
        return;
    }
    Json copy = j;
    FieldVisitor f(FieldVisitor::Mode::Read, copy, ctx);
    value.Describe(f);
}
template <class T> Json WriteDescribed(T& value, FieldContext& ctx) {
    Json j = Json::object();
    if (ctx.typeTags) j["$type"] = TypeTag<T>::Name();
    FieldVisitor f(FieldVisitor::Mode::Write, j, ctx);
    value.Describe(f);
    return j;
}

// ---- codecs -------------------------------------------------------------------------------

template <> struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, FieldContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<long long>() != 0;
        else ctx.Error("expected true or false");
    }
    static Json Write(const bool& v, FieldContext&) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, FieldContext& ctx) {
        bool whole = false, fits = false;
        if (j.is_number_unsigned()) {
            whole = true;
            fits = std::in_range<T>(j.get<unsigned long long>());
            if (fits) v = static_cast<T>(j.get<unsigned long long>());
        } else if (j.is_number_integer()) {
            whole = true;
            fits = std::in_range<T>(j.get<long long>());
            if (fits) v = static_cast<T>(j.get<long long>());
        } else if (j.is_number_float()) {
            // Only whole values that a double holds exactly (|d| < 2^53).
            double d = j.get<double>();
            whole = std::isfinite(d) && std::trunc(d) == d;
            fits = whole && std::fabs(d) < 9007199254740992.0 && std::in_range<T>(static_cast<long long>(d));
            if (fits) v = static_cast<T>(static_cast<long long>(d));
        }
        if (!whole) ctx.Error("expected a whole number");
        else if (!fits) ctx.Error("number out of range");
    }
    static Json Write(const T& v, FieldContext&) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, FieldContext& ctx) {
        if (!j.is_number()) return ctx.Error("expected a number");
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return ctx.Error("number out of range");
        v = static_cast<T>(d);
    }
    static Json Write(const T& v, FieldContext&) { return v; }
};

template <> struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, FieldContext& ctx) {
        if (j.is_string()) v = j.get<std::string>();
        else ctx.Error("expected a text");
    }
    static Json Write(const std::string& v, FieldContext&) { return v; }
};

template <> struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& v, FieldContext& ctx);
    static Json Write(const Vec2& v, FieldContext&) { return Json::array({v.x, v.y}); }
};
template <> struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& v, FieldContext& ctx);
    static Json Write(const Vec3& v, FieldContext&) { return Json::array({v.x, v.y, v.z}); }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, FieldContext& ctx);
    static Json Write(const Color& v, FieldContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <> struct FieldCodec<Rect> {
    static void Read(const Json& j, Rect& v, FieldContext& ctx);
    static Json Write(const Rect& v, FieldContext&) { return Json::array({v.x, v.y, v.width, v.height}); }
};

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, FieldContext& ctx) {
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<long long>());
        } else if (j.is_string()) {
            std::string s = j.get<std::string>();
            for (auto& [value, n] : EnumNames<E>::List()) {
                if (s == n) {
                    v = value;
                    return;
                }
            }
            ctx.Error("unknown value \"" + s + "\"");
        } else {
            ctx.Error("expected a name or a number");
        }
    }
    static Json Write(const E& v, FieldContext&) {
        if (const char* n = EnumName(v)) return n;
        return static_cast<long long>(v);
    }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static void Read(const Json& tagged, std::vector<T>& v, FieldContext& ctx) {
        const Json& j = tagged.is_object() && tagged.contains("$values") ? tagged["$values"] : tagged;
        if (!j.is_array()) {
            ctx.Error("expected a list");
            return;
        }
        v.clear();
        v.resize(j.size());  // sized once: reference fixups keep pointers into the elements
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
            if (!j[i].is_null()) FieldCodec<T>::Read(j[i], v[i], ctx);
            ctx.fieldPath.pop_back();
        }
    }
    static Json Write(const std::vector<T>& v, FieldContext& ctx) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        if (ctx.typeTags) return Json{{"$type", TypeTag<std::vector<T>>::Name()}, {"$values", std::move(a)}};
        return a;
    }
};

template <class T> struct FieldCodec<std::map<std::string, T>> {
    static void Read(const Json& j, std::map<std::string, T>& v, FieldContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected an object");
            return;
        }
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "$type") continue;  // the dictionary's own type tag
            ctx.fieldPath.push_back(it.key());
            FieldCodec<T>::Read(it.value(), v[it.key()], ctx);
            ctx.fieldPath.pop_back();
        }
    }
    static Json Write(const std::map<std::string, T>& v, FieldContext& ctx) {
        Json o = Json::object();
        if (ctx.typeTags) o["$type"] = TypeTag<std::map<std::string, T>>::Name();
        for (auto& [k, e] : v) o[k] = FieldCodec<T>::Write(e, ctx);
        return o;
    }
};

// Raw JSON passes through unchanged.
template <> struct FieldCodec<Json> {
    static void Read(const Json& j, Json& v, FieldContext&) { v = j; }
    static Json Write(const Json& v, FieldContext&) { return v; }
};

// Plain structs that describe their own fields (not components or assets).
template <class T>
struct FieldCodec<T, std::enable_if_t<Described<T> && !std::is_base_of_v<EngineObject, T>>> {
    static void Read(const Json& j, T& v, FieldContext& ctx) { ReadDescribed(j, v, ctx); }
    static Json Write(const T& v, FieldContext& ctx) { return WriteDescribed(const_cast<T&>(v), ctx); }
};

// References to objects and components of the same document (or, in copies, to live objects).
template <class T> struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, FieldContext& ctx) {
        if (!j.is_object() || (!j.contains("ref") && !j.contains("instance"))) {
            ctx.Error("expected a reference {\"ref\": id}");
            return;
        }
        Ref<T>* target = &v;
        ctx.AddFixup(j, std::string(TypeLabel()), [target](EngineObject* o) {
            T* t = dynamic_cast<T*>(o);
            if (!t) {
                // A reference to an object where a component is expected picks that object's component.
                if constexpr (std::is_base_of_v<Component, T>) t = ComponentOfObject<T>(o);
            }
            if (!t) return false;
            *target = t;
            return true;
        });
    }
    static Json Write(const Ref<T>& v, FieldContext& ctx) { return ctx.WriteReference(v.Get()); }
    static std::string_view TypeLabel() {
        if constexpr (requires { T::StaticTypeName; }) return T::StaticTypeName;
        else return "object";
    }
};

// Data assets by name.
const DataAsset* FindDataAssetForField(const std::string& name);
template <class T> struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static void Read(const Json& j, T*& v, FieldContext& ctx) {
        std::string name;
        if (j.is_string()) name = j.get<std::string>();
        else if (j.is_object() && j.contains("asset") && j["asset"].is_string()) name = j["asset"].get<std::string>();
        else {
            ctx.Error("expected a data asset name");
            return;
        }
        T** target = &v;
        // Assets may be defined after the document that names them: resolve with the fixups.
        ctx.AddFixup(Json{{"asset", name}}, "data asset", [target](EngineObject* o) {
            T* t = dynamic_cast<T*>(o);
            if (!t) return false;
            *target = t;
            return true;
        });
    }
    static Json Write(T* const& v, FieldContext&);
};

// Templates by name.
template <> struct FieldCodec<const Template*> {
    static void Read(const Json& j, const Template*& v, FieldContext& ctx);
    static Json Write(const Template* const& v, FieldContext& ctx);
};

}  // namespace Platform

#include "platform/assets/DataAsset.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
template <class U> U* ComponentOfObject(EngineObject* o) {
    auto* so = dynamic_cast<SceneObject*>(o);
    return so ? so->GetComponent<U>() : nullptr;
}
template <class T>
Json FieldCodec<T*, std::enable_if_t<std::is_base_of_v<DataAsset, T>>>::Write(T* const& v, FieldContext&) {
    if (!v) return nullptr;
    return v->AssetName();
}
}  // namespace Platform
