#include "python/stream_flush.h"

#include <Python.h>

#include "core/standard_streams.h"
#include "python/interpreter_end.h"

namespace zt::pyb {

namespace {

// sys.stdout.flush() and sys.stderr.flush(), with the interpreter lock taken (kept when the thread
// holds it); a stream that is missing, None or fails to flush is passed over, and an exception the
// thread had set before stays set.
void flush_python_streams() noexcept {
    if (Py_IsInitialized() == 0) return;
    try {
        const gil_taken gil;
        PyObject* type = nullptr;
        PyObject* value = nullptr;
        PyObject* trace = nullptr;
        PyErr_Fetch(&type, &value, &trace);
        for (const char* name : {"stdout", "stderr"}) {
            PyObject* stream = PySys_GetObject(name);  // borrowed
            if (stream == nullptr || stream == Py_None) continue;
            PyObject* done = PyObject_CallMethod(stream, "flush", nullptr);
            if (done == nullptr) PyErr_Clear();
            else Py_DECREF(done);
        }
        PyErr_Restore(type, value, trace);
    } catch (...) {
        // No lock to be had: nothing is flushed.
    }
}

} // namespace

void flush_streams_before_descriptor_writes() {
    zt::fs::set_stream_flush_hook(&flush_python_streams);
}

} // namespace zt::pyb
