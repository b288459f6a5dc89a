// Texts between Python and C++: bytes that form no UTF-8 character as lone surrogates, both ways.
#include "python/python_texts.h"

#include <cstring>

namespace py = pybind11;

namespace zt::pyb {

py::str python_text(const char* data, size_t size) {
    PyObject* text = PyUnicode_DecodeUTF8(data, static_cast<Py_ssize_t>(size), "surrogateescape");
    if (text == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

namespace {

// Python's repr of `o` as UTF-8 (its escapes stand for NUL and lone surrogates).
std::string repr_of(PyObject* o) {
    PyObject* r = PyObject_Repr(o);
    if (r == nullptr) {
        PyErr_Clear();
        return "(a text)";
    }
    std::string text = PyUnicode_AsUTF8(r) != nullptr ? PyUnicode_AsUTF8(r) : "(a text)";
    Py_DECREF(r);
    PyErr_Clear();
    return text;
}

bool refuse(std::string* refusal, PyObject* o, const std::string& why) {
    if (refusal != nullptr) *refusal = "talvex: the text " + repr_of(o) + " is refused: " + why;
    return false;
}

} // namespace

bool text_bytes(PyObject* o, const char*& data, size_t& size, py::object& keep, std::string* refusal) {
    PyObject* given = o;
    if (PyUnicode_Check(o)) {
        // Most texts are UTF-8 as they stand: Python keeps their bytes with them.
        Py_ssize_t n = 0;
        data = PyUnicode_AsUTF8AndSize(o, &n);
        if (data == nullptr) {
            PyErr_Clear();
            keep = py::reinterpret_steal<py::object>(PyUnicode_AsEncodedString(o, "utf-8", "surrogateescape"));
            if (!keep) {
                PyErr_Clear();
                return refuse(refusal, given,
                              "it holds a surrogate that stands for no byte (U+DC80 to U+DCFF stand for the bytes "
                              "0x80 to 0xFF that form no UTF-8 character)");
            }
            // Surrogates that stand for the bytes of a UTF-8 character would come back as that
            // character: the text would be another text's bytes.
            const py::object back = py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(
                PyBytes_AS_STRING(keep.ptr()), PyBytes_GET_SIZE(keep.ptr()), "surrogateescape"));
            if (!back) throw py::error_already_set();
            if (PyUnicode_Compare(back.ptr(), o) != 0) {
                if (PyErr_Occurred()) throw py::error_already_set();
                return refuse(refusal, given,
                              "its surrogates stand for bytes that form a UTF-8 character, so it is the text " +
                                  repr_of(back.ptr()) + " (that character's own text stands for those bytes)");
            }
            o = keep.ptr();
        } else {
            size = static_cast<size_t>(n);
            if (std::memchr(data, '\0', size) != nullptr)
                return refuse(refusal, given, "it holds a NUL, where a text of C++ ends");
            return true;
        }
    }
    if (PyBytes_Check(o)) {
        data = PyBytes_AS_STRING(o);
        size = static_cast<size_t>(PyBytes_GET_SIZE(o));
    } else if (PyByteArray_Check(o)) {
        data = PyByteArray_AS_STRING(o);
        size = static_cast<size_t>(PyByteArray_GET_SIZE(o));
    } else {
        return false;
    }
    if (std::memchr(data, '\0', size) != nullptr)
        return refuse(refusal, given, "it holds a NUL, where a text of C++ ends");
    return true;
}

namespace {

bool is_utf8(const char* text) {
    PyObject* decoded = PyUnicode_DecodeUTF8(text, static_cast<Py_ssize_t>(std::strlen(text)), nullptr);
    if (decoded == nullptr) {
        PyErr_Clear();
        return false;
    }
    Py_DECREF(decoded);
    return true;
}

void translate(std::exception_ptr p) {
    const char* what = nullptr;
    try {
        std::rethrow_exception(p);
    } catch (const py::error_already_set&) {
        // A Python error already: its text is Python's.
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // pybind11 sets the error of its class; only a text that is not UTF-8 is set again. The text is
    // looked at first: a decoding with the error set would take that error's place.
    const bool plain = what == nullptr || is_utf8(what);
    py::detail::translate_exception(p);
    if (plain) return;
    PyObject *type = nullptr, *value = nullptr, *trace = nullptr;
    PyErr_Fetch(&type, &value, &trace);
    Py_XDECREF(value);
    Py_XDECREF(trace);
    PyObject* text = PyUnicode_DecodeUTF8(what, static_cast<Py_ssize_t>(std::strlen(what)), "surrogateescape");
    if (text != nullptr) {
        PyErr_SetObject(type, text);
        Py_DECREF(text);
    }
    Py_XDECREF(type);
}

} // namespace

void raise_texts_as_texts() { py::register_local_exception_translator(&translate); }

} // namespace zt::pyb
