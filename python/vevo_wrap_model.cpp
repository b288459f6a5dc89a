// Boundary checks, model passing, model editing and the plain forwarders of vevo.LinearSolver.
#include "python/vevo_solver.h"

#include <cmath>
#include <cstdio>

namespace zt::pyb::vevo {

namespace {

// This is the string get_vevo_version hands to Python. It is fixed here and is not asked of HiGHS.
constexpr const char* vevo_version = "1.1.115";

// Optional arrays (integrality codes): empty means none.
const HighsInt* optional_data(const i32_array& a) { return a.size() == 0 ? nullptr : a.data(); }

// The starts of a pointer-form matrix are read per column (column-wise) or per row (otherwise).
int32_t start_count(int32_t format, int32_t num_col, int32_t num_row) {
    // Whatever is not kRowwise counts as column-wise here, an unknown code included. With 3
    // columns and 2 rows the answer is 2 for kRowwise and 3 for the rest.
    return format == static_cast<int32_t>(MatrixFormat::kRowwise) ? num_row : num_col;
}

} // namespace

// Throws without exception, so callers need no else branch and may rely on the size after the
// test. Python sees a ValueError, unlike the refuses_* helpers below, which log a line and let the
// method return kError.
[[noreturn]] void size_error(const char* method, const char* arg, int64_t expected, int64_t given) {
    char buf[256];
    // snprintf cuts the text at the buffer's end, so a long argument name shortens the message and
    // does not overrun it. The casts make the 64-bit counts match %lld on platforms where int64_t
    // is a plain long.
    std::snprintf(buf, sizeof buf, "%s: argument <%s> must hold %lld elements, %lld given", method, arg,
                  static_cast<long long>(expected), static_cast<long long>(given));
    throw py::value_error(buf);
}

// Zero passes. Run this before a count is cast to size_t: there -1 would turn into a huge length,
// and the loops over p[0..n) would run far past the array.
void check_count(const char* method, const char* arg, int32_t count) {
    if (count >= 0) return;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s: argument <%s> must not be negative, %d given", method, arg, count);
    throw py::value_error(buf);
}

// Compares the total number of elements and not the shape: where 6 are expected, a 2 by 3 array
// passes as well as a flat one. The size must match exactly, so a longer array is refused too.
void check_size(const char* method, const char* arg, const py::array& a, int64_t expected) {
    if (static_cast<int64_t>(a.size()) != expected) size_error(method, arg, expected, a.size());
}

// Tests the half-open range [0, bound) and throws at the first entry outside it. Duplicates and
// order are not looked at. With n equal to 0 the pointer is never read, so an empty array passes
// for every bound; with bound 0 every entry is refused.
void check_indices(const char* method, const char* arg, const int32_t* p, size_t n, int64_t bound) {
    for (size_t k = 0; k < n; ++k) {
        // The bound is 64-bit, so callers can pass a count plus one even when the count is the
        // largest int32_t; the 32-bit index is widened for the comparison.
        if (p[k] < 0 || p[k] >= bound) {
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s: argument <%s> holds index %d at position %lld, outside [0, %lld)",
                          method, arg, p[k], static_cast<long long>(k), static_cast<long long>(bound));
            throw py::value_error(buf);
        }
    }
}

// Takes the length from the array itself. Where a method also receives a separate count,
// check_size has to tie the two together, since HiGHS is given the count and the bare pointer.
void check_indices(const char* method, const char* arg, const i32_array& a, int64_t bound) {
    check_indices(method, arg, a.data(), static_cast<size_t>(a.size()), bound);
}

