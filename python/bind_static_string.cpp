// Fixed-capacity string classes num_string (27), name_string (122) and us_string (155).
#include "core/static_string.h"
#include "python/registration.h"

#include <pybind11/operators.h>

#include <cstring>

namespace py = pybind11;

namespace zt::pyb {
namespace {

// One byte as a one-character str (Latin-1).
py::str byte_str(char c) {
    // Latin-1 maps each of the 256 byte values to the character of the same number, so a single
    // byte of a longer UTF-8 sequence still decodes, where a UTF-8 decoder would fail on it. The
    // call returns a new reference, which the steal takes over.
    return py::reinterpret_steal<py::str>(PyUnicode_DecodeLatin1(&c, 1, nullptr));
}

// Each capacity N is a C++ type of its own and becomes a separate Python class. Overloads that
// take another S accept the same capacity only.
template <uint32_t N> void declare_static_string(py::module_& m, const char* name) {
    using S = zt::static_string_t<N>;
    py::class_<S>(m, name)
        .def(py::init<>())
        .def(py::init([](const char* text) { return S(text); }))
        .def(py::init([](const char* text, uint32_t n) {
            // The length comes from the caller here, so the text goes through set instead of the
            // constructor that takes the text alone.
            S s;
            s.set(text, n);
            return s;
        }))
        .def("__getitem__",
             [](const S& s, int32_t i) {
                 // A negative index turns into a huge unsigned one, so a single comparison covers
                 // both ends: -1 becomes 4294967295 and yields a space. No IndexError is raised,
                 // which is why __iter__ is defined separately.
                 const uint32_t u = static_cast<uint32_t>(i);
                 return u < s.size() ? byte_str(s.data()[u]) : py::str(" ");
             })
        .def("__setitem__", [](S& s, uint32_t i, char c) { s.set_char(i, c, false); })
        .def("__len__", [](const S& s) { return s.size(); })
        .def("__str__", [](const S& s) { return python_text(std::string_view(s.c_str())); })
        .def("__repr__", [](const S& s) { return python_text(std::string_view(s.c_str())); })
        .def("__iter__",
             [](const S& s) {
                 // The characters are collected into a list first, so changing the string inside a
                 // Python loop does not disturb the iteration.
                 py::list chars;
                 for (uint32_t i = 0; i < s.size(); ++i) chars.append(byte_str(s.data()[i]));
                 return py::iter(chars);
             })
        .def("__contains__",
             [](const S& s, char c) { return std::memchr(s.data(), c, s.size()) != nullptr; })
        .def("setn",
             [](S& s, const char* text, uint32_t n) {
                 // None arrives as a null pointer. It is replaced by an empty text of length 0, so
                 // that the given n is not applied to a null pointer.
                 if (text == nullptr) return s.setn("", 0);
                 return s.setn(text, n);
             })
        .def("set", [](S& s, const char* text, uint32_t n) { return s.set(text, n); })
        .def("set", [](S& s, const S& other, uint32_t n) { return s.set(other, n); })
        .def("append",
             [](py::object self, const char* text) {
                 // Taking self as a Python object and returning it hands back the very same
                 // object, so calls can be chained as in s.append("a").append("b"). The cast must
                 // be to a reference; a cast to S would append to a temporary copy.
                 self.cast<S&>().append(text);
                 return self;
             })
        .def("append",
             [](py::object self, const S& other) {
                 self.cast<S&>().append(other);
                 return self;
             })
        .def("compare", [](const S& s, const char* text) { return s.compare(text == nullptr ? "" : text); })
        .def("compare", [](const S& s, const S& other) { return s.compare(other); })
        .def("push_back", [](S& s, char c) { s.push_back(c); })
        .def("set_zero", &S::set_zero)
        .def("begin", [](const S& s) { return s.empty() ? py::str(" ") : byte_str(*s.begin()); })
        .def("end", [](const S& s) { return s.empty() ? py::str(" ") : byte_str(*s.end()); })
        .def("max_size", &S::max_size)
        .def("size", &S::size)
        .def("c_str", [](const S& s) { return python_text(std::string_view(s.c_str())); })
        .def("data", [](const S& s) { return python_text(std::string_view(s.c_str())); })
        .def("empty", &S::empty)
        .def("clear", &S::clear)
        .def("do_lower_case", &S::do_lower_case)
        .def("resize", &S::resize)
        .def("set_char", [](S& s, uint32_t pos, char c, bool grow) { return s.set_char(pos, c, grow); })
        .def("set_int",
             [](py::object self, int32_t v) {
                 // The integer setters follow the same pattern as append: they change the object
                 // in place and return it for chaining.
                 self.cast<S&>().set_int(v);
                 return self;
             })
        .def("set_uint",
             [](py::object self, uint32_t v) {
                 self.cast<S&>().set_uint(v);
                 return self;
             })
        .def("set_int64",
             [](py::object self, int64_t v) {
                 self.cast<S&>().set_int64(v);
                 return self;
             })
        .def("set_uint64", [](py::object self, uint64_t v) {
            self.cast<S&>().set_uint64(v);
            return self;
        });
}

} // namespace

// The three capacities must stay different, since two equal ones would be the same C++ type and
// pybind11 refuses to register a type twice.
void bind_static_strings(py::module_& m) {
    declare_static_string<27>(m, "num_string");
    declare_static_string<122>(m, "name_string");
    declare_static_string<155>(m, "us_string");
}

} // namespace zt::pyb
