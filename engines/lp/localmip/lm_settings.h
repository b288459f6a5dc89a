#pragma once
// Tuning record of the local MIP heuristic. A plain value: copied wherever it is held and never
// changed after the copy is made.
#include <cstddef>

namespace zt::lmip {

struct common_settings {
    double feasibility_tol = 1e-6; // every feasibility test of loading, moves and the final check
    double optimal_tol = 1e-4;     // least improvement asked of the next solution
    double verify_tol = 1e-3;      // final objective check of the best point
    double relative_cutoff = 1.0;  // seconds without a new best point before the search stops
    double absolute_cutoff = 60.0; // seconds of search in any case
    double speed_lb = 0.05;        // floor of the convergence speed, percent per second
    size_t break_step = 0;
    size_t smooth_probability = 3; // of 10000: smoothing instead of raising the weights
    size_t tabu_base = 3;
    size_t tabu_variation = 10;
    size_t sample_unsat = 12;
    size_t bms_unsat_infeas = 2000;
    size_t bms_unsat_feas = 3000;
    size_t sample_sat = 20;
    size_t bms_sat = 190;
    size_t bms_flip = 20;
    size_t bms_random = 150;

    common_settings() = default;
    // Writes "LocalMIP settings:" and one info line per field.
    void print() const;
};

} // namespace zt::lmip