namespace {

// The LP part of the pointer forms: what HiGHS reads for the given counts and format. The matrix
// arrays are read only when there are entries, the integrality codes only when given.
void check_lp_pointers(int32_t num_col, int32_t num_row, int32_t num_nz, int32_t a_format, const f64_array& col_cost,
                       const f64_array& col_lower, const f64_array& col_upper, const f64_array& row_lower,
                       const f64_array& row_upper, const i32_array& a_start, const i32_array& a_index,
                       const f64_array& a_value, const i32_array& integrality) {
    // The LP and the full model pointer forms share this check, and both report under the name
    // passModel.
    const char* m = "passModel";
    // The counts come first: the callers later cast num_col and num_nz to size_t for the NaN scan
    // and rely on them not being negative.
    check_count(m, "num_col", num_col);
    check_count(m, "num_row", num_row);
    check_count(m, "num_nz", num_nz);
    check_size(m, "col_cost", col_cost, num_col);
    check_size(m, "col_lower", col_lower, num_col);
    check_size(m, "col_upper", col_upper, num_col);
    check_size(m, "row_lower", row_lower, num_row);
    check_size(m, "row_upper", row_upper, num_row);
    if (num_nz > 0) {
        // The pointer form has one start per vector and no closing one; num_nz marks the end of
        // the last vector. For 3 columns and 5 entries, starts 0, 2, 4 give the last column the
        // entries 4 up to 5. The record form in check_matrix_record needs the closing start as
        // well.
        check_size(m, "a_start", a_start, start_count(a_format, num_col, num_row));
        check_size(m, "a_index", a_index, num_nz);
        check_size(m, "a_value", a_value, num_nz);
        // Starts are positions in [0, num_nz]; indices name a row (column-wise) or a column.
        check_indices(m, "a_start", a_start, int64_t{num_nz} + 1);
        // The index bound is the opposite dimension to the one that sets the number of starts:
        // with 3 columns and 2 rows, row-wise indices must lie in [0, 3) and column-wise ones in
        // [0, 2).
        const bool rowwise = a_format == static_cast<int32_t>(MatrixFormat::kRowwise);
        check_indices(m, "a_index", a_index, rowwise ? num_col : num_row);
    }
    // An empty array passes and later reaches HiGHS as a null pointer through optional_data; a
    // partly filled one is refused.
    if (integrality.size() != 0) check_size(m, "integrality", integrality, num_col);
}

} // namespace

