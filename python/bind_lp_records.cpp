// LP records: row_info, column_info, variable_block_info and linear_expression. Every result is a
// copy. Coefficient cells carry 32-bit column indexes, so an index of 2^32 or more is refused here
// instead of being stored modulo 2^32.
#include "model/linear_expression.h"
#include "model/lp_records.h"
#include "python/registration.h"

#include <pybind11/stl.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace py = pybind11;

namespace zt::pyb {
namespace {

using zt::lp::column_info;
using zt::lp::ineq_type;
using zt::lp::linear_expression;
using zt::lp::name_t;
using zt::lp::num_text_t;
using zt::lp::row_info;
using zt::lp::var_type;
using zt::lp::variable_block_info;

// The first column index that no longer fits in 32 bits; 4294967295 is the last one that does. A
// single index must stay below this value, while the end of a run, being one past its last column,
// may equal it.
constexpr uint64_t c_column_limit = uint64_t{1} << 32;
// Serves as the default upper bound in the constructors below, so a column or block made without
// bounds ranges from 0 to infinity.
constexpr double c_inf = std::numeric_limits<double>::infinity();

// Bounds-checked run [shift, shift + n) inside the variable count and the 32-bit column range.
bool run_fits(const linear_expression& e, uint64_t shift, uint64_t n) {
    // The first test keeps the subtraction from wrapping, and the second keeps the sum on the next
    // line at 2^32 or less. Adding first would not work: a shift of 2^64 - 1 with two values wraps
    // to 1 and would look like a run that fits.
    if (shift > c_column_limit || n > c_column_limit - shift) return false;
    // The end may equal the variable count: a shift of 3 with 2 values needs at least 5 variables.
    // An empty run fits at any shift up to and including the count.
    return shift + n <= e.get_var_count();
}

// Takes 64-bit indexes in a list, so it does the range test that set_var and set_one get from
// their uint32_t arguments, where pybind11 rejects a larger number with a TypeError. The same
// exception type is raised here, so Python callers see one kind of failure for a column index that
// is too wide.
void set_ones(linear_expression& e, const std::vector<uint64_t>& indexes, uint64_t shift) {
    // The whole list is tested before the first column is written, so a refused call leaves the
    // expression as it was. The shift is compared first to keep the subtraction from wrapping.
    // With a shift of 4294967290 the difference is 6: index 5 passes and gives 4294967295, index 6
    // is refused. An empty list passes with whatever shift.
    for (uint64_t i : indexes)
        if (shift >= c_column_limit || i >= c_column_limit - shift)
            throw py::type_error("set_ones: column index " + std::to_string(i) + " + " + std::to_string(shift) +
                                 " does not fit a 32-bit column index");
    // After the pass above each sum is at most 4294967295, so narrowing it to a 32-bit column
    // loses nothing.
    for (uint64_t i : indexes) e.set_one(i + shift);
}

// Writes a dense run: values[k] goes to column shift + k. With a shift of 2 and the values 5 and
// 7, column 2 gets 5 and column 3 gets 7, which needs a variable count of at least 4. A run that
// does not fit gives False rather than an exception.
bool set_by_coefficients(linear_expression& e, uint64_t shift, const std::vector<double>& values) {
    // Tested for the whole run before the loop, so there is no partial write: either all values
    // are passed on or none is.
    if (!run_fits(e, shift, values.size())) return false;
    // A zero in the list is passed to set_var like the other values, so a caller can use it to
    // overwrite an earlier coefficient.
    for (uint64_t k = 0; k < values.size(); ++k) e.set_var(shift + k, values[k]);
    return true;
}

// Has the same layout and the same refusal as set_by_coefficients, but hands each value to
// update_var as a factor for the coefficient already there. Columns outside the run are not
// visited, so they keep their coefficients.
bool mul_by_coefficients(linear_expression& e, uint64_t shift, const std::vector<double>& values) {
    if (!run_fits(e, shift, values.size())) return false;
    for (uint64_t k = 0; k < values.size(); ++k) e.update_var(shift + k, values[k]);
    return true;
}

// Copies by length instead of reading up to a terminator, and the returned string owns its
// characters, so it stays valid when the record is renamed or destroyed.
std::string name_of(const name_t& n) { return std::string(n.c_str(), n.size()); }

} // namespace

// The order of registration matters: pybind11 needs a base class to be known before a class that
// derives from it. Hence row_info must come before linear_expression, and column_info before
// variable_block_info.
void bind_lp_records(py::module_& m) {
    py::class_<row_info>(m, "row_info")
        .def(py::init<>())
        .def(py::init<const row_info&>(), py::arg("other"))
        .def(py::init<const name_t&, ineq_type, double, double>(), py::arg("name"), py::arg("ineq_type"),
             py::arg("left"), py::arg("right"))
        .def("set_name_iet",
             [](row_info& r, const std::string& name, ineq_type type) {
                 // Python passes a plain str, so the native name type is built here. Both parts
                 // are replaced in one call, which saves the caller from a row that carries the
                 // new name with the old type.
                 r.set_name(name_t(name));
                 r.set_ineq_type(type);
             },
             py::arg("name"), py::arg("ineq_type"))
        .def("get_name", [](const row_info& r) { return name_of(r.get_name()); })
        .def("set_left_border", &row_info::set_left_border, py::arg("value"))
        .def("get_left_border", &row_info::get_left_border)
        .def("set_right_border", &row_info::set_right_border, py::arg("value"))
        .def("get_right_border", &row_info::get_right_border)
        .def("set_borders", &row_info::set_borders, py::arg("left"), py::arg("right"))
        .def("reset_borders", &row_info::reset_borders)
        .def("get_range", &row_info::get_range)
        .def("left_border_to_string", &row_info::left_border_to_string)
        .def("right_border_to_string", &row_info::right_border_to_string)
        .def("is_border_free", &row_info::is_border_free)
        .def("validate_border", &row_info::validate_border)
        .def("get_ineq_type", &row_info::get_ineq_type)
        .def("set_ineq_type", &row_info::set_ineq_type, py::arg("ineq_type"))
        .def("get_ineq_char", [](const row_info& r) { return std::string(r.get_ineq_char()); })
        .def("to_string", [](const row_info& r) { return std::string(r.to_string()); });

    // pybind11 converts default arguments to Python objects while the constructor is being
    // registered, not when it is called. The enum behind var_type must therefore be known to
    // Python before this statement runs, or importing the module fails.
    py::class_<column_info>(m, "column_info")
        .def(py::init<>())
        .def(py::init<const column_info&>(), py::arg("other"))
        .def(py::init<const name_t&, double, double, uint32_t, var_type>(), py::arg("name"),
             py::arg("lower_var_bound") = 0.0, py::arg("upper_var_bound") = c_inf,
             py::arg("var_block_index") = zt::lp::c_unknown_var_block, py::arg("var_tp") = var_type::floating)
        .def("is_valid", &column_info::is_valid)
        .def("is_default_bound", &column_info::is_default_bound)
        .def("set_name", [](column_info& c, const std::string& name) { c.set_name(name_t(name)); }, py::arg("name"))
        .def("get_name", [](const column_info& c) { return name_of(c.get_name()); })
        .def("set_var_type", &column_info::set_var_type, py::arg("var_type"))
        .def("get_var_type", &column_info::get_var_type)
        .def("is_double", &column_info::is_double)
        .def("is_integer", &column_info::is_integer)
        .def("is_binary", &column_info::is_binary)
        .def("is_semi", &column_info::is_semi)
        .def("set_double", &column_info::set_double)
        .def("set_integer", &column_info::set_integer)
        .def("set_binary", &column_info::set_binary)
        .def("set_semi", &column_info::set_semi)
        .def("set_var_block_index", &column_info::set_var_block_index, py::arg("var_block_index"))
        .def("get_var_block_index", &column_info::get_var_block_index)
        .def("get_lower_var_bound", &column_info::get_lower_var_bound)
        .def("get_upper_var_bound", &column_info::get_upper_var_bound)
        .def("lower_var_bound_to_str", &column_info::lower_var_bound_to_str)
        .def("upper_var_bound_to_str", &column_info::upper_var_bound_to_str)
        .def("set_var_bound", &column_info::set_var_bound, py::arg("lower"), py::arg("upper"))
        .def("is_valid_var_bound", &column_info::is_valid_var_bound)
        .def("set_lower_var_bound", &column_info::set_lower_var_bound, py::arg("lower"))
        .def("set_upper_var_bound", &column_info::set_upper_var_bound, py::arg("upper"))
        .def("set_var_as_free", &column_info::set_var_as_free)
        .def("set_var_as_positive", &column_info::set_var_as_positive)
        .def("set_var_as_negative", &column_info::set_var_as_negative)
        .def("set_var_as_fixed", &column_info::set_var_as_fixed, py::arg("value"))
        .def("is_var_free", &column_info::is_var_free)
        .def("is_var_positive", &column_info::is_var_positive)
        .def("is_var_negative", &column_info::is_var_negative)
        .def("is_var_fixed", &column_info::is_var_fixed)
        .def("is_var_boxed", &column_info::is_var_boxed)
        .def("validate_integer", &column_info::validate_integer)
        .def("validate_binary", &column_info::validate_binary)
        .def("validate_bound", &column_info::validate_bound)
        .def("get_var_scope_type", &column_info::get_var_scope_type)
        .def("to_string", [](const column_info& c) { return std::string(c.to_string()); });

    // Inherits the name, type and bound methods from column_info, so only the shape, the position
    // and the index arithmetic are bound here.
    py::class_<variable_block_info, column_info>(m, "variable_block_info")
        .def(py::init<>())
        .def(py::init<const variable_block_info&>(), py::arg("other"))
        .def(py::init<const name_t&, const zt::math::mdn_shape&, double, double, uint32_t, var_type>(),
             py::arg("name"), py::arg("in_shape"), py::arg("lower_bound") = 0.0, py::arg("upper_bound") = c_inf,
             py::arg("block_index") = zt::lp::c_unknown_var_block, py::arg("var_tp") = var_type::floating)
        .def("init",
             [](variable_block_info& b, const std::string& name, const zt::math::mdn_shape& shape, double lower,
                double upper, uint32_t block, var_type type) {
                 // The type is stored as given: no forcing of binary bounds here.
                 variable_block_info fresh(name_t(name), shape, 0.0, c_inf, block, var_type::floating);
                 // The bounds are in place before the type is set, so set_var_type works on the
                 // caller's bounds and not on the 0 to infinity given to the constructor.
                 fresh.set_var_bound(lower, upper);
                 fresh.set_var_type(type);
                 // Written again after the type, so that the caller's pair is the last one stored
                 // even if set_var_type adjusts bounds. A binary block asked for with bounds 0 and
                 // 5 thus ends with 0 and 5. Removing either this call or the earlier one changes
                 // what the block can end up with.
                 fresh.set_var_bound(lower, upper);
                 // The block is assembled aside and assigned in one step at the end. If building
                 // it throws, for instance while the name or shape is taken over, the caller's
                 // object has not been touched.
                 b = fresh;
             },
             py::arg("name"), py::arg("in_shape"), py::arg("lower_bound"), py::arg("upper_bound"),
             py::arg("block_index"), py::arg("var_tp"))
        .def("get_shape", [](const variable_block_info& b) { return zt::math::mdn_shape(b.get_shape()); })
        .def("get_item_count", &variable_block_info::get_item_count)
        .def("set_initial_shift", &variable_block_info::set_initial_shift, py::arg("shift"))
        .def("get_initial_shift", &variable_block_info::get_initial_shift)
        .def("get_var_index_by_pos", &variable_block_info::get_var_index_by_pos, py::arg("pos"))
        .def("get_var_index_by_ushape", &variable_block_info::get_var_index_by_ushape, py::arg("indexes"))
        .def("get_var_index_by_uinfo", &variable_block_info::get_var_index_by_uinfo, py::arg("indexes"));

    // Derives from row_info, so the border, type and name getters registered above work on an
    // expression too.
    py::class_<linear_expression, row_info>(m, "linear_expression")
        .def(py::init<>())
        .def(py::init<const linear_expression&>(), py::arg("other"))
        .def(py::init<const name_t&, ineq_type, double, double>(), py::arg("name"), py::arg("ineq_type"),
             py::arg("left"), py::arg("right"))
        .def("init",
             [](linear_expression& e, const std::string& name, ineq_type type, double left, double right) {
                 // Reuses an existing object as a new row header: name, type, borders and constant
                 // are set one after the other on the object itself, without a temporary as in the
                 // block's init.
                 e.set_name(name_t(name));
                 e.set_ineq_type(type);
                 // Comes after the type, so the borders given by the caller are the last ones
                 // written.
                 e.set_borders(left, right);
                 // Resets the constant that an earlier use may have left. The coefficients and the
                 // variable count are not arguments of init; clear_data and set_var_count are the
                 // calls for those.
                 e.set_constant(0.0);
             },
             py::arg("name"), py::arg("ineq_type"), py::arg("left"), py::arg("right"))
        .def("set_name", [](linear_expression& e, const std::string& name) { e.set_name(name_t(name)); },
             py::arg("name"))
        .def("reset_border", &linear_expression::reset_border)
        .def("clear_data", &linear_expression::clear_data)
        .def("set_var_count", &linear_expression::set_var_count, py::arg("count"))
        .def("get_var_count", &linear_expression::get_var_count)
        .def("is_empty", &linear_expression::is_empty)
        .def("are_all_coefficients_integers", &linear_expression::are_all_coefficients_integers)
        .def("get_1_coefficient_count", &linear_expression::get_1_coefficient_count)
        .def("all_coefficients_equal_to_one", &linear_expression::all_coefficients_equal_to_one)
        .def("set_var", [](linear_expression& e, uint32_t j, double v) { e.set_var(j, v); },
             py::arg("column"), py::arg("value"))
        .def("update_var", [](linear_expression& e, uint32_t j, double k) { e.update_var(j, k); },
             py::arg("column"), py::arg("factor"))
        .def("set_one", [](linear_expression& e, uint32_t j) { e.set_one(j); }, py::arg("column"))
        .def("set_ones", &set_ones, py::arg("indexes"), py::arg("shift"))
        .def("set_constant", &linear_expression::set_constant, py::arg("constant"))
        .def("get_constant", &linear_expression::get_constant)
        .def("add_num", &linear_expression::add_num, py::arg("value"))
        .def("sub_num", &linear_expression::sub_num, py::arg("value"))
        .def("mul_num", &linear_expression::mul_num, py::arg("value"))
        .def("add_num_new", &linear_expression::add_num_new, py::arg("value"))
        .def("sub_num_new", &linear_expression::sub_num_new, py::arg("value"))
        .def("mul_num_new", &linear_expression::mul_num_new, py::arg("value"))
        .def("get_linear_coefficients",
             [](const linear_expression& e) { return linear_expression::coefficients_t(e.get_linear_coefficients()); })
        .def("sum_expr", &linear_expression::sum_expr, py::arg("first"), py::arg("second"))
        .def("diff_expr", &linear_expression::diff_expr, py::arg("first"), py::arg("second"))
        .def("add_expr", &linear_expression::add_expr, py::arg("other"))
        .def("sub_expr", &linear_expression::sub_expr, py::arg("other"))
        .def("set_by_coefficients", &set_by_coefficients, py::arg("shift"), py::arg("values"))
        .def("mul_by_coefficients", &mul_by_coefficients, py::arg("shift"), py::arg("values"));
}

} // namespace zt::pyb
