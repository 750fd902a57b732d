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

    Event() : state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Add(Listener listener) {
        uint64_t id = ++state->nextId;
        state->slots.push_back({id, std::move(listener), false});
        return Subscription(state, id);
    }

    // Calls every listener connected when the raise began, in order.
    void Raise(Args... args) const {
        auto keep = state;  // a listener may destroy the event's owner
        size_t count = keep->slots.size();
        ++keep->raising;
        for (size_t i = 0; i < count; ++i) {
            if (keep->slots[i].removed) continue;
            Listener fn = keep->slots[i].fn;  // copy: the vector may grow during the call
            try {
                fn(args...);
            } catch (const std::exception& e) {
                Log::Exception(e, "event listener");
            } catch (...) {
                Log::Exception("unknown exception", "event listener");
            }
        }
        if (--keep->raising == 0) keep->Compact();
    }
    void operator()(Args... args) const { Raise(args...); }

    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& s : state->slots) n += s.removed ? 0 : 1;
        return n;
    }
    void Clear() {
        for (auto& s : state->slots) s.removed = true;
        if (state->raising == 0) state->Compact();
    }

private:
    struct Slot {
        uint64_t id;
        Listener fn;
        bool removed;
    };
    struct State : detail::RegistrationOwner {
        std::vector<Slot> slots;
        uint64_t nextId = 0;
        int raising = 0;
        void Remove(uint64_t id) override {
            for (auto& s : slots) {
                if (s.id == id) s.removed = true;
            }
            if (raising == 0) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& s) { return s.removed; });
        }
    };
    std::shared_ptr<State> state;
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