namespace {

// A compressed matrix of `num_vec` vectors over `minor` indices: `num_vec` + 1 starts within the
// entry count the last start gives, and that many indices in [0, minor) and values.
void check_matrix_record(const char* method, const char* start_arg, const char* index_arg, const char* value_arg,
                         const std::vector<HighsInt>& start, const std::vector<HighsInt>& index,
                         const std::vector<double>& value, HighsInt num_vec, HighsInt minor) {
    // Longer vectors are accepted, as just the leading part is described by the counts. The cast
    // is made before the addition, so the sum cannot overflow HighsInt. num_vec must already be
    // known not to be negative, which both callers ensure with check_count.
    if (start.size() < static_cast<size_t>(num_vec) + 1)
        size_error(method, start_arg, int64_t{num_vec} + 1, start.size());
    // Reading this element is what the size test above makes possible. For num_vec 2 and starts 0,
    // 2, 5 it gives num_nz 5.
    const HighsInt num_nz = start[num_vec];
    // Also proves num_nz itself: were the last start -1, the bound would be 0 and no start could
    // pass. The size_t casts of num_nz below depend on that. With num_nz 5 the starts may be 0 to
    // 5, where 5 belongs to an empty vector at the end or to the closing start.
    check_indices(method, start_arg, start.data(), static_cast<size_t>(num_vec) + 1, int64_t{num_nz} + 1);
    if (index.size() < static_cast<size_t>(num_nz)) size_error(method, index_arg, num_nz, index.size());
    if (value.size() < static_cast<size_t>(num_nz)) size_error(method, value_arg, num_nz, value.size());
    // Only the first num_nz indices are tested; surplus elements behind them are not looked at.
    check_indices(method, index_arg, index.data(), static_cast<size_t>(num_nz), minor);
}

// An LP record's arrays against its own counts. HiGHS would check most of them itself, but only
// after taking the record in, and it reads the integrality codes and names per column and row
// whenever they are present.
void check_lp_record(const char* method, const HighsLp& lp) {
    // Negative counts must be out before the matrix check, which casts the number of vectors to
    // size_t.
    check_count(method, "num_col_", lp.num_col_);
    check_count(method, "num_row_", lp.num_row_);
    // Compared as 64-bit signed numbers, so that neither side is narrowed or turned unsigned.
    const auto exact_size = [method](const char* arg, size_t size, HighsInt expected) {
        if (static_cast<int64_t>(size) != expected) size_error(method, arg, expected, size);
    };
    // Absent data is an empty vector and passes for any count; once something is there, it must
    // cover every column or row.
    const auto optional_size = [method](const char* arg, size_t size, HighsInt expected) {
        if (size != 0 && static_cast<int64_t>(size) != expected) size_error(method, arg, expected, size);
    };
    exact_size("col_cost_", lp.col_cost_.size(), lp.num_col_);
    exact_size("col_lower_", lp.col_lower_.size(), lp.num_col_);
    exact_size("col_upper_", lp.col_upper_.size(), lp.num_col_);
    exact_size("row_lower_", lp.row_lower_.size(), lp.num_row_);
    exact_size("row_upper_", lp.row_upper_.size(), lp.num_row_);
    optional_size("integrality_", lp.integrality_.size(), lp.num_col_);
    optional_size("col_names_", lp.col_names_.size(), lp.num_col_);
    optional_size("row_names_", lp.row_names_.size(), lp.num_row_);
    // HiGHS ignores the matrix of a model without columns or rows, and refuses other formats itself.
    const HighsSparseMatrix& a = lp.a_matrix_;
    // Leaving here lets a record with no columns or no rows keep empty starts, which
    // check_matrix_record would refuse because it wants at least one.
    if (lp.num_col_ == 0 || lp.num_row_ == 0) return;
    if (a.format_ != MatrixFormat::kColwise && a.format_ != MatrixFormat::kRowwise) return;
    // Vectors and indices trade places with the format: 3 columns and 2 rows stored row-wise need
    // 3 starts, for 2 vectors, and indices below 3.
    const bool rowwise = a.format_ == MatrixFormat::kRowwise;
    check_matrix_record(method, "a_matrix_.start_", "a_matrix_.index_", "a_matrix_.value_", a.start_,
                        a.index_, a.value_, rowwise ? lp.num_row_ : lp.num_col_,
                        rowwise ? lp.num_col_ : lp.num_row_);
}

// The matrix is square, so dim_ serves both as the number of vectors and as the index bound. A
// model without a quadratic part has dim_ 0 and passes with empty arrays.
void check_hessian_record(const char* method, const HighsHessian& q) {
    check_count(method, "dim_", q.dim_);
    if (q.dim_ > 0)
        check_matrix_record(method, "start_", "index_", "value_", q.start_, q.index_, q.value_, q.dim_, q.dim_);
}

// HiGHS takes NaN costs, matrix and Hessian values in and solves with them (a NaN matrix or Hessian
// value silently as 0): a call that hands one over is refused as HiGHS refuses a NaN bound, with an
// error line of its log naming the argument and the position, and kError. True when refused.
bool refuses_nan(Highs& h, const char* method, const char* arg, const double* p, size_t n) {
    // Stops at the first NaN, so a call logs one line however many there are. With n equal to 0
    // nothing is read and the answer is false.
    for (size_t k = 0; k < n; ++k) {
        if (!std::isnan(p[k])) continue;
        // The line goes out under this solver's own log options, so the user's log settings apply
        // to it as they do to lines of HiGHS.
        highsLogUser(h.getOptions().log_options, HighsLogType::kError,
                     "%s: argument <%s> holds NaN at position %lld: refused\n", method, arg, static_cast<long long>(k));
        return true;
    }
    return false;
}

bool refuses_nan(Highs& h, const char* method, const char* arg, const std::vector<double>& v) {
    return refuses_nan(h, method, arg, v.data(), v.size());
}

// The address of the by-value parameter serves as an array of one element, which lives until the
// scan returns. The logged position is therefore 0.
bool refuses_nan(Highs& h, const char* method, const char* arg, double v) { return refuses_nan(h, method, arg, &v, 1); }

// An objective offset is refused when it is not a finite number too: HiGHS took an infinite one in
// and answered an optimum whose objective is NaN.
bool refuses_offset(Highs& h, const char* method, const char* arg, double offset) {
    // NaN has to be sorted out first: below, a number that is not finite can only be an infinity,
    // and its sign alone picks the word in the message.
    if (refuses_nan(h, method, arg, offset)) return true;
    if (std::isfinite(offset)) return false;
    highsLogUser(h.getOptions().log_options, HighsLogType::kError,
                 "%s: argument <%s> holds %s, not a finite number: refused\n", method, arg, offset > 0 ? "inf" : "-inf");
    return true;
}

// A cost is refused when it is not a finite number too, as a model file holding one is refused on
// both roads and by readModel: HiGHS took an infinite cost in and solved with its column fixed, or
// ended Unknown. A cost of 1e20 or more that is finite is taken (infinite_cost decides how it is
// solved), as in a file.
bool refuses_cost(Highs& h, const char* method, const char* arg, const double* p, size_t n) {
    // The whole array is scanned for NaN before any infinity is looked for, so the reported
    // position is not always the first bad one: costs 1, inf, NaN are refused for the NaN at
    // position 2 and not for the inf at position 1.
    if (refuses_nan(h, method, arg, p, n)) return true;
    for (size_t k = 0; k < n; ++k) {
        // Both infinities are refused, whatever the sense of the objective. No NaN can be left at
        // this point, so the sign test in the message is enough.
        if (std::isfinite(p[k])) continue;
        highsLogUser(h.getOptions().log_options, HighsLogType::kError,
                     "%s: argument <%s> holds %s at position %lld, not a finite number: refused\n", method, arg,
                     p[k] > 0 ? "inf" : "-inf", static_cast<long long>(k));
        return true;
    }
    return false;
}

bool refuses_cost(Highs& h, const char* method, const char* arg, const std::vector<double>& v) {
    return refuses_cost(h, method, arg, v.data(), v.size());
}

// The numbers of an LP record: costs, offset and matrix values.
bool lp_refuses_nan(Highs& h, const char* method, const HighsLp& lp) {
    // The || chain ends at the first refusal, which keeps it to one log line per call. Matrix
    // values are tested for NaN alone, and over the whole vector, including elements beyond the
    // last start.
    return refuses_cost(h, method, "col_cost_", lp.col_cost_) || refuses_offset(h, method, "offset_", lp.offset_) ||
           refuses_nan(h, method, "a_matrix_.value_", lp.a_matrix_.value_);
}

} // namespace

