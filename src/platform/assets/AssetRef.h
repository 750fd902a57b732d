#pragma once
// References that outlive what they refer to. A data asset or a template belongs to the source
// (content folder or pack) it came from: unloading the pack, or a later load that defines the
// same name again, frees it. A field that names one keeps an AssetRef<T> or a TemplateRef:
// the name and a weak link to the very object that was found. Once that object is gone the
// reference reads as none (it is never followed, and never silently moves over to a
// replacement of the same name), and the first read says so once with a warning naming it.
//
// Both read like the pointers they replace (`level->NextLevel->isAvailable()`,
// `Instantiate(*ItemPopUpInfo, ...)` after a null check), and documents write them as the name.
#include <memory>
#include <string>

#include "platform/assets/DataAsset.h"
#include "platform/assets/Field.h"
#include "platform/assets/Template.h"
#include "platform/engine/Object.h"

namespace Platform {

namespace detail {
// Logs "<what> "<name>" is missing ..." once per reference.
void ReportMissingAsset(const char* what, const std::string& name);
std::shared_ptr<const Template> FindTemplateShared(const std::string& name);
}  // namespace detail

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(T* asset) { Set(asset); }
    AssetRef& operator=(T* asset) {
        Set(asset);
        return *this;
    }

    // The asset while it lives; none once it was unloaded or replaced (reported once).
    T* Get() const {
        if (T* t = ref.Get()) return t;
        if (!name.empty() && !reported) {
            reported = true;
            detail::ReportMissingAsset("Data asset", name);
        }
        return nullptr;
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The name it was set with (kept when the asset is gone).
    const std::string& Name() const { return name; }
    // Set to an asset that no longer exists.
    bool IsMissing() const { return !name.empty() && !ref; }

private:
    void Set(T* asset) {
        ref = asset;
        name = asset ? asset->AssetName() : std::string();
        reported = false;
    }
    Ref<T> ref;
    std::string name;
    mutable bool reported = false;
};

class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::nullptr_t) {}
    // A template held by the asset database (what FindTemplate gave); any other reads as none.
    TemplateRef(const Template* t);
    TemplateRef(const Template& t) : TemplateRef(&t) {}
    // The loaded template of that name (none, and no name kept, when there is no such template).
    static TemplateRef Named(const std::string& name);

    const Template* Get() const;
    operator const Template*() const { return Get(); }
    const Template* operator->() const { return Get(); }
    const Template& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    const std::string& Name() const { return name; }
    bool IsMissing() const { return !name.empty() && target.expired(); }

private:
    std::weak_ptr<const Template> target;
    std::string name;
    mutable bool reported = false;
};

// Documents: a data asset by its name, a template by its name.
template <class T> struct FieldCodec<AssetRef<T>> {
    static void Read(const Json& j, AssetRef<T>& v, FieldContext& ctx) {
        std::string name;
        if (j.is_string()) name = j.get<std::string>();
        else if (j.is_object() && j.contains("asset") && j["asset"].is_string()) name = j["asset"].get<std::string>();
        else {
            ctx.Error("expected a data asset name");
            return;
        }
        v = nullptr;
        AssetRef<T>* target = &v;
        // The asset may be defined later in the same load: the fixup fills the reference then.
        ctx.AddFixup(Json{{"asset", name}}, "data asset", [target](EngineObject* o) {
            T* t = dynamic_cast<T*>(o);
            if (!t) return false;
            *target = t;
            return true;
        });
    }
    static Json Write(const AssetRef<T>& v, FieldContext&) {
        if (v.Get()) return v->AssetName();
        return v.Name().empty() ? Json(nullptr) : Json(v.Name());
    }
};
template <> struct FieldCodec<TemplateRef> {
    static void Read(const Json& j, TemplateRef& v, FieldContext& ctx);
    static Json Write(const TemplateRef& v, FieldContext& ctx);
};

}  // namespace Platform
