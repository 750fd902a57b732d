#pragma once
// The one table of process-wide services: an interface type to its instance.
//
//   Services::Get<I>()     the installed instance, else I's default, made on first use
//   Services::Find<I>()    the installed (or already made) instance, or null; never makes one
//   Services::Set<I>(p)    installs an instance; null puts the default back
//   Services::ResetAll()   drops every instance and runs every registered reset
//
// An interface names its default with a static `std::shared_ptr<I> CreateDefault()`; a class
// without one that can be made with no arguments is its own default; one with neither has none,
// so Get() on it fails to compile and Find() is the way to ask.
//
// What cannot be an instance of the table (a cache of a static helper, a switch read all over)
// registers its reset once with QM_SERVICE_RESET. The test world and the application both run
// ResetAll() when they start and when they end, so nothing set in one run is seen by the next.
// Main thread only.
#include <functional>
#include <memory>
#include <type_traits>

namespace Platform {

namespace detail {
// Keeps the clear functions of the slots that were used, so ResetAll can empty them.
void TrackServiceSlot(void (*clear)());
template <class I>
struct ServiceSlot {
    static inline std::shared_ptr<I> instance;
    static inline bool tracked = false;
    static void Clear() { instance.reset(); }
    static void Track() {
        if (!tracked) {
            tracked = true;
            TrackServiceSlot(&Clear);
        }
    }
};
}  // namespace detail

class Services {
public:
    template <class I> static I& Get() {
        auto& slot = detail::ServiceSlot<I>::instance;
        if (!slot) {
            detail::ServiceSlot<I>::Track();
            slot = MakeDefault<I>();
        }
        return *slot;
    }
    template <class I> static I* Find() { return detail::ServiceSlot<I>::instance.get(); }
    template <class I> static std::shared_ptr<I> Shared() {
        Get<I>();
        return detail::ServiceSlot<I>::instance;
    }
    template <class I> static void Set(std::shared_ptr<I> instance) {
        detail::ServiceSlot<I>::Track();
        // The old instance goes after the slot holds the new one: its destructor may ask for I.
        auto old = std::move(detail::ServiceSlot<I>::instance);
        detail::ServiceSlot<I>::instance = std::move(instance);
        old.reset();
    }

    // Empties every slot (newest first) and runs every registered reset.
    static void ResetAll();
    // Registers a reset of a process-wide value; returns true so it can initialise a static.
    static bool AddReset(const char* name, std::function<void()> reset);
    // How many resets ResetAll runs (tests).
    static size_t ResetCount();

private:
    template <class I> static std::shared_ptr<I> MakeDefault() {
        if constexpr (requires { I::CreateDefault(); }) {
            return I::CreateDefault();
        } else {
            static_assert(std::is_default_constructible_v<I>,
                          "a service without a default is asked for with Services::Find");
            return std::make_shared<I>();
        }
    }
};

}  // namespace Platform

#define QM_SERVICE_CONCAT_INNER(a, b) a##b
#define QM_SERVICE_CONCAT(a, b) QM_SERVICE_CONCAT_INNER(a, b)
// Registers the reset of a process-wide value, at namespace scope in its .cpp file.
#define QM_SERVICE_RESET(Name, ...)                                                   \
    [[maybe_unused]] static const bool QM_SERVICE_CONCAT(qmServiceReset, __COUNTER__) = \
        ::Platform::Services::AddReset(Name, __VA_ARGS__)
