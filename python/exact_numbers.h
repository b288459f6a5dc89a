#pragma once
// The conversion of Python numbers into C++ numbers for every binding of the module: each value is
// taken exactly or refused. No integer wraps past the width it goes into, no fraction is cut off, no
// imaginary part is dropped, no float32 becomes infinite or zero where the value was neither, no
// string is read as a number. The build includes this header first into every source of the module,
// so these casters replace pybind11's own for the arithmetic types and vectors of them everywhere.
//
// A refused value is noted (see note_refusal) and its caster fails as pybind11's does. When the whole
// call fails, the binding raises the noted reason naming the method and the argument (set up by
// name_refused_arguments at the end of the module's registration): TypeError, which a value outside
// the type's range also is as an OverflowError, and a float element that is not whole as a ValueError
// (classes of both). A call that another overload can still take goes on to that overload instead;
// an operator answers NotImplemented, as pybind11's operators do, so the other operand may take it.
//
// Integers (int8 ... uint64): a Python int, bool or any object with __index__ (numpy integers), in
// range; a float, even 2.0, is refused, as Python's own integer arguments refuse it.
// Floating point (float32, float64): a float, and with conversion also an int, a numpy float or any
// real number with __float__; complex numbers (Python's and numpy's) and strings are refused. NaN and
// the infinities are numbers: the calls that cannot take them refuse them themselves.
// numpy arrays of a fixed element type (exact_array): any array-like value whose elements are taken
// as above, except that a float element that is a whole number in range goes into an integer array.
// All of this runs with the GIL held.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace zt::pyb {

// Why a value was refused; the text is made only when the refusal is raised.
enum class refusal_code : uint8_t {
    integer_expected,   // TypeError: not an integer
    real_expected,      // TypeError: not a real number
    array_expected,     // TypeError: no array of numbers
    out_of_range,       // OverflowError: outside the target type's range
    too_small,          // OverflowError: a non-zero value that float32 holds only as zero
    not_whole,          // ValueError: a float element of an integer array that is not a whole number
};

// The target of a conversion: its numpy name ("int32", "float64") and kind.
struct number_target {
    const char* name;
    bool integer;
    bool is_signed;
    bool single; // float32
    long long lo;
    unsigned long long hi;
};

template <class T>
constexpr number_target target_of() {
    if constexpr (std::is_floating_point_v<T>) {
        return {sizeof(T) == 4 ? "float32" : "float64", false, true, sizeof(T) == 4, 0, 0};
    } else {
        constexpr const char* names[2][4] = {{"uint8", "uint16", "uint32", "uint64"}, {"int8", "int16", "int32", "int64"}};
        constexpr int width = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
        return {names[std::is_signed_v<T> ? 1 : 0][width], true, std::is_signed_v<T>,
                false, static_cast<long long>(std::numeric_limits<T>::min()),
                static_cast<unsigned long long>(std::numeric_limits<T>::max())};
    }
}

// Records that `value` was refused for `code` as a `target`: `arg` itself (position -1), or its
// element at `position` (flat, in C order). `arg` is what the caster was given: an argument of the
// call being loaded, or an element of one. The note holds references to both while it is kept.
void note_refusal(PyObject* arg, PyObject* value, int64_t position, refusal_code code, const number_target& target);

// The conversion cores. Each gives the value and true, or notes nothing and gives false with the
// reason in `code`; no Python error is left pending. `convert` is pybind11's flag: without it a
// floating-point target takes only float objects.
bool exact_integer(PyObject* o, const number_target& t, long long& s, unsigned long long& u, refusal_code& code);
bool exact_real(PyObject* o, bool convert, const number_target& t, double& out, refusal_code& code);

template <class T>
bool exact_number(PyObject* o, bool convert, T& out, refusal_code& code) {
    constexpr number_target t = target_of<T>();
    if constexpr (std::is_floating_point_v<T>) {
        double d = 0.0;
        if (!exact_real(o, convert, t, d, code)) return false;
        out = static_cast<T>(d);
    } else {
        long long s = 0;
        unsigned long long u = 0;
        if (!exact_integer(o, t, s, u, code)) return false;
        out = std::is_signed_v<T> ? static_cast<T>(s) : static_cast<T>(u);
    }
    return true;
}

// numpy's reading of an array-like value whose every element `t` takes exactly (see exact_array):
// the value itself when it is an array. Gives null after noting the refusal of `src` (a value that
// is no array of numbers, or its first element that is refused).
pybind11::object checked_array(pybind11::handle src, const number_target& t);

