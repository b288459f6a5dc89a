#pragma once
// WeightedSearch: stochastic local search for weighted partial MaxSAT with dynamic clause weights.
// One object serves one instance: build_instance, settings, init, then pick_var / flip steps, run
// by do_search. Flips are incremental: true counts, the single true variable, scores, the unsat
// stacks with their positions, the falsified hard count and the falsified soft weight always agree
// with the assignment and the dynamic weights. Variables are 1..num_vars, clauses 0..num_clauses-1.
// The object owns its generator (seeded by the caller), so a run repeats for the same seed and
// touches no other generator. Single-threaded.
#include <cstdint>
#include <random>

#include "core/zt_vector.h"

namespace mxpr {
class ProblemInstance;
}

namespace wls {

struct litk {
    int32_t clause = -1;
    int32_t var = 0;
    uint8_t positive = 0;
};

class WeightedSearch {
public:
    WeightedSearch() = default;
    explicit WeightedSearch(uint32_t seed) : gen(seed) {}

    // Each clause_lits[c] holds clause_len[c] literals and a terminator; every clause has a literal.
    void build_instance(int vars, int clauses, uint64_t top, const zt::zt_vector<zt::zt_vector<litk>>& lits,
                        const zt::zt_vector<int>& lens, const zt::zt_vector<uint64_t>& weights);
    void settings();
    // start: empty, or at least num_vars + 1 entries (entry 0 ignored); other values than 0/1 draw.
    void init(const zt::zt_vector<int>& start);
    // Precondition: some clause is falsified or some variable is good.
    int pick_var();
    void flip(int v);
    void update_goodvarstack1(int v);
    void update_clause_weights();
    void increase_weights();
    void smooth_weights();
    void build_neighbor_relation();
    void allocate_memory();
    void free_memory();

    // Not used by the driver: a self-contained restart loop (try after try while below try_limit,
    // keeping best_value and best_time), the best solution as a "v" line, a silent check of the
    // best solution, and a good-variable update over the neighbour lists only.
    void local_search(const zt::zt_vector<int>& start);
    void print_best_solution() const;
    // best_value satisfies every hard clause and weighs best_soft_weight.
    bool verify_sol() const;
    void simple_print() const;
    void update_goodvarstack2(int v);

    // Instance.
    int num_vars = 0;
    int num_clauses = 0;
    uint64_t top_weight = 0;
    zt::zt_vector<zt::zt_vector<litk>> clause_lits;
    zt::zt_vector<int> clause_len;
    zt::zt_vector<uint64_t> input_weight;
    zt::zt_vector<zt::zt_vector<litk>> var_occs;
    zt::zt_vector<int> var_occ_count;
    zt::zt_vector<zt::zt_vector<int>> var_neighbours;
    zt::zt_vector<int> var_neighbour_count;
    int weighted = 0;
    int num_soft = 0;
    uint64_t total_soft_weight = 0;
    int use_neighbours = 0;

    // Parameters.
    int64_t try_limit = 0;
    int64_t step_limit = 0;
    int64_t no_improve_steps = 0;
    float walk_prob = 0;
    float good_random_prob = 0;
    float smooth_prob = 0;
    int sample_size = 0;
    uint64_t hard_weight_inc = 0;
    uint64_t soft_weight_cap = 0;
    int raised_hard_min = 0;

    // Search state.
    zt::zt_vector<int> cur_value;
    zt::zt_vector<uint64_t> dyn_weight;
    zt::zt_vector<int> true_count;
    zt::zt_vector<int> true_var;
    zt::zt_vector<int64_t> score;
    zt::zt_vector<int64_t> last_flip;
    zt::zt_vector<int> hard_unsat, hard_unsat_pos;
    zt::zt_vector<int> soft_unsat, soft_unsat_pos;
    int hard_unsat_count = 0;
    uint64_t soft_unsat_weight = 0;
    zt::zt_vector<int> good_vars, good_var_pos;
    zt::zt_vector<int> raised_hard;
    int raised_hard_count = 0;
    zt::zt_vector<int> raised_soft;
    zt::zt_vector<char> in_raised_soft;
    int best_feasible = 0;
    uint64_t best_soft_weight = 0;
    zt::zt_vector<int> best_value;
    double best_time = 0;

private:
    bool hard(int c) const { return input_weight[static_cast<size_t>(c)] == top_weight; }
    // Draws: a value below 2^31, a probability test, an index below n.
    uint32_t draw() { return gen() >> 1; }
    bool chance(float p) { return p > static_cast<float>(draw() % 10000000) * 1e-7f; }
    int index(int n) { return static_cast<int>(draw() % static_cast<uint32_t>(n)); }
    // The better of two candidates: higher score, then flipped longer ago.
    bool better(int u, int best) const;
    void push_good(int u);
    void remove_good(int u);
    void push_unsat(int c);
    void pop_unsat(int c);

    std::mt19937 gen{1};
    zt::zt_vector<int> mark, scratch;
};

// Runs the search on one objective of the instance's live, non-empty clauses from start_model (one
// value per instance variable, or empty for a random start) within time_limit seconds. True when a
// hard-feasible assignment was met; out_model then holds the cheapest one. out_model is untouched
// otherwise.
bool do_search(const mxpr::ProblemInstance& instance, const zt::zt_vector<bool>& start_model,
               zt::zt_vector<bool>& out_model, double time_limit, int objective, uint32_t seed);

} // namespace wls
