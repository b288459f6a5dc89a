#pragma once
// One forwarded call from a native virtual operation to the Python method of the same name.
//
// The call takes the interpreter lock for its whole duration (from any thread; nested when the
// caller already holds it; interpreter_end.h says what holds while the interpreter ends) and finds
// the Python override through pybind11, which ignores the class's own bound methods and a method
// that is already running for the same object. Without an override the call fails with "Tried to
// call pure virtual function "<Class>::<name>"". Builds with assertions log a warning when a call
// arrives from a thread other than the one that imported the module while it does not hold the
// lock, as a tripwire for lock-order deadlocks.
#include <pybind11/pybind11.h>

#include "python/interpreter_end.h"

#include <string>
#include <utility>

namespace zt::pyb {

// Records the importing thread; called once by the registration of the submodules.
void note_python_thread();
// The tripwire described above (no-op in builds without assertions).
void check_foreign_thread(const char* cls, const char* name);

class forwarded_call {
public:
    template <class Native>
    forwarded_call(const Native* self, const char* cls, const char* name)
        : tripwire_(cls, name), fn_(pybind11::get_override(self, name)) {
        if (!fn_)
            throw std::runtime_error(std::string("Tried to call pure virtual function \"") + cls + "::" + name + "\"");
    }

    template <class... Args> pybind11::object operator()(Args&&... args) const {
        return call_python(fn_, std::forward<Args>(args)...);
    }

private:
    struct tripwire {
        tripwire(const char* cls, const char* name) { check_foreign_thread(cls, name); }
    };
    tripwire tripwire_;
    gil_taken gil_;
    pybind11::function fn_;
};

} // namespace zt::pyb
