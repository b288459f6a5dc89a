// Model and solution conversion between the system's LP types and HiGHS.
#include "engines/lp/hg_zt_converter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/static_string.h"
#include "engines/lp/vevo_log.h"

namespace linhg {

using zt::logs::level_type;
using zt::lp::lp_storage;

namespace {

// The cut is absolute, not relative to the other entries: 1e-16 counts as zero and 1e-15 does not,
// whatever the scale of the row.
constexpr double c_zero_eps = 4.440892098500626e-16; // 2^-51: smaller magnitudes count as zero

// A NaN compares false here and so counts as nonzero; it is not dropped along with the tiny
// values.
bool is_zero(double v) { return std::fabs(v) <= c_zero_eps; }

// Column names are at most 122 characters on the system side.
std::string cut_name(const std::string& name) { return name.size() > 122 ? name.substr(0, 122) : name; }

// An index past the storage gives an empty string instead of reading out of range. The log lines
// that use it print the number beside the name, so the place can still be found.
const char* col_name_or_index(const lp_storage& s, uint32_t j) {
    return j < s.get_col_count() ? s.get_col_info(j).get_name().c_str() : "";
}

// The row counterpart of col_name_or_index, with the same empty string for an index past the
// storage.
const char* row_name_or_index(const lp_storage& s, uint32_t i) {
    return i < s.get_row_count() ? s.get_row_info(i).get_name().c_str() : "";
}

// Fills integrality only where a column is not continuous; an all-continuous model passes none.
void finish_integrality(HighsLp& lp) {
    // HiGHS reads an empty integrality_ as a pure LP, so the vector ends either empty or with one
    // entry per column: {continuous, integer, continuous} stays whole, three continuous entries
    // are cleared.
    const bool any = std::any_of(lp.integrality_.begin(), lp.integrality_.end(),
                                 [](HighsVarType t) { return t != HighsVarType::kContinuous; });
    if (!any) lp.integrality_.clear();
}

// Gives a printable name for any index: a missing, empty or out-of-range name becomes the kind and
// the number, such as "column 3", and an unknown index of -1 becomes "row -1".
std::string item_name(const std::vector<std::string>& names, HighsInt k, const char* kind) {
    if (k >= 0 && static_cast<size_t>(k) < names.size() && !names[k].empty()) return names[k];
    return std::string(kind) + " " + std::to_string(k);
}

} // namespace

// Scans costs, offset, matrix and Hessian in that order and returns at the first hit, so a model
// with several bad values reports one. Column and row bounds are not examined, since infinity
// there is the ordinary way to say "no bound".
std::string first_non_finite_value(const HighsModel& model) {
    const HighsLp& lp = model.lp_;
    const auto told = [](const std::string& what, double value) {
        return what + " is " + zt::ssb("%g", value).c_str() + ", not a finite number";
    };
    for (size_t j = 0; j < lp.col_cost_.size(); ++j) {
        if (std::isfinite(lp.col_cost_[j])) continue;
        return told("the cost of column <" + item_name(lp.col_names_, static_cast<HighsInt>(j), "column") + ">",
                    lp.col_cost_[j]);
    }
    if (!std::isfinite(lp.offset_)) return told("the objective offset", lp.offset_);
    const HighsSparseMatrix& a = lp.a_matrix_;
    // The format decides what the outer index v means: a row in a row-wise matrix, otherwise a
    // column. The message swaps major and minor accordingly, so column and row are named correctly
    // for either layout.
    const bool rowwise = a.format_ == MatrixFormat::kRowwise;
    // Written as v + 1 < size so that an empty start_ gives no pass; size() - 1 would wrap around
    // to a huge number. The inner loop also stops at the end of value_, in case the starts promise
    // more entries than there are.
    for (size_t v = 0; v + 1 < a.start_.size(); ++v) {
        for (HighsInt k = a.start_[v]; k < a.start_[v + 1] && static_cast<size_t>(k) < a.value_.size(); ++k) {
            if (std::isfinite(a.value_[k])) continue;
            const HighsInt major = static_cast<HighsInt>(v);
            // A value without a matching index entry is still reported, with -1 as its minor
            // index.
            const HighsInt minor = static_cast<size_t>(k) < a.index_.size() ? a.index_[k] : -1;
            return told("the matrix value of column <" + item_name(lp.col_names_, rowwise ? minor : major, "column") +
                            "> in row <" + item_name(lp.row_names_, rowwise ? major : minor, "row") + ">",
                        a.value_[k]);
        }
    }
    const HighsHessian& q = model.hessian_;
    // Both indices of a Hessian entry are columns, so both names come from col_names_ and no
    // format check is needed.
    for (size_t v = 0; v + 1 < q.start_.size(); ++v) {
        for (HighsInt k = q.start_[v]; k < q.start_[v + 1] && static_cast<size_t>(k) < q.value_.size(); ++k) {
            if (std::isfinite(q.value_[k])) continue;
            const HighsInt other = static_cast<size_t>(k) < q.index_.size() ? q.index_[k] : -1;
            return told("the quadratic objective value of columns <" +
                            item_name(lp.col_names_, static_cast<HighsInt>(v), "column") + "> and <" +
                            item_name(lp.col_names_, other, "column") + ">",
                        q.value_[k]);
        }
    }
    return std::string();
}

// An empty string from first_non_finite_value is the pass signal. The model itself is not changed;
// `source` only labels the log line.
bool model_values_are_numbers(const HighsModel& model, const std::string& source) {
    const std::string fault = first_non_finite_value(model);
    if (fault.empty()) return true;
    log_vevo(level_type::error, "model_values_are_numbers", __LINE__, [&] {
        return zt::ssb("Model <%s>: %s: the model is refused.", source, fault).c_str();
    });
    return false;
}

// Binary becomes plain integer, so its 0 to 1 range has to come from the column's own bounds,
// which the callers copy separately. An unlisted type is treated as continuous.
HighsVarType convert_var_type(zt::lp::var_type type) {
    switch (type) {
    case zt::lp::var_type::floating: return HighsVarType::kContinuous;
    case zt::lp::var_type::integer: return HighsVarType::kInteger;
    case zt::lp::var_type::binary: return HighsVarType::kInteger;
    case zt::lp::var_type::semi: return HighsVarType::kSemiContinuous;
    case zt::lp::var_type::semi_integer: return HighsVarType::kSemiInteger;
    default: return HighsVarType::kContinuous;
    }
}

// Not a full inverse of convert_var_type: a binary column sent to HiGHS and back returns as
// integer, told apart only by its bounds.
zt::lp::var_type convert_hg_var_type(HighsVarType type) {
    switch (type) {
    case HighsVarType::kContinuous: return zt::lp::var_type::floating;
    case HighsVarType::kInteger: return zt::lp::var_type::integer;
    case HighsVarType::kSemiContinuous: return zt::lp::var_type::semi;
    case HighsVarType::kSemiInteger: return zt::lp::var_type::semi_integer;
    default: return zt::lp::var_type::floating;
    }
}

// Works in two stages: header, columns and rows are copied first, then the cells are checked and
// turned into HiGHS's column-wise arrays. The refusals come after the first stage, so on false the
// model already holds data and must not be solved.
bool hg_zt_converter::read_hg_model_from_lp_storage(const lp_storage& storage, HighsModel& model) const {
    HighsLp& lp = model.lp_;
    const size_t n = storage.get_col_count();
    const size_t m = storage.get_row_count();
    lp.num_col_ = static_cast<HighsInt>(n);
    lp.num_row_ = static_cast<HighsInt>(m);
    lp.model_name_ = storage.get_model_name();
    lp.objective_name_ = storage.get_objective_name();
    lp.offset_ = storage.get_objective_offset();
    lp.sense_ = storage.get_maximization() ? ObjSense::kMaximize : ObjSense::kMinimize;

    lp.col_cost_ = storage.get_objective();
    // HiGHS expects one cost per column: a shorter objective is padded with zeros, a longer one is
    // cut to n.
    lp.col_cost_.resize(n, 0.0);

    lp.col_names_.assign(n, std::string());
    lp.col_lower_.assign(n, 0.0);
    lp.col_upper_.assign(n, kHighsInf);
    lp.integrality_.assign(n, HighsVarType::kContinuous);
    for (size_t j = 0; j < n; ++j) {
        const zt::lp::column_info& c = storage.get_col_info(j);
        lp.col_names_[j] = c.get_name().c_str();
        lp.col_lower_[j] = c.get_lower_var_bound();
        lp.col_upper_[j] = c.get_upper_var_bound();
        const HighsVarType t = convert_var_type(c.get_var_type());
        if (t != HighsVarType::kContinuous) lp.integrality_[j] = t;
    }
    // Has to follow the column loop, since it judges the finished types.
    finish_integrality(lp);

    lp.row_names_.assign(m, std::string());
    lp.row_lower_.assign(m, -kHighsInf);
    lp.row_upper_.assign(m, kHighsInf);
    for (size_t i = 0; i < m; ++i) {
        const zt::lp::row_info& r = storage.get_row_info(i);
        lp.row_names_[i] = r.get_name().c_str();
        // The borders alone define the row for HiGHS; the storage's inequality type is not
        // consulted. Equal borders make an equation.
        lp.row_lower_[i] = r.get_left_border();
        lp.row_upper_[i] = r.get_right_border();
    }

    HighsSparseMatrix& a = lp.a_matrix_;
    a.format_ = MatrixFormat::kColwise;
    a.num_col_ = lp.num_col_;
    a.num_row_ = lp.num_row_;
    // A model of columns and bounds alone, without rows or cells, is a model all the same.
    if (n == 0) return false;
    // The storage's quadratic items carry no convention HiGHS's Hessian could be built by: solving the
    // linear part alone would answer another model.
    if (storage.is_objective_quadratic()) {
        log_vevo(level_type::error, __func__, __LINE__, [&storage] {
            return zt::ssb("H-ZT converter: LP storage <%s> has %zu quadratic objective items; a storage is solved "
                           "with a linear objective only: the model is refused (QP files are read by HiGHS's reader, "
                           "vevo.use_zt_reader=false)",
                           storage.get_model_name(), storage.get_objective_quad_count())
                .c_str();
        });
        return false;
    }

    // Sorts a copy, as the storage is const. The order by column, then row is what the rest relies
    // on: repeated cells become neighbours, and the column starts can be written in a single pass.
    std::vector<lp_storage::cell_t> cells(storage.get_cells());
    std::sort(cells.begin(), cells.end(), [](const lp_storage::cell_t& x, const lp_storage::cell_t& y) {
        return x.col != y.col ? x.col < y.col : x.row < y.row;
    });
    // Cells outside the storage and repeated cells never reach HiGHS.
    for (size_t p = 0; p < cells.size(); ++p) {
        const lp_storage::cell_t& c = cells[p];
        // Checked before the cell is used anywhere, because its column later indexes start_ and
        // its row goes straight into index_.
        if (c.row >= m || c.col >= n) {
            log_vevo(level_type::error, __func__, __LINE__, [&c, m, n] {
                return zt::ssb("H-ZT converter: Cell (row %u, col %u) is outside the storage (%zu rows, %zu cols)",
                               c.row, c.col, m, n)
                    .c_str();
            });
            return false;
        }
        // Comparing with the previous cell alone finds every repetition, because equal (row,
        // column) pairs are adjacent after the sort.
        if (p > 0 && cells[p - 1].row == c.row && cells[p - 1].col == c.col) {
            log_vevo(level_type::error, __func__, __LINE__, [&c, &storage] {
                return zt::ssb("H-ZT converter: Repeated cell (row <%s> %u, col <%s> %u) in LP storage",
                               row_name_or_index(storage, c.row), c.row, col_name_or_index(storage, c.col), c.col)
                    .c_str();
            });
            return false;
        }
    }

    const size_t k = cells.size();
    // One start per column plus a closing one: column j owns the positions from start_[j] up to,
    // but not including, start_[j + 1]. The zero fill already gives the right start for the empty
    // columns before the first cell.
    a.start_.assign(n + 1, 0);
    a.index_.assign(k, 0);
    a.value_.assign(k, 0.0);
    size_t last_col = 0;
    for (size_t p = 0; p < k; ++p) {
        const lp_storage::cell_t& c = cells[p];
        a.value_[p] = c.value;
        a.index_[p] = static_cast<HighsInt>(c.row);
        if (p == 0 || c.col != last_col) {
            if (c.col >= n) {
                log_vevo(level_type::warning, __func__, __LINE__, [&c, n] {
                    return zt::ssb("H-ZT converter: New column index is out of range: index %d >= %zd (cols)",
                                   static_cast<int>(c.col), n)
                        .c_str();
                });
                return false;
            }
            // A new column also sets the start of the empty columns skipped since the last one.
            // With 4 columns and cells in columns 1, 1 and 3, p = 0 sets start_[1] = 0, and p = 2
            // sets start_[2] = start_[3] = 2.
            const size_t from = p == 0 ? c.col : last_col + 1;
            for (size_t j = from; j <= c.col; ++j) a.start_[j] = static_cast<HighsInt>(p);
            last_col = c.col;
        }
    }
    // Closes the last used column and gives the empty ones after it zero length; in the example
    // start_[4] = 3, so the starts read 0, 0, 2, 2, 3. Without cells every start stays 0.
    for (size_t j = last_col + 1; j <= n; ++j) a.start_[j] = static_cast<HighsInt>(k);
    for (size_t j = 0; j < n; ++j) {
        // A falling start would mean a column of negative length.
        if (a.start_[j + 1] < a.start_[j]) {
            log_vevo(level_type::error, __func__, __LINE__, [j] {
                return zt::ssb("H-ZT converter: Non-monotonic starts in LP Storage reader (pos = %zd)", j).c_str();
            });
            return false;
        }
    }
    a.ensureColwise();
    return true;
}

// The matrix of the lp_model sets the dimensions; the linked storage, which may be absent or
// smaller, only adds names and types. As in the storage reader, header, columns and rows are
// written before the matrix can be refused.
bool hg_zt_converter::read_hg_model_from_lp_model(const zt::lp::lp_model& model_in, HighsModel& model) const {
    HighsLp& lp = model.lp_;
    const zt::math::sparse_matrix_t<double>& mat = model_in.get_constraint_matrix();
    const size_t n = mat.get_cols();
    const size_t m = mat.get_rows();
    const lp_storage* storage = model_in.get_storage().get();
    lp.num_col_ = static_cast<HighsInt>(n);
    lp.num_row_ = static_cast<HighsInt>(m);
    lp.model_name_ = storage ? storage->get_model_name() : std::string();
    lp.objective_name_ = storage ? storage->get_objective_name() : std::string();
    lp.offset_ = model_in.get_objective_offset();
    lp.sense_ = model_in.get_maximization() ? ObjSense::kMaximize : ObjSense::kMinimize;

    const zt::math::vec_t<double>& cost = model_in.get_objective_vector();
    lp.col_cost_.assign(n, 0.0);
    // A cost vector shorter than the matrix leaves the remaining costs at 0; surplus costs are
    // ignored.
    for (size_t j = 0; j < n && j < cost.get_item_count(); ++j) lp.col_cost_[j] = cost.get(j);

    // Zero counts stand for a missing storage, so the tests j < storage_cols and i < storage_rows
    // below also keep the null pointer from being used.
    const size_t storage_cols = storage ? storage->get_col_count() : 0;
    const size_t storage_rows = storage ? storage->get_row_count() : 0;
    lp.col_names_.assign(n, std::string());
    // Columns beyond the limit vectors keep these defaults, 0 to infinity.
    lp.col_lower_.assign(n, 0.0);
    lp.col_upper_.assign(n, kHighsInf);
    lp.integrality_.assign(n, HighsVarType::kContinuous);
    const zt::math::vec_t<double>& lower = model_in.get_lower_limits();
    const zt::math::vec_t<double>& upper = model_in.get_upper_limits();
    for (size_t j = 0; j < n; ++j) {
        // With 3 storage columns and 5 matrix columns, the last two are named "var_3" and "var_4"
        // and are continuous.
        lp.col_names_[j] = j < storage_cols ? std::string(storage->get_col_info(j).get_name().c_str())
                                            : cut_name(zt::ssb("var_%zd", j).c_str());
        if (j < lower.get_item_count()) lp.col_lower_[j] = lower.get(j);
        if (j < upper.get_item_count()) lp.col_upper_[j] = upper.get(j);
        const zt::lp::var_type vt = j < storage_cols ? storage->get_col_info(j).get_var_type()
                                                     : zt::lp::var_type::floating;
        const HighsVarType t = convert_var_type(vt);
        if (t != HighsVarType::kContinuous) lp.integrality_[j] = t;
    }
    finish_integrality(lp);

    lp.row_names_.assign(m, std::string());
    // Rows beyond the border vectors keep both infinities, which makes them free rows.
    lp.row_lower_.assign(m, -kHighsInf);
    lp.row_upper_.assign(m, kHighsInf);
    const zt::math::vec_t<double>& left = model_in.get_left_border_values();
    const zt::math::vec_t<double>& right = model_in.get_right_border_values();
    for (size_t i = 0; i < m; ++i) {
        lp.row_names_[i] = i < storage_rows ? std::string(storage->get_row_info(i).get_name().c_str())
                                            : cut_name(zt::ssb("row_%zd", i).c_str());
        if (i < left.get_item_count()) lp.row_lower_[i] = left.get(i);
        if (i < right.get_item_count()) lp.row_upper_[i] = right.get(i);
    }

    HighsSparseMatrix& a = lp.a_matrix_;
    a.format_ = MatrixFormat::kColwise;
    a.num_col_ = lp.num_col_;
    a.num_row_ = lp.num_row_;
    const size_t k = mat.get_cell_count();
    // Unlike the storage reader, this one accepts no model without cells, even if it has columns
    // and bounds.
    if (k == 0) return false;
    a.start_.assign(n + 1, 0);
    a.index_.assign(k, 0);
    a.value_.assign(k, 0.0);
    size_t p = 0;
    for (size_t j = 0; j < n; ++j) {
        a.start_[j] = static_cast<HighsInt>(p);
        // Block j holds the entries of column j and e.idx is the row, so the blocks in order
        // already give the column-wise layout without sorting.
        for (const auto& e : mat.get_block(j)) {
            // Writing stops at k while p keeps counting, so blocks holding more entries than the
            // cell count cannot overrun the arrays, and the surplus shows up in the comparison
            // after the loop.
            if (p < k) {
                a.value_[p] = e.value;
                a.index_[p] = static_cast<HighsInt>(e.idx);
            }
            ++p;
        }
    }
    // Fewer entries than announced are refused too, as the arrays would end in zero entries
    // belonging to no column.
    if (p != k) {
        log_vevo(level_type::warning, __func__, __LINE__, [k, p] {
            return zt::ssb("H-ZT converter: Cell count (%zd) != last index (%zd)", k, p).c_str();
        });
        return false;
    }
    a.start_[n] = static_cast<HighsInt>(p);
    return true;
}

namespace {

// A new storage holding the HiGHS LP's header, columns, costs and rows, without cells; null after
// "Input H-model is empty" (logged for `function`) for an LP without columns or costs, or without
// rows when `rows_needed`.
std::shared_ptr<lp_storage> storage_without_cells(const HighsLp& lp, bool rows_needed, const char* function) {
    // A negative dimension is read as 0, so it falls into the empty-model branch instead of
    // turning into a huge size.
    const size_t n = lp.num_col_ > 0 ? static_cast<size_t>(lp.num_col_) : 0;
    const size_t m = lp.num_row_ > 0 ? static_cast<size_t>(lp.num_row_) : 0;
    // Only the cost vector's length is tested here; the column and row bounds must have n and m
    // entries, since the loops below index them directly.
    if (n == 0 || (rows_needed && m == 0) || lp.col_cost_.size() < n) {
        log_vevo(level_type::error, function, __LINE__, [] { return "Input H-model is empty"; });
        return nullptr;
    }
    auto storage = std::make_shared<lp_storage>();
    storage->set_model_name(lp.model_name_);
    storage->set_objective_name(lp.objective_name_);
    storage->set_maximization(lp.sense_ == ObjSense::kMaximize);
    storage->set_objective_offset(lp.offset_);
    // Presolved models and models read by HiGHS itself carry no names: generated ones stand in.
    const bool col_names = lp.col_names_.size() >= n;
    // Names are used only when the list covers every row, as for columns; a shorter list is
    // ignored as a whole and all rows get generated names.
    const bool row_names = lp.row_names_.size() >= m;

    std::vector<zt::lp::column_info>& cols = storage->get_col_infos();
    std::vector<zt::lp::row_info>& rows = storage->get_row_infos();
    cols.reserve(n);
    rows.reserve(m);
    // An LP without integer columns usually has an empty integrality_; the columns then stay
    // floating as created.
    const bool typed = lp.integrality_.size() == n;
    for (size_t j = 0; j < n; ++j) {
        const std::string name = col_names ? cut_name(lp.col_names_[j]) : std::string(zt::ssb("var_%zd", j).c_str());
        cols.emplace_back(zt::lp::name_t(name), 0.0, zt::lp::c_infinity, zt::lp::c_unknown_var_block,
                          zt::lp::var_type::floating);
        zt::lp::column_info& c = cols.back();
        c.set_lower_var_bound(lp.col_lower_[j]);
        c.set_upper_var_bound(lp.col_upper_[j]);
        if (typed) c.set_var_type(convert_hg_var_type(lp.integrality_[j]));
        storage->add_objective_item(j, lp.col_cost_[j]);
    }
    for (size_t i = 0; i < m; ++i) {
        const std::string name = row_names ? cut_name(lp.row_names_[i]) : std::string(zt::ssb("row_%zd", i).c_str());
        // The type starts as unknown because it follows from the borders;
        // create_ineq_type_by_borders settles it once all rows have theirs.
        rows.emplace_back(zt::lp::name_t(name), zt::lp::ineq_type::unknown, -zt::lp::c_infinity, zt::lp::c_infinity);
        rows.back().set_borders(lp.row_lower_[i], lp.row_upper_[i]);
    }

    // The limits start reversed so that the first matrix entry replaces both; range() then widens
    // them over the rest.
    double min_v = std::numeric_limits<double>::infinity();
    double max_v = -std::numeric_limits<double>::infinity();
    lp.a_matrix_.range(min_v, max_v);
    storage->set_variable_min(min_v);
    storage->set_variable_max(max_v);
    storage->create_ineq_type_by_borders();
    return storage;
}

} // namespace

// The order matters: the storage is built without cells, the model is initialised from it with a
// placeholder cell, both are emptied, and then matrix and storage are filled side by side. A false
// after that point leaves `out` already overwritten.
bool hg_zt_converter::convert_to_lp_model(const HighsModel& model, zt::lp::lp_model& out) const {
    const HighsLp& lp = model.lp_;
    const std::shared_ptr<lp_storage> storage = storage_without_cells(lp, true, __func__);
    if (!storage) return false;
    // The casts cannot meet a negative number: storage_without_cells has returned null for a model
    // without positive counts.
    const size_t n = static_cast<size_t>(lp.num_col_);
    const size_t m = static_cast<size_t>(lp.num_row_);

    const HighsSparseMatrix& a = lp.a_matrix_;
    const size_t k = static_cast<size_t>(a.numNz());
    storage->add_cell(0, 0, 1.0); // init_from_storage refuses a storage without cells
    out.init_from_storage(storage, false);
    zt::math::sparse_matrix_t<double>& mat = out.constraint_matrix();
    // Matrix and storage are both cleared to remove the placeholder; left in either, it would add
    // a coefficient of 1 at row 0, column 0.
    mat.clear();
    storage->clear_cells();
    // An upper bound, as entries outside the rows and zero entries are skipped below.
    mat.set_initial_cell_count(k);
    // Reads start_ as column starts, so the HiGHS matrix has to be column-wise.
    for (size_t j = 0; j < n && j + 1 < a.start_.size(); ++j) {
        for (HighsInt q = a.start_[j]; q < a.start_[j + 1]; ++q) {
            const HighsInt r = a.index_[q];
            const double v = a.value_[q];
            if (r < 0 || static_cast<size_t>(r) >= m) continue; // never outside the matrix's rows
            if (!is_zero(v)) mat.load_cell(static_cast<uint64_t>(r), j, v);
            storage->add_cell(static_cast<size_t>(r), j, v);
        }
    }
    // load_cell only supplies column data; the mesh is rebuilt once after the last cell, before
    // the matrix is ready for use.
    if (!mat.rebuild_mesh_from_column_data()) {
        log_vevo(level_type::warning, __func__, __LINE__, [&lp] {
            return zt::ssb("Error in rebuild constraint matrix mesh from model <%s>", lp.model_name_).c_str();
        });
        return false;
    }
    return storage->validate_data();
}

// Takes the same header, columns and rows as convert_to_lp_model but needs neither an lp_model nor
// a placeholder cell, and accepts a model without rows. The matrix must be column-wise here as
// well.
std::shared_ptr<lp_storage> hg_zt_converter::convert_to_lp_storage(const HighsModel& model) const {
    const HighsLp& lp = model.lp_;
    const std::shared_ptr<lp_storage> storage = storage_without_cells(lp, false, __func__);
    if (!storage) return nullptr;
    // The storage keeps the entries inside its rows and columns whose magnitude is above 2^-51.
    const HighsSparseMatrix& a = lp.a_matrix_;
    for (size_t j = 0; j < storage->get_col_count() && j + 1 < a.start_.size(); ++j) {
        for (HighsInt q = a.start_[j]; q < a.start_[j + 1]; ++q) {
            // The sign is tested before the cast, which would turn -1 into an enormous row number.
            if (a.index_[q] >= 0) storage->add_cell(static_cast<size_t>(a.index_[q]), j, a.value_[q]);
        }
    }
    // The answer does not decide the result: null means an empty input model, not a failed
    // validation.
    storage->validate_data();
    return storage;
}

// Carries over the column values only; row values and duals stay as clear() leaves them. The
// target is cleared first, so after a false it holds no earlier solution.
bool hg_zt_converter::convert_to_hg_solution(const zt::lp::lp_solution& solution, HighsSolution& hg) const {
    hg.clear();
    const zt::math::vec_t<double>& x = solution.get_full_x();
    if (x.get_item_count() == 0) {
        log_vevo(level_type::warning, __func__, __LINE__, [] { return "Input LP solution is empty."; });
        return false;
    }
    hg.col_value.assign(x.get_data(), x.get_data() + x.get_item_count());
    hg.value_valid = true;
    return true;
}

// The solution is untouched when the input is empty. Values are copied by position, so column j of
// HiGHS must be column j of the receiving model.
bool hg_zt_converter::convert_to_lp_solution(const HighsSolution& hg, zt::lp::lp_solution& solution) const {
    if (hg.col_value.empty()) {
        log_vevo(level_type::warning, __func__, __LINE__, [] { return "Input H-solution is empty."; });
        return false;
    }
    zt::math::vec_t<double> x(hg.col_value.size(), 0.0);
    for (size_t j = 0; j < hg.col_value.size(); ++j) x.set(j, hg.col_value[j]);
    solution.set_full_x(x);
    // HighsSolution carries no objective value, so 0.0 is only a filler; a caller that needs the
    // objective has to set it afterwards.
    solution.set_objective_value(0.0);
    return true;
}

} // namespace linhg
