// LP solution, LP storage and LP model classes. Per-index access is range-checked (IndexError)
// because the native accessors are not.
#include "core/static_string.h"
#include "model/linear_expression.h"
#include "model/lp_model.h"
#include "model/lp_solution.h"
#include "model/lp_storage.h"
#include "model/model_log.h"
#include "python/bind_main.h"
#include "python/registration.h"

#include <pybind11/stl.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace py = pybind11;

namespace zt::pyb {
namespace {

using zt::lp::column_info;
using zt::lp::ineq_type;
using zt::lp::linear_expression;
using zt::lp::lp_model;
using zt::lp::lp_solution;
using zt::lp::lp_storage;
using zt::lp::name_t;
using zt::lp::row_info;
using zt::lp::var_type;
using zt::lp::variable_block_info;
using zt::math::vec_t;
using vec_double = vec_t<double>;

// Used for both borders of a row added without limits and for the upper bound of a column added by
// name only.
constexpr double c_inf = std::numeric_limits<double>::infinity();

// Returns an owning copy made by length. A pointer into the record would not do, because adding
// rows or columns can move the records to other memory while Python still holds the name.
std::string text_of(const name_t& n) { return std::string(n.c_str(), n.size()); }

// A per-index getter of the storage behind a range test: the native getters answer a shared
// default record out of range, which from Python would read as data.
template <class F> auto row_get(F get) {
    // The getter is captured by value because the returned lambda lives on inside the registered
    // Python method, long after row_get has returned.
    return [get](const lp_storage& s, size_t i) {
        // The count is read at each call, so the test follows rows added or removed since the last
        // one. With 3 rows, indexes 0 to 2 pass and 3 raises. A negative index does not get this
        // far: pybind11 refuses to convert it to size_t.
        check_index(i, s.get_row_count());
        return get(s, i);
    };
}
// The column counterpart of row_get. The lambda's deduced return type is a plain value, so even a
// getter that yields a reference would hand Python a copy and not a view into the storage.
template <class F> auto col_get(F get) {
    return [get](const lp_storage& s, size_t i) {
        // Must stay ahead of the getter, since afterwards a default record could not be told from
        // a real column.
        check_index(i, s.get_col_count());
        return get(s, i);
    };
}

// Shapes the native block builder would silently reshape (more than nine extents, negative
// extents) or whose item count does not fit the 32-bit cell indexes are refused with the
// invalid-shape line. Empty names and shapes and zero extents are left to the native checks.
bool shape_refused(const std::string& name, const std::vector<int>& shape) {
    // False means only that this function has no objection; the call then goes on to the storage,
    // which applies its own checks to empty input.
    if (name.empty() || shape.empty()) return false;
    // The verdict is recorded and not returned at once, because a zero extent further on still has
    // to win. Once it is set, the product below is no longer computed.
    bool bad = shape.size() > 9;
    // Kept in 64 bits and below 2^32 before each multiplication. An int extent is below 2^31, so
    // the next product stays below 2^63 and cannot wrap.
    uint64_t items = 1;
    for (int d : shape) {
        // A zero overrides whatever was found before it: both {-2, 0} and {65536, 65536, 0} return
        // false here and are left to the storage.
        if (d == 0) return false;
        // A negative extent is caught before the cast to an unsigned type, which would turn -1
        // into a huge factor. For the others the running product is compared after each step:
        // {65536, 65536} reaches 4294967296 and is refused, while {65536, 65535} gives 4294901760
        // and passes.
        if (d < 0) bad = true;
        else if (!bad && (items *= static_cast<uint64_t>(d)) >= (uint64_t{1} << 32)) bad = true;
    }
    // Reached only when no extent was zero, so the verdict now covers the whole shape.
    if (!bad) return false;
    zt::model_detail::log_core(logs::level_type::error, "create_variable_block", __LINE__, [&] {
        std::string dims;
        for (int d : shape) dims += " " + std::to_string(d);
        return ssb("Variable block dimension has zero! No new variable will be added. Block dimension: {%s}", dims)
            .c_str();
    });
    // Tells create_variable_block to stop before the storage is called, so a refused shape adds
    // neither a block nor columns.
    return true;
}

// A call can end in three ways. A refused shape is logged and gives the unknown-block index, a
// refused name raises ValueError, and otherwise the storage's own result is returned. Callers
// therefore have to compare the result with the unknown-block index as well as handle the
// exception.
uint32_t create_variable_block(lp_storage& s, const std::string& name, const std::vector<int>& shape, var_type type,
                               double lower, double upper) {
    // Runs on the Python-side vector, before the shape is converted and passed on, because the
    // storage would otherwise already have reshaped it.
    if (shape_refused(name, shape)) return zt::lp::c_unknown_var_block;
    // A name that the storage's cut would make another block's name: two variable families would be
    // one, so the call is refused.
    std::string refusal;
    // The last argument is an output: the storage writes its reason there when it refuses the
    // name. An empty text means that the index can be used.
    const uint32_t index = s.create_named_variable_block(name, zt::zt_vector<int>(shape), type, lower, upper, refusal);
    // The reason is tested before the index is returned, so a refused name cannot pass for a
    // created block.
    if (!refusal.empty()) throw py::value_error("talvex: " + refusal);
    return index;
}

// Instances are held by shared_ptr, so Python and native code can own the same storage together.
// Rows, columns, blocks and cells are handed out as copies: changing a returned row_info has no
// effect on the storage, and a change has to go through the setters here, which take an index.
void bind_storage(py::module_& m) {
    py::class_<lp_storage, std::shared_ptr<lp_storage>>(m, "lp_storage")
        .def(py::init<>())
        .def("reset_data", &lp_storage::reset_data)
        .def("is_empty", &lp_storage::is_empty)
        .def("validate_data", &lp_storage::validate_data, py::arg("keep_crossed_bounds") = false)
        .def("check_column_infos", &lp_storage::check_column_infos)
        .def("check_counters",
             [](const lp_storage& s, uint64_t expected, std::string text) { return s.check_counters(expected, text); },
             py::arg("count"), py::arg("text"))
        .def("save_statistics", &lp_storage::save_statistics, py::arg("id"))
        .def("get_var_map", [](const lp_storage& s) { return lp_storage::var_map_t(s.get_var_map()); })
        .def("get_var_index_by_full_name", &lp_storage::get_var_index_by_full_name, py::arg("name"))
        .def("to_string", [](const lp_storage& s) { return std::string(s.to_string()); })
        .def("to_string_ex", [](const lp_storage& s) { return std::string(s.to_string_ex()); })
        // rows
        .def("resize_row_infos_memory", &lp_storage::resize_row_infos_memory, py::arg("count"))
        .def("get_row_infos", [](const lp_storage& s) { return std::vector<row_info>(s.get_row_infos()); })
        .def("get_row_info", row_get([](const lp_storage& s, size_t i) { return row_info(s.get_row_info(i)); }),
             py::arg("row"))
        .def("get_row_count", &lp_storage::get_row_count)
        .def("get_row_name", row_get([](const lp_storage& s, size_t i) { return text_of(s.get_row_info(i).get_name()); }),
             py::arg("row"))
        .def("get_ineq_type", row_get([](const lp_storage& s, size_t i) { return s.get_ineq_type(i); }),
             py::arg("row"))
        .def("set_row_left_border", &lp_storage::set_row_left_border, py::arg("row"), py::arg("value"))
        .def("set_row_right_border", &lp_storage::set_row_right_border, py::arg("row"), py::arg("value"))
        .def("get_row_left_border", row_get([](const lp_storage& s, size_t i) { return s.get_row_left_border(i); }),
             py::arg("row"))
        .def("get_row_right_border", row_get([](const lp_storage& s, size_t i) { return s.get_row_right_border(i); }),
             py::arg("row"))
        .def("add_row_info",
             [](lp_storage& s, ineq_type type, const std::string& name) {
                 // Appends straight to the row vector, with both borders infinite, so the new row
                 // restricts nothing until its borders are set. No cells are added for it.
                 s.get_row_infos().emplace_back(name_t(name), type, -c_inf, c_inf);
                 // The new row is the last one, so its index is the count less one: the first row
                 // added to an empty storage gets 0, the next one 1.
                 return s.get_row_count() - 1;
             },
             py::arg("ineq_type"), py::arg("name"))
        .def("add_row_from_expression",
             [](lp_storage& s, const linear_expression& e, const std::string& name) {
                 // The name is a separate argument although an expression carries one of its own,
                 // so the same expression can be added several times under different row names.
                 return s.add_row_from_expression(e, name_t(name));
             },
             py::arg("expression"), py::arg("name"))
        .def("set_row_info_by_index",
             [](lp_storage& s, size_t i, ineq_type type, const std::string& name) {
                 // An index out of range gives False here, whereas the getters raise IndexError.
                 // Scripts that write by index must look at the result, or a missed row goes
                 // unnoticed.
                 if (i >= s.get_row_count()) return false;
                 // This reference points into the vector and holds only until rows are added or
                 // removed, so it must not be kept beyond this call.
                 row_info& r = s.get_row_infos()[i];
                 // Only the name and the type are passed in; the borders have their own setters.
                 r.set_name(name_t(name));
                 r.set_ineq_type(type);
                 return true;
             },
             py::arg("row"), py::arg("ineq_type"), py::arg("name"))
        .def("set_row_rhs", &lp_storage::set_row_rhs, py::arg("row"), py::arg("v"))
        .def("set_row_borders", &lp_storage::set_row_borders, py::arg("row"), py::arg("left"), py::arg("right"))
        .def("set_row_range", &lp_storage::set_row_range, py::arg("row"), py::arg("r"))
        .def("calc_non_zero_inf_left_border_count", &lp_storage::calc_non_zero_inf_left_border_count)
        .def("calc_non_zero_inf_right_border_count", &lp_storage::calc_non_zero_inf_right_border_count)
        .def("get_row_range", row_get([](const lp_storage& s, size_t i) { return s.get_row_range(i); }),
             py::arg("row"))
        // columns
        .def("resize_col_infos_memory", &lp_storage::resize_col_infos_memory, py::arg("count"))
        .def("get_col_infos", [](const lp_storage& s) { return std::vector<column_info>(s.get_col_infos()); })
        .def("get_col_info", col_get([](const lp_storage& s, size_t i) { return column_info(s.get_col_info(i)); }),
             py::arg("column"))
        .def("col_info",
             [](lp_storage& s, size_t i) {
                 // Needed although the native method gives write access: an index at or past the
                 // count has no record to refer to.
                 check_index(i, s.get_col_count());
                 // The record is copied on the way out, so from Python this behaves like
                 // get_col_info and does not allow editing in place.
                 return column_info(s.col_info(i));
             },
             py::arg("column"))
        .def("get_col_count", &lp_storage::get_col_count)
        .def("get_var_name", col_get([](const lp_storage& s, size_t i) { return text_of(s.get_col_info(i).get_name()); }),
             py::arg("column"))
        .def("get_var_type", col_get([](const lp_storage& s, size_t i) { return s.get_var_type(i); }),
             py::arg("column"))
        .def("get_lower_var_bound", col_get([](const lp_storage& s, size_t i) { return s.get_lower_var_bound(i); }),
             py::arg("column"))
        .def("get_upper_var_bound", col_get([](const lp_storage& s, size_t i) { return s.get_upper_var_bound(i); }),
             py::arg("column"))
        .def("calc_vars_by_type_count", &lp_storage::calc_vars_by_type_count, py::arg("var_type"))
        .def("calc_var_bound_count", &lp_storage::calc_var_bound_count)
        .def("add_var",
             [](lp_storage& s, const std::string& name) {
                 // Creates a single continuous column with bounds 0 to infinity that belongs to no
                 // block. To get a whole indexed family with a shape, use create_variable_block
                 // instead.
                 s.get_col_infos().emplace_back(name_t(name), 0.0, c_inf, zt::lp::c_unknown_var_block,
                                                var_type::floating);
                 // As with rows, the index of the new column is the count less one, and the caller
                 // needs it for cells, bounds and objective items.
                 return s.get_col_count() - 1;
             },
             py::arg("name"))
        .def("set_col_name_by_index",
             [](lp_storage& s, size_t i, const std::string& name) {
                 // Follows the same convention as set_row_info_by_index: False and no change when
                 // the column does not exist. The test has to come first because the next line
                 // writes through the record.
                 if (i >= s.get_col_count()) return false;
                 s.col_info(i).set_name(name_t(name));
                 return true;
             },
             py::arg("column"), py::arg("name"))
        .def("set_var_bound_info", &lp_storage::set_var_bound_info,
             py::arg("column"), py::arg("lower"), py::arg("upper"))
        .def("set_lower_var_bound", &lp_storage::set_lower_var_bound, py::arg("column"), py::arg("lower"))
        .def("set_upper_var_bound", &lp_storage::set_upper_var_bound, py::arg("column"), py::arg("upper"))
        .def("set_var_as_free", &lp_storage::set_var_as_free, py::arg("column"))
        .def("set_var_as_positive", &lp_storage::set_var_as_positive, py::arg("column"))
        .def("set_var_as_negative", &lp_storage::set_var_as_negative, py::arg("column"))
        .def("set_var_as_fixed", &lp_storage::set_var_as_fixed, py::arg("column"), py::arg("value"))
        .def("set_spec_var_type", &lp_storage::set_spec_var_type, py::arg("column"), py::arg("var_type"))
        .def("set_var_as_double", &lp_storage::set_var_as_double, py::arg("column"))
        .def("set_var_as_integer", &lp_storage::set_var_as_integer, py::arg("column"))
        .def("set_var_as_binary", &lp_storage::set_var_as_binary, py::arg("column"))
        .def("set_var_as_semi", &lp_storage::set_var_as_semi, py::arg("column"))
        // variable blocks
        .def("create_variable_block", &create_variable_block,
             py::arg("name"), py::arg("shape"), py::arg("var_type"), py::arg("lower"), py::arg("upper"))
        .def("exist_block_name",
             [](const lp_storage& s, const std::string& name) { return s.find_var_block(name) != nullptr; },
             py::arg("name"))
        .def("get_var_block_by_name",
             [](const lp_storage& s, const std::string& name) {
                 // The lookup answers a null pointer when no block has this name, so the pointer
                 // must be tested before it is used.
                 const variable_block_info* b = s.find_var_block(name);
                 // An unknown name gives a default-constructed block and no exception. A caller
                 // who has to tell the two apart should ask exist_block_name first. A block that
                 // is found is copied at once, so the pointer is not kept past this line.
                 return b != nullptr ? variable_block_info(*b) : variable_block_info();
             },
             py::arg("name"))
        .def("get_var_block_infos",
             [](const lp_storage& s) { return std::vector<variable_block_info>(s.get_var_block_infos()); })
        .def("get_var_block_info",
             [](const lp_storage& s, size_t i) {
                 // Block indexes count blocks, not columns: a storage with one block of 12
                 // variables accepts only index 0 here.
                 check_index(i, s.get_var_block_info_count());
                 return variable_block_info(s.get_var_block_info(i));
             },
             py::arg("block"))
        .def("var_block_info",
             [](lp_storage& s, size_t i) {
                 // The same range applies to the writable native accessor, which must not be
                 // reached with an index that has no block.
                 check_index(i, s.get_var_block_info_count());
                 // Python receives a copy here too, so calling set_initial_shift or a bound setter
                 // on the result leaves the stored block unchanged.
                 return variable_block_info(s.var_block_info(i));
             },
             py::arg("block"))
        .def("get_var_block_info_count", &lp_storage::get_var_block_info_count)
        // cells
        .def("clear_cells", &lp_storage::clear_cells)
        .def("check_cleaning_cells", &lp_storage::check_cleaning_cells)
        .def("get_cells", [](const lp_storage& s) { return std::vector<lp_storage::cell_t>(s.get_cells()); })
        .def("get_cell",
             [](const lp_storage& s, size_t i) {
                 // Tested against the number of stored cells, not against rows times columns,
                 // because the index is a position in the cell list.
                 check_index(i, s.get_cell_count());
                 return lp_storage::cell_t(s.get_cell(i));
             },
             py::arg("index"))
        .def("get_cell_count", &lp_storage::get_cell_count)
        .def("get_common_cell_count", &lp_storage::get_common_cell_count)
        .def("add_mat_cell", &lp_storage::add_mat_cell, py::arg("cell"))
        .def("add_cell", [](lp_storage& s, uint32_t row, uint32_t col, double v) { return s.add_cell(row, col, v); },
             py::arg("row"), py::arg("column"), py::arg("value"))
        // objective, names and sense
        .def("get_objective",
             [](const lp_storage& s) {
                 // The storage keeps the objective in a bare container, while Python expects the
                 // registered vector type, so a wrapper is made and its data member filled.
                 vec_double v;
                 // This copies the coefficients out of the const storage, so later calls to
                 // add_objective_item do not show up in a vector fetched earlier.
                 v.data = s.get_objective();
                 return v;
             })
        .def("get_objective_count", &lp_storage::get_objective_count)
        .def("update_objective_size", &lp_storage::update_objective_size, py::arg("size"))
        .def("calc_non_zero_objective_cell_count", &lp_storage::calc_non_zero_objective_cell_count)
        .def("add_objective_item", &lp_storage::add_objective_item, py::arg("column"), py::arg("value"))
        .def("add_objective_from_expression",
             [](lp_storage& s, const linear_expression& e, const std::string& name) {
                 // The name argument is passed beside the expression, as for rows, and does not
                 // have to match the name the expression carries.
                 return s.add_objective_from_expression(e, name_t(name));
             },
             py::arg("expression"), py::arg("name"))
        .def("get_objective_quad",
             [](const lp_storage& s) { return zt::math::sparse_matrix_t<double>(s.get_objective_quad()); })
        .def("get_objective_quad_count", &lp_storage::get_objective_quad_count)
        .def("is_objective_quadratic", &lp_storage::is_objective_quadratic)
        .def("add_objective_quad_item", &lp_storage::add_objective_quad_item,
             py::arg("row"), py::arg("column"), py::arg("value"))
        .def("get_objective_offset", &lp_storage::get_objective_offset)
        .def("set_objective_offset", &lp_storage::set_objective_offset, py::arg("offset"))
        .def("get_variable_min", &lp_storage::get_variable_min)
        .def("get_variable_max", &lp_storage::get_variable_max)
        .def("set_variable_min", &lp_storage::set_variable_min, py::arg("value"))
        .def("set_variable_max", &lp_storage::set_variable_max, py::arg("value"))
        .def("set_maximization", &lp_storage::set_maximization, py::arg("maximization"))
        .def("get_maximization", &lp_storage::get_maximization)
        .def("get_objective_sense_str", [](const lp_storage& s) { return std::string(s.get_objective_sense_str()); })
        .def("get_file_name", &lp_storage::get_file_name)
        .def("set_file_name", &lp_storage::set_file_name, py::arg("name"))
        .def("get_model_name", &lp_storage::get_model_name)
        .def("set_model_name", &lp_storage::set_model_name, py::arg("name"))
        .def("get_objective_name", &lp_storage::get_objective_name)
        .def("set_objective_name", &lp_storage::set_objective_name, py::arg("name"));
}


// A per-index method of the model behind a range test against the vector it addresses.
template <class R, class... A> auto checked_get(R (lp_model::*op)(uint64_t, A...) const, uint64_t (*size)(const lp_model&)) {
    // Wraps a const member function whose first parameter is the index; further parameters are
    // passed through unchanged. The second argument supplies the limit and must measure the very
    // vector the method reads. Pairing a row method with a column count would let a bad index
    // through whenever there are more columns than rows.
    return [op, size](const lp_model& mdl, uint64_t i, A... a) {
        // The size function is called each time, so the limit stays right after the model is
        // filled or resized again.
        check_index(i, size(mdl));
        // Because the lambda's return type is deduced, a method that returns a reference still
        // yields a value here, and Python holds nothing that points into the model.
        return (mdl.*op)(i, a...);
    };
}
// The writing counterpart, for methods that take an index and one value. The model is taken by
// non-const reference, and the range test throws before the write, so a refused call changes
// nothing.
template <class V> auto checked_set(void (lp_model::*op)(uint64_t, V), uint64_t (*size)(const lp_model&)) {
    return [op, size](lp_model& mdl, uint64_t i, V v) {
        // An index equal to the size is refused as well: these setters replace existing entries
        // and do not extend the vector.
        check_index(i, size(mdl));
        (mdl.*op)(i, v);
    };
}

// The limits come from the vectors themselves and not from get_rows or get_cols. On a model whose
// vectors are still empty the count is 0, so even index 0 is refused.
uint64_t lower_count(const lp_model& mdl) { return mdl.get_lower_limits().get_item_count(); }
uint64_t upper_count(const lp_model& mdl) { return mdl.get_upper_limits().get_item_count(); }
// Scope types are kept in a container of another kind, hence size() in place of get_item_count().
uint64_t scope_count(const lp_model& mdl) { return mdl.get_var_scope_types().size(); }
uint64_t objective_count(const lp_model& mdl) { return mdl.get_objective_vector().get_item_count(); }
// The border vectors are addressed by row, so this count and the next one guard row indexes, while
// the four above guard column indexes.
uint64_t left_count(const lp_model& mdl) { return mdl.get_left_border_values().get_item_count(); }
uint64_t right_count(const lp_model& mdl) { return mdl.get_right_border_values().get_item_count(); }
// Row i's logical variable sits at columns + i of the solution.
uint64_t basis_count(const lp_model& mdl) {
    // This is the full length of the solution, with the columns first and the logical variables
    // after them.
    const uint64_t n = mdl.get_solution().get_x_size();
    // With 5 columns and a solution of 8 values, 3 rows can be addressed. If the solution holds no
    // more than the columns, the answer is 0. Without the comparison, 4 - 5 would wrap to 2^64 - 1
    // in unsigned arithmetic, and the range test would accept nearly every index.
    return n > mdl.get_cols() ? n - mdl.get_cols() : 0;
}

// Methods that take one index go through checked_get or checked_set where a count function exists
// for their vector. Whole vectors and the matrix are returned as copies, so a script changes the
// model by calling its setters and not by editing what it was given.
void bind_model(py::module_& m) {
    py::class_<lp_model, std::shared_ptr<lp_model>>(m, "lp_model")
        .def(py::init<>())
        .def("init_from_storage", &lp_model::init_from_storage, py::arg("storage"), py::arg("check"))
        .def("init_memory", &lp_model::init_memory, py::arg("rows"), py::arg("columns"), py::arg("extended"))
        .def("assign_from", &lp_model::assign_from, py::arg("other"))
        .def("fill_data_from", &lp_model::fill_data_from, py::arg("other"))
        .def("fill_solution", &lp_model::fill_solution, py::arg("values"))
        .def("show_data", &lp_model::show_data, py::arg("full"))
        .def("get_rows", &lp_model::get_rows)
        .def("get_cols", &lp_model::get_cols)
        .def("get_fucols", &lp_model::get_fucols)
        .def("get_constraint_matrix", [](const lp_model& mdl) { return lp_model::matrix_t(mdl.get_constraint_matrix()); })
        .def("get_maximization", &lp_model::get_maximization)
        .def("set_maximization", &lp_model::set_maximization, py::arg("maximization"))
        .def("get_objective_sense_str", [](const lp_model& mdl) { return std::string(mdl.get_objective_sense_str()); })
        .def("is_empty", &lp_model::is_empty)
        .def("get_inequality_type", &lp_model::get_inequality_type, py::arg("row"))
        .def("get_var_type", &lp_model::get_var_type, py::arg("column"))
        .def("get_var_scope_type", checked_get(&lp_model::get_var_scope_type, &scope_count), py::arg("column"))
        .def("set_var_scope_type", checked_set(&lp_model::set_var_scope_type, &scope_count),
             py::arg("column"), py::arg("var_scope_type"))
        .def("get_lower_limit", checked_get(&lp_model::get_lower_limit, &lower_count), py::arg("column"))
        .def("set_lower_limit", checked_set(&lp_model::set_lower_limit, &lower_count),
             py::arg("column"), py::arg("value"))
        .def("get_upper_limit", checked_get(&lp_model::get_upper_limit, &upper_count), py::arg("column"))
        .def("set_upper_limit", checked_set(&lp_model::set_upper_limit, &upper_count),
             py::arg("column"), py::arg("value"))
        .def("get_lower_limits", [](const lp_model& mdl) { return vec_double(mdl.get_lower_limits()); })
        .def("get_upper_limits", [](const lp_model& mdl) { return vec_double(mdl.get_upper_limits()); })
        .def("get_objective", checked_get(&lp_model::get_objective, &objective_count), py::arg("column"))
        .def("set_objective", checked_set(&lp_model::set_objective, &objective_count),
             py::arg("column"), py::arg("value"))
        .def("get_objective_vector", [](const lp_model& mdl) { return vec_double(mdl.get_objective_vector()); })
        .def("set_objective_vector", &lp_model::set_objective_vector, py::arg("values"))
        .def("calc_non_zero_objective_cell_count", &lp_model::calc_non_zero_objective_cell_count)
        .def("get_objective_offset", &lp_model::get_objective_offset)
        .def("get_left_border", checked_get(&lp_model::get_left_border, &left_count), py::arg("row"))
        .def("get_right_border", checked_get(&lp_model::get_right_border, &right_count), py::arg("row"))
        .def("get_left_border_values", [](const lp_model& mdl) { return vec_double(mdl.get_left_border_values()); })
        .def("get_right_border_values", [](const lp_model& mdl) { return vec_double(mdl.get_right_border_values()); })
        .def("get_a_column_data", &lp_model::get_a_column_data, py::arg("column"), py::arg("values"))
        .def("get_basis_x", checked_get(&lp_model::get_basis_x, &basis_count), py::arg("row"))
        .def("set_basis_x", checked_set(&lp_model::set_basis_x, &basis_count), py::arg("row"), py::arg("value"))
        .def("set_basis_vx", &lp_model::set_basis_vx, py::arg("values"))
        .def("get_solution", [](const lp_model& mdl) {
            // A new object is made for each call, so two calls give two independent solutions, and
            // writing to one with set_x reaches neither the model nor the other.
            auto s = std::make_shared<lp_solution>();
            s->set(mdl.get_solution());
            // Returned as shared_ptr to match the holder type that lp_solution is registered with
            // in bind_lp_storage.
            return s;
        })
        .def("get_objective_value", &lp_model::get_objective_value)
        .def("calc_objective_value", &lp_model::calc_objective_value, py::arg("solution"))
        .def("calc_var_scope_type_count", &lp_model::calc_var_scope_type_count, py::arg("var_scope_type"))
        .def("calc_row_count_by_type", &lp_model::calc_row_count_by_type, py::arg("ineq_type"))
        .def("calc_equality_count", &lp_model::calc_equality_count)
        .def("calc_less_inequality_count", &lp_model::calc_less_inequality_count)
        .def("calc_greater_inequality_count", &lp_model::calc_greater_inequality_count)
        .def("check_inequality_counters", &lp_model::check_inequality_counters)
        .def("solution_verification", &lp_model::solution_verification, py::arg("verbose"))
        .def("column_info_to_string", [](const lp_model& mdl, std::string text) { mdl.column_info_to_string(text); },
             py::arg("text"));
}

} // namespace

// Registers the solution class first, then the storage and the model. The row, column, block and
// expression types that the storage methods exchange with Python are not registered here; they
// must be known to pybind11 by the time such a method is called, or the conversion raises
// TypeError.
void bind_lp_storage(py::module_& m) {
    // The holder has to be shared_ptr because the model's get_solution creates its result with
    // make_shared and passes that ownership on to Python.
    py::class_<lp_solution, std::shared_ptr<lp_solution>>(
        m, "lp_solution",
        "An LP or MIP answer: one value per column, in the model's column order, and the objective value.\n"
        "\n"
        "Example:\n"
        "    sol = manager.get_lp_solution(tx.algorithm_type.vevo)\n"
        "    values = list(sol.get_full_x())          # column k at index k\n"
        "    array = sol.get_full_x().get_ndarray()   # the same values as a numpy array\n"
        "    first = sol.get_x(0)")
        .def(py::init<>(), "An empty solution (no values, objective 0).")
        .def("init", &lp_solution::init, py::arg("n"), "Sets n values, all 0, and the objective to 0.")
        .def("set", &lp_solution::set, py::arg("other"), "Copies the values and the objective of another solution.")
        .def("fill_from", &lp_solution::fill_from, py::arg("values"),
             "Replaces the first values by a vec_double that is not empty and not longer than the solution; "
             "otherwise changes nothing.")
        .def("resize_x", &lp_solution::resize_x, py::arg("n"), "Sets the value count to n; new values are 0.")
        .def("get_x_size", &lp_solution::get_x_size, "The number of values (the model's columns).")
        .def("get_full_x", [](const lp_solution& s) { return vec_t<double>(s.get_full_x()); },
             "A copy of the values as a vec_double: list(...) gives them as a list, get_ndarray() as a numpy array.")
        .def("set_full_x", &lp_solution::set_full_x, py::arg("values"), "Replaces all values by a vec_double.")
        .def("get_x",
             [](const lp_solution& s, uint64_t i) {
                 // On an empty solution every index is refused, including 0; init or resize_x has
                 // to give it a size first.
                 check_index(i, s.get_x_size());
                 return s.get_x(i);
             },
             py::arg("index"), "The value of column index (0-based; IndexError outside get_x_size()).")
        .def("set_x",
             [](lp_solution& s, uint64_t i, double v) {
                 // Writing past the end does not grow the solution, so the size must be set
                 // beforehand.
                 check_index(i, s.get_x_size());
                 s.set_x(i, v);
             },
             py::arg("index"), py::arg("value"), "Sets the value of column index (IndexError outside get_x_size()).")
        .def("add_x",
             [](lp_solution& s, uint64_t i, double v) {
                 // Adding also reads the old value, so the position has to exist already. Starting
                 // from the zeros that init leaves, adding 2 and then 3 at one index gives 5.
                 check_index(i, s.get_x_size());
                 s.add_x(i, v);
             },
             py::arg("index"), py::arg("value"),
             "Adds value to the value of column index (IndexError outside get_x_size()).")
        .def("get_objective_value", &lp_solution::get_objective_value,
             "The objective value, the objective offset included.")
        .def("set_objective_value", &lp_solution::set_objective_value, py::arg("value"), "Sets the objective value.");
    // Called after lp_solution is registered, so the signatures pybind11 writes into the method
    // help while registering can show the Python class name instead of the C++ one.
    bind_storage(m);
    // Comes last because the model's methods refer to both earlier classes: init_from_storage
    // takes a storage, and get_solution returns an lp_solution.
    bind_model(m);
}

} // namespace zt::pyb
