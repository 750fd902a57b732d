#pragma once
// A small user-interface world for tests: engine, input with an injected source, an event
// system, a 1080x1920 screen, and helpers that build canvases and rectangles in code.
#include <string>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

namespace QmTest {

struct UiWorld {
    TestWorld world;
    Platform::Input input;
    Platform::InjectedInput injected;
    Platform::EventSystem events;

    explicit UiWorld(Platform::Vec2 screen = {1080, 1920}) {
        Platform::Canvas::SetScreenSize(screen);
        input.AddSource(&injected);
    }
    ~UiWorld() { input.RemoveSource(&injected); }

    Platform::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* o = Platform::SceneObject::Create(name);
        o->AddRectTransform();
        auto* c = o->AddComponent<Platform::Canvas>();
        c->sortingOrder = sortingOrder;
        c->ApplyScreenSize(Platform::Canvas::ScreenSize());
        return c;
    }
    // A rectangle centred on its anchor point (the parent's centre by default).
    static Platform::SceneObject* MakeRect(const std::string& name, Platform::SceneObject* parent, Platform::Vec2 position,
                                           Platform::Vec2 size, Platform::Vec2 anchor = {0.5f, 0.5f}) {
        auto* o = Platform::SceneObject::Create(name, parent);
        auto& rt = o->AddRectTransform();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o;
    }
    static Platform::Image* MakeImage(const std::string& name, Platform::SceneObject* parent, Platform::Vec2 position,
                                      Platform::Vec2 size) {
        return MakeRect(name, parent, position, size)->AddComponent<Platform::Image>();
    }

    // A press and release at a screen point (top-left origin), processed in one frame.
    void Tap(Platform::Vec2 p) {
        injected.PointerDown(p);
        injected.PointerUp(p);
        world.Step();
    }
    // Press, moves through the points, release at the last one; one frame per step.
    void Drag(Platform::Vec2 from, std::initializer_list<Platform::Vec2> through) {
        injected.PointerDown(from);
        world.Step();
        Platform::Vec2 last = from;
        for (auto p : through) {
            injected.PointerMove(p);
            world.Step();
            last = p;
        }
        injected.PointerUp(last);
        world.Step();
    }
};

}  // namespace QmTest
