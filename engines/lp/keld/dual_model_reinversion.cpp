// Reinversion of the basis history: a fresh product form of the current basis, built column by
// column by left-looking LU elimination with partial pivoting (B = L U, B^-1 = U^-1 L^-1, each
// factor a product of eta records), so that the rounding the per-iteration eta records gather is
// dropped and the eta file stays short: its cells are those of L and U.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engines/lp/keld/dual_model.h"
#include "engines/lp/keld/keld_log.h"
#include "math/num_limits.h"

namespace zt::keld {

using zt::logs::level_type;
using zt::math::is_zero;

namespace {

// A column whose largest entry left in the unpivoted rows is at most this part of its own largest
// entry depends on the columns before it.
constexpr double c_singular_ratio = 1e-11;
// Reduced costs this far on the wrong side of 0 move a boxed variable to its other limit.
constexpr double c_flip_tolerance = 1e-9;

} // namespace

void dual_model::store_variable_costs() {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    const vector_t& cost = get_objective_vector();
    variable_cost_.assign(n + m, 0.0);
    for (uint64_t i = 0; i < n && i < nonbasic_list.size(); ++i)
        if (i < cost.get_item_count() && nonbasic_list[i] < n + m) variable_cost_[nonbasic_list[i]] = cost.get(i);
    for (uint64_t i = 0; i < m && i < basic_list.size(); ++i)
        if (n + i < cost.get_item_count() && basic_list[i] < n + m) variable_cost_[basic_list[i]] = cost.get(n + i);
}

uint64_t dual_model::reinvert() {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    history_t& history = *multi_basis;
    const matrix_t& a = get_constraint_matrix();
    history.clear();
    updates_since_reinversion_ = 0;
    // A basic slack pivots in its own row with an identity record, which is left out; the
    // structural columns follow, the sparsest first.
    pivot_var_.assign(m, none);
    order_.clear();
    for (uint64_t i = 0; i < m; ++i) {
        const uint64_t k = basic_list[i];
        if (k >= n)
            pivot_var_[k - n] = k;
        else
            order_.push_back(i);
    }
    std::sort(order_.begin(), order_.end(), [&](uint64_t p, uint64_t q) {
        const uint64_t sp = a.get_block(basic_list[p]).size(), sq = a.get_block(basic_list[q]).size();
        return sp != sq ? sp < sq : basic_list[p] < basic_list[q];
    });
    work_.assign(m, 0.0);
    work_flag_.assign(m, 0);
    work_nz_.resize(m);
    cell_index_.resize(m);
    cell_value_.resize(m);
    dropped_.clear();
    u_pivot_.clear();
    u_diagonal_.clear();
    u_index_.clear();
    u_value_.clear();
    u_start_.assign(1, 0);
    double* w = work_.data();
    uint32_t* nz = work_nz_.data();
    uint8_t* flag = work_flag_.data();
    for (const uint64_t position : order_) {
        const uint64_t k = basic_list[position];
        uint32_t count = 0;
        double scale = 0.0;
        for (const auto& cell : a.get_block(k)) {
            w[cell.idx] = cell.value;
            if (flag[cell.idx] == 0) {
                flag[cell.idx] = 1;
                nz[count++] = cell.idx;
            }
            scale = std::max(scale, std::fabs(cell.value));
        }
        history.ftran_sparse(w, nz, count, flag);
        uint32_t pivot = UINT32_MAX;
        double largest = 0.0;
        for (uint32_t t = 0; t < count; ++t) {
            const uint32_t i = nz[t];
            if (pivot_var_[i] != none || std::fabs(w[i]) <= largest) continue;
            largest = std::fabs(w[i]);
            pivot = i;
        }
        if (pivot == UINT32_MAX || largest <= c_singular_ratio * scale) {
            dropped_.push_back(position);
        } else {
            // L record: the multipliers -w_i / w_p of the rows not yet pivoted (unit pivot);
            // U column: w at the rows pivoted before and at the pivot, kept for the second pass.
            std::sort(nz, nz + count);
            const double wp = w[pivot];
            uint32_t cells = 0;
            u_pivot_.push_back(pivot);
            for (uint32_t t = 0; t < count; ++t) {
                const uint32_t i = nz[t];
                if (is_zero(w[i])) continue;
                if (pivot_var_[i] != none) {
                    u_index_.push_back(i);
                    u_value_.push_back(w[i]);
                    continue;
                }
                const double eta = i == pivot ? 1.0 : -w[i] / wp;
                if (is_zero(eta)) continue;
                cell_index_[cells] = i;
                cell_value_[cells] = eta;
                ++cells;
            }
            u_diagonal_.push_back(wp);
            u_start_.push_back(u_index_.size());
            if (cells > 1) history.add_iteration(pivot, cell_index_.data(), cell_value_.data(), cells);
            pivot_var_[pivot] = k;
        }
        for (uint32_t t = 0; t < count; ++t) {
            w[nz[t]] = 0.0;
            flag[nz[t]] = 0;
        }
    }
    // U^-1 by back substitution, last pivot first: 1 / u_jj at the pivot, -u_ij / u_jj at the
    // rows pivoted before it.
    for (uint64_t j = u_pivot_.size(); j-- > 0;) {
        const uint32_t pivot = u_pivot_[j];
        const double ujj = u_diagonal_[j];
        uint32_t cells = 0;
        bool placed = false;
        for (uint64_t c = u_start_[j], end = u_start_[j + 1]; c <= end; ++c) {
            // The pivot cell goes in its place among the ascending indexes.
            if (!placed && (c == end || u_index_[c] > pivot)) {
                cell_index_[cells] = pivot;
                cell_value_[cells] = 1.0 / ujj;
                ++cells;
                placed = true;
            }
            if (c == end) break;
            const double eta = -u_value_[c] / ujj;
            if (is_zero(eta)) continue;
            cell_index_[cells] = u_index_[c];
            cell_value_[cells] = eta;
            ++cells;
        }
        if (cells > 1 || ujj != 1.0) history.add_iteration(pivot, cell_index_.data(), cell_value_.data(), cells);
    }
    vector_t& x = basis_x();
    if (!dropped_.empty()) {
        // The dependent columns leave the basis for the slacks of the rows left without a pivot;
        // each takes the nonbasic position its slack held, at the limit nearest its value.
        const vector_t& lower = get_lower_limits();
        const vector_t& upper = get_upper_limits();
        uint64_t next = 0;
        for (uint64_t r = 0; r < m && next < dropped_.size(); ++r) {
            if (pivot_var_[r] != none) continue;
            const uint64_t slack = n + r;
            // A row without a pivot has its slack out of the basis (basic slacks pivot first).
            const auto at = std::find(nonbasic_list.begin(), nonbasic_list.end(), slack);
            assert(at != nonbasic_list.end());
            const uint64_t position = dropped_[next++];
            const uint64_t k = basic_list[position];
            const uint64_t j = static_cast<uint64_t>(at - nonbasic_list.begin());
            const double v = x.get(n + position), l = lower.get(k), u = upper.get(k);
            double value = 0.0;
            if (std::isfinite(l) && std::isfinite(u))
                value = std::fabs(v - l) <= std::fabs(u - v) ? l : u;
            else if (std::isfinite(l))
                value = l;
            else if (std::isfinite(u))
                value = u;
            nonbasic_list[j] = k;
            x.set(j, value);
            pivot_var_[r] = slack;
        }
        log_keld(level_type::warning, "reinvert", __LINE__, [&] {
            return zt::ssb("Reinversion found the basis singular: %zd columns replaced by slack columns",
                           static_cast<int64_t>(dropped_.size()))
                .c_str();
        });
    }
    basic_list.assign(pivot_var_.begin(), pivot_var_.end());
    // The costs follow the positions again; then the basic values, the reduced costs and the
    // objective value are recomputed on the fresh history.
    vector_t& cost = objective_data();
    if (variable_cost_.size() == n + m) {
        for (uint64_t i = 0; i < n && i < cost.get_item_count(); ++i) cost.set(i, variable_cost_[nonbasic_list[i]]);
        for (uint64_t i = 0; i < m && n + i < cost.get_item_count(); ++i) cost.set(n + i, variable_cost_[basic_list[i]]);
    }
    calc_dn();
    // Rounding in the reduced costs the iterations updated can leave a boxed nonbasic variable at
    // the limit its recomputed reduced cost does not bear out (exact arithmetic leaves none): it
    // moves to the other limit, which keeps the basis dual feasible.
    const vector_t& lower = get_lower_limits();
    const vector_t& upper = get_upper_limits();
    const double* d = dn.get_data();
    for (uint64_t i = 0; i < n && i < dn.get_item_count(); ++i) {
        const uint64_t k = nonbasic_list[i];
        const double l = lower.get(k), u = upper.get(k), v = x.get(i);
        if (!std::isfinite(l) || !std::isfinite(u) || l == u) continue;
        if (v == l && d[i] < -c_flip_tolerance)
            x.set(i, u);
        else if (v == u && d[i] > c_flip_tolerance)
            x.set(i, l);
    }
    refresh_basic_values();
    update_objective_value();
    clear_rejections();
    return dropped_.size();
}

} // namespace zt::keld