// Follows the pattern of the other model calls: wrong counts, sizes or indices raise ValueError
// first, then bad numbers are logged and answered with kError. HiGHS is called only after both, so
// a refused call leaves the solver's model as it was.
HighsStatus vevo_passModel(Highs& h, const HighsModel& model) {
    check_lp_record("passModel", model.lp_);
    check_hessian_record("passModel", model.hessian_);
    if (lp_refuses_nan(h, "passModel", model.lp_) || refuses_nan(h, "passModel", "hessian_.value_", model.hessian_.value_))
        return HighsStatus::kError;
    // The explicit copy is what HiGHS takes over; the caller's record stays intact and can be
    // edited or passed again.
    return h.passModel(HighsModel(model));
}

HighsStatus vevo_passModelPointers(Highs& h, int32_t num_col, int32_t num_row, int32_t num_nz, int32_t q_num_nz,
                                   int32_t a_format, int32_t q_format, int32_t sense, double offset,
                                   const f64_array& col_cost, const f64_array& col_lower, const f64_array& col_upper,
                                   const f64_array& row_lower, const f64_array& row_upper, const i32_array& a_start,
                                   const i32_array& a_index, const f64_array& a_value, const i32_array& q_start,
                                   const i32_array& q_index, const f64_array& q_value, const i32_array& integrality) {
    const char* m = "passModel";
    check_lp_pointers(num_col, num_row, num_nz, a_format, col_cost, col_lower, col_upper, row_lower, row_upper,
                      a_start, a_index, a_value, integrality);
    // The LP arrays are checked by now, so num_col is a valid count and can be used as the
    // Hessian's dimension below.
    check_count(m, "q_num_nz", q_num_nz);
    // Without Hessian entries its three arrays are not examined and may be empty. With entries
    // there is one start per column, and the end of the last column comes from q_num_nz, as for
    // the LP matrix.
    if (q_num_nz > 0) {
        check_size(m, "q_start", q_start, num_col);
        check_size(m, "q_index", q_index, q_num_nz);
        check_size(m, "q_value", q_value, q_num_nz);
        check_indices(m, "q_start", q_start, int64_t{q_num_nz} + 1);
        check_indices(m, "q_index", q_index, num_col);
    }
    // These scans read as many elements as the counts say, which is sound only after the size
    // checks above. The matrix and Hessian values are scanned under the same conditions under
    // which their sizes were compared.
    if (refuses_cost(h, m, "col_cost", col_cost.data(), static_cast<size_t>(num_col)) || refuses_offset(h, m, "offset", offset) ||
        (num_nz > 0 && refuses_nan(h, m, "a_value", a_value.data(), static_cast<size_t>(num_nz))) ||
        (q_num_nz > 0 && refuses_nan(h, m, "q_value", q_value.data(), static_cast<size_t>(q_num_nz))))
        return HighsStatus::kError;
    return h.passModel(num_col, num_row, num_nz, q_num_nz, a_format, q_format, sense, offset, col_cost.data(),
                       col_lower.data(), col_upper.data(), row_lower.data(), row_upper.data(), a_start.data(),
                       a_index.data(), a_value.data(), q_start.data(), q_index.data(), q_value.data(),
                       optional_data(integrality));
}

