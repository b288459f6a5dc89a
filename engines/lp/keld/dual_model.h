#pragma once
// Working model of the KELD dual simplex: an lp_model in canonical form [A' | I] x = rhs (every
// variable free or with lower limit 0), with the basis lists, the shifts and reflections that
// lead back to the loaded variables, the reduced costs, the pivot vectors of one iteration and a
// basis history shared with the phase-one model built from it.
// Indexes: variables 0..n-1 are the columns, n+i the slack of row i. Limits, shifts and scopes go
// by variable; basis_x (the base's solution vector), dn and alpha_row go by position (nonbasic
// positions 0..n-1, then the basic positions n..n+m-1 in basis_x). The objective vector is read in
// position order by the iteration operations.
// The iteration operations allocate nothing once the vectors have their sizes. One thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/lp/keld/multi_basis.h"
#include "model/lp_model.h"

namespace zt::keld {

class dual_model : public zt::lp::lp_model {
public:
    using vector_t = zt::math::vec_t<double>;
    using history_t = zt::lp::multi_basis_t<double>;
    // An index field that holds no position or variable.
    static constexpr uint64_t none = UINT64_MAX;
    // Degenerate iterations in a row after which pricing and the ratio test use the smallest-index
    // rule, until the objective moves again (the method has no other protection against cycling).
    static constexpr uint32_t degenerate_run_limit = 50;
    // Basis changes after which the driver rebuilds the history from the basis (reinvert).
    static constexpr uint32_t reinversion_interval = 100;

    dual_model();
    explicit dual_model(const zt::lp::lp_model& model);

    // Set-up.
    // Loads model with a fresh history and the slack basis; false with an error line.
    bool assign_from(const zt::lp::lp_model& model);
    // Sizes for rows x cols with the slack basis; a non-empty history is shared, else a new one.
    bool dual_init_memory(uint64_t rows, uint64_t cols, std::shared_ptr<history_t> history);
    // Sense, slack limits, reflection, sign, shift and objective value; once per assign_from.
    void generate_canonical();
    // Dual feasibility of the nonbasic positions by dn (calc_dn must have run).
    bool check_feasible() const;
    // Fills phase1 (freshly constructed) with the phase-one model; false when it has no variable
    // of kind negative, free or positive.
    bool build_phase1_model(dual_model& phase1);
    bool restore_solution();

    // One iteration.
    bool an_dot_vector(vector_t& output, const vector_t& input, uint64_t offset, bool transposed) const;
    void calc_dn();
    // Reduced costs, nonbasic values at limits, basic values; also keeps the costs by variable
    // (the objective vector is in position order here) for the reinversions of the phase.
    bool init_data();
    bool pricing();
    bool pricing_01();
    bool pricing_02();
    bool ratio_test();
    bool ratio_test_bf();
    bool update_basis();
    // Basic values recomputed from the nonbasic values through the history, which removes the
    // drift of the per-iteration updates. The objective value stays (after iterations the
    // objective vector no longer follows the positions).
    void refresh_basic_values();
    // Iterative refinement of the basic values: r = rhs - [A' | I] x over all positions (summed in
    // long double), x_B += B^-1 r through the history, at most rounds times and until the largest
    // |r| is at most tolerance. The basis and the nonbasic values stay. Returns the largest |r| of
    // the final values.
    double refine_basic_values(unsigned rounds, double tolerance);
    // Rebuilds the history as a fresh product form of the current basis (no other record): the
    // basic slacks take their rows, then the structural columns, sparsest first, are eliminated
    // with partial pivoting into L and U eta records (L's in pivot order, then U's in reverse,
    // identity records left out); the basis head is permuted as the pivots fall and the costs put back
    // in position order, then the basic values, reduced costs and objective value are recomputed.
    // A column without a pivot above a relative 1e-11 of its largest entry is replaced by the
    // slack of a row left without a pivot (taking that slack's nonbasic position, at its limit
    // nearest its value), with one warning. Returns the number of columns so replaced. Work
    // buffers are members: after the first call it allocates only when records grow.
    uint64_t reinvert();
    uint32_t get_updates_since_reinversion() const noexcept { return updates_since_reinversion_; }

