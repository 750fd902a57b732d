#pragma once
// The one shape of every registration in the engine and the game: an event listener, a console
// command, a dump section, an engine system, an overlay pass, and later remote-configuration
// listeners, notification handlers and analytics sinks. Registering hands back a Subscription;
// the registration lasts as long as the token and is undone when the token is reset, moved
// over or destroyed. A token whose registry is already gone resets quietly, so a member token
// never needs an "is the engine still there" guard.
//
// Registrations<T> is the ordered list behind such a registry: it may change while it is walked
// (an entry removed during the walk is not visited afterwards; one added is not visited by that
// walk), and each token removes only its own entry.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

namespace detail {
// What a token undoes its registration through.
struct RegistrationOwner {
    virtual ~RegistrationOwner() = default;
    virtual void Remove(uint64_t id) = 0;
};
using EventStateBase = RegistrationOwner;
}  // namespace detail

// Scoped registration; move-only. Destroying or resetting it undoes the registration.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::RegistrationOwner> owner, uint64_t id) : owner(std::move(owner)), id(id) {}
    Subscription(Subscription&& o) noexcept : owner(std::move(o.owner)), id(o.id) { o.id = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            owner = std::move(o.owner);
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
            if (auto o = owner.lock()) o->Remove(id);
        }
        owner.reset();
        id = 0;
    }
    // True while the registration stands (registered, not undone, its registry alive).
    // (No conversion to bool: `if (Register(...))` would drop the token and undo the registration.)
    bool Connected() const { return id != 0 && !owner.expired(); }

private:
    std::weak_ptr<detail::RegistrationOwner> owner;
    uint64_t id = 0;
};

// Keeps several registrations of one owner together.
class [[nodiscard]] SubscriptionBag {
public:
    void Add(Subscription s) { subscriptions.push_back(std::move(s)); }
    SubscriptionBag& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    SubscriptionBag& operator+=(SubscriptionBag&& other) {
        for (auto& s : other.subscriptions) subscriptions.push_back(std::move(s));
        other.subscriptions.clear();
        return *this;
    }
    void Clear() { subscriptions.clear(); }
    size_t Size() const { return subscriptions.size(); }

private:
    std::vector<Subscription> subscriptions;
};

// An ordered list of registered values, each removed by the token that Add returned.
template <class T>
class Registrations {
public:
    Registrations() : state(std::make_shared<State>()) {}
    Registrations(const Registrations&) = delete;
    Registrations& operator=(const Registrations&) = delete;

    Subscription Add(T value) {
        uint64_t id = ++state->nextId;
        state->entries.push_back({id, std::move(value), false});
        return Subscription(state, id);
    }

    // Calls fn(value) for every entry present when the walk began and not removed since, in
    // order of registration; fn may add or remove entries. Holds the list alive meanwhile, so
    // fn may also destroy the list's owner.
    template <class Fn> void ForEach(Fn&& fn) const {
        auto keep = state;
        size_t count = keep->entries.size();
        ++keep->walking;
        struct Done {
            State& s;
            ~Done() {
                if (--s.walking == 0) s.Compact();
            }
        } done{*keep};
        for (size_t i = 0; i < count; ++i) {
            if (keep->entries[i].removed) continue;
            T value = keep->entries[i].value;  // a copy: fn may add entries and move the list
            fn(value);
        }
    }
    // The values in order (a copy), for callers that search or sort.
    std::vector<T> Values() const {
        std::vector<T> out;
        for (auto& e : state->entries)
            if (!e.removed) out.push_back(e.value);
        return out;
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : state->entries) n += e.removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    // Removes every entry; their tokens then reset quietly.
    void Clear() {
        for (auto& e : state->entries) e.removed = true;
        if (state->walking == 0) state->Compact();
    }

private:
    struct Entry {
        uint64_t id;
        T value;
        bool removed;
    };
    struct State : detail::RegistrationOwner {
        std::vector<Entry> entries;
        uint64_t nextId = 0;
        int walking = 0;
        void Remove(uint64_t id) override {
            for (auto& e : entries)
                if (e.id == id) e.removed = true;
            if (walking == 0) Compact();
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
        }
    };
    std::shared_ptr<State> state;
};

}  // namespace Platform
