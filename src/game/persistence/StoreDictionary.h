#pragma once
// One name space of the key-value store: texts, ints, floats or bools by key. It reads like a
// const std::map; every change goes through a member that notes the key. That lets a save take
// the dictionary as it is now (Freeze) by bringing a copy of its own up to date with the keys
// changed since the last save, instead of copying every key on the main thread: the copy is
// handed to the save's worker, which only reads it, and is updated again at the next save once
// the worker has let go of it.
#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/assets/Field.h"

namespace VeskSaveSystem {

template <class V> class StoreDictionary {
public:
    using Map = std::map<std::string, V>;
    using value_type = typename Map::value_type;
    using const_iterator = typename Map::const_iterator;
    using iterator = const_iterator;  // values change only through the members below

    StoreDictionary() = default;
    StoreDictionary(std::initializer_list<value_type> values) : live(values) {}
    explicit StoreDictionary(Map values) : live(std::move(values)) {}
    // A copy takes the values; the frozen copy stays with the original.
    StoreDictionary(const StoreDictionary& o) : live(o.live) {}
    StoreDictionary(StoreDictionary&& o) noexcept : live(std::move(o.live)) { o.Replaced(); }
    StoreDictionary& operator=(const StoreDictionary& o) {
        if (this != &o) Assign(Map(o.live));
        return *this;
    }
    StoreDictionary& operator=(StoreDictionary&& o) noexcept {
        if (this != &o) {
            live = std::move(o.live);
            Replaced();
            o.Replaced();
        }
        return *this;
    }

    // ---- reading
    const Map& Values() const { return live; }
    const_iterator begin() const { return live.begin(); }
    const_iterator end() const { return live.end(); }
    const_iterator find(const std::string& key) const { return live.find(key); }
    size_t count(const std::string& key) const { return live.count(key); }
    bool contains(const std::string& key) const { return live.count(key) > 0; }
    size_t size() const { return live.size(); }
    bool empty() const { return live.empty(); }
    const V& at(const std::string& key) const { return live.at(key); }
    // The value under the key, or a default-made value when there is none (nothing is added).
    const V& operator[](const std::string& key) const {
        static const V none{};
        auto it = live.find(key);
        return it == live.end() ? none : it->second;
    }
    friend bool operator==(const StoreDictionary& a, const StoreDictionary& b) { return a.live == b.live; }

    // ---- changing
    void Set(const std::string& key, V value) {
        Note(key);
        live.insert_or_assign(key, std::move(value));
    }
    size_t erase(const std::string& key) {
        size_t n = live.erase(key);
        if (n) Note(key);
        return n;
    }
    void clear() {
        live.clear();
        Replaced();
    }
    void Assign(Map values) {
        live = std::move(values);
        Replaced();
    }

    // The dictionary as it is now, shared and never changed while anyone else holds it. When the
    // previous result has been let go of, this costs the keys changed since; otherwise (and the
    // first time) a whole copy.
    std::shared_ptr<const Map> Freeze() {
        if (frozen && Exclusive()) {
            if (whole || changed.size() >= live.size()) {
                *frozen = live;  // the map reuses its nodes
            } else {
                for (const auto& key : changed) {
                    auto it = live.find(key);
                    if (it == live.end()) frozen->erase(key);
                    else frozen->insert_or_assign(key, it->second);
                }
            }
        } else {
            frozen = std::make_shared<Map>(live);
        }
        changed.clear();
        whole = false;
        return frozen;
    }
    // Keys changed since the last Freeze (for tests of the bookkeeping).
    size_t ChangedSinceFreeze() const { return whole ? live.size() : changed.size(); }

private:
    void Note(const std::string& key) {
        if (!whole) changed.insert(key);
    }
    void Replaced() {
        changed.clear();
        whole = true;
    }
    // No one but this dictionary holds the frozen copy. The holder that let go of it last did so
    // with a releasing decrement; the fence makes its reads happen before the changes that follow.
    bool Exclusive() const {
        if (frozen.use_count() != 1) return false;
        std::atomic_thread_fence(std::memory_order_acquire);
        return true;
    }

    Map live;
    std::shared_ptr<Map> frozen;             // what the last Freeze handed out
    std::unordered_set<std::string> changed;  // keys set or removed since
    bool whole = true;                        // the frozen copy must be made again whole
};

// As JSON (of any flavour): the object of its values.
template <class BasicJson, class V> void to_json(BasicJson& j, const StoreDictionary<V>& d) { j = d.Values(); }

}  // namespace VeskSaveSystem

// Read and written exactly as a dictionary of the same values.
template <class V> struct Platform::FieldCodec<VeskSaveSystem::StoreDictionary<V>> {
    using Map = typename VeskSaveSystem::StoreDictionary<V>::Map;
    static void Read(const Json& j, VeskSaveSystem::StoreDictionary<V>& v, FieldContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected an object");
            return;
        }
        Map values;
        FieldCodec<Map>::Read(j, values, ctx);
        v.Assign(std::move(values));
    }
    static Json Write(const VeskSaveSystem::StoreDictionary<V>& v, FieldContext& ctx) {
        return FieldCodec<Map>::Write(v.Values(), ctx);
    }
};
