/*
 * Ties a component to the Window beside it: enabling it subscribes lambdas that call the virtual
 * hooks, while Open, Close and Switch act through the same cached lookup and do nothing when no
 * window is found.
 */
#include "game/ui/WindowBehaviour.h"

namespace VeskPack::UI {

Window* WindowBehaviour::Window() {
    if (!_window) _window = GetComponent<VeskPack::UI::Window>();
    return _window.Get();
}

void WindowBehaviour::OnEnable() {
    // Clearing first keeps a repeated OnEnable from subscribing the hooks twice.
    windowEvents.Clear();
    VeskPack::UI::Window* w = Window();
    if (!w) return;
    windowEvents += w->OpenEvent.Add([this] { OnOpen(); });
    windowEvents += w->EndOpenEvent.Add([this] { OnOpened(); });
    windowEvents += w->CloseEvent.Add([this] { OnClose(); });
    windowEvents += w->EndCloseEvent.Add([this] { OnClosed(); });
    windowEvents += w->SwitchEvent.Add([this](bool s) { OnSwitch(s); });
}

void WindowBehaviour::OnDisable() { windowEvents.Clear(); }

void WindowBehaviour::Open() {
    if (VeskPack::UI::Window* w = Window()) w->Open();
}

void WindowBehaviour::Close() {
    if (VeskPack::UI::Window* w = Window()) w->Close();
}

void WindowBehaviour::Switch() {
    VeskPack::UI::Window* w = Window();
    if (!w) return;
    if (w->IsClosedOrClosing()) w->Open();
    else w->Close();
}

void WindowBehaviour::Switch(bool state) {
    // Goes through the virtual Open and Close, so a derived override runs; Switch() calls the
    // window directly.
    if (state) Open();
    else Close();
}

}  // namespace VeskPack::UI
