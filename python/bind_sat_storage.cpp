// SAT storage, witness and variable-mapping classes: propagator_data, soft_clause, cnf_storage,
// wcnf_storage, var_mapping, witness_data, witness_index_node, witness_interpreter. Storages and
// witness objects are shared with the native side, never copied; container results are copies.
#include "model/cnf_storage.h"
#include "model/linear_expression.h"
#include "model/lp_solution.h"
#include "model/lp_storage.h"
#include "model/propagator_data.h"
#include "model/var_mapping.h"
#include "model/witness_data.h"
#include "model/witness_interpreter.h"
#include "python/bind_main.h"
#include "python/exact_numbers.h"
#include "python/registration.h"
#include "python/stop_on_interrupt.h"

#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace zt::pyb {
namespace {

using zt::sat::cnf_storage;
using zt::sat::soft_clause;
using zt::sat::wcnf_storage;
using int_vector = zt::zt_vector<int>;

// Appending a storage to itself would iterate over the stream being appended to: the stream (and
// the soft clauses) are copied first and then added as the native merge adds them.
bool merge_cnf(cnf_storage& self, const std::shared_ptr<cnf_storage>& other) {
    // A storage other than self, or None, which pybind11 passes as a null pointer, goes straight
    // to merge_ptr, and its answer is returned unchanged. Only the self-merge needs the slower
    // path below.
    if (other.get() != &self) return self.merge_ptr(other);
    // The copy constructor is needed here, not a reference: the loop must walk a fixed list while
    // add_int extends the storage's own stream.
    const int_vector lits = self.get_input_lits();
    for (int v : lits) self.add_int(v);
    // The self-merge has no refusal of its own: reaching this line means that each copied value
    // was handed to add_int.
    return true;
}

// Same split as merge_cnf, with the soft clauses carried along. Being bound as merge on
// wcnf_storage, it hides the base class's merge, because pybind11 does not chain overloads across
// a class and its parent.
bool merge_wcnf(wcnf_storage& self, const std::shared_ptr<wcnf_storage>& other) {
    if (other.get() != &self) return self.merge_ptr(other);
    const int_vector lits = self.get_input_lits();
    // Both copies are taken before either loop runs, so neither loop can pick up what the other
    // has just added.
    const std::vector<soft_clause> softs = self.get_soft_clauses();
    for (int v : lits) self.add_int(v);
    // The integer weight travels beside the double, so a large weight is not rounded on the way:
    // 9007199254740993 (2^53 + 1) has no double of its own and would arrive as 9007199254740992
    // through c.weight alone.
    for (const soft_clause& c : softs) self.add_soft_clause(c.lits, c.weight, c.exact_weight);
    return true;
}

// A soft weight from Python: an int is taken exactly (as the readers take a whole number), any
// other number as a double; an int beyond 64 bits goes on as the nearest double, which the
// storage refuses like any weight a MaxSAT cost cannot hold.
void soft_weight(const py::handle& value, double& weight, uint64_t& exact) {
    // An exact of 0 means that only the double counts. It stays 0 for floats, for zero, for
    // negative ints and for ints beyond 64 bits; the one place that sets it is the branch for a
    // positive int that fits.
    exact = 0;
    PyObject* o = value.ptr();
    // PyIndex_Check accepts more than int: bool and any type with __index__, such as NumPy
    // integers, take this branch too. Floats are excluded first, so that a float subclass that
    // defines __index__ is still read as a double.
    if (!PyFloat_Check(o) && PyIndex_Check(o)) {
        // PyNumber_Index returns a new reference, which the steal takes over, so it is released on
        // each way out, the throws included. An exception raised inside a user's __index__ reaches
        // the Python caller unchanged.
        const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(o));
        if (!index) throw py::error_already_set();
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
        // -1 is both a legal value and the error return of this call, so the Python error state is
        // consulted only when -1 comes back.
        if (overflow == 0 && v == -1 && PyErr_Occurred()) throw py::error_already_set();
        if (overflow == 0) {
            // This cast may round above 2^53, which is why exact is kept as well: for 2^53 + 1
            // weight becomes 9007199254740992.0 and exact 9007199254740993.
            weight = static_cast<double>(v);
            // For zero and negative values exact stays 0, since a negative number cast to uint64_t
            // would turn into a huge positive one. The sign still reaches the storage through
            // weight: -5 gives weight -5.0 and exact 0.
            if (v > 0) exact = static_cast<uint64_t>(v);
            return;
        }
        // The int lies outside the signed 64-bit range here. 2^63 becomes 9223372036854775808.0,
        // while an int too large for a double, such as 10**400, makes Python set an OverflowError.
        weight = PyLong_AsDouble(index.ptr());
        if (PyErr_Occurred()) {
            PyErr_Clear();
            weight = overflow > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
        }
        return;
    }
    // Any other real number as the double it is (python/exact_numbers.h): no complex number, no text.
    refusal_code code{};
    // On success weight is already filled in and exact stays 0. The code variable is read only
    // after a false return.
    if (exact_real(o, true, target_of<double>(), weight, code)) return;
    // Out of range is the one failure that does not end here: the argument was a number after all,
    // so its refusal is left to the storage and comes out as a ValueError instead of a TypeError.
    if (code != refusal_code::out_of_range) throw py::type_error("talvex: a soft clause weight must be a number");
    weight = std::numeric_limits<double>::max();
}

