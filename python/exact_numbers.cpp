// Exact number conversion of the bindings: the conversion cores, the notes of refused values and
// the binding functions' calls that raise a noted refusal naming the argument.
#include "python/exact_numbers.h"

#include "core/c_locale.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace py = pybind11;

namespace zt::pyb {

namespace {

using py::detail::function_call;
using py::detail::function_record;

// The kind letter of a numpy scalar's or array's dtype ('c' for complex), 0 for other objects. Leaves
// no Python error behind: an attribute that cannot be read counts as absent.
char numpy_kind(PyObject* o) {
    const auto dtype = py::reinterpret_steal<py::object>(PyObject_GetAttrString(o, "dtype"));
    const auto kind = py::reinterpret_steal<py::object>(dtype ? PyObject_GetAttrString(dtype.ptr(), "kind") : nullptr);
    if (!kind) {
        PyErr_Clear();
        return 0;
    }
    Py_ssize_t size = 0;
    const char* text = PyUnicode_Check(kind.ptr()) ? PyUnicode_AsUTF8AndSize(kind.ptr(), &size) : nullptr;
    if (text == nullptr) PyErr_Clear();
    return text != nullptr && size == 1 ? text[0] : 0;
}

// float32 holds d as a number of its own: not infinite where d is finite, not zero where d is not.
bool fits_single(double d, refusal_code& code) {
    const float f = static_cast<float>(d);
    if (std::isinf(f) && std::isfinite(d)) {
        code = refusal_code::out_of_range;
        return false;
    }
    if (f == 0.0f && d != 0.0) {
        code = refusal_code::too_small;
        return false;
    }
    return true;
}

// An array of one or more dimensions (numpy's, or any object telling its `ndim`): no scalar, even
// with one element (numpy would give that element to float() but not to an index). An array of no
// dimensions is the number it holds. Read as an attribute, not through numpy's C interface, which
// the exports check for themselves. Leaves no Python error behind.
bool dimensioned_array(PyObject* o) {
    const auto ndim = py::reinterpret_steal<py::object>(PyObject_GetAttrString(o, "ndim"));
    if (!ndim) {
        PyErr_Clear();
        return false;
    }
    const long n = PyLong_Check(ndim.ptr()) ? PyLong_AsLong(ndim.ptr()) : 0;
    if (n == -1 && PyErr_Occurred()) PyErr_Clear();
    return n > 0;
}

} // namespace

bool exact_integer(PyObject* o, const number_target& t, long long& s, unsigned long long& u, refusal_code& code) {
    code = refusal_code::integer_expected;
    if (PyFloat_Check(o) || !(PyLong_Check(o) || PyIndex_Check(o))) return false;
    if (!PyLong_Check(o) && dimensioned_array(o)) return false;
    const auto index = py::reinterpret_steal<py::object>(PyNumber_Index(o));
    if (!index) {
        PyErr_Clear();
        return false;
    }
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow == 0 && v == -1 && PyErr_Occurred()) {
        PyErr_Clear();
        return false;
    }
    code = refusal_code::out_of_range;
    if (t.is_signed) {
        if (overflow != 0 || v < t.lo || v > static_cast<long long>(t.hi)) return false;
        s = v;
        return true;
    }
    if (overflow < 0 || (overflow == 0 && v < 0)) return false;
    unsigned long long w = static_cast<unsigned long long>(v);
    if (overflow > 0) {
        w = PyLong_AsUnsignedLongLong(index.ptr());
        if (w == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
            PyErr_Clear();
            return false;
        }
    }
    if (w > t.hi) return false;
    u = w;
    return true;
}

bool exact_real(PyObject* o, bool convert, const number_target& t, double& out, refusal_code& code) {
    code = refusal_code::real_expected;
    double d = 0.0;
    if (PyFloat_Check(o)) {
        d = PyFloat_AS_DOUBLE(o);
    } else {
        if (!convert) return false;
        if (PyLong_Check(o)) {
            d = PyLong_AsDouble(o);
            if (d == -1.0 && PyErr_Occurred()) {
                PyErr_Clear();
                code = refusal_code::out_of_range;
                return false;
            }
        } else {
            // A complex number would lose its imaginary part (numpy's complex scalars convert
            // with a warning only); a text is no number even where float() would read it.
            if (PyComplex_Check(o) || PyUnicode_Check(o) || PyBytes_Check(o) || !PyNumber_Check(o) ||
                dimensioned_array(o))
                return false;
            if (numpy_kind(o) == 'c') return false;
            d = PyFloat_AsDouble(o);
            if (d == -1.0 && PyErr_Occurred()) {
                const bool overflow = PyErr_ExceptionMatches(PyExc_OverflowError) != 0;
                PyErr_Clear();
                if (overflow) code = refusal_code::out_of_range;
                return false;
            }
        }
    }
    if (t.single && !fits_single(d, code)) return false;
    out = d;
    return true;
}

