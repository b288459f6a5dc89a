#pragma once
// One call at a time per manager, formula encoder and vevo.LinearSolver. Every method of these
// classes is bound through one_call_class, so each call enters its object's gate (zt::call_gate)
// after its arguments are converted and before it works:
// - another thread's call going on: the call is refused at once, with an error line naming both;
// - a call made from inside the call going on (Python code that call runs, such as a solver's
//   callback): a query goes on (a query of the model unless that call holds the model elsewhere
//   now), a change is refused with a line; a deferred change is kept by the method itself until the
//   call going on ends;
// - in a forked child, a call of the parent process that was going on at the fork: the object is
//   as that call left it, so every call is refused with a line until one that renews the object.
// A refused call returns what its class gives for a refusal (False, kError, -5) and otherwise
// raises RuntimeError with the line's text. Calls are made with the interpreter lock.
#include <pybind11/pybind11.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "core/call_gate.h"
#include "core/log_manager.h"
#include "core/static_string.h"

namespace zt::pyb {

enum class call_kind : uint8_t {
    query,        // reads what a call going on leaves in place (options, statuses): also from inside it
    model_query,  // reads the object's model: from inside its call going on unless that call holds it now
    change,       // changes it: refused from inside its call going on too
    renew,        // a change that first renews an object a parent's call left in a forked child
    deferred,     // a change that the method itself keeps, from inside the call going on, until it ends
    stop,         // goes on beside any call (the manager's stop); renews a forked child's object
};

// What the classes' rules have in common; each class's rules (a struct with `object`, `class_text`,
// `module`, `renewal`, `gate`) derive from it and hide what they do otherwise.
struct one_call_rules {
    // What a refused call of result R returns: False for a bool; other results raise RuntimeError.
    template <class R>
    static R refused(const std::string& line) {
        if constexpr (std::is_same_v<R, bool>) return false;
        else throw std::runtime_error(line);
    }
    static std::string busy_line(const char* class_text, const char* going_on, const char* name) {
        return ssb("A call <%s> of this %s is going on in another thread: <%s> is refused.", going_on, class_text,
                   name)
            .c_str();
    }
    static std::string nested_line(const char* class_text, const char* going_on, const char* name) {
        return ssb("<%s> is refused: called from inside the call <%s> of this %s, it would change what that call "
                   "works on.",
                   name, going_on, class_text)
            .c_str();
    }
    static std::string held_line(const char* class_text, const char* going_on, const char* name) {
        return ssb("<%s> is refused: called from inside the call <%s> of this %s, it would read the model that "
                   "call holds now.",
                   name, going_on, class_text)
            .c_str();
    }
    static std::string forked_line(const char* class_text, const char* going_on, const char* name,
                                   const char* renewal) {
        return ssb("A call <%s> of this %s was going on when this process was forked: <%s> is refused until %s.",
                   going_on, class_text, name, renewal)
            .c_str();
    }
    // Renews an object that a parent's call left in a forked child, for the call `name` of kind renew.
    template <class T>
    static void renew_after_fork(T&, const char*) {}
    // Whether the call going on holds the object's model elsewhere now (asked from inside that call).
    template <class T>
    static bool model_held(T&) {
        return false;
    }
    // Runs as the outer call ends, before the object is idle (also when the call raised).
    template <class T>
    static void ending(T&) {}
};

// One call through the gate of its object, for the call's life.
template <class Rules>
class one_call {
public:
    using object_type = typename Rules::object;

    one_call(object_type& object, call_name name, call_kind kind) : object_(object), name_(name) {
        call_gate& gate = Rules::gate(object);
        call_gate::found found = gate.enter(name);
        if (found.kind == call_gate::entry::forked && (kind == call_kind::renew || kind == call_kind::stop)) {
            Rules::renew_after_fork(object, name.text());
            gate.forget_parent_call();
            found = gate.enter(name);
        }
        switch (found.kind) {
        case call_gate::entry::outer:
            holding_ = true;
            return;
        case call_gate::entry::nested:
            if (kind == call_kind::change || kind == call_kind::renew)
                refuse(Rules::nested_line(Rules::class_text, found.going_on, name.text()));
            else if (kind == call_kind::model_query && Rules::model_held(object))
                refuse(Rules::held_line(Rules::class_text, found.going_on, name.text()));
            return;
        case call_gate::entry::busy:
            if (kind != call_kind::stop) refuse(Rules::busy_line(Rules::class_text, found.going_on, name.text()));
            return;
        case call_gate::entry::forked:
            refuse(Rules::forked_line(Rules::class_text, found.going_on, name.text(), Rules::renewal));
            return;
        }
    }
    ~one_call() {
        if (!holding_) return;
        try {
            Rules::ending(object_);
        } catch (...) {
            // The call's own exception goes on; this is the second one (finish() raises it otherwise).
        }
        Rules::gate(object_).leave();
    }
    one_call(const one_call&) = delete;
    one_call& operator=(const one_call&) = delete;

