#pragma once
// Multicast events. Add() hands back a Subscription that removes the listener when it is
// reset or destroyed, so a component that keeps its subscriptions as members never leaves a
// dangling listener behind.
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

namespace Platform {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

// Scoped connection to an Event; move-only. Destroying or resetting it disconnects.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t id) : state(std::move(state)), id(id) {}
    Subscription(Subscription&& o) noexcept : state(std::move(o.state)), id(o.id) { o.id = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            state = std::move(o.state);
            id = o.id;
            o.id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (id != 0) {
            if (auto s = state.lock()) s->Remove(id);
        }
        state.reset();
        id = 0;
    }
    bool Connected() const { return id != 0 && !state.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state;
    uint64_t id = 0;
};

// Keeps several subscriptions of one owner together.
class SubscriptionBag {
public:
    void Add(Subscription s) { subscriptions.push_back(std::move(s)); }
    SubscriptionBag& operator+=(Subscription s) { Add(std::move(s)); return *this; }
    void Clear() { subscriptions.clear(); }
    size_t Size() const { return subscriptions.size(); }
private:
    std::vector<Subscription> subscriptions;
};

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
    struct State : detail::EventStateBase {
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

}  // namespace Platform