// An array of T in C order from any array-like value, every element taken exactly. An array of that
// type and order comes back as it is (no copy); without `convert`, nothing else is taken.
template <class T>
bool exact_array(pybind11::handle src, bool convert,
                 pybind11::array_t<T, pybind11::array::c_style | pybind11::array::forcecast>& out) {
    using array_type = pybind11::array_t<T, pybind11::array::c_style | pybind11::array::forcecast>;
    if (array_type::check_(src)) {
        out = pybind11::reinterpret_borrow<array_type>(src);
        return true;
    }
    if (!convert) return false;
    const pybind11::object a = checked_array(src, target_of<T>());
    if (!a) return false;
    // Every element is known to fit: numpy's forced cast now changes no value.
    out = array_type::ensure(a);
    if (out) return true;
    PyErr_Clear();
    note_refusal(src.ptr(), src.ptr(), -1, refusal_code::array_expected, target_of<T>());
    return false;
}

// Lets every binding function of `m` (its functions, the methods and properties of its classes and
// those of its submodules) raise the refusal noted for one of its arguments, naming the function and
// the argument, when no overload takes the call. Called once, after everything is registered.
void name_refused_arguments(pybind11::module_& m);

// A number argument, taken exactly (a caster of pybind11's form).
template <class T>
struct exact_number_caster {
    PYBIND11_TYPE_CASTER(T, pybind11::detail::const_name<std::is_integral<T>::value>("int", "float"));

    bool load(pybind11::handle src, bool convert) {
        if (!src) return false;
        refusal_code code{};
        if (exact_number<T>(src.ptr(), convert, value, code)) return true;
        note_refusal(src.ptr(), src.ptr(), -1, code, target_of<T>());
        return false;
    }

    static pybind11::handle cast(T src, pybind11::return_value_policy, pybind11::handle) {
        if constexpr (std::is_floating_point_v<T>) return PyFloat_FromDouble(static_cast<double>(src));
        else if constexpr (std::is_signed_v<T>) return PyLong_FromLongLong(static_cast<long long>(src));
        else return PyLong_FromUnsignedLongLong(static_cast<unsigned long long>(src));
    }
};

// A list of numbers (any sequence but a text), each element taken exactly; results are lists as
// pybind11 gives them.
template <class T>
struct exact_vector_caster : pybind11::detail::list_caster<std::vector<T>, T> {
    bool load(pybind11::handle src, bool convert) {
        if (!pybind11::isinstance<pybind11::sequence>(src) || pybind11::isinstance<pybind11::bytes>(src) ||
            pybind11::isinstance<pybind11::str>(src))
            return false;
        const auto items = pybind11::reinterpret_steal<pybind11::object>(PySequence_Fast(src.ptr(), ""));
        if (!items) {
            PyErr_Clear();
            return false;
        }
        const Py_ssize_t n = PySequence_Fast_GET_SIZE(items.ptr());
        PyObject** item = PySequence_Fast_ITEMS(items.ptr());
        this->value.clear();
        this->value.reserve(static_cast<size_t>(n));
        for (Py_ssize_t k = 0; k < n; ++k) {
            T v{};
            refusal_code code{};
            if (!exact_number<T>(item[k], convert, v, code)) {
                note_refusal(src.ptr(), item[k], k, code, target_of<T>());
                return false;
            }
            this->value.push_back(v);
        }
        return true;
    }
};

} // namespace zt::pyb

namespace pybind11::detail {

#define TVX_EXACT_NUMBER(T)                                                                                   \
    template <>                                                                                               \
    struct type_caster<T> : zt::pyb::exact_number_caster<T> {};                                               \
    template <>                                                                                               \
    struct type_caster<std::vector<T>> : zt::pyb::exact_vector_caster<T> {};

TVX_EXACT_NUMBER(signed char)
TVX_EXACT_NUMBER(unsigned char)
TVX_EXACT_NUMBER(short)
TVX_EXACT_NUMBER(unsigned short)
TVX_EXACT_NUMBER(int)
TVX_EXACT_NUMBER(unsigned int)
TVX_EXACT_NUMBER(long)
TVX_EXACT_NUMBER(unsigned long)
TVX_EXACT_NUMBER(long long)
TVX_EXACT_NUMBER(unsigned long long)
TVX_EXACT_NUMBER(float)
TVX_EXACT_NUMBER(double)

#undef TVX_EXACT_NUMBER

} // namespace pybind11::detail