    bool refused() const { return !line_.empty(); }
    const std::string& line() const { return line_; }
    // Ends the outer call after its work returned: what `ending` raises is raised by the call.
    void finish() {
        if (!holding_) return;
        holding_ = false;
        struct leave_anyway {
            call_gate& gate;
            ~leave_anyway() { gate.leave(); }
        } leaving{Rules::gate(object_)};
        Rules::ending(object_);
    }

private:
    void refuse(std::string line) {
        line_ = std::move(line);
        logs::print_log(logs::level_type::error, Rules::module, 0, name_.text(), __LINE__,
                        [this] { return line_.c_str(); });
    }

    object_type& object_;
    call_name name_;
    bool holding_ = false;
    std::string line_;
};

namespace one_call_detail {

template <class Sig>
struct signature;
template <class R, class... A>
struct signature<R(A...)> {};

// The signature a binding of F has as a method: (self, arguments...) -> result.
template <class F, class = void>
struct method_signature;
template <class R, class C, class... A>
struct method_signature<R (C::*)(A...), void> {
    using type = R(C&, A...);
};
template <class R, class C, class... A>
struct method_signature<R (C::*)(A...) const, void> {
    using type = R(const C&, A...);
};
template <class R, class... A>
struct method_signature<R (*)(A...), void> {
    using type = R(A...);
};
template <class F>
struct lambda_signature;
template <class R, class L, class... A>
struct lambda_signature<R (L::*)(A...) const> {
    using type = R(A...);
};
template <class R, class L, class... A>
struct lambda_signature<R (L::*)(A...)> {
    using type = R(A...);
};
template <class F>
struct method_signature<F, std::void_t<decltype(&F::operator())>> {
    using type = typename lambda_signature<decltype(&F::operator())>::type;
};

template <class Rules, class F, class R, class Self, class... A>
auto through_gate(call_name name, call_kind kind, F f, signature<R(Self, A...)>) {
    return [name, kind, f](Self self, A... a) -> R {
        using object_type = typename Rules::object;
        auto& object = const_cast<object_type&>(static_cast<const object_type&>(self));
        one_call<Rules> call(object, name, kind);
        if (call.refused()) return Rules::template refused<R>(call.line());
        if constexpr (std::is_void_v<R>) {
            std::invoke(f, std::forward<Self>(self), std::forward<A>(a)...);
            call.finish();
        } else {
            R result = std::invoke(f, std::forward<Self>(self), std::forward<A>(a)...);
            call.finish();
            return result;
        }
    };
}

} // namespace one_call_detail

// The binding of F as a method whose calls go through the object's gate.
template <class Rules, class F>
auto through_gate(const char* name, call_kind kind, F&& f) {
    using fn = std::decay_t<F>;
    using sig = typename one_call_detail::method_signature<fn>::type;
    return one_call_detail::through_gate<Rules>(call_name(name), kind, fn(std::forward<F>(f)),
                                                one_call_detail::signature<sig>{});
}

// A pybind11 class whose methods are all bound through the gate: def() binds a change, query() a
// query, def_as() any kind. Constructors and static methods are bound as they are.
template <class Rules, class T, class... Options>
class one_call_class {
public:
    template <class... Extra>
    one_call_class(pybind11::handle scope, const char* name, const Extra&... extra) : cls_(scope, name, extra...) {}

    template <class F, class... Extra>
    one_call_class& def(const char* name, F&& f, const Extra&... extra) {
        return def_as(call_kind::change, name, std::forward<F>(f), extra...);
    }
    template <class F, class... Extra>
    one_call_class& query(const char* name, F&& f, const Extra&... extra) {
        return def_as(call_kind::query, name, std::forward<F>(f), extra...);
    }
    template <class F, class... Extra>
    one_call_class& def_as(call_kind kind, const char* name, F&& f, const Extra&... extra) {
        cls_.def(name, through_gate<Rules>(name, kind, std::forward<F>(f)), extra...);
        return *this;
    }
    // A constructor (py::init<...>() or a factory): bound as it is, no call goes on before it.
    template <class Init, class... Extra>
    one_call_class& constructor(Init&& init, const Extra&... extra) {
        cls_.def(std::forward<Init>(init), extra...);
        return *this;
    }
    template <class F, class... Extra>
    one_call_class& def_static(const char* name, F&& f, const Extra&... extra) {
        cls_.def_static(name, std::forward<F>(f), extra...);
        return *this;
    }
    pybind11::class_<T, Options...>& cls() { return cls_; }

private:
    pybind11::class_<T, Options...> cls_;
};

} // namespace zt::pyb