// Errors and log lines carry the name passModel, as in the form that takes a whole HighsModel.
HighsStatus vevo_passLp(Highs& h, const HighsLp& lp) {
    check_lp_record("passModel", lp);
    if (lp_refuses_nan(h, "passModel", lp)) return HighsStatus::kError;
    return h.passModel(HighsLp(lp));
}

HighsStatus vevo_passLpPointers(Highs& h, int32_t num_col, int32_t num_row, int32_t num_nz, int32_t a_format,
                                int32_t sense, double offset, const f64_array& col_cost, const f64_array& col_lower,
                                const f64_array& col_upper, const f64_array& row_lower, const f64_array& row_upper,
                                const i32_array& a_start, const i32_array& a_index, const f64_array& a_value,
                                const i32_array& integrality) {
    check_lp_pointers(num_col, num_row, num_nz, a_format, col_cost, col_lower, col_upper, row_lower, row_upper,
                      a_start, a_index, a_value, integrality);
    const char* m = "passModel";
    // The same tests in the same order as in the form with a Hessian, so a given LP is refused
    // with the same message through either one.
    if (refuses_cost(h, m, "col_cost", col_cost.data(), static_cast<size_t>(num_col)) || refuses_offset(h, m, "offset", offset) ||
        (num_nz > 0 && refuses_nan(h, m, "a_value", a_value.data(), static_cast<size_t>(num_nz))))
        return HighsStatus::kError;
    return h.passModel(num_col, num_row, num_nz, a_format, sense, offset, col_cost.data(), col_lower.data(),
                       col_upper.data(), row_lower.data(), row_upper.data(), a_start.data(), a_index.data(),
                       a_value.data(), optional_data(integrality));
}

// Checks the Hessian against its own dim_; the columns of the model held by the solver are not
// consulted here.
HighsStatus vevo_passHessian(Highs& h, const HighsHessian& hessian) {
    check_hessian_record("passHessian", hessian);
    if (refuses_nan(h, "passHessian", "value_", hessian.value_)) return HighsStatus::kError;
    return h.passHessian(HighsHessian(hessian));
}

HighsStatus vevo_passHessianPointers(Highs& h, int32_t dim, int32_t num_nz, int32_t format, const i32_array& start,
                                     const i32_array& index, const f64_array& value) {
    const char* m = "passHessian";
    check_count(m, "dim", dim);
    check_count(m, "num_nz", num_nz);
    // With dim 0 the starts are not looked at and may have any length.
    if (dim > 0) check_size(m, "start", start, dim);
    // Unlike the Hessian part of passModel, these sizes are compared even when num_nz is 0, so
    // index and value must then be empty.
    check_size(m, "index", index, num_nz);
    check_size(m, "value", value, num_nz);
    if (dim > 0) check_indices(m, "start", start, int64_t{num_nz} + 1);
    // For dim 0 the bound is 0, so a call that gives entries for an empty matrix raises ValueError
    // here.
    check_indices(m, "index", index, dim);
    if (refuses_nan(h, m, "value", value.data(), static_cast<size_t>(num_nz))) return HighsStatus::kError;
    return h.passHessian(dim, num_nz, format, start.data(), index.data(), value.data());
}

