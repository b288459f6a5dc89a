#pragma once
// One call at a time on an object that several threads may share (the manager, a formula encoder,
// a vevo.LinearSolver): each of its calls enters the object's gate first. A call that finds the
// object idle holds it until it leaves; a call that finds another call going on learns whose it is
// at once, without waiting: a call made from inside the call going on (on its thread, or on a
// thread that serves it, such as a solver's callback on a worker), another thread's call, or a call
// of the parent process that was going on when this process was forked (that thread does not exist
// here). What each of these may do is the caller's rule. Lock-free: the state is one atomic word,
// so a fork at any moment leaves the child a gate it can read. Thread-safe.
#include <atomic>
#include <cstdint>

namespace zt {

// The name of a call (a method), registered once, when its binding is made, and kept in a gate's
// word by number. Thread-safe; the text must live as long as the process.
class call_name {
public:
    explicit call_name(const char* text) noexcept;
    const char* text() const noexcept;

private:
    friend class call_gate;
    uint16_t number_;
};

class call_gate {
public:
    enum class entry : uint8_t {
        outer,    // the object was idle: this call holds it until leave()
        nested,   // made from inside the call going on
        busy,     // another thread's call goes on
        forked,   // a call of the parent process went on at the fork: the object is left as it was then
    };

    // What enter() found, and the name of the call going on (null for outer).
    struct found {
        entry kind;
        const char* going_on;
    };

    call_gate() = default;
    call_gate(const call_gate&) = delete;
    call_gate& operator=(const call_gate&) = delete;

    found enter(call_name name) noexcept;
    // Ends the call that entered as outer.
    void leave() noexcept;
    // The object becomes idle after a forked entry: the parent's call is forgotten. A call that
    // wants to hold the object then enters again.
    void forget_parent_call() noexcept;

    // For its life the calling thread works for the call going on through `gate` (a callback that
    // call runs, maybe on another thread): its calls on that object enter as nested.
    class serving {
    public:
        explicit serving(const call_gate& gate) noexcept;
        ~serving();
        serving(const serving&) = delete;
        serving& operator=(const serving&) = delete;

    private:
        const call_gate* previous_;
    };
    // Whether the calling thread works for a call of some gate now (a callback that call runs).
    static bool serving_any() noexcept;
    // The number of forks this process descends from (counted by the child's fork handler): a
    // change across a piece of code means that the code forked and this is the child.
    static uint16_t generation() noexcept;

private:
    // 0 when idle; else the process generation (16 bits), the thread's token (32 bits) and the
    // call's name number (16 bits) of the call going on.
    std::atomic<uint64_t> owner_{0};
};

} // namespace zt
