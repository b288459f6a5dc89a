#pragma once
// The solver object behind vevo.LinearSolver and the conversion wrappers between Python values
// and the HiGHS programming interface.
//
// Every array argument is converted to a C-contiguous array of its element type, each element taken
// exactly (python/exact_numbers.h: an index past 2^31 or with a fraction, a complex or text value is
// refused naming the argument), and checked at the boundary: its element count against what the
// HiGHS call reads, and indices against the model where HiGHS does not check them itself. A mismatch
// raises ValueError naming the argument, the expected and the given count, before HiGHS is called. HiGHS failures
// come back as the returned status, and so does a NaN cost, offset, matrix, Hessian or additional
// linear objective value, which HiGHS itself would take: the call is refused with kError and an error line naming the argument,
// like a NaN bound (a pass then leaves no model). Result arrays are new numpy arrays holding copies.
// Array arguments and results check numpy's C interface first (SystemError without it). All
// wrappers run with the interpreter lock held unless they say otherwise.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Highs.h"
#include "parallel/HighsTaskExecutor.h"
#include "core/call_gate.h"
#include "python/bind_main.h"
#include "python/exact_numbers.h"
#include "python/numpy_export.h"

namespace zt::pyb::vevo {

namespace py = pybind11;

static_assert(sizeof(HighsInt) == sizeof(int32_t), "the bindings pass 32-bit HiGHS indices");

// An array argument: any array-like value whose elements T takes exactly, as a C-contiguous array of
// T. Its conversion checks numpy's C interface first (SystemError without it, see require_numpy_api), so
// no call reads through a missing interface. Not a Python object type itself, so that this
// conversion, not pybind11's own, is the one used.
template <class T>
class numpy_arg {
public:
    using array_type = py::array_t<T, py::array::c_style | py::array::forcecast>;
    numpy_arg() = default;
    explicit numpy_arg(array_type&& a) : array_(std::move(a)) {}
    const T* data() const { return array_.data(); }
    py::ssize_t size() const { return array_.size(); }
    operator const py::array&() const { return array_; }
    const array_type& array() const { return array_; }

private:
    array_type array_ = py::reinterpret_steal<array_type>(py::handle()); // empty until a conversion fills it
};

using f64_array = numpy_arg<double>;
using i32_array = numpy_arg<int32_t>;
using u8_array = numpy_arg<uint8_t>;

// The installed Python callback: owned references to the callable and the user data, and the first
// error the callable raised during the current solve. Shared by the solver and the function object
// HiGHS stores (and copies into its option records); the last owner releases it under the
// interpreter lock, whatever thread that is.
struct callback_state {
    py::object callable;
    py::object user_data;
    class linear_solver* owner = nullptr;
    std::optional<py::error_already_set> error;
};

// One HiGHS solver object with the system's log routing and LocalMIP hook installed, plus the
// installed Python callback. Owned by its Python object; every binding goes through the solver's
// gate (one call at a time, see one_call.h) and reaches HiGHS through call().
class linear_solver {
public:
    linear_solver();
    // Releases the HiGHS object and gives the freed memory back to the system.
    ~linear_solver();
    linear_solver(const linear_solver&) = delete;
    linear_solver& operator=(const linear_solver&) = delete;
    // One call at a time: the gate every method enters.
    call_gate gate;
    std::shared_ptr<callback_state> callback;
    // Set when HiGHS refused the last model or Hessian passed (kError): HiGHS takes the data in
    // before checking it, so the solver then holds an empty model, and run and presolve return
    // kError until a model is passed, read or cleared.
    bool model_refused = false;
    // The use of the root's services (HiGHS logs through the manager's log) that the call going on
    // holds without the GIL (a solve or a file call), so that the callback can pause it: the
    // callable may delete the manager itself. Null between such calls.
    service_use* solve_use = nullptr;
    // Calls of the Python callable going on (with the GIL): a setCallback made from inside one is
    // kept in `deferred_callback` and installed when the call that runs the callback ends.
    int callback_depth = 0;
    std::optional<std::pair<py::object, py::object>> deferred_callback;
    // Callback types the user started (bit per type) since the callback was set; a solve starts the
    // interrupt types missing here for itself alone, so a stop request reaches HiGHS, and the user's
    // callable is not called for them. Touched with the GIL; read by the callback during a solve.
    uint32_t user_started = 0;
    // Set in a forked child when the process was forked from inside the callable: the solve that
    // called it is the parent's, half-way, and its other threads are gone. From then on the callback
    // answers every interrupt point with a stop and calls the callable no more, and the call ends
    // with kError (see calling_back_call). Written with the GIL; the callback reads it before.
    std::atomic<bool> forked_in_callback{false};

