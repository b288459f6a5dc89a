// LRAT chains of the search core, checked by a small independent checker: every derived clause
// must follow from the clauses its chain names by unit propagation, in chain order (each antecedent
// unit or falsified under the negated clause, the last one falsified), and no chain may name a clause
// that is unknown or already deleted.
#include "tests/vaza/vaza_support.h"

#include "tests/vaza/chain_checker.h"

namespace {

using vaza::InternalState;
using vaza_test::cnf;
using vaza_test::P;

using vaza_test::chain_checker;

struct mode {
    const char* name;
    std::vector<std::pair<unsigned, int64_t>> settings;
};

class vaza_lrat : public vaza_test::root_fixture {
protected:
    void apply(const mode& m) {
        params().reset_all_to_default();
        params().set_bool(P::lrat_use, true);
        set_params(m.settings);
    }

    // Loads f clause by clause, recording each input clause under the id it receives, and solves.
    int solve_with_chains(const cnf& f, int vars, int conflicts, chain_checker& chk,
                          const std::vector<int>& assumptions = {}, std::vector<int>* failed = nullptr) {
        InternalState s;
        s.proof = std::make_shared<vaza::Proof>(s);
        std::shared_ptr<vaza::LratChecker> observer(&chk, [](vaza::LratChecker*) {});
        s.proof->connect_lrat_checker(observer);
        s.init_vars(vars);
        for (int v = 1; v <= vars; ++v) s.mark_active(v);
        for (const auto& c : f) {
            chk.known[s.clause_id + 1] = c;
            for (const int l : c) s.add_original_lit(l);
            s.add_original_lit(0);
        }
        for (const int a : assumptions) s.assume(a);
        s.limit("conflicts", conflicts);
        const int res = s.solve();
        if (failed && res == 20)
            for (const int a : assumptions)
                if (s.failed(a)) failed->push_back(a);
        return res;
    }
};

const std::vector<mode>& modes() {
    static const std::vector<mode> m = {
        {"defaults", {}},
        {"minimize_only", {{P::shrink_count, 0}}},
        {"no_minimize_no_shrink", {{P::shrink_count, 0}, {P::minimize, 0}}},
        {"shrink_1", {{P::shrink_count, 1}}},
        {"shrink_2_no_reap", {{P::shrink_count, 2}, {P::shrink_reap, 0}}},
        {"shrink_without_minimize", {{P::minimize, 0}}},
        {"no_otfs", {{P::otfs_use, 0}}},
        {"no_chrono", {{P::chrono_use, 0}}},
        {"chrono_always", {{P::chrono_always, 1}}},
        {"reduce_and_flush_often", {{P::reduce_interval, 10}, {P::flush_use, 1}, {P::flush_init, 50}}},
        {"radix_always", {{P::radix_sort_limit, 0}}},
        {"walking_rephases", {{P::rephase_interval, 5}, {P::stabilize, 0}, {P::walk_min_eff, 2000}}},
    };
    return m;
}

TEST_F(vaza_lrat, every_derived_clause_follows_from_its_chain) {
    struct instance {
        const char* name;
        cnf f;
        int vars;
        int status; // 0: either answer
    };
    std::vector<instance> instances;
    for (uint32_t seed = 0; seed < 4; ++seed)
        instances.push_back({"random 3-SAT", dade_test::random_ksat(110, 470, 3, 900 + seed), 110, 0});
    instances.push_back({"pigeonhole 7", dade_test::pigeonhole(7), 56, 20});
    instances.push_back({"parity ladder", vaza_test::parity_ladder(12, true), 18, 20});
    cnf with_units = dade_test::random_ksat(40, 150, 3, 77);
    with_units.push_back({3});
    with_units.push_back({-5});
    with_units.push_back({-3, 5, 7}); // reduced by both units at input
    with_units.push_back({5, 9, 9, -11});
    instances.push_back({"input units", with_units, 40, 0});

    for (const mode& m : modes()) {
        SCOPED_TRACE(m.name);
        apply(m);
        for (const instance& in : instances) {
            SCOPED_TRACE(in.name);
            chain_checker chk;
            const int res = solve_with_chains(in.f, in.vars, 3000, chk);
            if (in.status) { EXPECT_EQ(res, in.status); }
            for (size_t i = 0; i < chk.failures.size() && i < 3; ++i) ADD_FAILURE() << chk.failures[i];
            EXPECT_GT(chk.derived, 20);
            EXPECT_EQ(chk.chainless, 0);
            if (res == 20) { EXPECT_EQ(chk.empty, 1); }
        }
    }
}

// The clause of the failed assumptions is derived with its chain too.
TEST_F(vaza_lrat, failed_assumptions_clause_follows_from_its_chain) {
    int refuted = 0;
    for (const mode& m : modes()) {
        SCOPED_TRACE(m.name);
        apply(m);
        for (uint32_t seed = 0; seed < 8; ++seed) {
            const cnf f = dade_test::random_ksat(50, 170, 3, 300 + seed);
            std::vector<int> assumptions;
            std::mt19937 rng(seed);
            for (int k = 0; k < 12; ++k) assumptions.push_back(static_cast<int>(rng() % 50 + 1) * (rng() % 2 ? 1 : -1));
            chain_checker chk;
            std::vector<int> failed;
            if (solve_with_chains(f, 50, 5000, chk, assumptions, &failed) != 20) continue;
            for (const std::string& why : chk.failures) ADD_FAILURE() << why;
            EXPECT_FALSE(failed.empty());
            ++refuted;
        }
    }
    EXPECT_GT(refuted, 20);
}

// Without vaza.lrat_use no chain is built, and with vaza.lrat_external_use the core leaves chains to
// the chain builder: derived clauses reach the checker without one.
TEST_F(vaza_lrat, chains_only_under_core_lrat) {
    for (const bool external : {false, true}) {
        params().reset_all_to_default();
        params().set_bool(P::lrat_use, external);
        params().set_bool(P::lrat_external_use, external);
        chain_checker chk;
        EXPECT_EQ(solve_with_chains(dade_test::pigeonhole(5), 30, 3000, chk), 20);
        EXPECT_GT(chk.chainless, 10);
        EXPECT_EQ(chk.chainless, external ? chk.derived : chk.chainless);
    }
}

} // namespace