namespace {

// A refused value of the call being loaded.
struct refusal_note {
    PyObject* arg;   // what the caster was given (owned reference)
    PyObject* value; // the refused value (owned reference)
    int64_t position;
    refusal_code code;
    number_target target;
};

// The notes of this thread: a call that no overload takes raises the last one that names one of
// its arguments. Kept short; the oldest goes first.
constexpr size_t c_most_notes = 8;
thread_local std::vector<refusal_note> t_notes;

void clear_notes() {
    for (const refusal_note& n : t_notes) {
        Py_XDECREF(n.arg);
        Py_XDECREF(n.value);
    }
    t_notes.clear();
}

} // namespace

void note_refusal(PyObject* arg, PyObject* value, int64_t position, refusal_code code, const number_target& target) {
    if (t_notes.size() == c_most_notes) {
        Py_XDECREF(t_notes.front().arg);
        Py_XDECREF(t_notes.front().value);
        t_notes.erase(t_notes.begin());
    }
    Py_XINCREF(arg);
    Py_XINCREF(value);
    t_notes.push_back({arg, value, position, code, target});
}

namespace {

// Notes `value` (a new reference, or null when Python had no memory for it) as refused at `position`.
void note_element(py::handle src, PyObject* value, int64_t position, refusal_code code, const number_target& t) {
    const auto owned = py::reinterpret_steal<py::object>(value);
    if (!owned) PyErr_Clear();
    note_refusal(src.ptr(), owned ? owned.ptr() : src.ptr(), position, code, t);
}

// The whole-number rule of integer arrays for one float element: finite, whole and in range.
bool whole_in_range(double v, const number_target& t, refusal_code& code) {
    if (!std::isfinite(v) || v != std::floor(v)) {
        code = refusal_code::not_whole;
        return false;
    }
    // hi + 1 is a power of two, so the double of it is exact where hi itself may round up.
    if (v < static_cast<double>(t.lo) || v >= static_cast<double>(t.hi) + 1.0) {
        code = refusal_code::out_of_range;
        return false;
    }
    return true;
}

// The range of a numpy integer kind ('i' or 'u') of `size` bytes lies within t's.
bool integer_dtype_fits(char kind, py::ssize_t size, const number_target& t) {
    const int bits = static_cast<int>(size) * 8;
    if (kind == 'u') return bits < 64 ? ((1ull << bits) - 1) <= t.hi : t.hi == ~0ull;
    if (!t.is_signed || bits > 64) return false;
    const long long lo = bits < 64 ? -(1ll << (bits - 1)) : std::numeric_limits<long long>::min();
    const unsigned long long hi = bits < 64 ? (1ull << (bits - 1)) - 1 : static_cast<unsigned long long>(LLONG_MAX);
    return lo >= t.lo && hi <= t.hi;
}

template <class E>
using c_array = py::array_t<E, py::array::c_style | py::array::forcecast>;

// Each element of an integer array in range of t.
bool check_integers(py::handle src, const py::array& a, char kind, const number_target& t) {
    if (integer_dtype_fits(kind, a.itemsize(), t)) return true;
    if (kind == 'u') {
        const c_array<unsigned long long> v = c_array<unsigned long long>::ensure(a);
        if (!v) return false;
        for (py::ssize_t k = 0; k < v.size(); ++k) {
            if (v.data()[k] <= t.hi) continue;
            note_element(src, PyLong_FromUnsignedLongLong(v.data()[k]), k, refusal_code::out_of_range, t);
            return false;
        }
        return true;
    }
    const c_array<long long> v = c_array<long long>::ensure(a);
    if (!v) return false;
    for (py::ssize_t k = 0; k < v.size(); ++k) {
        const long long x = v.data()[k];
        if (x >= t.lo && (x < 0 || static_cast<unsigned long long>(x) <= t.hi)) continue;
        note_element(src, PyLong_FromLongLong(x), k, refusal_code::out_of_range, t);
        return false;
    }
    return true;
}

// Each element of a floating-point array whole and in range (integer target) or held by float32.
bool check_reals(py::handle src, const py::array& a, const number_target& t) {
    if (!t.integer && (!t.single || a.itemsize() <= 4)) return true;
    const c_array<double> v = c_array<double>::ensure(a);
    if (!v) return false;
    for (py::ssize_t k = 0; k < v.size(); ++k) {
        refusal_code code{};
        const bool ok = t.integer ? whole_in_range(v.data()[k], t, code) : fits_single(v.data()[k], code);
        if (ok) continue;
        note_element(src, PyFloat_FromDouble(v.data()[k]), k, code, t);
        return false;
    }
    return true;
}

// Python's own numeric classes of exact values that hold whole numbers without being ints.
struct exact_classes {
    PyObject* rational = nullptr; // numbers.Rational (Fraction)
    PyObject* decimal = nullptr;  // decimal.Decimal
};

// Imported once, at the first object array of an integer target, and kept for the process.
const exact_classes& exact_number_classes() {
    static const exact_classes classes = [] {
        exact_classes c;
        c.rational = py::object(py::module_::import("numbers").attr("Rational")).release().ptr();
        c.decimal = py::object(py::module_::import("decimal").attr("Decimal")).release().ptr();
        return c;
    }();
    return classes;
}

// A Fraction or a Decimal (any rational or decimal number) whose value is whole, as the int it is;
// null, with `code` set, for one that is not whole (or not finite) or for another object. Leaves no
// Python error behind.
py::object whole_of(PyObject* item, refusal_code& code) {
    const exact_classes& classes = exact_number_classes();
    code = refusal_code::integer_expected;
    py::object whole;
    const auto value = py::reinterpret_borrow<py::object>(item);
    try {
        if (PyObject_IsInstance(item, classes.rational) == 1) {
            code = refusal_code::not_whole;
            if (py::object(value.attr("denominator")).equal(py::int_(1))) whole = py::int_(value.attr("numerator"));
        } else if (PyObject_IsInstance(item, classes.decimal) == 1) {
            code = refusal_code::not_whole;
            if (py::bool_(value.attr("is_finite")()) && value.equal(py::object(value.attr("to_integral_value")())))
                whole = py::int_(value);
        }
    } catch (const std::exception&) {
        // A class of its own that answers these calls with errors or other types: no whole number.
        whole = py::object();
    }
    PyErr_Clear();
    return whole;
}

// Each element of an object array: a number taken exactly (for an integer target, also a float, a
// Fraction or a Decimal whose value is whole). Whole values that are not ints go into `items` as the
// ints they are, so numpy's cast afterwards reads ints only.
bool check_objects(py::handle src, const py::array& a, const number_target& t, py::list& items, bool& replaced) {
    items = a.attr("ravel")().attr("tolist")();
    for (size_t k = 0; k < items.size(); ++k) {
        PyObject* item = items[k].ptr();
        refusal_code code{};
        bool ok = false;
        if (t.integer && PyFloat_Check(item)) {
            ok = whole_in_range(PyFloat_AS_DOUBLE(item), t, code);
        } else if (t.integer && !PyIndex_Check(item)) {
            const py::object whole = whole_of(item, code);
            long long s = 0;
            unsigned long long u = 0;
            ok = whole && exact_integer(whole.ptr(), t, s, u, code);
            if (ok) {
                items[k] = whole;
                replaced = true;
            }
        } else if (t.integer) {
            long long s = 0;
            unsigned long long u = 0;
            ok = exact_integer(item, t, s, u, code);
        } else {
            double d = 0.0;
            ok = exact_real(item, true, t, d, code);
        }
        if (ok) continue;
        note_refusal(src.ptr(), item, static_cast<int64_t>(k), code, t);
        return false;
    }
    return true;
}

} // namespace

