#pragma once
// Multicast events. Add() hands back a Subscription that removes the listener when it is
// reset or destroyed, so a component that keeps its subscriptions as members never leaves a
// dangling listener behind.
//
// OwnedEvent is an event that belongs to one class (a scene was loaded, a save started, a pack
// arrived): everyone may subscribe, only the owner may raise it.
//
// Raise rules: listeners run in the order they were added; one removed during a raise is not
// called afterwards; one added during a raise is not called by that raise; a listener that
// throws is logged and the ones after it still run.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Subscription.h"

namespace Platform {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Add(Listener listener) { return listeners.Add(std::move(listener)); }

    // Calls every listener connected when the raise began, in order.
    void Raise(Args... args) const {
        // The list is kept alive by the walk: a listener may destroy the event's owner.
        listeners.ForEach([&](const Listener& fn) {
            try {
                fn(args...);
            } catch (const std::exception& e) {
                Log::Exception(e, "event listener");
            } catch (...) {
                Log::Exception("unknown exception", "event listener");
            }
        });
    }
    void operator()(Args... args) const { Raise(args...); }

    size_t ListenerCount() const { return listeners.Count(); }
    void Clear() { listeners.Clear(); }

private:
    Registrations<Listener> listeners;
};

// An event that anyone may subscribe to and only Owner may raise.
template <class Owner, class... Args>
class OwnedEvent {
public:
    using Listener = typename Event<Args...>::Listener;

    [[nodiscard]] Subscription Add(Listener listener) { return event.Add(std::move(listener)); }
    size_t ListenerCount() const { return event.ListenerCount(); }

private:
    friend Owner;
    void Raise(Args... args) const { event.Raise(args...); }
    void Clear() { event.Clear(); }
    Event<Args...> event;
};

}  // namespace Platform
