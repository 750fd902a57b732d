#pragma once
// A user-interface world with helpers that build windows in code and record what they raise.
#include <string>
#include <vector>

#include "game/ui/Window.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTestSupport.h"

namespace QmTest {

// Records each window event as "Event:State" (the state when it was raised).
struct WindowLog {
    std::vector<std::string> events;
    Platform::SubscriptionBag subs;
    void Attach(VeskPack::UI::Window& w) {
        auto note = [this, &w](const std::string& e) {
            events.push_back(e + ":" + VeskPack::UI::Window::StateName(w.CurrentWindowState));
        };
        subs += w.SwitchEvent.Add([note](bool s) { note(s ? "Switch(true)" : "Switch(false)"); });
        subs += w.OpenEvent.Add([note] { note("Open"); });
        subs += w.EndOpenEvent.Add([note] { note("EndOpen"); });
        subs += w.CloseEvent.Add([note] { note("Close"); });
        subs += w.EndCloseEvent.Add([note] { note("EndClose"); });
    }
};

struct WindowWorld {
    using Window = VeskPack::UI::Window;
    UiWorld ui;
    Platform::Canvas* canvas = nullptr;

    WindowWorld() { canvas = ui.MakeCanvas("Canvas"); }

    // A 600x800 window in the middle of the screen; it starts on the next frame.
    Window* MakeWindow(const std::string& name, Window::PanelOpenCloseMethods method,
                       Window::WindowStatesAwake awake = Window::WindowStatesAwake::Close) {
        auto* o = UiWorld::MakeRect(name, &canvas->Object(), {0, 0}, {600, 800});
        o->AddComponent<Platform::Image>();
        auto* w = o->AddComponent<Window>();
        w->Close_OpenMethod = method;
        w->stateOnAwake = awake;
        return w;
    }
    static Platform::CanvasGroup::State Group(Window& w) {
        auto* g = w.m_canvasGroup();
        return {g->alpha, g->interactable, g->blocksRaycasts};
    }
    // Steps frames (at most `frames`) and returns the distinct states seen after each frame.
    std::vector<std::string> StatesUntilSettled(Window& w, int frames = 240) {
        std::vector<std::string> seen{Window::StateName(w.CurrentWindowState)};
        for (int i = 0; i < frames; ++i) {
            ui.world.Step();
            std::string s = Window::StateName(w.CurrentWindowState);
            if (s != seen.back()) seen.push_back(s);
        }
        return seen;
    }
};

}  // namespace QmTest