HighsStatus vevo_addLinearObjective(Highs& h, const HighsLinearObjective& objective) {
    const char* m = "addLinearObjective";
    // The fields are tested in this order and the first bad one is named. The weight and the
    // tolerances are refused only for NaN, while the offset and the coefficients must be finite.
    if (refuses_nan(h, m, "weight", objective.weight) || refuses_offset(h, m, "offset", objective.offset) ||
        refuses_cost(h, m, "coefficients", objective.coefficients) ||
        refuses_nan(h, m, "abs_tolerance", objective.abs_tolerance) ||
        refuses_nan(h, m, "rel_tolerance", objective.rel_tolerance))
        return HighsStatus::kError;
    return h.addLinearObjective(objective, -1);
}

// The two parameters act as arrays of length one, so a single variable takes the same HiGHS call
// as addVars.
HighsStatus vevo_addVar(Highs& h, double lower, double upper) { return h.addVars(1, &lower, &upper); }

// Bounds get no NaN scan here or in the other methods that take them, because HiGHS refuses a NaN
// bound itself. Infinite bounds are legal and mean that the side is open.
HighsStatus vevo_addVars(Highs& h, int32_t count, const f64_array& lower, const f64_array& upper) {
    check_count("addVars", "count", count);
    check_size("addVars", "lower", lower, count);
    check_size("addVars", "upper", upper, count);
    return h.addVars(count, lower.data(), upper.data());
}

HighsStatus vevo_addCol(Highs& h, double cost, double lower, double upper, int32_t num_nz, const i32_array& index,
                        const f64_array& value) {
    check_count("addCol", "num_nz", num_nz);
    check_size("addCol", "indices", index, num_nz);
    check_size("addCol", "values", value, num_nz);
    // The single cost goes through the array test as one element. value.size() equals num_nz here,
    // as check_size has just shown.
    if (refuses_cost(h, "addCol", "cost", &cost, 1) || refuses_nan(h, "addCol", "values", value.data(), value.size()))
        return HighsStatus::kError;
    return h.addCol(cost, lower, upper, num_nz, index.data(), value.data());
}

HighsStatus vevo_addCols(Highs& h, int32_t count, const f64_array& cost, const f64_array& lower,
                         const f64_array& upper, int32_t num_nz, const i32_array& start, const i32_array& index,
                         const f64_array& value) {
    const char* m = "addCols";
    check_count(m, "count", count);
    check_count(m, "num_nz", num_nz);
    check_size(m, "costs", cost, count);
    check_size(m, "lower", lower, count);
    check_size(m, "upper", upper, count);
    // Starts are needed only when there are entries: 4 new columns with num_nz 0 may come with an
    // empty array. Otherwise there is one per new column, without a closing start.
    if (num_nz > 0) check_size(m, "starts", start, count);
    check_size(m, "indices", index, num_nz);
    check_size(m, "values", value, num_nz);
    if (refuses_cost(h, m, "costs", cost.data(), cost.size()) || refuses_nan(h, m, "values", value.data(), value.size()))
        return HighsStatus::kError;
    return h.addCols(count, cost.data(), lower.data(), upper.data(), num_nz, start.data(), index.data(),
                     value.data());
}

HighsStatus vevo_addRow(Highs& h, double lower, double upper, int32_t num_nz, const i32_array& index,
                        const f64_array& value) {
    check_count("addRow", "num_nz", num_nz);
    check_size("addRow", "indices", index, num_nz);
    check_size("addRow", "values", value, num_nz);
    // A row has no cost, so the coefficients are the only numbers to scan; the two bounds are left
    // to HiGHS.
    if (refuses_nan(h, "addRow", "values", value.data(), value.size())) return HighsStatus::kError;
    return h.addRow(lower, upper, num_nz, index.data(), value.data());
}

HighsStatus vevo_addRows(Highs& h, int32_t count, const f64_array& lower, const f64_array& upper, int32_t num_nz,
                         const i32_array& start, const i32_array& index, const f64_array& value) {
    const char* m = "addRows";
    check_count(m, "count", count);
    check_count(m, "num_nz", num_nz);
    check_size(m, "lower", lower, count);
    check_size(m, "upper", upper, count);
    // One start per new row, and num_nz ends the last one. For 2 rows and 3 entries, starts 0, 2
    // give the second row the single entry at position 2.
    if (num_nz > 0) check_size(m, "starts", start, count);
    check_size(m, "indices", index, num_nz);
    check_size(m, "values", value, num_nz);
    if (refuses_nan(h, m, "values", value.data(), value.size())) return HighsStatus::kError;
    return h.addRows(count, lower.data(), upper.data(), num_nz, start.data(), index.data(), value.data());
}

