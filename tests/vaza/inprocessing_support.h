#pragma once
// A search core with its external layer for the inprocessing tests, fed and solved through the
// external layer, with an optional LRAT chain checker, and the checks of one run against brute
// force: answer, extended model, implied kept clauses and chains.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/external.h"
#include "tests/vaza/chain_checker.h"

namespace vaza_test {

// A core with its external layer, fed and solved through the external layer.
struct solver {
    std::shared_ptr<vaza::InternalState> core = std::make_shared<vaza::InternalState>();
    vaza::External ext{core};
    chain_checker* chk = nullptr;

    explicit solver(chain_checker* checker = nullptr) : chk(checker) {
        if (!chk) return;
        core->proof = std::make_shared<vaza::Proof>(*core);
        std::shared_ptr<vaza::LratChecker> observer(chk, [](vaza::LratChecker*) {});
        core->proof->connect_lrat_checker(observer);
    }
    // Connects the online checkers the core's options ask for (vaza.check_proof_lrat adds the LRAT
    // checker), as a manager run with vaza.check_internal and vaza.check_proof does.
    void check_online() { core->check(); }
    void add(const cnf& f) {
        for (const auto& c : f) {
            if (chk) {
                // The checker knows input clauses under the id they receive.
                std::vector<int> internal;
                for (const int l : c) internal.push_back(l);
                chk->known[core->clause_id + 1] = internal;
            }
            for (const int l : c) ext.add(l);
            ext.add(0);
        }
    }
    int solve(int preprocessing_rounds = 2) {
        core->limit("preprocessing", preprocessing_rounds);
        return ext.solve(false);
    }
    bool model_satisfies(const cnf& f) { return vaza_test::extended_model_satisfies(ext, f); }
};

// Every clause the core keeps (in external literals) holds in every model of f (brute force).
inline bool kept_clauses_implied(solver& s, const cnf& f, int vars) {
    const std::vector<uint32_t> models = vaza_test::all_models(f, vars);
    for (const vaza::Clause* c : s.core->clauses) {
        if (c->garbage) continue;
        std::vector<int> lits;
        for (const int l : *c) lits.push_back(s.ext.externalize(l));
        for (const uint32_t m : models)
            if (!vaza_test::mask_satisfies(m, lits)) return false;
    }
    return true;
}

inline int random_lit(std::mt19937& rng, int vars) {
    const int v = static_cast<int>(rng() % static_cast<uint32_t>(vars)) + 1;
    return rng() % 2 ? v : -v;
}

// The answer equals brute force, a model (extended) satisfies f, every kept clause is implied by
// f, and with a checker every derived clause follows from its chain.
inline void check_run(solver& s, const cnf& f, int vars, int res, const chain_checker* chk) {
    ASSERT_EQ(res, dade_test::brute_force_sat(f, vars) ? 10 : 20);
    if (res == 10) {
        ASSERT_TRUE(s.model_satisfies(f));
    }
    if (!s.core->unsat) {
        ASSERT_TRUE(kept_clauses_implied(s, f, vars));
    }
    if (chk) {
        ASSERT_TRUE(chk->failures.empty()) << chk->failures.front();
    }
}

} // namespace vaza_test
