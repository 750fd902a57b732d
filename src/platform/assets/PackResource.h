#pragma once
// Base of the named resources that belong to a content source (sprites, sound clips). Holders
// keep them by shared pointer, so the memory stays valid; when the source (a content pack) is
// unloaded the asset database marks them gone, and a holder that meets a gone resource draws or
// plays nothing for it, with one warning naming it.
#include <memory>
#include <string>

#include "platform/assets/Field.h"

namespace Platform {

class Assets;

class PackResource {
public:
    bool IsUnloaded() const { return unloaded; }
    // True when unloaded; the first time, a warning names the resource.
    bool Missing(const char* what, const std::string& name) const;

private:
    friend class Assets;
    bool unloaded = false;
    mutable bool reported = false;
};

// The field reader of every named resource (sprites, sound clips): a text names the resource,
// null leaves the field empty, and an unknown name warns and leaves it empty, so a missing
// picture or sound never keeps a document from loading.
template <class T, class Find>
void ReadNamedResource(const Json& j, std::shared_ptr<T>& v, FieldContext& ctx, const char* what, Find find) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.Error(std::string("expected a ") + what + " name");
        return;
    }
    std::string name = j.get<std::string>();
    v = find(name);
    if (!v) ctx.Warning(std::string("no ") + what + " named \"" + name + "\"; left empty");
}

}  // namespace Platform