HighsStatus vevo_changeColsCost(Highs& h, int32_t count, const i32_array& index, const f64_array& cost) {
    check_count("changeColsCost", "count", count);
    // Index and cost are parallel arrays: entry k sets the cost of column index[k]. Both must
    // match count, since HiGHS receives bare pointers.
    check_size("changeColsCost", "indices", index, count);
    check_size("changeColsCost", "costs", cost, count);
    if (refuses_cost(h, "changeColsCost", "costs", cost.data(), cost.size())) return HighsStatus::kError;
    return h.changeColsCost(count, index.data(), cost.data());
}

HighsStatus vevo_changeColCost(Highs& h, int32_t col, double cost) {
    if (refuses_cost(h, "changeColCost", "cost", &cost, 1)) return HighsStatus::kError;
    return h.changeColCost(col, cost);
}

HighsStatus vevo_changeCoeff(Highs& h, int32_t row, int32_t col, double value) {
    // Only NaN is stopped here; an infinite coefficient goes on to HiGHS, unlike an infinite cost.
    if (refuses_nan(h, "changeCoeff", "value", value)) return HighsStatus::kError;
    return h.changeCoeff(row, col, value);
}

HighsStatus vevo_changeObjectiveOffset(Highs& h, double offset) {
    // Held to the same rule as the offset of a passed model, so editing cannot bring in a value
    // that passModel would refuse.
    if (refuses_offset(h, "changeObjectiveOffset", "offset", offset)) return HighsStatus::kError;
    return h.changeObjectiveOffset(offset);
}

HighsStatus vevo_changeColsBounds(Highs& h, int32_t count, const i32_array& index, const f64_array& lower,
                                  const f64_array& upper) {
    check_count("changeColsBounds", "count", count);
    check_size("changeColsBounds", "indices", index, count);
    check_size("changeColsBounds", "lower", lower, count);
    check_size("changeColsBounds", "upper", upper, count);
    return h.changeColsBounds(count, index.data(), lower.data(), upper.data());
}

HighsStatus vevo_changeColsIntegrality(Highs& h, int32_t count, const i32_array& index, const u8_array& types) {
    check_count("changeColsIntegrality", "count", count);
    check_size("changeColsIntegrality", "indices", index, count);
    check_size("changeColsIntegrality", "types", types, count);
    // The cast reads the bytes in place without a copy. It depends on HighsVarType having uint8_t
    // as its underlying type, so that one array element is one code.
    return h.changeColsIntegrality(count, index.data(), reinterpret_cast<const HighsVarType*>(types.data()));
}

HighsStatus vevo_deleteCols(Highs& h, int32_t count, const i32_array& index) {
    check_count("deleteCols", "count", count);
    // index lists count columns one by one; it is not a mask over all columns, which would need
    // one element per column of the model.
    check_size("deleteCols", "indices", index, count);
    return h.deleteCols(count, index.data());
}

HighsStatus vevo_deleteRows(Highs& h, int32_t count, const i32_array& index) {
    check_count("deleteRows", "count", count);
    check_size("deleteRows", "indices", index, count);
    return h.deleteRows(count, index.data());
}

std::string get_vevo_version() { return vevo_version; }

HighsModelStatus vevo_getModelStatus(const Highs& h) { return h.getModelStatus(); }

// The argument list selects the HiGHS overload: this one passes a basis along, while
// vevo_mipPostsolve below passes the solution alone.
HighsStatus vevo_postsolve(Highs& h, const HighsSolution& solution, const HighsBasis& basis) {
    return h.postsolve(solution, basis);
}

HighsStatus vevo_mipPostsolve(Highs& h, const HighsSolution& solution) { return h.postsolve(solution); }

HighsStatus vevo_writeSolution(Highs& h, const std::string& file, int32_t style) {
    return h.writeSolution(file, style);
}

// The false turns off the HiGHS mode that reports only options differing from their defaults, so
// the file lists the unchanged ones too.
HighsStatus vevo_writeOptions(Highs& h, const std::string& file) { return h.writeOptions(file, false); }

} // namespace zt::pyb::vevo
