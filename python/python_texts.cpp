// Texts between Python and C++: bytes that form no UTF-8 character as lone surrogates, both ways.
#include "python/python_texts.h"

namespace py = pybind11;

namespace zt::pyb {

py::str python_text(const char* data, size_t size) {
    PyObject* text = PyUnicode_DecodeUTF8(data, static_cast<Py_ssize_t>(size), "surrogateescape");
    if (text == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

bool text_bytes(PyObject* o, const char*& data, size_t& size, py::object& keep) {
    if (PyUnicode_Check(o)) {
        // Most texts are UTF-8 as they stand: Python keeps their bytes with them.
        Py_ssize_t n = 0;
        data = PyUnicode_AsUTF8AndSize(o, &n);
        if (data != nullptr) {
            size = static_cast<size_t>(n);
            return true;
        }
        PyErr_Clear();
        keep = py::reinterpret_steal<py::object>(PyUnicode_AsEncodedString(o, "utf-8", "surrogateescape"));
        if (!keep) {
            PyErr_Clear();
            return false;
        }
        o = keep.ptr();
    }
    if (PyBytes_Check(o)) {
        data = PyBytes_AS_STRING(o);
        size = static_cast<size_t>(PyBytes_GET_SIZE(o));
        return true;
    }
    if (PyByteArray_Check(o)) {
        data = PyByteArray_AS_STRING(o);
        size = static_cast<size_t>(PyByteArray_GET_SIZE(o));
        return true;
    }
    return false;
}

} // namespace zt::pyb
