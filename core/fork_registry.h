#pragma once
// The live objects of one class, for the process's fork handlers, which have no other way to reach
// them: an object adds itself at construction and removes itself at destruction. Thread-safe.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

namespace zt {

template <class T>
class fork_registry {
public:
    static void add(T* object) {
        state& s = get();
        std::lock_guard<std::mutex> guard(s.mutex);
        s.objects.push_back(object);
    }
    static void remove(T* object) {
        state& s = get();
        std::lock_guard<std::mutex> guard(s.mutex);
        const auto it = std::find(s.objects.begin(), s.objects.end(), object);
        if (it != s.objects.end()) s.objects.erase(it);
    }
    // For a prepare handler: holds the registry until after_fork, and calls f on every object.
    template <class F>
    static void hold_each(F f) {
        state& s = get();
        s.mutex.lock();
        for (T* object : s.objects) f(*object);
    }
    // For the parent and child handlers after hold_each: calls f on every object and lets the
    // registry go (in the child the mutex starts afresh: its owner was the parent's thread).
    template <class F>
    static void after_fork(bool child, F f) {
        state& s = get();
        for (T* object : s.objects) f(*object);
        if (child) new (&s.mutex) std::mutex();
        else s.mutex.unlock();
    }

    // True for the first caller in the process only. The registry is one per process even where
    // the library is loaded twice (its statics are unique symbols), so a fork handler that holds it
    // is registered by one copy alone: two would take its mutex twice.
    static bool first_to_register() noexcept { return !get().registered.exchange(true); }

private:
    struct state {
        std::mutex mutex;
        std::vector<T*> objects;
        std::atomic<bool> registered{false};
    };
    // Never destroyed: an object may outlive the static destructors.
    static state& get() {
        static state* s = new state();
        return *s;
    }
};

} // namespace zt
