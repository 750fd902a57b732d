// The colour, alpha and sprite properties that clips animate on the render and UI components.
#include "platform/anim/AnimationClip.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SpriteLoader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace Platform {
namespace {
// Applies a channel to whichever coloured component the object has.
bool SetChannel(SceneObject& o, int channel, float v) {
    auto set = [&](Color& c) {
        float* parts[] = {&c.r, &c.g, &c.b, &c.a};
        *parts[channel] = v;
    };
    if (auto* s = o.GetComponent<SpriteRenderer>()) {
        set(s->color);
        return true;
    }
    if (auto* g = o.GetComponent<Graphic>()) {
        set(g->color);
        return true;
    }
    return false;
}

const bool registered = [] {
    const char* names[] = {"color.r", "color.g", "color.b", "color.a"};
    for (int i = 0; i < 4; ++i)
        AnimationBindings::RegisterFloat(names[i], [i](SceneObject& o, float v) { return SetChannel(o, i, v); });
    // "alpha" fades a whole group when there is one, else the object's colour.
    AnimationBindings::RegisterFloat("alpha", [](SceneObject& o, float v) {
        if (auto* g = o.GetComponent<CanvasGroup>()) {
            g->alpha = v;
            return true;
        }
        return SetChannel(o, 3, v);
    });
    AnimationBindings::RegisterSprite([](SceneObject& o, const std::string& name) {
        SpritePtr sprite = SpriteLoader::Find(name);
        if (auto* s = o.GetComponent<SpriteRenderer>()) {
            s->sprite = sprite;
            return true;
        }
        if (auto* img = o.GetComponent<Image>()) {
            img->sprite = sprite;
            return true;
        }
        return false;
    });
    return true;
}();
}  // namespace
}  // namespace Platform