// The reason the storage gave (with its error line) for refusing a weight.
const char* weight_refusal(double weight) {
    // The finite test has to come first. NaN < 0.0 is false, so a NaN would otherwise fall through
    // to the last message, and minus infinity would be reported as merely negative. The last
    // message is what remains once both tests have passed, which holds only because the function
    // is called after a refusal.
    if (!std::isfinite(weight)) return "talvex: a soft clause weight must be a finite number";
    if (weight < 0.0) return "talvex: a soft clause weight must not be negative";
    return "talvex: a soft clause weight above 9223372036854775807 cannot be held";
}

// Registration order matters for one pair: cnf_storage must be registered before wcnf_storage,
// because pybind11 throws at import when a class names a base type it does not know yet.
void bind_storages(py::module_& m) {
    // The shared_ptr holder lets a Python object and a cnf_storage that received it through
    // set_propagator_data own the same rows together, so neither has to outlive the other.
    py::class_<zt::sat::propagator_data, std::shared_ptr<zt::sat::propagator_data>>(
        m, "propagator_data",
        "Linear rows enforced by VAZA's external propagator (vaza.extern_propagator_use) beside the "
        "clauses of a cnf_storage. A row's coefficient indexes are 1-based DIMACS variables (index 0 "
        "is refused); rows of kind less_equal, greater_equal and equality are read, with bound "
        "right border minus constant.\n\n"
        "Example::\n\n"
        "    e = linear_expression(name_string('amo'), ineq_type.less_equal, 0, 1)\n"
        "    for v in (1, 2, 3): e.set_one(v)\n"
        "    storage.get_propagator_data().add_linear_expression(e)")
        .def(py::init<>())
        .def("add_linear_expression", &zt::sat::propagator_data::add_linear_expression)
        .def("get_linear_expressions",
             [](const zt::sat::propagator_data& p) { return std::vector<zt::lp::linear_expression>(p.get_linear_expressions()); })
        .def("get_linear_expression_count", &zt::sat::propagator_data::get_linear_expression_count)
        .def("clear_linear_expressions", &zt::sat::propagator_data::clear_linear_expressions);

    // Unlike the storages, this class is a plain value. wcnf_storage.get_soft_clause returns a
    // copy, so writing weight or lits on it changes no storage; a changed clause has to be added
    // again. The native exact_weight field is not exposed here.
    py::class_<soft_clause>(m, "soft_clause")
        .def(py::init<>())
        .def(py::init<const int_vector&, double>())
        .def_readwrite("weight", &soft_clause::weight)
        .def_readwrite("lits", &soft_clause::lits);

    // Methods are bound directly where the native signature suits Python. A lambda stands where a
    // returned reference must become a copy, an index must be checked, an output parameter has to
    // be supplied, or the call needs special handling of the interpreter lock.
    py::class_<cnf_storage, std::shared_ptr<cnf_storage>>(m, "cnf_storage")
        .def(py::init([] {
            // This call comes before the allocation, so if it throws, no storage is created and
            // the exception reaches Python from the constructor.
            require_root();
            return std::make_shared<cnf_storage>();
        }))
        .def("get_variable_count", &cnf_storage::get_variable_count)
        .def("set_variable_count", &cnf_storage::set_variable_count)
        .def("get_clause_count", &cnf_storage::get_clause_count)
        .def("set_clause_count", &cnf_storage::set_clause_count)
        .def("get_received_variable_max_value", &cnf_storage::get_received_variable_max_value)
        .def("get_received_clauses_count", &cnf_storage::get_received_clauses_count)
        .def("reset_data", &cnf_storage::reset_data)
        .def("clear_clauses", &cnf_storage::clear_clauses)
        .def("check_cleaning_clauses", &cnf_storage::check_cleaning_clauses)
        .def("get_input_lits", [](const cnf_storage& s) { return int_vector(s.get_input_lits()); })
        .def("get_input_lits_count", &cnf_storage::get_input_lits_count)
        .def("get_input_lit",
             [](const cnf_storage& s, uint64_t i) {
                 // The count is read afresh on each call, because the stream can grow or be
                 // cleared between two calls from Python. The native getter is reached only with
                 // an index that passed the check.
                 check_index(i, s.get_input_lits_count());
                 return s.get_input_lit(i);
             })
        .def("add_int", &cnf_storage::add_int)
        .def("add_clause", &cnf_storage::add_clause)
        .def("merge", &merge_cnf)
        .def("get_prefatory_size", &cnf_storage::get_prefatory_size)
        .def("get_prefatory_values", &cnf_storage::get_prefatory_values)
        .def("insert_prefatory_value", &cnf_storage::insert_prefatory_value)
        .def("add_prefatory_values", &cnf_storage::add_prefatory_values)
        .def("clear_prefatory_values", &cnf_storage::clear_prefatory_values)
        .def("get_propagator_data", &cnf_storage::get_propagator_data)
        .def("set_propagator_data",
             [](cnf_storage& s, std::shared_ptr<zt::sat::propagator_data> data) { s.set_propagator_data(data); })
        .def("is_cleaning_clauses", &cnf_storage::is_cleaning_clauses)
        .def("set_cleaning_clauses", &cnf_storage::set_cleaning_clauses)
        .def("get_format", &cnf_storage::get_format)
        .def("get_model_name", &cnf_storage::get_model_name)
        .def("set_model_name", &cnf_storage::set_model_name)
        .def("save_to_file",
             [](const cnf_storage& s, const std::string& name, zt::sat::input_sat_format format,
                const std::shared_ptr<zt::var_mapping>& mapping) {
                 // The callback touches only C++ objects and makes no Python API call, a rule that
                 // any change inside it must keep, since code running without the interpreter lock
                 // must not use Python objects. Capturing by reference is enough because the
                 // arguments live until this call returns.
                 return stoppable_write_without_gil([&] { return s.save_to_file(name, format, mapping); });
             })
        .def("check_counters",
             [](const cnf_storage& s, const std::string&) {
                 // The native call needs a std::string to write into, and a Python str cannot be
                 // changed in place. The argument therefore only keeps the call's shape, the local
                 // string takes the text, and the caller gets the result of the check.
                 std::string text;
                 return s.check_counters(text);
             })
        .def("is_empty", &cnf_storage::is_empty)
        .def("to_string", [](const cnf_storage& s) { return std::string(s.to_string()); });

    // Naming cnf_storage as base makes a wcnf_storage acceptable wherever a cnf_storage is
    // expected and passes on the methods not bound again here. Those bound again, such as
    // is_empty, reset_data, clear_clauses and to_string, hide the base versions. pybind11 requires
    // base and derived class to use the same kind of holder, so both use shared_ptr.
    py::class_<wcnf_storage, cnf_storage, std::shared_ptr<wcnf_storage>>(m, "wcnf_storage")
        .def(py::init([] {
            require_root();
            return std::make_shared<wcnf_storage>();
        }))
        .def(py::init([](const cnf_storage& source) {
            // The source is seen as a cnf_storage even when the caller passes a wcnf_storage, so
            // the constructor is chosen for the base type.
            require_root();
            return std::make_shared<wcnf_storage>(source);
        }))
        .def("is_empty", &wcnf_storage::is_empty)
        .def("reset_data", &wcnf_storage::reset_data)
        .def("get_min_weight", &wcnf_storage::get_min_weight)
        .def("get_max_weight", &wcnf_storage::get_max_weight)
        .def("get_weight_limit", &wcnf_storage::get_weight_limit)
        .def("set_weight_limit", &wcnf_storage::set_weight_limit)
        .def("get_fractional_mode", &wcnf_storage::get_fractional_mode)
        .def("set_weight_scale_level", &wcnf_storage::set_weight_scale_level)
        .def("get_weight_scale_level", &wcnf_storage::get_weight_scale_level)
        .def("clear_clauses", &wcnf_storage::clear_clauses)
        .def("clear_soft_clauses", &wcnf_storage::clear_soft_clauses)
        .def("get_soft_clause",
             [](const wcnf_storage& s, uint64_t i) {
                 // The index counts soft clauses only, starting at 0; hard clauses are not part of
                 // this range.
                 check_index(i, s.get_soft_clauses_count());
                 // The explicit copy keeps the Python object valid after the storage has been
                 // cleared or has grown.
                 return soft_clause(s.get_soft_clause(i));
             })
        .def("get_soft_clauses_count", &wcnf_storage::get_soft_clauses_count)
        .def("get_hard_clauses_count", &wcnf_storage::get_hard_clauses_count)
        .def("get_all_clauses_count", &wcnf_storage::get_all_clauses_count)
        .def("get_received_clauses_count", &wcnf_storage::get_received_clauses_count)
        .def("add_soft_clause",
             [](wcnf_storage& s, const std::vector<int>& lits, const py::object& weight) {
                 // A weight that is not a number raises TypeError in soft_weight, before the
                 // storage is touched. An int 3 arrives as w = 3.0 with exact = 3, and 2.5 as w =
                 // 2.5 with exact = 0. The storage alone decides whether to accept it;
                 // weight_refusal only words a refusal that has already happened.
                 double w = 0.0;
                 uint64_t exact = 0;
                 soft_weight(weight, w, exact);
                 if (!s.add_soft_clause(int_vector(lits), w, exact)) throw py::value_error(weight_refusal(w));
             })
        .def("add_hard_clause", [](wcnf_storage& s, const std::vector<int>& lits) { s.add_hard_clause(int_vector(lits)); })
        .def("merge", &merge_wcnf)
        .def("to_string", [](const wcnf_storage& s) { return std::string(s.to_string()); })
        .def("check_weights_scale", &wcnf_storage::check_weights_scale);
}

