/*
 * Looks templates up by name in the asset database and reports references whose object has gone. A
 * TemplateRef stores a name and a weak pointer, so it does not keep its template alive. Named and
 * the pointer constructor both consult the database before storing anything, and Get checks the
 * link again on each read.
 */
#include "platform/assets/AssetRef.h"

#include "platform/assets/Assets.h"
#include "platform/assets/PackResource.h"
#include "platform/engine/Log.h"

namespace Platform {

void detail::ReportMissingAsset(const char* what, const std::string& name) {
    Log::Warning(std::string(what) + " \"" + name + "\" is missing (its pack was unloaded or it was replaced); " +
                 "the reference reads as none");
}

std::shared_ptr<const Template> detail::FindTemplateShared(const std::string& name) {
    return Assets::Get().FindTemplateShared(name);
}

// The reported flag sits on the resource, so all its holders share one warning.
bool PackResource::Missing(const char* what, const std::string& name) const {
    if (!unloaded) return false;
    if (!reported) {
        reported = true;
        detail::ReportMissingAsset(what, name);
    }
    return true;
}

TemplateRef TemplateRef::Named(const std::string& name) {
    TemplateRef ref;
    if (auto t = detail::FindTemplateShared(name)) {
        ref.target = t;
        ref.name = name;
    }
    return ref;
}

TemplateRef::TemplateRef(const Template* t) {
    if (!t) return;
    auto shared = detail::FindTemplateShared(t->name);
    // Compares addresses, not names: a copy, or a template since replaced under its name, is
    // refused and leaves the name empty.
    if (shared.get() != t) {
        Log::Warning("Template \"" + t->name + "\" is not one the asset database holds; the reference reads as none");
        return;
    }
    target = shared;
    name = t->name;
}

const Template* TemplateRef::Get() const {
    if (auto t = target.lock()) return t.get();  // the asset database still holds it
    if (!name.empty() && !reported) {
        reported = true;
        detail::ReportMissingAsset("Template", name);
    }
    return nullptr;
}

void FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& v, FieldContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a template name");
        return;
    }
    v = TemplateRef::Named(j.get<std::string>());
    // An unknown name leaves v without a name, so Get logs nothing and this error is the report.
    if (!v.Get()) ctx.Error("no template named \"" + j.get<std::string>() + "\"");
}

Json FieldCodec<TemplateRef>::Write(const TemplateRef& v, FieldContext&) {
    // Written from the stored name, so a reference whose template has gone still saves.
    if (v.Name().empty()) return nullptr;
    return v.Name();
}

}  // namespace Platform
