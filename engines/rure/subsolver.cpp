#include "engines/rure/subsolver.h"

#include "engines/rure/rure_solver.h"

namespace rure {

std::shared_ptr<subsolver> subsolver_create(rure_solver* owner) {
    return std::make_shared<subsolver>(owner);
}

void subsolver::subsolver_clear() {
    status = zt::result_status::unknown;
    learned = false;
    level = 0;
    propagated = 0;
    inconsistent_ref = INVALID_IDX;
    failed_reason = INVALID_IDX;
    end_original = 0;
    klauses.clear();
    assumptions.clear();
    core.clear();
    units.clear();
    trail.clear();
}

void subsolver::subsolver_clause_with_id_and_exception(uint32_t id, size_t size, const uint32_t* lits,
                                                       uint32_t except) {
    // Stored as aux, size, flags, literals; the solving engine that would watch it is not built.
    const size_t at = klauses.size();
    klauses.push_back(id);
    klauses.push_back(0);
    klauses.push_back(0);
    uint32_t kept = 0;
    for (size_t i = 0; i < size; ++i) {
        if (lits[i] == except) continue;
        klauses.push_back(lits[i]);
        ++kept;
    }
    klauses[at + 1] = kept;
    end_original = klauses.size();
}

void subsolver::subsolver_set_ticks_limit(uint64_t delta) {
    const uint64_t now = get_subsolver_ticks();
    ticks_limit = delta > ~uint64_t(0) - now ? ~uint64_t(0) : now + delta;
}

zt::result_status subsolver::subsolver_solve() {
    status = zt::result_status::unknown;
    assumptions.clear();
    return status;
}

uint64_t subsolver::get_subsolver_ticks() const {
    return solver != nullptr ? solver->stats.get(stat_id::subsolver_ticks) : 0;
}

uint64_t subsolver::subsolver_compute_clausal_core(uint64_t* learned_count) {
    if (learned_count != nullptr) *learned_count = 0;
    return 0;
}

void subsolver::subsolver_release() {
    *this = subsolver(solver);
}

} // namespace rure