    // Runs work(HiGHS object). A failed allocation (std::bad_alloc, MemoryError in Python) or a
    // thread that cannot start (std::system_error) inside it may leave the object half-way through
    // a solve, which a later call would trip over: the object is replaced by a fresh one (HiGHS's
    // default options, no model, no callback) before the exception goes on. Called with the GIL.
    template <class F>
    decltype(auto) call(F&& work) {
        try {
            return work(highs());
        } catch (const std::bad_alloc&) {
            renew();
            throw;
        } catch (const std::system_error&) {
            renew();
            throw;
        } catch (const HighsTaskLostAtFork&) {
            // A forked child: a task of the call was on a thread of the parent.
            renew_after_fork(true, true);
            throw;
        }
    }

    // Runs a call that may call the callable back (a solve) through call(), after forgetting an
    // error left by an earlier one (the caller raises the call's with raise_callback_error). In a
    // child forked from inside the callable the call returns kError after an error line naming it,
    // whether the solve ended at an interrupt point or gave up a task that a thread of the parent
    // held. Called with the GIL.
    template <class F>
    HighsStatus calling_back_call(const char* name, F&& work) {
        clear_callback_error();
        forked_in_callback = false;
        HighsStatus status = HighsStatus::kError;
        try {
            status = call(std::forward<F>(work));
        } catch (const HighsTaskLostAtFork&) {
            if (!forked_in_callback) throw;
        }
        if (forked_in_callback) {
            forked_in_callback = false;
            status = HighsStatus::kError;
            report_fork_in_callback(name);
        }
        return status;
    }

    // In a forked child, where a call of the parent left the HiGHS object half-way: a fresh object
    // takes its place, with the old one's options (unless `keep_options` is false), its model (when
    // `keep_model` is true and the model is in place; a simplex solve holds it elsewhere, and a line
    // says it is gone) and the callback. The old object is left as it is: its state is the parent's.
    void renew_after_fork(bool keep_options, bool keep_model);
    // Installs the callback set from inside the callable, once the call that ran it has ended.
    void install_deferred_callback();

    // Forgets an error left by an earlier solve; call before a call that may invoke the callback.
    void clear_callback_error();
    // Raises the error the callable raised during the last call, if any (clears it).
    void raise_callback_error();
    // The error line of a call that went on when this process was forked from inside the callable.
    static void report_fork_in_callback(const char* name);

private:
    // The HiGHS object; made anew when a replacement found no memory for it (std::bad_alloc then).
    Highs& highs();
    // Drops the object, the callback and the refused state, stops and joins HiGHS's worker threads
    // of this thread (as the engine does after such a failure), and makes a fresh object if it can.
    void renew() noexcept;