// A model's table can hold hundreds of thousands of names: a dict of str -> int is read in one pass
// into a table of its size and moved in. Any other argument is converted as pybind11 converts it; one it
// cannot convert is refused with a TypeError.
void set_var_map_from(zt::var_mapping& v, const py::object& names) {
    // Only a plain dict takes the fast pass. PyDict_Next reads the table directly and would bypass
    // the methods that a dict subclass overrides, so subclasses go to the general converter.
    if (PyDict_CheckExact(names.ptr())) {
        zt::var_mapping::name_map map;
        map.reserve(static_cast<size_t>(PyDict_Size(names.ptr())));
        // PyDict_Next hands out borrowed references, so key and value must not be released here.
        // Its cursor has to start at 0 and be left alone, and the dict must not be changed during
        // the loop.
        PyObject *key = nullptr, *value = nullptr;
        Py_ssize_t pos = 0;
        bool plain = true;
        while (plain && PyDict_Next(names.ptr(), &pos, &key, &value)) {
            const char* text = nullptr;
            size_t size = 0;
            // This object is passed to text_bytes together with text and lives until the end of
            // the iteration, so anything it holds outlasts the copy made by insert_or_assign.
            py::object keep;
            // The int test is exact, so True or another int subclass leaves the fast pass. One
            // unsuitable entry gives up the whole pass, not just that entry: the general converter
            // then starts again from the full dict.
            if (!PyUnicode_Check(key) || !PyLong_CheckExact(value) || !text_bytes(key, text, size, keep)) {
                plain = false;
                break;
            }
            // The error return of this call is the largest unsigned value, itself a legal number,
            // so only the error state tells them apart. A negative int or one of 2^64 and above
            // ends up here with an error, which is cleared so that the general converter can give
            // the final verdict.
            const unsigned long long number = PyLong_AsUnsignedLongLong(value);
            if (PyErr_Occurred()) {
                PyErr_Clear();
                plain = false;
                break;
            }
            // Building the string from pointer and length keeps names with embedded zero bytes
            // whole.
            map.insert_or_assign(std::string(text, size), static_cast<uint64_t>(number));
        }
        if (plain) {
            // The mapping is replaced only after all entries have been read. A failed conversion
            // leaves the old names in place.
            v.set_var_map(std::move(map));
            return;
        }
    }
    // Whatever the fast pass collected has been dropped by now. Passing true to load allows
    // pybind11's implicit conversions, and the rvalue cast moves the converted table out instead
    // of copying it a second time.
    py::detail::make_caster<zt::var_mapping::name_map> other;
    if (!other.load(names, true)) throw py::type_error("set_var_map(): a dict of str to non-negative int is expected");
    v.set_var_map(py::detail::cast_op<zt::var_mapping::name_map&&>(std::move(other)));
}