py::object checked_array(py::handle src, const number_target& t) {
    const py::array a = py::array::ensure(src);
    if (!a) {
        note_refusal(src.ptr(), src.ptr(), -1, refusal_code::array_expected, t);
        return py::object();
    }
    const char kind = a.dtype().kind();
    bool ok = false;
    switch (kind) {
    case 'b': ok = true; break;
    case 'i':
    case 'u': ok = !t.integer || check_integers(src, a, kind, t); break;
    case 'f': ok = check_reals(src, a, t); break;
    case 'O': {
        py::list items;
        bool replaced = false;
        ok = check_objects(src, a, t, items, replaced);
        if (!ok || !replaced) break;
        const py::array whole = py::array::ensure(items);
        if (whole) return whole.attr("reshape")(a.attr("shape"));
        ok = false;
        break;
    }
    default: // complex, texts, bytes, records, dates
        note_refusal(src.ptr(), a.ptr(), -1, refusal_code::array_expected, t);
        return py::object();
    }
    if (ok) return a;
    if (PyErr_Occurred()) {
        // numpy found no memory for a copy to check.
        PyErr_Clear();
        note_refusal(src.ptr(), src.ptr(), -1, refusal_code::array_expected, t);
    }
    return py::object();
}

namespace {

// A binding function whose call names its refused arguments.
struct named_binding {
    py::handle (*impl)(function_call&);
    std::string name;          // "LinearSolver.changeColsCost", "float_vector" for a constructor
    bool head;                 // the first overload pybind11 tries
    bool setter;               // a property's setter: its argument is the value given
    std::vector<bool> numbers; // per parameter: its type holds numbers (int, float, a list or array of them)
};

bool is_word_char(char c) { return zt::cform::is_alnum(c) || c == '_'; }

// The type text names a number type: "int" or "float" as a word ("List[int]", not "int_vector"), or
// a numpy array; *args may hold anything.
bool number_type(const std::string& type) {
    if (type.find("numpy") != std::string::npos) return true;
    for (const char* word : {"int", "float"}) {
        const size_t n = std::strlen(word);
        for (size_t at = type.find(word); at != std::string::npos; at = type.find(word, at + 1)) {
            const bool start = at == 0 || !is_word_char(type[at - 1]);
            const bool end = at + n == type.size() || !is_word_char(type[at + n]);
            if (start && end) return true;
        }
    }
    return false;
}

// Which parameters of a pybind11 signature text, "(self: X, arg0: int, b: str = 'a') -> None", hold
// numbers.
std::vector<bool> number_parameters(const char* signature) {
    std::vector<bool> numbers;
    if (signature == nullptr || signature[0] != '(') return numbers;
    std::string current;
    int depth = 0;
    for (const char* p = signature + 1; *p != '\0'; ++p) {
        const char c = *p;
        if (depth == 0 && (c == ',' || c == ')')) {
            const size_t colon = current.find(':');
            const std::string type = colon == std::string::npos ? current : current.substr(colon + 1);
            numbers.push_back(current.find('*') != std::string::npos || number_type(type.substr(0, type.find(" = "))));
            current.clear();
            if (c == ')') break;
            continue;
        }
        if (c == '[' || c == '(') ++depth;
        if (c == ']' || c == ')') --depth;
        current += c;
    }
    return numbers;
}

// Never destroyed: a binding may be called while the process ends.
std::unordered_map<const function_record*, named_binding>& bindings() {
    static auto* table = new std::unordered_map<const function_record*, named_binding>();
    return *table;
}

// Some argument of the call may be converted: the only pass of a function without overloads, the
// second pass of one with overloads.
bool converting(const function_call& call) {
    for (size_t i = call.func.is_method ? 1 : 0; i < call.args_convert.size(); ++i)
        if (call.args_convert[i]) return true;
    return false;
}

// A later overload may still take the call: one with as many parameters, or with *args or **kwargs.
bool later_overload(const function_record& func) {
    for (const function_record* r = func.next; r != nullptr; r = r->next)
        if (r->nargs == func.nargs || r->has_args || r->has_kwargs) return true;
    return false;
}

std::string text_of(PyObject* value) {
    const auto repr = py::reinterpret_steal<py::object>(PyObject_Repr(value));
    if (!repr) {
        PyErr_Clear();
        return "?";
    }
    std::string text = py::reinterpret_borrow<py::str>(repr).cast<std::string>();
    if (text.size() <= 40) return text;
    // Cut at the start of a UTF-8 character, so the message stays valid text.
    size_t end = 37;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}

std::string given(PyObject* value) { return std::string(Py_TYPE(value)->tp_name) + " " + text_of(value); }

std::string reason(const refusal_note& n) {
    switch (n.code) {
    case refusal_code::integer_expected: return "an integer is expected, " + given(n.value) + " given";
    case refusal_code::real_expected: return "a real number is expected, " + given(n.value) + " given";
    case refusal_code::array_expected:
        if (py::isinstance<py::array>(n.value))
            return "an array of real numbers is expected, an array of " +
                   std::string(py::str(py::reinterpret_borrow<py::array>(n.value).dtype())) + " given";
        return "an array of numbers is expected, " + given(n.value) + " given";
    case refusal_code::out_of_range: return text_of(n.value) + " is outside the range of " + n.target.name;
    case refusal_code::too_small: return text_of(n.value) + " is too small for float32 (it would be 0)";
    case refusal_code::not_whole: return text_of(n.value) + " is not a whole number";
    }
    return "refused";
}

// A refused argument is the call's argument-type error (TypeError) in every case; a value of the
// right kind but outside the range, or not whole, is also the OverflowError or ValueError it is.
// The two classes are made once, at the module's registration, and kept for the process.
PyObject* g_overflow_error = nullptr;
PyObject* g_value_error = nullptr;

PyObject* new_refusal_class(const char* name, PyObject* base) {
    const auto bases = py::reinterpret_steal<py::object>(PyTuple_Pack(2, base, PyExc_TypeError));
    if (!bases) throw py::error_already_set();
    PyObject* type = PyErr_NewException(name, bases.ptr(), nullptr);
    if (type == nullptr) throw py::error_already_set();
    return type;
}

PyObject* exception_of(refusal_code code) {
    switch (code) {
    case refusal_code::out_of_range:
    case refusal_code::too_small: return g_overflow_error;
    case refusal_code::not_whole: return g_value_error;
    default: return PyExc_TypeError;
    }
}

std::string argument_name(const named_binding& b, const function_call& call, size_t i) {
    if (b.setter) return "value";
    if (i < call.func.args.size() && call.func.args[i].name != nullptr) return call.func.args[i].name;
    return "arg" + std::to_string(i - (call.func.is_method ? 1 : 0));
}

// The argument a note speaks of: given itself, or as an item of a list or tuple given. Sets the
// argument's index and the item's position (-1 for the argument itself). Only parameters of a number
// type count: None or a small int given for several parameters is the same object in each.
bool find_argument(const named_binding& b, const function_call& call, const refusal_note& n, size_t& index,
                   int64_t& item) {
    // A method's first argument is self; a constructor's is pybind11's record of the instance, which
    // is no Python object.
    const size_t first = call.func.is_method ? 1 : 0;
    const auto candidate = [&](size_t i) {
        return call.args_convert[i] && (b.setter || (i < b.numbers.size() && b.numbers[i]));
    };
    for (size_t i = first; i < call.args.size(); ++i) {
        if (call.args[i].ptr() != n.arg || !candidate(i)) continue;
        index = i;
        item = -1;
        return true;
    }
    for (size_t i = first; i < call.args.size(); ++i) {
        PyObject* a = call.args[i].ptr();
        if (a == nullptr || !(PyList_Check(a) || PyTuple_Check(a)) || !candidate(i)) continue;
        const auto items = py::reinterpret_borrow<py::sequence>(a);
        for (size_t k = 0; k < items.size(); ++k) {
            if (items[k].ptr() != n.arg) continue;
            index = i;
            item = static_cast<int64_t>(k);
            return true;
        }
    }
    return false;
}

// Raises the last note that speaks of an argument of the call; returns when none does.
void raise_noted(const named_binding& b, const function_call& call) {
    for (auto n = t_notes.rbegin(); n != t_notes.rend(); ++n) {
        size_t index = 0;
        int64_t item = -1;
        if (!find_argument(b, call, *n, index, item)) continue;
        std::string text = b.name + ": argument <" + argument_name(b, call, index) + ">";
        if (item >= 0 && n->position >= 0) text += " at position " + std::to_string(item) + ", " + std::to_string(n->position);
        else if (item >= 0 || n->position >= 0) text += " at position " + std::to_string(item >= 0 ? item : n->position);
        text += ": " + reason(*n);
        PyObject* type = exception_of(n->code);
        clear_notes();
        PyErr_SetString(type, text.c_str());
        throw py::error_already_set();
    }
}

py::handle named_call(function_call& call) {
    const named_binding& b = bindings().at(&call.func);
    // A new call begins with its first overload (without conversion where there are several).
    if (b.head && (call.func.next == nullptr || !converting(call))) clear_notes();
    py::handle result;
    try {
        result = b.impl(call);
    } catch (...) {
        clear_notes();
        throw;
    }
    if (result.ptr() != PYBIND11_TRY_NEXT_OVERLOAD) {
        clear_notes();
        return result;
    }
    // An operator that takes no argument answers NotImplemented (pybind11's), so Python tries the
    // other operand's reflected operator: nothing is raised for it here.
    if (!t_notes.empty() && converting(call) && !later_overload(call.func) && !call.func.is_operator) {
        raise_noted(b, call);
        // None speaks of this call's arguments: pybind11 raises its own TypeError.
        clear_notes();
    }
    return result;
}

// Every overload of a binding function object (a function, or a method as its class keeps it).
void name_function(py::handle object, const std::string& name, bool setter) {
    const py::handle function = py::detail::get_function(object);
    if (!function || !PyCFunction_Check(function.ptr())) return;
    PyObject* self = PyCFunction_GET_SELF(function.ptr());
    if (self == nullptr || !PyCapsule_CheckExact(self)) return;
    const auto capsule = py::reinterpret_borrow<py::capsule>(self);
    if (!py::detail::is_function_record_capsule(capsule)) return;
    auto* head = capsule.get_pointer<function_record>();
    for (function_record* r = head; r != nullptr; r = r->next) {
        if (r->impl == &named_call) continue;
        bindings().emplace(r, named_binding{r->impl, name, r == head, setter, number_parameters(r->signature)});
        r->impl = &named_call;
    }
}

void name_scope(py::handle scope, const std::string& prefix, std::unordered_set<PyObject*>& seen);

void name_member(py::handle value, const std::string& qualified, const std::string& class_name,
                 std::unordered_set<PyObject*>& seen) {
    PyObject* v = value.ptr();
    if (PyType_Check(v)) {
        if (py::detail::get_type_info(reinterpret_cast<PyTypeObject*>(v)) != nullptr && seen.insert(v).second)
            name_scope(value, qualified + ".", seen);
    } else if (PyObject_TypeCheck(v, &PyProperty_Type)) {
        name_function(py::getattr(value, "fget", py::none()), qualified, false);
        name_function(py::getattr(value, "fset", py::none()), qualified, true);
    } else if (PyObject_TypeCheck(v, &PyStaticMethod_Type) || PyObject_TypeCheck(v, &PyClassMethod_Type)) {
        name_function(py::getattr(value, "__func__", py::none()), qualified, false);
    } else {
        const bool constructor = !class_name.empty() && qualified == class_name + ".__init__";
        name_function(value, constructor ? class_name : qualified, false);
    }
}

// The functions of a module or a class; classes and submodules within it in turn.
void name_scope(py::handle scope, const std::string& prefix, std::unordered_set<PyObject*>& seen) {
    const bool is_class = PyType_Check(scope.ptr()) != 0;
    PyObject* dict = is_class ? reinterpret_cast<PyTypeObject*>(scope.ptr())->tp_dict : PyModule_GetDict(scope.ptr());
    if (dict == nullptr) return;
    const std::string class_name = is_class ? prefix.substr(0, prefix.size() - 1) : std::string();
    // A copy: the walk takes references while it goes.
    const auto items = py::reinterpret_steal<py::list>(PyDict_Items(dict));
    if (!items) throw py::error_already_set();
    for (const py::handle pair : items) {
        const py::handle key = PyTuple_GET_ITEM(pair.ptr(), 0);
        const py::handle value = PyTuple_GET_ITEM(pair.ptr(), 1);
        if (!PyUnicode_Check(key.ptr())) continue;
        const std::string name = py::reinterpret_borrow<py::str>(key).cast<std::string>();
        if (!is_class && PyModule_Check(value.ptr())) {
            // A submodule of this module: its own names begin anew.
            const std::string own = PyModule_GetName(scope.ptr());
            const char* sub = PyModule_GetName(value.ptr());
            if (sub == nullptr) {
                PyErr_Clear();
                continue;
            }
            if (std::string(sub).rfind(own + ".", 0) == 0 && seen.insert(value.ptr()).second) name_scope(value, "", seen);
            continue;
        }
        name_member(value, prefix + name, class_name, seen);
    }
}

} // namespace

void name_refused_arguments(py::module_& m) {
    if (g_overflow_error == nullptr) g_overflow_error = new_refusal_class("dulmet.talvex.ArgumentOverflowError", PyExc_OverflowError);
    if (g_value_error == nullptr) g_value_error = new_refusal_class("dulmet.talvex.ArgumentValueError", PyExc_ValueError);
    std::unordered_set<PyObject*> seen;
    name_scope(m, "", seen);
    // The refusal classes are the module's own, so that a caller can catch them by name.
    m.attr("ArgumentOverflowError") = py::reinterpret_borrow<py::object>(g_overflow_error);
    m.attr("ArgumentValueError") = py::reinterpret_borrow<py::object>(g_value_error);
}

} // namespace zt::pyb
