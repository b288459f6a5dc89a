// Encodes large cardinality and pseudo-Boolean constraints with every encoder whose selection figure
// (the value the encoder chooser ranks encoders by) is within the clause budget and reports
// clauses, auxiliary variables and time. The figure is a clause count only for BDD and cardinality
// networks (a trial encoding); the others give a size formula or a fixed value. Run on demand.

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pbl/pb2cnf.h"

namespace {

// One constraint to encode. Its literals are the variables 1 to inputs, so numbers above inputs
// are free for auxiliary variables.
struct bench_case {
    std::string name;
    PBL::PBConstraint constraint;
    int inputs;
};

struct candidate {
    const char* name;
    // Builds a new encoder on the given configuration, so that no encoder state passes from one
    // case to the next.
    std::function<std::unique_ptr<Encoder>(const std::shared_ptr<PBConfigClass>&)> make;
};

// E must derive from Encoder and be constructible from the shared configuration; the lambda
// captures nothing, so the candidate can be copied freely.
template <class E>
candidate make_candidate(const char* name) {
    return {name, [](const std::shared_ptr<PBConfigClass>& c) { return std::unique_ptr<Encoder>(new E(c)); }};
}

bench_case cardinality(int n, int64_t k) {
    std::vector<PBL::WeightedLit> t;
    for (int i = 1; i <= n; ++i) t.emplace_back(i, 1);
    return {"at most " + std::to_string(k) + " of " + std::to_string(n), PBL::PBConstraint(t, PBL::LEQ, k), n};
}

// The fixed seed repeats the same weights from run to run. The bound is a fraction of the drawn
// sum, cut to an integer: 1000 weights up to 100 sum to about 50500, so a fraction of 0.01 gives a
// bound near 505.
bench_case weighted(int n, int64_t max_weight, double bound_fraction, uint32_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int64_t> w(1, max_weight);
    std::vector<PBL::WeightedLit> t;
    int64_t sum = 0;
    for (int i = 1; i <= n; ++i) {
        t.emplace_back(i, w(rng));
        sum += t.back().weight;
    }
    const int64_t k = static_cast<int64_t>(static_cast<double>(sum) * bound_fraction);
    return {std::to_string(n) + " weights up to " + std::to_string(max_weight) + ", bound " + std::to_string(k),
            PBL::PBConstraint(t, PBL::LEQ, k), n};
}

void run(const bench_case& bc, const std::vector<candidate>& candidates, int64_t budget) {
    std::printf("\n%s\n", bc.name.c_str());
    std::printf("  %-20s %12s %10s %12s %12s %10s\n", "encoder", "selection", "sel. sec", "clauses", "aux vars",
                "enc. sec");
    for (const candidate& cand : candidates) {
        // Configuration, clause database and pre-encoder are made anew for each candidate, so
        // clause counts do not add up across encoders.
        auto cfg = std::make_shared<PBConfigClass>();
        cfg->max_clauses_per_constraint = budget;
        CountingClauseDatabase db(cfg);
        PreEncoder pre(cfg, nullptr);
        // Done before either timer starts, so pre-encoding is in neither time. It gets the same db
        // as the encoder, so clauses it adds there are part of the printed count.
        const SimplePBConstraint p = pre.preEncodePBConstraint(bc.constraint, db);
        auto enc = cand.make(cfg);
        auto seconds_since = [](std::chrono::steady_clock::time_point t) {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        };
        const auto t0 = std::chrono::steady_clock::now();
        const int64_t selection = enc->encodingValue(p);
        const double selection_secs = seconds_since(t0);
        // The budget itself is already too much: with 2000000, a figure of 1999999 is still
        // encoded. A skipped row shows just the figure and the time it took to get.
        if (selection < 0 || selection >= budget) {
            std::printf("  %-20s %12lld %10.3f %12s\n", cand.name, static_cast<long long>(selection), selection_secs,
                        "skipped");
            continue;
        }
        // Auxiliary numbering starts right after the inputs to avoid a clash with them. The count
        // printed below relies on this: 1000 inputs and a highest auxiliary variable of 1500 give
        // 500.
        AuxVarManager aux(bc.inputs + 1);
        const auto t1 = std::chrono::steady_clock::now();
        enc->encode(p, db, aux);
        std::printf("  %-20s %12lld %10.3f %12lld %12d %10.3f\n", cand.name, static_cast<long long>(selection),
                    selection_secs, static_cast<long long>(db.getNumberOfClauses()),
                    aux.getBiggestReturnedAuxVar() - bc.inputs, seconds_since(t1));
    }
}

}  // namespace

int main() {
    // Line buffering shows each finished row at once even when the output is piped, which matters
    // when one encoder runs for long.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int64_t budget = 2000000;
    const std::vector<candidate> cardinality_encoders{
        make_candidate<CardEncoding>("cardinality"), make_candidate<SortingNetworks>("sorting networks"),
        make_candidate<AdderEncoding>("adder"), make_candidate<BinaryMerge>("binary merge"),
        make_candidate<BDD_Encoder>("bdd"), make_candidate<SWC_Encoder>("sequential counter")};
    // The cardinality encoder is left out here, as these cases have weights other than 1.
    const std::vector<candidate> pb_encoders{
        make_candidate<SortingNetworks>("sorting networks"), make_candidate<AdderEncoding>("adder"),
        make_candidate<BinaryMerge>("binary merge"), make_candidate<BDD_Encoder>("bdd"),
        make_candidate<SWC_Encoder>("sequential counter")};
    std::printf("clause budget %lld. \"selection\" is the figure the encoder chooser ranks encoders by (the\n"
                "smallest wins), a clause count only where a trial encoding is made: bdd counts one (-1 past\n"
                "the budget), cardinality counts one when n log2(n)^2 is within the budget (else gives that);\n"
                "the sequential counter gives 2 n k, binary merge n log2(k)^2 log2(max weight) (0 for unit\n"
                "weights), sorting networks and adder budget - 1 whatever they make. A negative figure (the\n"
                "encoder declines) or one at or above the budget is skipped.\n",
                static_cast<long long>(budget));
    // By the 2 n k formula the sequential counter gives 100000000 here and is skipped; with the
    // bound of 20 in the next case it gives 400000 and is encoded.
    run(cardinality(10000, 5000), cardinality_encoders, budget);
    run(cardinality(10000, 20), cardinality_encoders, budget);  // moderate bound for BDD and counter
    run(weighted(1000, 1000000000, 0.5, 1), pb_encoders, budget);
    run(weighted(1000, 100, 0.01, 2), pb_encoders, budget);  // moderate bound for BDD and counter
    return 0;
}
