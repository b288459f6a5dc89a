// Module entry of dulmet.talvex: interpreter check, module text, registration order, version functions.
#include "core/c_locale.h"
#include "core/product_info.h"
#include "python/bind_main.h"
#include "python/exact_numbers.h"
#include "python/interpreter_end.h"
#include "python/python_texts.h"
#include "python/registration.h"
#include "python/stream_flush.h"
#include "python/version_check.h"

#include <Python.h>
#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

namespace {

#define TVX_STR_(x) #x
#define TVX_STR(x) TVX_STR_(x)
constexpr const char* compiled_python = TVX_STR(PY_MAJOR_VERSION) "." TVX_STR(PY_MINOR_VERSION);
constexpr const char* compiled_pybind =
    TVX_STR(PYBIND11_VERSION_MAJOR) "." TVX_STR(PYBIND11_VERSION_MINOR) "." TVX_STR(PYBIND11_VERSION_PATCH);

std::string module_text(const char* fmt, const char* a, const char* b = nullptr) {
    char buf[256];
    if (b == nullptr) zt::cform::snprintf(buf, sizeof buf, fmt, a);
    else zt::cform::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

void add_submodule(py::module_& parent, const char* name, void (*fill)(py::module_&)) {
    const std::string full = std::string(PyModule_GetName(parent.ptr())) + "." + name;
    py::module_ sub = py::reinterpret_steal<py::module_>(PyModule_New(full.c_str()));
    if (!sub) throw py::error_already_set();
    sub.attr("__doc__") = module_text("submodule <%s.%s>", "talvex", name);
    // Entered under its dotted name so `import dulmet.talvex.bxpr` finds it.
    py::module_::import("sys").attr("modules")[py::str(full)] = sub;
    parent.attr(name) = sub;
    fill(sub);
}

} // namespace

static PyModuleDef talvex_module_def;

extern "C" PYBIND11_EXPORT PyObject* PyInit_talvex() {
    const char* running = Py_GetVersion();
    if (!zt::pyb::python_version_matches(running, compiled_python)) {
        PyErr_Format(PyExc_ImportError,
                     "Python version mismatch: module was compiled for Python %s, but the interpreter version "
                     "is incompatible: %s.",
                     compiled_python, running);
        return nullptr;
    }
    // The bindings keep process-wide state of the interpreter that first imports them (pybind11's
    // internals, the lock's end state): a sub-interpreter is refused before any of it is made. The
    // module says it can be initialised again (a state size of 0, not -1), so Python calls this
    // function in every interpreter that imports it, also after the main one did, instead of
    // handing out a copy of the main interpreter's module.
    if (PyInterpreterState_Get() != PyInterpreterState_Main()) {
        PyErr_SetString(PyExc_ImportError,
                        "talvex: the module can be imported only in the main interpreter, not in a sub-interpreter");
        return nullptr;
    }
    // The main interpreter imports it again (after it was taken out of sys.modules): the same module.
    static PyObject* s_module = nullptr;
    if (s_module != nullptr) {
        Py_INCREF(s_module);
        return s_module;
    }
    py::detail::get_internals();
    auto m = py::module_::create_extension_module("talvex", nullptr, &talvex_module_def);
    talvex_module_def.m_size = 0;
    try {
        zt::pyb::raise_texts_as_texts();
        m.attr("__doc__") = module_text("module <%s> - SAT & LP solvers and encoders.", "talvex");
        zt::pyb::watch_interpreter_end();
        zt::pyb::flush_streams_before_descriptor_writes();
        zt::pyb::pybind_submodule_zt(m);
        add_submodule(m, "bxpr", zt::pyb::pybind_submodule_bxpr);
        add_submodule(m, "vevo", zt::pyb::pybind_submodule_vevo);
        add_submodule(m, "pbct", zt::pyb::pybind_submodule_pbct);
        m.attr("__version__") = zt::product_version;
        m.def("get_zt_version", []() { return std::string(zt::product_version); });
        m.def("get_python_version", []() { return std::string(PY_VERSION); });
        m.def("get_pybind_version", []() { return std::string(compiled_pybind); });
        // Lets the encoder's Python side build the text of a line only when the line is written.
        m.def(
            "log_encoder_wanted",
            [](zt::pyb::log_level level) {
                return zt::logs::filter_log(zt::pyb::to_native(level), zt::logs::module_type::penc, 0);
            },
            py::arg("level"), "Whether log_encoder writes a line of this level anywhere (False without a manager).");
        // Last: every binding is registered now.
        zt::pyb::name_refused_arguments(m);
        s_module = m.ptr();
        Py_INCREF(s_module);
        return m.ptr();
    } catch (py::error_already_set& e) {
        py::raise_from(e, PyExc_ImportError, "initialization failed");
        return nullptr;
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_ImportError, e.what());
        return nullptr;
    }
}
