// Query wrappers of vevo.LinearSolver: HiGHS's out-parameters and filled arrays come back as one
// tuple whose first element is the status.
#include "python/vevo_solver.h"

#include <algorithm>

namespace zt::pyb::vevo {

namespace {

// Dense vector queries: `length` zeros, HiGHS asked only when `guard` is at least 1.
template <class T, class Call>
py::tuple dense_query(size_t length, HighsInt guard, Call call) {
    // The buffer is zeroed up front because a skipped call still returns it: with `guard` at 0 the
    // caller gets kOk and `length` zeros, which differs from an error.
    std::vector<T> v(length, T{});
    HighsStatus status = HighsStatus::kOk;
    if (guard >= 1) status = call(v.data());
    return py::make_tuple(status, copy_array(v));
}

// Works like dense_query with a found flag added. When HiGHS is not asked, the tuple is kOk, false
// and zeros, so a caller must read the flag before using the vector; neither the status nor the
// zeros say that a ray exists.
template <class Call>
py::tuple ray_query(size_t length, HighsInt guard, Call call) {
    std::vector<double> v(length, 0.0);
    bool has = false;
    HighsStatus status = HighsStatus::kOk;
    if (guard >= 1) status = call(has, v.data());
    return py::make_tuple(status, has, copy_array(v));
}

// Sparse vector queries: (status, values, entry count, indices), HiGHS asked only with rows.
template <class Call>
py::tuple sparse_query(const Highs& h, size_t length, Call call) {
    // Both arrays have full length whatever the entry count is. HiGHS writes `values` by position
    // and lists the nonzero positions at the front of `index`: with length 4 and nonzeros at 1 and
    // 3, count is 2, index starts 1, 3, and the numbers are values[1] and values[3]. Index
    // elements from `count` on are filler zeros, not references to position 0.
    std::vector<double> values(length, 0.0);
    std::vector<HighsInt> index(length, 0);
    HighsInt count = 0;
    HighsStatus status = HighsStatus::kOk;
    // The guard is the row count even where `length` counts columns, as in the reduced row,
    // because these queries all concern the basis, which has one basic variable per row.
    if (h.getNumRow() >= 1) status = call(values.data(), &count, index.data());
    return py::make_tuple(status, copy_array(values), count, copy_array(index));
}

// The clamp comes before the cast: a negative count turned into size_t would become a huge vector
// length. rows_of and cols_of give buffer lengths, while the guards take the raw HiGHS counts.
size_t rows_of(const Highs& h) { return static_cast<size_t>(std::max<HighsInt>(h.getNumRow(), 0)); }
size_t cols_of(const Highs& h) { return static_cast<size_t>(std::max<HighsInt>(h.getNumCol(), 0)); }

// Must run before rhs.data() is handed over: the solve calls receive a bare pointer without a
// length, and HiGHS reads one value per row from it.
void check_rhs(const char* method, const Highs& h, const f64_array& rhs) {
    check_size(method, "rhs", rhs, h.getNumRow());
}

// `count` is checked first because the second check measures `indices` against it. Callers then
// pass the bare index pointer with `count`, so the two have to agree by that point.
void check_set(const char* method, int32_t count, const i32_array& index) {
    check_count(method, "count", count);
    check_size(method, "indices", index, count);
}

// Entry queries: a counting call learns the entry count, a fetching call fills the arrays.
struct entry_arrays {
    std::vector<HighsInt> start;
    std::vector<HighsInt> index;
    std::vector<double> value;
};

// The order matters: the counting call fixes the array sizes that the fetching call writes into,
// so both must describe the same set on an unchanged model. The status handed back is the fetching
// call's.
template <class Count, class Fetch>
HighsStatus fetch_entries(int32_t set_size, entry_arrays& out, Count count_call, Fetch fetch_call) {
    HighsInt num_nz = 0;
    count_call(num_nz);
    // At least one element is kept because data() of an empty vector may be null, and null is how
    // the counting call tells HiGHS to leave an array out.
    out.start.assign(static_cast<size_t>(std::max(set_size, 1)), 0);
    // A set without entries therefore yields one zero in `index` and `value`. The entry count
    // returned by the matching getCol, getRow, getCols or getRows wrapper tells this apart from a
    // single real entry.
    out.index.assign(static_cast<size_t>(std::max<HighsInt>(num_nz, 1)), 0);
    out.value.assign(out.index.size(), 0.0);
    return fetch_call(out.start.data(), out.index.data(), out.value.data());
}

// `set` points to `count` column indices and must stay valid through both HiGHS calls.
// `with_starts` picks the tuple shape: four elements for a set, three for a single column, whose
// only start carries no information.
py::tuple col_entries(Highs& h, int32_t count, const HighsInt* set, bool with_starts) {
    entry_arrays e;
    HighsInt n = 0;
    // With null for every array, the first lambda makes HiGHS report just the counts. The second
    // passes the sized arrays and drops its own `nz`, as the sizes are already settled. Costs and
    // bounds stay null in both; vevo_getCols returns those.
    const HighsStatus status = fetch_entries(
        count, e,
        [&](HighsInt& nz) { h.getCols(count, set, n, nullptr, nullptr, nullptr, nz, nullptr, nullptr, nullptr); },
        [&](HighsInt* s, HighsInt* i, double* v) {
            HighsInt nz = 0;
            return h.getCols(count, set, n, nullptr, nullptr, nullptr, nz, s, i, v);
        });
    if (with_starts) return py::make_tuple(status, copy_array(e.start), copy_array(e.index), copy_array(e.value));
    return py::make_tuple(status, copy_array(e.index), copy_array(e.value));
}

// Row counterpart of col_entries with the same two calls and tuple shapes. getRows takes one
// pointer fewer before `nz`, since rows have bounds but no cost, so the null lists of the two
// functions are not interchangeable.
py::tuple row_entries(Highs& h, int32_t count, const HighsInt* set, bool with_starts) {
    entry_arrays e;
    HighsInt n = 0;
    const HighsStatus status = fetch_entries(
        count, e, [&](HighsInt& nz) { h.getRows(count, set, n, nullptr, nullptr, nz, nullptr, nullptr, nullptr); },
        [&](HighsInt* s, HighsInt* i, double* v) {
            HighsInt nz = 0;
            return h.getRows(count, set, n, nullptr, nullptr, nz, s, i, v);
        });
    if (with_starts) return py::make_tuple(status, copy_array(e.start), copy_array(e.index), copy_array(e.value));
    return py::make_tuple(status, copy_array(e.index), copy_array(e.value));
}

} // namespace

py::tuple vevo_getOptionType(Highs& h, const std::string& name) {
    // The initial value only fills the slot: if HiGHS leaves it untouched on a failure, the tuple
    // still shows kBool. The result means something only with a good status, and the same holds
    // for the other single-value getters below.
    HighsOptionType type = HighsOptionType::kBool;
    const HighsStatus status = h.getOptionType(name, type);
    return py::make_tuple(status, type);
}

py::tuple vevo_getInfoType(Highs& h, const std::string& name) {
    HighsInfoType type = HighsInfoType::kInt64;
    const HighsStatus status = h.getInfoType(name, type);
    return py::make_tuple(status, type);
}

py::tuple vevo_getObjectiveSense(Highs& h) {
    ObjSense sense = ObjSense::kMinimize;
    const HighsStatus status = h.getObjectiveSense(sense);
    return py::make_tuple(status, sense);
}

py::tuple vevo_getObjectiveOffset(Highs& h) {
    double offset = 0.0;
    const HighsStatus status = h.getObjectiveOffset(offset);
    return py::make_tuple(status, offset);
}

py::tuple vevo_getCol(Highs& h, int32_t col) {
    HighsInt n = 0, nz = 0;
    double cost = 0.0, lower = 0.0, upper = 0.0;
    // The column goes in as a set of one, through the address of the parameter. The null matrix
    // arrays keep the entries out while `nz` still reports how many there are; vevo_getColEntries
    // fetches them.
    const HighsStatus status = h.getCols(1, &col, n, &cost, &lower, &upper, nz, nullptr, nullptr, nullptr);
    return py::make_tuple(status, cost, lower, upper, nz);
}

py::tuple vevo_getRow(Highs& h, int32_t row) {
    HighsInt n = 0, nz = 0;
    double lower = 0.0, upper = 0.0;
    const HighsStatus status = h.getRows(1, &row, n, &lower, &upper, nz, nullptr, nullptr, nullptr);
    return py::make_tuple(status, lower, upper, nz);
}

py::tuple vevo_getColIntegrality(Highs& h, int32_t col) {
    HighsVarType type = HighsVarType::kContinuous;
    const HighsStatus status = h.getColIntegrality(col, type);
    return py::make_tuple(status, type);
}

py::tuple vevo_getColByName(Highs& h, const std::string& name) {
    // 0 is also a valid column index, so only the status separates a name that was not found from
    // the first column.
    HighsInt col = 0;
    const HighsStatus status = h.getColByName(name, col);
    return py::make_tuple(status, col);
}

py::tuple vevo_getRowByName(Highs& h, const std::string& name) {
    HighsInt row = 0;
    const HighsStatus status = h.getRowByName(name, row);
    return py::make_tuple(status, row);
}

py::tuple vevo_getColName(Highs& h, int32_t col) {
    std::string name;
    const HighsStatus status = h.getColName(col, name);
    return py::make_tuple(status, name);
}

py::tuple vevo_getRowName(Highs& h, int32_t row) {
    std::string name;
    const HighsStatus status = h.getRowName(row, name);
    return py::make_tuple(status, name);
}

py::tuple vevo_getDualRayExist(Highs& h) {
    bool has = false;
    // Asks for the flag alone, without a vector. Unlike vevo_getDualRay there is no row guard, so
    // HiGHS is asked on an empty model too.
    const HighsStatus status = h.getDualRay(has);
    return py::make_tuple(status, has);
}

py::tuple vevo_getDualUnboundednessDirectionExist(Highs& h) {
    bool has = false;
    const HighsStatus status = h.getDualUnboundednessDirection(has);
    return py::make_tuple(status, has);
}

py::tuple vevo_getPrimalRayExist(Highs& h) {
    bool has = false;
    const HighsStatus status = h.getPrimalRay(has);
    return py::make_tuple(status, has);
}

py::tuple vevo_getRanging(Highs& h) {
    HighsRanging ranging;
    const HighsStatus status = h.getRanging(ranging);
    return py::make_tuple(status, ranging);
}

py::tuple vevo_getOptionValue(Highs& h, const std::string& name) {
    HighsOptionType type = HighsOptionType::kBool;
    // The type has to be known first because HiGHS has a separate getter for each one. The Python
    // value is accordingly a bool, int, float or str, and an integer 0 as filler when this lookup
    // fails.
    HighsStatus status = h.getOptionType(name, type);
    if (status != HighsStatus::kOk) return py::make_tuple(status, 0);
    switch (type) {
    case HighsOptionType::kBool: {
        bool v = false;
        status = h.getBoolOptionValues(name, &v);
        return py::make_tuple(status, v);
    }
    case HighsOptionType::kInt: {
        HighsInt v = 0;
        status = h.getIntOptionValues(name, &v);
        return py::make_tuple(status, v);
    }
    case HighsOptionType::kDouble: {
        double v = 0.0;
        status = h.getDoubleOptionValues(name, &v);
        return py::make_tuple(status, v);
    }
    case HighsOptionType::kString: {
        std::string v;
        status = h.getStringOptionValues(name, &v);
        return py::make_tuple(status, v);
    }
    }
    // Reached only when the reported type matches none of the cases, so the caller gets an error
    // status rather than a value of the wrong type.
    return py::make_tuple(HighsStatus::kError, 0);
}

py::tuple vevo_getInfoValue(Highs& h, const std::string& name) {
    HighsInfoType type = HighsInfoType::kInt;
    HighsStatus status = h.getInfoType(name, type);
    if (status != HighsStatus::kOk) return py::make_tuple(status, 0);
    // Here the overload of getInfoValue is chosen by the type of `v`, so each case declares its
    // own variable. Merging the 64-bit and the HighsInt case would select the wrong overload for
    // one of them.
    switch (type) {
    case HighsInfoType::kInt64: {
        int64_t v = 0;
        status = h.getInfoValue(name, v);
        return py::make_tuple(status, v);
    }
    case HighsInfoType::kInt: {
        HighsInt v = 0;
        status = h.getInfoValue(name, v);
        return py::make_tuple(status, v);
    }
    case HighsInfoType::kDouble: {
        double v = 0.0;
        status = h.getInfoValue(name, v);
        return py::make_tuple(status, v);
    }
    }
    return py::make_tuple(HighsStatus::kError, 0);
}

py::tuple vevo_getBasicVariables(Highs& h) {
    // One entry per row. HiGHS encodes the kind of variable in the sign: 4 means column 4, while
    // -3 means the slack of row 2, from -(1 + row).
    return dense_query<HighsInt>(rows_of(h), h.getNumRow(), [&](HighsInt* v) { return h.getBasicVariables(v); });
}

py::tuple vevo_getBasisInverseRow(Highs& h, int32_t row) {
    // The row index goes to HiGHS as given. On a model without rows HiGHS is not asked, so any
    // index returns kOk with an empty array.
    return dense_query<double>(rows_of(h), h.getNumRow(), [&](double* v) { return h.getBasisInverseRow(row, v); });
}

py::tuple vevo_getBasisInverseCol(Highs& h, int32_t col) {
    return dense_query<double>(rows_of(h), h.getNumRow(), [&](double* v) { return h.getBasisInverseCol(col, v); });
}

py::tuple vevo_getReducedRow(Highs& h, int32_t row) {
    // Length and guard differ here: the result has one value per column, but the query needs a
    // row. With 0 rows and 3 columns the answer is kOk and three zeros.
    return dense_query<double>(cols_of(h), h.getNumRow(), [&](double* v) { return h.getReducedRow(row, v); });
}

py::tuple vevo_getReducedColumn(Highs& h, int32_t col) {
    return dense_query<double>(rows_of(h), h.getNumRow(), [&](double* v) { return h.getReducedColumn(col, v); });
}

py::tuple vevo_getBasisSolve(Highs& h, const f64_array& rhs) {
    check_rhs("getBasisSolve", h, rhs);
    return dense_query<double>(rows_of(h), h.getNumRow(),
                               [&](double* v) { return h.getBasisSolve(rhs.data(), v); });
}

py::tuple vevo_getBasisTransposeSolve(Highs& h, const f64_array& rhs) {
    check_rhs("getBasisTransposeSolve", h, rhs);
    return dense_query<double>(rows_of(h), h.getNumRow(),
                               [&](double* v) { return h.getBasisTransposeSolve(rhs.data(), v); });
}

py::tuple vevo_getDualRay(Highs& h) {
    // A dual ray has one value per row, whereas the two directions below have one per column. In
    // each, the guard is the same dimension as the length, so HiGHS never receives an empty
    // buffer.
    return ray_query(rows_of(h), h.getNumRow(), [&](bool& has, double* v) { return h.getDualRay(has, v); });
}

py::tuple vevo_getDualUnboundednessDirection(Highs& h) {
    return ray_query(cols_of(h), h.getNumCol(),
                     [&](bool& has, double* v) { return h.getDualUnboundednessDirection(has, v); });
}

py::tuple vevo_getPrimalRay(Highs& h) {
    return ray_query(cols_of(h), h.getNumCol(), [&](bool& has, double* v) { return h.getPrimalRay(has, v); });
}

py::tuple vevo_getBasisInverseRowSparse(Highs& h, int32_t row) {
    return sparse_query(h, rows_of(h),
                        [&](double* v, HighsInt* n, HighsInt* i) { return h.getBasisInverseRow(row, v, n, i); });
}

py::tuple vevo_getBasisInverseColSparse(Highs& h, int32_t col) {
    return sparse_query(h, rows_of(h),
                        [&](double* v, HighsInt* n, HighsInt* i) { return h.getBasisInverseCol(col, v, n, i); });
}

py::tuple vevo_getReducedRowSparse(Highs& h, int32_t row) {
    return sparse_query(h, cols_of(h),
                        [&](double* v, HighsInt* n, HighsInt* i) { return h.getReducedRow(row, v, n, i); });
}

py::tuple vevo_getReducedColumnSparse(Highs& h, int32_t col) {
    return sparse_query(h, rows_of(h),
                        [&](double* v, HighsInt* n, HighsInt* i) { return h.getReducedColumn(col, v, n, i); });
}

py::tuple vevo_getBasisSolveSparse(Highs& h, const f64_array& rhs) {
    check_rhs("getBasisSolveSparse", h, rhs);
    return sparse_query(h, rows_of(h),
                        [&](double* v, HighsInt* n, HighsInt* i) { return h.getBasisSolve(rhs.data(), v, n, i); });
}

py::tuple vevo_getBasisTransposeSolveSparse(Highs& h, const f64_array& rhs) {
    check_rhs("getBasisTransposeSolveSparse", h, rhs);
    return sparse_query(h, rows_of(h), [&](double* v, HighsInt* n, HighsInt* i) {
        return h.getBasisTransposeSolve(rhs.data(), v, n, i);
    });
}

py::tuple vevo_getCols(Highs& h, int32_t count, const i32_array& index) {
    check_set("getCols", count, index);
    // A count of 0 still allocates one element, so the arrays come back with length 1. The
    // returned `n`, not the array length, says how many columns were filled in.
    const size_t d = static_cast<size_t>(std::max(count, 1));
    std::vector<double> cost(d, 0.0), lower(d, 0.0), upper(d, 0.0);
    HighsInt n = 0, nz = 0;
    const HighsStatus status = h.getCols(count, index.data(), n, cost.data(), lower.data(), upper.data(), nz,
                                         nullptr, nullptr, nullptr);
    return py::make_tuple(status, n, copy_array(cost), copy_array(lower), copy_array(upper), nz);
}

py::tuple vevo_getRows(Highs& h, int32_t count, const i32_array& index) {
    check_set("getRows", count, index);
    const size_t d = static_cast<size_t>(std::max(count, 1));
    std::vector<double> lower(d, 0.0), upper(d, 0.0);
    HighsInt n = 0, nz = 0;
    const HighsStatus status =
        h.getRows(count, index.data(), n, lower.data(), upper.data(), nz, nullptr, nullptr, nullptr);
    return py::make_tuple(status, n, copy_array(lower), copy_array(upper), nz);
}

// `col` is a by-value parameter, so its address stays valid for both calls made inside
// col_entries.
py::tuple vevo_getColEntries(Highs& h, int32_t col) { return col_entries(h, 1, &col, false); }

py::tuple vevo_getRowEntries(Highs& h, int32_t row) { return row_entries(h, 1, &row, false); }

py::tuple vevo_getColsEntries(Highs& h, int32_t count, const i32_array& index) {
    // The check precedes the fetch because col_entries passes `count` and the pointer on without
    // looking at them again.
    check_set("getColsEntries", count, index);
    return col_entries(h, count, index.data(), true);
}

py::tuple vevo_getRowsEntries(Highs& h, int32_t count, const i32_array& index) {
    check_set("getRowsEntries", count, index);
    return row_entries(h, count, index.data(), true);
}

} // namespace zt::pyb::vevo