    // Verdict checks on values recomputed from the model and the history (not on the iterations'
    // updates). confirm_infeasible_row: the row combination e_row B^-1 of the equations, with its
    // noise-level coefficients left out, cannot be met within the variables' limits (the model has
    // no solution). confirm_improving_ray: the recomputed values of the current basis meet the
    // equations and the limits, and their costs sum below -threshold. Not for the hot loop.
    bool confirm_infeasible_row(uint64_t row);
    bool confirm_improving_ray(double threshold);

    // Value of the loaded variable k from its canonical value y: y + shift, negated when reflected.
    double to_loaded_value(uint64_t k, double y) const {
        const double v = y + shift.get(k);
        return reflected[k] != 0 ? -v : v;
    }
    vector_t& basis_x() noexcept { return solution_x(); }
    const vector_t& basis_x() const noexcept { return get_solution().get_full_x(); }
    vector_t& objective_vector() noexcept { return objective_data(); }
    bool smallest_index_rule() const noexcept { return bland_; }
    // A basis change that update_basis refuses (the pivot column is exactly 0 at the leaving row
    // while the pivot row is not: rounding in the history) would repeat the same iteration without
    // end. The driver then takes the entering position out of the ratio test, and once the leaving
    // row has no other candidate, that row out of pricing's choice; the next basis change (or
    // init_data) lets them back in. Pricing still reports the infeasibility of a refused row.
    void reject_entering();
    void reject_leaving();
    bool has_rejected_entering() const noexcept { return entering_rejected_; }

    std::shared_ptr<history_t> multi_basis;
    std::vector<uint64_t> nonbasic_list;
    std::vector<uint64_t> basic_list;
    vector_t rhs;
    vector_t dn;
    uint64_t leaving_row = none;
    uint64_t entering_pos = none;
    uint64_t leaving_var = none;
    uint64_t entering_var = none;
    vector_t shift;
    // By variable: 1 when generate_canonical reflected it (x = -(y + shift)).
    std::vector<uint8_t> reflected;
    double delta = 0.0;
    double dual_step = 0.0;
    vector_t rho;
    vector_t alpha_row;
    vector_t alpha_col;

private:
    // Offset plus the costs times basis_x over their common length, zero terms left out.
    void update_objective_value();
    // A ratio-test candidate by the sign rules (fixed variables never are).
    bool is_candidate(uint64_t i, bool below) const;

    void clear_rejections();
    // variable_cost_ from the position-ordered objective vector and the basis lists.
    void store_variable_costs();

    uint32_t degenerate_run_ = 0;
    bool bland_ = false;
    // By nonbasic position and by basic position: 1 when refused until the next basis change.
    std::vector<uint8_t> rejected_pos_;
    std::vector<uint8_t> rejected_row_;
    bool entering_rejected_ = false;
    bool leaving_rejected_ = false;
    // Largest |r| of the residual of the current values, r left in scratch_.
    double basic_residual();

    vector_t scratch_;
    std::vector<std::pair<double, uint64_t>> breakpoints_;
    // The ratio test's candidates: ratio and position (capacity kept between iterations).
    std::vector<std::pair<double, uint64_t>> candidates_;
    // Costs by variable of the current phase (position order changes with the basis).
    std::vector<double> variable_cost_;
    uint32_t updates_since_reinversion_ = 0;
    // Reinversion buffers: the variable pivoting in each row, the structural basic positions in
    // elimination order, the dependent ones, the column being eliminated (values, nonzero list,
    // flags) and the cells of its eta column.
    std::vector<uint64_t> pivot_var_;
    std::vector<uint64_t> order_;
    std::vector<uint64_t> dropped_;
    std::vector<double> work_;
    std::vector<uint32_t> work_nz_;
    std::vector<uint8_t> work_flag_;
    std::vector<uint32_t> cell_index_;
    std::vector<double> cell_value_;
    // The U columns of a reinversion: pivot row, diagonal and the cells u_index_/u_value_
    // [u_start_[j], u_start_[j + 1]) at rows pivoted before.
    std::vector<uint32_t> u_pivot_;
    std::vector<double> u_diagonal_;
    std::vector<uint64_t> u_start_;
    std::vector<uint32_t> u_index_;
    std::vector<double> u_value_;
};

} // namespace zt::keld
