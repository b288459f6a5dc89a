// Explicit-stack evaluation of the recursive walks over expressions (library-internal).
//
// A walk step is a coroutine returning step<T>. Awaiting a child step does not call it: the parent
// suspends and the child is pushed onto the driver's stack, which resumes whatever is on top until
// the root step is done. Nesting depth therefore costs one heap frame and one stack slot per level,
// never C stack. A step made from a value (an atom, or a node of a class the walks do not know,
// answered by its own virtual operation) is ready at once and never suspends.
// Exceptions thrown by a step travel to the step that awaits it, and from the root out of run().
// Not thread-safe per walk; independent walks may run on several threads.
#pragma once

#include "bxpr/expr.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace bxpr::walk {

class driver {
public:
    void push(std::coroutine_handle<> h) { stack_.push_back(h); }

    // Resumes the top frame until every pushed frame is done. A finished frame is only popped: the
    // step object of the frame that awaited it owns and destroys it.
    void loop()
    {
        while (!stack_.empty()) {
            const std::coroutine_handle<> h = stack_.back();
            if (h.done())
                stack_.pop_back();
            else
                h.resume();
        }
    }

private:
    std::vector<std::coroutine_handle<>> stack_;
};

template <class T>
class step {
public:
    struct promise_type {
        std::optional<T> value;
        std::exception_ptr error;
        driver* drv = nullptr;

        step get_return_object() { return step(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(T v) { value.emplace(std::move(v)); }
        void unhandled_exception() { error = std::current_exception(); }
    };

    step(T ready) : ready_(std::move(ready)) {}  // NOLINT: an answered step converts from its value
    step(step&& other) noexcept : h_(std::exchange(other.h_, {})), ready_(std::move(other.ready_)) {}
    step(const step&) = delete;
    step& operator=(const step&) = delete;
    step& operator=(step&&) = delete;
    ~step()
    {
        if (h_)
            h_.destroy();
    }

    bool await_ready() const noexcept { return !h_; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent)
    {
        h_.promise().drv = parent.promise().drv;
        h_.promise().drv->push(h_);
    }
    T await_resume()
    {
        if (!h_)
            return std::move(*ready_);
        promise_type& p = h_.promise();
        if (p.error)
            std::rethrow_exception(p.error);
        return std::move(*p.value);
    }

    // Runs the step to its end on a driver of its own.
    T run() &&
    {
        if (h_) {
            driver d;
            h_.promise().drv = &d;
            d.push(h_);
            d.loop();
        }
        return await_resume();
    }

private:
    explicit step(std::coroutine_handle<promise_type> h) : h_(h) {}

    std::coroutine_handle<promise_type> h_;
    std::optional<T> ready_;
};

// True for a node of exactly one of the twelve operator classes of this library, whose operations
// the walks evaluate step by step; any other node (an atom, a subclass, a Python node) is answered
// by its own virtual operation.
bool is_native(const BaseExpr& e);

}  // namespace bxpr::walk