// cnf_storage.save_to_file already names var_mapping although that class is registered only here.
// This works because pybind11 looks up parameter types at the time of the call; only base classes
// must be known in advance.
void bind_witness(py::module_& m) {
    // The maps returned by get_var_map and get_inverse_map are copies, so editing them in Python
    // does not reach the mapping; changes go through add_var or set_var_map.
    py::class_<zt::var_mapping, std::shared_ptr<zt::var_mapping>>(m, "var_mapping")
        .def(py::init<>())
        .def("add_var", &zt::var_mapping::add_var)
        .def("get_var_map", [](const zt::var_mapping& v) { return zt::var_mapping::name_map(v.get_var_map()); })
        .def("set_var_map", &set_var_map_from)
        .def("get_inverse_map", [](const zt::var_mapping& v) { return std::vector<std::string>(v.get_inverse_map()); })
        .def("get_serial_count", &zt::var_mapping::get_serial_count)
        .def("clear_data", &zt::var_mapping::clear_data)
        .def("build_inverse_map", &zt::var_mapping::build_inverse_map)
        .def("check_inverse_map", &zt::var_mapping::check_inverse_map)
        // The text argument stands where the native call writes its answer; the answer is returned
        // (None for an index past the inverse table).
        .def("get_var_index_name",
             [](zt::var_mapping& v, const std::string&, uint64_t index) -> std::optional<std::string> {
                 // None and an empty str stay distinct: None means that the native call returned
                 // false, an empty str that it succeeded with an empty name.
                 std::string name;
                 if (!v.get_var_index_name(name, index)) return std::nullopt;
                 return name;
             })
        .def("to_string", [](const zt::var_mapping& v, const std::string&, bool inverse) {
            // The str argument is ignored for the same reason as in get_var_index_name; the native
            // output goes into a local string that is returned.
            std::string text;
            v.to_string(text, inverse);
            return text;
        });

    using zt::wit::witness_data;
    // The variable count, optimum value, file name and algorithm name have getters but no setters
    // here, so Python can read them but not assign them directly.
    py::class_<witness_data, std::shared_ptr<witness_data>>(m, "witness_data")
        .def(py::init<>())
        .def("reset_data", &witness_data::reset_data)
        .def("get_log_output", &witness_data::get_log_output)
        .def("set_log_output", &witness_data::set_log_output)
        .def("get_file_output", &witness_data::get_file_output)
        .def("set_file_output", &witness_data::set_file_output)
        .def("get_binary_format", &witness_data::get_binary_format)
        .def("set_binary_format", &witness_data::set_binary_format)
        .def("get_res_status", &witness_data::get_res_status)
        .def("set_res_status", &witness_data::set_res_status)
        .def("get_variable_count", &witness_data::get_variable_count)
        .def("get_optimum_value", &witness_data::get_optimum_value)
        .def("get_witness", [](const witness_data& w) { return int_vector(w.get_witness()); })
        .def("get_input_file_name", &witness_data::get_input_file_name)
        .def("get_algorithm_name", &witness_data::get_algorithm_name)
        .def("is_empty", &witness_data::is_empty)
        .def("add_witness_item", &witness_data::add_witness_item)
        .def("check_witness", &witness_data::check_witness);

    using zt::wit::index_node;
    // The fields are read-only from Python, so a node gets its content at construction. The value
    // field is cast to a plain int, which spares Python a class for its native type.
    py::class_<index_node, std::shared_ptr<index_node>>(m, "witness_index_node")
        .def(py::init<>())
        .def(py::init<const int_vector&, int32_t>())
        .def("is_empty", &index_node::is_empty)
        .def("to_string", [](const index_node& n) { return std::string(n.to_string()); })
        .def_readonly("indexes", &index_node::indexes)
        .def_readonly("name_number", &index_node::name_number)
        .def_property_readonly("value", [](const index_node& n) { return static_cast<int>(n.value); });

    using zt::wit::witness_interpreter;
    // The interpreter shares the var_mapping it is given instead of copying it, so both sides
    // refer to one object and it stays alive as long as either needs it.
    py::class_<witness_interpreter, std::shared_ptr<witness_interpreter>> wi(m, "witness_interpreter");
    wi.def(py::init<>())
        .def("reset_data", &witness_interpreter::reset_data)
        .def("clear_maps", &witness_interpreter::clear_maps)
        .def("get_var_mapping", &witness_interpreter::get_var_mapping)
        .def("set_var_mapping",
             [](witness_interpreter& w, std::shared_ptr<zt::var_mapping> mapping) { w.set_var_mapping(mapping); })
        .def("set_auxiliary_vars", &witness_interpreter::set_auxiliary_vars)
        .def("check_auxiliary_var_name", &witness_interpreter::check_auxiliary_var_name)
        .def("build_mapping_tables", &witness_interpreter::build_mapping_tables)
        .def("apply_sat_witness", &witness_interpreter::apply_sat_witness)
        .def("apply_lp_solution", &witness_interpreter::apply_lp_solution)
        .def("get_sat_var_values", &witness_interpreter::get_sat_var_values)
        .def("get_lp_var_values", &witness_interpreter::get_lp_var_values);
}

} // namespace

void bind_sat_storage(py::module_& m) {
    // Both groups may be registered only once per process setup: pybind11 throws when the same C++
    // type is registered a second time.
    bind_storages(m);
    bind_witness(m);
}

} // namespace zt::pyb