    std::unique_ptr<Highs> highs_;
};

// Boundary checks. `method` and `arg` name the Python method and argument in the message.
[[noreturn]] void size_error(const char* method, const char* arg, int64_t expected, int64_t given);
void check_count(const char* method, const char* arg, int32_t count);
void check_size(const char* method, const char* arg, const py::array& a, int64_t expected);
// Every index of `a` (or of the `n` values at `p`) in [0, bound).
void check_indices(const char* method, const char* arg, const i32_array& a, int64_t bound);
void check_indices(const char* method, const char* arg, const int32_t* p, size_t n, int64_t bound);

// A new numpy array holding a copy of `n` elements of `data` (numpy's C interface checked first).
template <class T>
py::array_t<T> copy_array(const T* data, size_t n) {
    require_numpy_api();
    py::array_t<T> out(static_cast<py::ssize_t>(n));
    if (n != 0) std::memcpy(out.mutable_data(), data, n * sizeof(T));
    return out;
}
template <class T>
py::array_t<T> copy_array(const std::vector<T>& v) { return copy_array(v.data(), v.size()); }

// Model passing and editing.
HighsStatus vevo_passModel(Highs& h, const HighsModel& model);
HighsStatus vevo_passModelPointers(Highs& h, int32_t num_col, int32_t num_row, int32_t num_nz, int32_t q_num_nz,
                                   int32_t a_format, int32_t q_format, int32_t sense, double offset,
                                   const f64_array& col_cost, const f64_array& col_lower, const f64_array& col_upper,
                                   const f64_array& row_lower, const f64_array& row_upper, const i32_array& a_start,
                                   const i32_array& a_index, const f64_array& a_value, const i32_array& q_start,
                                   const i32_array& q_index, const f64_array& q_value, const i32_array& integrality);
HighsStatus vevo_passLp(Highs& h, const HighsLp& lp);
HighsStatus vevo_passLpPointers(Highs& h, int32_t num_col, int32_t num_row, int32_t num_nz, int32_t a_format,
                                int32_t sense, double offset, const f64_array& col_cost, const f64_array& col_lower,
                                const f64_array& col_upper, const f64_array& row_lower, const f64_array& row_upper,
                                const i32_array& a_start, const i32_array& a_index, const f64_array& a_value,
                                const i32_array& integrality);
HighsStatus vevo_passHessian(Highs& h, const HighsHessian& hessian);
HighsStatus vevo_passHessianPointers(Highs& h, int32_t dim, int32_t num_nz, int32_t format, const i32_array& start,
                                     const i32_array& index, const f64_array& value);
HighsStatus vevo_addLinearObjective(Highs& h, const HighsLinearObjective& objective);
HighsStatus vevo_addVar(Highs& h, double lower, double upper);
HighsStatus vevo_addVars(Highs& h, int32_t count, const f64_array& lower, const f64_array& upper);
HighsStatus vevo_addCol(Highs& h, double cost, double lower, double upper, int32_t num_nz, const i32_array& index,
                        const f64_array& value);
HighsStatus vevo_addCols(Highs& h, int32_t count, const f64_array& cost, const f64_array& lower,
                         const f64_array& upper, int32_t num_nz, const i32_array& start, const i32_array& index,
                         const f64_array& value);
HighsStatus vevo_addRow(Highs& h, double lower, double upper, int32_t num_nz, const i32_array& index,
                        const f64_array& value);
HighsStatus vevo_addRows(Highs& h, int32_t count, const f64_array& lower, const f64_array& upper, int32_t num_nz,
                         const i32_array& start, const i32_array& index, const f64_array& value);
HighsStatus vevo_changeColsCost(Highs& h, int32_t count, const i32_array& index, const f64_array& cost);
HighsStatus vevo_changeColCost(Highs& h, int32_t col, double cost);
HighsStatus vevo_changeCoeff(Highs& h, int32_t row, int32_t col, double value);
HighsStatus vevo_changeObjectiveOffset(Highs& h, double offset);
HighsStatus vevo_changeColsBounds(Highs& h, int32_t count, const i32_array& index, const f64_array& lower,
                                  const f64_array& upper);
HighsStatus vevo_changeColsIntegrality(Highs& h, int32_t count, const i32_array& index, const u8_array& types);
HighsStatus vevo_deleteCols(Highs& h, int32_t count, const i32_array& index);
HighsStatus vevo_deleteRows(Highs& h, int32_t count, const i32_array& index);

// Forwarders.
std::string get_vevo_version();
HighsModelStatus vevo_getModelStatus(const Highs& h);
HighsStatus vevo_postsolve(Highs& h, const HighsSolution& solution, const HighsBasis& basis);
HighsStatus vevo_mipPostsolve(Highs& h, const HighsSolution& solution);
HighsStatus vevo_writeSolution(Highs& h, const std::string& file, int32_t style);
HighsStatus vevo_writeOptions(Highs& h, const std::string& file);

// Queries: each returns (status, values...).
py::tuple vevo_getOptionType(Highs& h, const std::string& name);
py::tuple vevo_getInfoType(Highs& h, const std::string& name);
py::tuple vevo_getObjectiveSense(Highs& h);
py::tuple vevo_getObjectiveOffset(Highs& h);
py::tuple vevo_getCol(Highs& h, int32_t col);
py::tuple vevo_getRow(Highs& h, int32_t row);
py::tuple vevo_getColIntegrality(Highs& h, int32_t col);
py::tuple vevo_getColByName(Highs& h, const std::string& name);
py::tuple vevo_getRowByName(Highs& h, const std::string& name);
py::tuple vevo_getColName(Highs& h, int32_t col);
py::tuple vevo_getRowName(Highs& h, int32_t row);
py::tuple vevo_getDualRayExist(Highs& h);
py::tuple vevo_getDualUnboundednessDirectionExist(Highs& h);
py::tuple vevo_getPrimalRayExist(Highs& h);
py::tuple vevo_getRanging(Highs& h);
py::tuple vevo_getOptionValue(Highs& h, const std::string& name);
py::tuple vevo_getInfoValue(Highs& h, const std::string& name);
py::tuple vevo_getBasicVariables(Highs& h);
py::tuple vevo_getBasisInverseRow(Highs& h, int32_t row);
py::tuple vevo_getBasisInverseCol(Highs& h, int32_t col);
py::tuple vevo_getReducedRow(Highs& h, int32_t row);
py::tuple vevo_getReducedColumn(Highs& h, int32_t col);
py::tuple vevo_getBasisSolve(Highs& h, const f64_array& rhs);
py::tuple vevo_getBasisTransposeSolve(Highs& h, const f64_array& rhs);
py::tuple vevo_getDualRay(Highs& h);
py::tuple vevo_getDualUnboundednessDirection(Highs& h);
py::tuple vevo_getPrimalRay(Highs& h);
py::tuple vevo_getBasisInverseRowSparse(Highs& h, int32_t row);
py::tuple vevo_getBasisInverseColSparse(Highs& h, int32_t col);
py::tuple vevo_getReducedRowSparse(Highs& h, int32_t row);
py::tuple vevo_getReducedColumnSparse(Highs& h, int32_t col);
py::tuple vevo_getBasisSolveSparse(Highs& h, const f64_array& rhs);
py::tuple vevo_getBasisTransposeSolveSparse(Highs& h, const f64_array& rhs);
py::tuple vevo_getCols(Highs& h, int32_t count, const i32_array& index);
py::tuple vevo_getRows(Highs& h, int32_t count, const i32_array& index);
py::tuple vevo_getColEntries(Highs& h, int32_t col);
py::tuple vevo_getRowEntries(Highs& h, int32_t row);
py::tuple vevo_getColsEntries(Highs& h, int32_t count, const i32_array& index);
py::tuple vevo_getRowsEntries(Highs& h, int32_t count, const i32_array& index);

// Callbacks, user solutions and bases.
HighsStatus vevo_setCallback(linear_solver& h, const py::object& callable, const py::object& user_data);
HighsStatus hg_setcbSolution(HighsCallbackInput& in, const f64_array& values);
HighsStatus hg_setcbSparseSolution(HighsCallbackInput& in, const i32_array& index, const f64_array& values);
HighsStatus vevo_setSolution(Highs& h, const HighsSolution& solution);
HighsStatus vevo_setSparseSolution(Highs& h, int32_t count, const i32_array& index, const f64_array& values);
HighsStatus vevo_setSolution2(Highs& h, const f64_array& col_values);
HighsStatus vevo_setBasis(Highs& h, const HighsBasis& basis);
HighsStatus vevo_setLogicalBasis(Highs& h);
HighsStatus vevo_crossover(Highs& h, const HighsSolution& solution);

// Registration groups of the submodule, in the order pybind_submodule_vevo calls them.
void bind_vevo_enums(py::module_& m);
void bind_vevo_model_records(py::module_& m);   // VevoSparseMatrix ... VevoOptions
void bind_vevo_linear_solver(py::module_& m);   // LinearSolver
void bind_vevo_result_records(py::module_& m);  // VevoIis ... VevoLinearObjective
void bind_vevo_simplex_constants(py::module_& m);
void bind_vevo_callback(py::module_& m);        // VevoCallbackType, VevoCallbackOutput, VevoCallbackInput

} // namespace zt::pyb::vevo

namespace pybind11::detail {

// The conversion of an array argument: numpy's C interface checked, then every element taken exactly.
template <class T>
struct type_caster<zt::pyb::vevo::numpy_arg<T>> {
    using value_type = zt::pyb::vevo::numpy_arg<T>;
    using array_type = typename value_type::array_type;
    PYBIND11_TYPE_CASTER(value_type, handle_type_name<array_type>::name);

    bool load(handle src, bool convert) {
        zt::pyb::require_numpy_api();
        array_type a = reinterpret_steal<array_type>(handle());
        if (!zt::pyb::exact_array<T>(src, convert, a)) return false;
        value = value_type(std::move(a));
        return true;
    }
    static handle cast(const value_type& src, return_value_policy, handle) { return src.array().inc_ref(); }
};

} // namespace pybind11::detail
