// The weighted local search run on one objective of the preprocessor's instance: live clauses with
// literals only, hard exactly where the instance is hard, the cheapest hard-feasible assignment
// kept.
#include "core/base_time.h"
#include "engines/mxpr/problem_instance.h"
#include "engines/mxpr/wls.h"

namespace wls {

// Renumbers the usable clauses without gaps, translates their literals, then drives the search one
// flip at a time, copying the assignment out whenever it beats the best cost so far.
bool do_search(const mxpr::ProblemInstance& instance, const zt::zt_vector<bool>& start_model,
               zt::zt_vector<bool>& out_model, double time_limit, int objective, uint32_t seed) {
    const uint64_t t0 = zt::get_system_time();
    WeightedSearch search(seed);
    const size_t n = instance.clauses.size();
    zt::zt_vector<zt::zt_vector<litk>> lists(n);
    zt::zt_vector<int> lens(n, 0);
    zt::zt_vector<uint64_t> weights(n, 0);
    int k = 0;
    for (size_t c = 0; c < n; ++c) {
        const mxpr::ClauseMP& cl = instance.clauses[c];
        if (instance.isClauseRemoved[c] || cl.lit.empty()) continue;
        auto& list = lists[static_cast<size_t>(k)];
        list.reserve(cl.lit.size() + 1);
        // Instance literals hold the variable above bit 0 and the sign in bit 0, while the search
        // counts variables from 1: literal 6 becomes variable 4 positive, literal 7 variable 4
        // negative.
        for (const int l : cl.lit) list.push_back(litk{k, (l >> 1) + 1, static_cast<uint8_t>((l & 1) == 0)});
        list.push_back(litk{-1, 0, 0});
        lens[static_cast<size_t>(k)] = static_cast<int>(cl.lit.size());
        weights[static_cast<size_t>(k)] = cl.weight(objective);
        ++k;
    }
    const int vars = instance.vars;
    search.build_instance(vars, k, mxpr::HARDWEIGHT, lists, lens, weights);
    zt::zt_vector<int> start;
    if (!start_model.empty()) {
        start.assign(static_cast<size_t>(vars) + 1, 0);
        for (size_t j = 0; j < start_model.size() && j < static_cast<size_t>(vars); ++j)
            start[j + 1] = start_model[j] ? 1 : 0;
    }
    search.settings();
    search.init(start);
    bool result = false;
    for (int64_t step = 1; step < search.step_limit; ++step) {
        if (search.hard_unsat_count == 0 && search.soft_unsat_weight < search.best_soft_weight) {
            // Each improvement moves the end of the loop to no_improve_steps past the current
            // step, so the search gives up after that long without a better assignment.
            search.step_limit = step + search.no_improve_steps;
            search.best_soft_weight = search.soft_unsat_weight;
            search.best_feasible = 1;
            out_model.resize(static_cast<size_t>(vars));
            for (int j = 0; j < vars; ++j) out_model[static_cast<size_t>(j)] = search.cur_value[static_cast<size_t>(j) + 1] == 1;
            result = true;
            // Cost 0 cannot be beaten, and pick_var below needs a falsified clause or a good
            // variable, which may no longer exist.
            if (search.best_soft_weight == 0) break;
        }
        const int v = search.pick_var();
        search.flip(v);
        search.last_flip[static_cast<size_t>(v)] = step;
        // Elapsed microseconds become seconds. The test follows the flip, so even a zero limit
        // lets step 1 judge the start assignment.
        if (static_cast<double>(zt::get_system_time() - t0) / 1000000.0 > time_limit) break;
    }
    search.free_memory();
    return result;
}

} // namespace wls
