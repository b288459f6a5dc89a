// Bounded variable elimination with gates and backward subsumption, and compaction of the
// variable range, against independent answers: statuses equal brute force, extended models satisfy
// every clause added so far, derived clauses follow from their LRAT chains, gate outputs are
// rebuilt as the gate function of the inputs.
#include "tests/vaza/inprocessing_support.h"

#include "engines/vaza/eliminator.h"
#include "engines/vaza/proof_observers.h"

#include <algorithm>

namespace {

using vaza_test::chain_checker;
using vaza_test::check_run;
using vaza_test::cnf;
using vaza_test::P;
using vaza_test::random_lit;
using vaza_test::solver;
using settings = std::vector<std::pair<unsigned, int64_t>>;

// Elimination as the only inprocessing step.
const settings elim_alone = {{P::probe_use, 0},  {P::subsume, 0},        {P::vivify, 0},
                             {P::ternary_mode, 0}, {P::trans_reduct_mode, 0}, {P::decompose_use, 0},
                             {P::deduplicate_use, 0}, {P::compact_use, 0}, {P::walk_use, 0}};

// Tests here choose their options with use() before they build a solver.
class vaza_elim : public vaza_test::root_fixture {
protected:
    // Starts from the defaults, so nothing carries over from an earlier configuration in the same
    // test. The second list is applied last and wins where both name the same option.
    void use(const settings& a, const settings& b = {}) {
        params().reset_all_to_default();
        set_params(a);
        set_params(b);
    }
};


// Brute force under assumptions (each a unit clause).
bool sat_under(const cnf& f, int vars, const std::vector<int>& assumptions) {
    cnf g = f;
    for (const int a : assumptions) g.push_back({a});
    return dade_test::brute_force_sat(g, vars);
}

TEST_F(vaza_elim, bound_rule_counts_non_tautological_resolvents) {
    // Variable 1 with 3 positive and 4 negative clauses over otherwise distinct variables: 12
    // resolvents. Literal 2 makes the first positive clause tautological with every negative one,
    // and 8 one more pair: `taut` pairs are tautological, 12 - taut resolvents remain.
    struct row {
        int tautologies;
        bool eliminated;
    };
    // With a bound of 0, elimination may not leave more clauses than it removes, here 3 + 4 = 7.
    // Four tautologies leave 12 - 4 = 8 resolvents, one too many; five leave 7, which is just
    // allowed.
    for (const row r : {row{0, false}, row{4, false}, row{5, true}}) {
        SCOPED_TRACE(r.tautologies);
        // Gate detection is off because a gate would restrict the resolvents and upset the count.
        use(elim_alone, {{P::elim_bound_min, 0}, {P::elim_bound_max, 0}, {P::elim_substitut, 0}});
        cnf f = {{1, 2, 3}, {1, 8, 9}, {1, 10, 11}};
        const bool t = r.tautologies >= 4;
        // With -2 in the four negative clauses, each of them clashes with the 2 in (1 2 3), which
        // gives four tautologies. Otherwise they use the variables 20 to 23 and 30 to 33, which
        // occur nowhere else.
        for (int j = 0; j < 4; ++j) f.push_back({-1, t ? -2 : 20 + j, 30 + j});
        // f[3] is the first negative clause, after the three positive ones. Its -8 clashes with
        // the 8 in (1 8 9), the fifth tautology.
        if (r.tautologies == 5) f[3][2] = -8; // (-1 -2 -8)
        solver s;
        // Freezing the other variables leaves 1 as the only candidate, so the outcome depends on
        // its bound alone.
        for (int v = 2; v <= 40; ++v) s.ext.freeze(v);
        s.add(f);
        ASSERT_EQ(s.solve(1), 10);
        EXPECT_EQ(s.core->flags(1).is_eliminated(), r.eliminated);
        EXPECT_TRUE(s.model_satisfies(f));
    }
}

TEST_F(vaza_elim, pure_and_frozen_variables) {
    use(elim_alone);
    {
        // 1 occurs only positively: both clauses go to the stack with witness 1.
        solver s;
        for (int v = 2; v <= 4; ++v) s.ext.freeze(v);
        const cnf f = {{1, 2, 3}, {1, -2, 4}, {-3, -4, 2}};
        s.add(f);
        s.ext.assume(-2);
        ASSERT_EQ(s.solve(1), 10);
        EXPECT_TRUE(s.core->flags(1).is_eliminated());
        const std::vector<int>& stack = s.ext.extension_stack;
        // An entry is a 0, the witness, another 0 and then the clause: 0 1 0 1 2 3 stores (1 2 3)
        // with witness 1. Model extension can make 1 true if the remaining literals leave such a
        // clause unsatisfied.
        EXPECT_EQ(stack, (std::vector<int>{0, 1, 0, 1, 2, 3, 0, 1, 0, 1, -2, 4}));
        EXPECT_TRUE(s.model_satisfies(f));
    }
    {
        // Frozen variables are never scheduled, whatever their occurrences.
        solver s;
        s.ext.freeze(1);
        s.ext.freeze(5);
        const cnf f = {{1, 2, 3}, {1, -2, 4}, {-3, -4, 5}, {-5, 2, 6}};
        s.add(f);
        ASSERT_EQ(s.solve(2), 10);
        // Some other variable must have been eliminated, or the two checks below would pass
        // without elimination having run. Variable 1 occurs only positively and would be an easy
        // target if it were not frozen.
        EXPECT_GT(s.core->stats.eliminated.all, 0);
        EXPECT_FALSE(s.core->flags(1).is_eliminated());
        EXPECT_FALSE(s.core->flags(5).is_eliminated());
        EXPECT_TRUE(s.model_satisfies(f));
    }
}

// One gate defining 1 over inputs 2, 3, 4 and two clauses using 1 with frozen partners 5..8.
struct gate_case {
    const char* name;
    cnf clauses;
    // Receives the values of 2, 3 and 4 and returns what 1 must be; gates with fewer inputs ignore
    // the rest.
    bool (*function)(bool a, bool b, bool c);
    // A pointer to member lets one test body read a different statistic for each gate. The and and
    // or cases share one, since an or is an and with its literals negated.
    int64_t vaza::Stats::*counter;
};

TEST_F(vaza_elim, gates_restrict_resolution_and_outputs_follow_the_gate) {
    const std::vector<gate_case> cases = {
        {"equivalence", {{-1, 2}, {1, -2}}, [](bool a, bool, bool) { return a; }, &vaza::Stats::equivalence_gates},
        {"and", {{-1, 2}, {-1, 3}, {1, -2, -3}}, [](bool a, bool b, bool) { return a && b; }, &vaza::Stats::and_gates},
        {"or", {{1, -2}, {1, -3}, {-1, 2, 3}}, [](bool a, bool b, bool) { return a || b; }, &vaza::Stats::and_gates},
        {"ite",
         {{-1, -2, 3}, {-1, 2, 4}, {1, -2, -3}, {1, 2, -4}},
         [](bool a, bool b, bool c) { return a ? b : c; },
         &vaza::Stats::ite_gates},
        {"xor",
         {{-1, 2, 3}, {-1, -2, -3}, {1, -2, 3}, {1, 2, -3}},
         [](bool a, bool b, bool) { return a != b; },
         &vaza::Stats::xor_gates},
    };
    for (const gate_case& g : cases)
        for (const bool substitute : {true, false}) {
            SCOPED_TRACE(testing::Message() << g.name << " " << substitute);
            use(elim_alone, {{P::elim_substitut, substitute}});
            cnf f = g.clauses;
            // These two clauses are not part of the gate. Variable 1 occurs in them with both
            // signs, so eliminating it has to resolve them against the gate clauses.
            f.push_back({1, 5, 6});
            f.push_back({-1, 7, 8});
            solver s;
            for (int v = 2; v <= 8; ++v) s.ext.freeze(v);
            s.add(f);
            // The same solver answers for the eight input combinations, so the value of 1 has to
            // be rebuilt for each new model after its elimination. Freezing 2 to 4 keeps them
            // available as assumptions.
            for (uint32_t m = 0; m < 8; ++m) {
                const bool a = m & 1, b = m & 2, c = m & 4;
                s.ext.reset_assumptions();
                for (const int l : {a ? 2 : -2, b ? 3 : -3, c ? 4 : -4}) s.ext.assume(l);
                ASSERT_EQ(s.solve(2), 10) << m;
                ASSERT_TRUE(s.model_satisfies(f)) << m;
                // For the ite case with m = 5, the inputs are a true, b false and c true, so 1
                // must equal b and come out false.
                EXPECT_EQ(s.ext.model_value(1), g.function(a, b, c)) << m;
            }
            EXPECT_TRUE(s.core->flags(1).is_eliminated());
            // Without substitution the variable still disappears, by plain resolution, but no gate
            // may be counted.
            EXPECT_EQ(s.core->stats.*g.counter > 0, substitute);
            EXPECT_EQ(s.core->stats.elim_substituted > 0, substitute);
        }
}

// Occurrence lists of all irredundant clauses, as a round builds them.
void connect_occurrences(vaza::InternalState& core) {
    // Watches are dropped before the occurrence lists are built. Callers must release the lists
    // and counts again with reset_occs and reset_noccs.
    core.reset_watches();
    core.init_noccs();
    core.init_occs();
    for (vaza::Clause* c : core.clauses) {
        if (c->garbage || c->redundant) continue;
        for (const int l : *c) {
            core.occs(l).push_back(c);
            ++core.noccs(l);
        }
    }
}

// Compares sorted copies, so literal order does not matter. A null result means that no clause
// with exactly these literals is left, apart from garbage ones.
vaza::Clause* find_kept(vaza::InternalState& core, std::vector<int> lits) {
    std::sort(lits.begin(), lits.end());
    for (vaza::Clause* c : core.clauses) {
        if (c->garbage) continue;
        std::vector<int> k(c->begin(), c->end());
        std::sort(k.begin(), k.end());
        if (k == lits) return c;
    }
    return nullptr;
}

TEST_F(vaza_elim, backward_subsumption_deletes_strengthens_and_derives_units) {
    // c = (1 2) against d in the shorter occurrence list of c's literals.
    struct row {
        const char* name;
        cnf extra;
        std::vector<int> d;
        std::vector<int> after; // d's replacement (empty: d deleted), or a unit
        int64_t vaza::Stats::*counter;
    };
    // The extra clauses steer the scan. In the strengthened row, literal 1 occurs three times and
    // 2 only twice, so the list of 2 is shorter, and it contains d. Without them 1 would occur
    // once, and its list would miss d, which holds -1.
    const std::vector<row> rows = {
        {"deleted", {}, {1, 2, 5}, {}, &vaza::Stats::backward_subsumed},
        {"strengthened", {{1, 8, 9}, {1, 10, 11}}, {-1, 2, 6}, {2, 6}, &vaza::Stats::backward_strengthened},
        {"unit", {{1, 8, 9}, {1, 10, 11}}, {-1, 2}, {2}, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        use({{P::lrat_use, 1}});
        chain_checker chk;
        solver s(&chk);
        cnf f = {{1, 2}, r.d};
        f.insert(f.end(), r.extra.begin(), r.extra.end());
        s.add(f);
        connect_occurrences(*s.core);
        vaza::Eliminator e(*s.core);
        vaza::Clause* c = find_kept(*s.core, {1, 2});
        ASSERT_NE(c, nullptr);
        // Resolving (1 2) with (-1 2 6) on variable 1 gives (2 6), which replaces d. With d = (-1
        // 2) the result is the unit 2, which is assigned at the root instead of being stored as a
        // clause.
        s.core->elim_backward_clause(e, c);
        EXPECT_EQ(find_kept(*s.core, r.d), nullptr);
        if (r.after.size() == 1) {
            EXPECT_GT(s.core->fixed(r.after[0]), 0);
        } else if (!r.after.empty()) {
            EXPECT_NE(find_kept(*s.core, r.after), nullptr);
            EXPECT_EQ(e.backward_queue.size(), 1u); // queued again
        }
        // The unit row has no counter to compare.
        if (r.counter) { EXPECT_EQ(s.core->stats.*r.counter, 1); }
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(chk.failures.empty()) << chk.failures.front();
        s.core->reset_occs();
        s.core->reset_noccs();
    }
    {
        // Two literals of c negated in the candidate: nothing happens to it.
        use({});
        solver s;
        // Resolving (1 2) with (-1 -2 3) on either variable leaves the other one with both signs,
        // a tautology, so no literal may be removed from the longer clause.
        s.add({{1, 2}, {-1, -2, 3}, {1, 4, 5}, {2, 6, 7}});
        connect_occurrences(*s.core);
        vaza::Eliminator e(*s.core);
        s.core->elim_backward_clause(e, find_kept(*s.core, {1, 2}));
        EXPECT_NE(find_kept(*s.core, {-1, -2, 3}), nullptr);
        EXPECT_EQ(s.core->stats.backward_strengthened + s.core->stats.backward_subsumed, 0);
        s.core->reset_occs();
        s.core->reset_noccs();
    }
}

// Random circuits: inputs 1..k, gates AND / XOR / ITE over earlier signals, and a few random
// clauses over the signals; n at most 14.
cnf gate_chain_formula(int n, uint32_t seed) {
    // The generator depends on the seed alone, so a failing seed reproduces the same formula.
    std::mt19937 rng(seed);
    const int inputs = 3 + static_cast<int>(rng() % 3);
    cnf f;
    // Returns a literal with a random sign over the variables 1 to below - 1. A gate for x
    // therefore reads only earlier signals and the circuit has no cycles. Two picks may hit the
    // same variable, so clauses with repeated or opposite literals do occur.
    const auto pick = [&rng](int below) {
        const int v = 1 + static_cast<int>(rng() % static_cast<uint32_t>(below - 1));
        return rng() % 2 ? v : -v;
    };
    for (int x = inputs + 1; x <= n; ++x) {
        const int a = pick(x), b = pick(x), c = pick(x);
        switch (rng() % 3) {
        // x is a AND b here, a XOR b in the next case, and b or c depending on a in the last. The
        // definitions alone can be satisfied for any inputs.
        case 0: f.insert(f.end(), {{-x, a}, {-x, b}, {x, -a, -b}}); break;
        case 1: f.insert(f.end(), {{-x, a, b}, {-x, -a, -b}, {x, -a, b}, {x, a, -b}}); break;
        default: f.insert(f.end(), {{-x, -a, b}, {-x, a, c}, {x, -a, -b}, {x, a, -c}}); break;
        }
    }
    for (int i = 0; i < 3; ++i) f.push_back({random_lit(rng, n), random_lit(rng, n), random_lit(rng, n)});
    // Forces the last signal to be true, which together with the random clauses can make the
    // formula unsatisfiable.
    f.push_back({n});
    return f;
}

TEST_F(vaza_elim, technique_table_against_brute_force_models_and_chains) {
    struct mode {
        const char* name;
        settings config;
        // chains asks for the test-side chain checker; eliminates says whether the 150 seeds
        // together must eliminate something or nothing at all.
        bool chains, eliminates;
    };
    settings in_search = elim_alone;
    in_search.insert(in_search.end(), {{P::elim_interval, 1}, {P::reduce_interval, 5}});
    const std::vector<mode> modes = {
        {"elim", elim_alone, false, true},
        {"elim_in_search", in_search, false, true},
        {"elim_no_gates", {{P::elim_substitut, 0}}, false, true},
        {"elim_no_backward_unlimited", {{P::elim_backward, 0}, {P::elim_limited, 0}}, false, true},
        {"elim_lrat", {{P::lrat_use, 1}}, true, true},
        {"compact", {{P::elim_use, 0}, {P::compact_int, 1}, {P::compact_min, 1}, {P::probe_interval, 1}}, false, false},
        {"defaults", {}, false, true},
        {"defaults_in_search_lrat",
         {{P::elim_interval, 1}, {P::compact_int, 1}, {P::compact_min, 1}, {P::probe_interval, 1}, {P::lrat_use, 1}},
         true, true},
        {"check_internal", {{P::check_internal, 1}}, false, true},
    };
    // Each mode also under the online checkers (1: chains from the core, 2: from the chain builder,
    // with no test-side checker so that the builder is connected).
    const settings online = {{P::check_internal, 1}, {P::check_proof, 1}, {P::lrat_use, 1}, {P::check_proof_lrat, 1}};
    // Same checks as online, but the chains come from the builder instead of the core.
    settings builder = online;
    builder.push_back({P::lrat_external_use, 1});
    for (const int checked : {0, 1, 2})
    for (const mode& m : modes) {
        SCOPED_TRACE(testing::Message() << m.name << (checked == 1 ? " online" : checked == 2 ? " builder" : ""));
        int64_t eliminated = 0, gates = 0, backward = 0, compacts = 0;
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            // The checker options are passed second, so they override the mode's own settings
            // where the two overlap.
            use(m.config, checked == 1 ? online : checked == 2 ? builder : settings{});
            // Between 6 and 14 variables, few enough for brute force.
            const int n = 6 + static_cast<int>(seed % 9);
            cnf f;
            switch (seed % 3) {
            case 0: f = dade_test::random_ksat(n, 4 * n, 3, seed); break;
            case 1: f = gate_chain_formula(n, seed); break;
            default: {
                f = dade_test::random_ksat(n, 2 * n, 3, seed);
                std::mt19937 rng(seed);
                // The added two-literal clauses give elimination and backward subsumption short
                // clauses to work with.
                for (int i = 0; i < n; ++i) f.push_back({random_lit(rng, n), random_lit(rng, n)});
            }
            }
            chain_checker chk;
            chain_checker* side = m.chains && checked != 2 ? &chk : nullptr;
            solver s(side);
            // The checkers are switched on before the formula is added, so they also see the input
            // clauses.
            if (checked) s.check_online();
            s.add(f);
            int res = 0;
            // Checkers report problems as text, so the output is captured and searched below.
            const std::string out = capture([&] { res = s.solve(2); });
            // An ASSERT inside check_run would leave only that function; this wrapper ends the
            // test as well.
            ASSERT_NO_FATAL_FAILURE(check_run(s, f, n, res, side)) << seed;
            ASSERT_EQ(out.find("Error in checking assignment"), std::string::npos) << seed;
            if (checked) {
                ASSERT_EQ(out.find("{ERROR}"), std::string::npos) << seed << out.substr(0, 3000);
                ASSERT_TRUE(s.core->checker && s.core->lrat_checker);
                // The builder must exist exactly in the third pass. Otherwise that pass would
                // silently repeat the second one.
                ASSERT_EQ(s.core->lrat_builder != nullptr, checked == 2);
                EXPECT_GT(s.core->checker->added, 0u);
            }
            // Totals are kept over the seeds because a single small formula may well offer nothing
            // to eliminate, no gate and nothing to subsume.
            eliminated += s.core->stats.eliminated.all;
            gates += s.core->stats.gates_found;
            backward += s.core->stats.backward_subsumed + s.core->stats.backward_strengthened;
            compacts += s.core->stats.compacts;
        }
        // The name is a C string, so one side is turned into std::string to compare characters and
        // not pointers.
        if (m.name == std::string("compact")) {
            EXPECT_GT(compacts, 0);
        }
        EXPECT_EQ(eliminated > 0, m.eliminates);
        if (m.eliminates && m.name != std::string("elim_no_gates")) {
            EXPECT_GT(gates, 0);
        }
        if (m.name == std::string("elim") || m.name == std::string("defaults")) {
            EXPECT_GT(backward, 0);
        }
    }
}

TEST_F(vaza_elim, larger_formulas_keep_their_known_answers) {
    for (const settings& config : {settings{}, settings{{P::elim_interval, 1}, {P::compact_int, 1}, {P::compact_min, 1}},
                                   settings{{P::lrat_use, 1}}}) {
        use(config);
        for (const int holes : {4, 5, 6}) {
            chain_checker chk;
            // A settings list of length one marks the LRAT configuration here. Another
            // configuration with a single entry would get the checker attached as well. Without
            // it, chk stays empty and the failure checks pass trivially.
            solver s(config.size() == 1 ? &chk : nullptr);
            s.add(dade_test::pigeonhole(holes));
            // One pigeon more than there are holes is unsatisfiable, so the answer 20 is known
            // without brute force.
            EXPECT_EQ(s.solve(2), 20) << holes;
            EXPECT_TRUE(chk.failures.empty()) << chk.failures.front();
        }
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            std::vector<bool> planted;
            // The formula is built around a hidden solution, so 10 is the known answer even though
            // 80 variables are far too many for brute force.
            const cnf f = dade_test::planted_ksat(80, 330, 3, seed, planted);
            chain_checker chk;
            solver s(config.size() == 1 ? &chk : nullptr);
            s.add(f);
            ASSERT_EQ(s.solve(2), 10) << seed;
            ASSERT_TRUE(s.model_satisfies(f)) << seed;
            EXPECT_GT(s.core->stats.eliminated.all, 0) << seed;
            EXPECT_TRUE(chk.failures.empty()) << chk.failures.front();
        }
    }
}

TEST_F(vaza_elim, incremental_reuse_of_eliminated_variables_and_witnesses) {
    int64_t restored = 0, eliminated = 0;
    for (int restore_all = 0; restore_all <= 2; ++restore_all)
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            use({{P::restore_all, restore_all}, {P::elim_interval, 1}});
            const int n = 6 + static_cast<int>(seed % 8);
            cnf f = seed % 2 ? gate_chain_formula(n, seed) : dade_test::random_ksat(n, 3 * n, 3, seed);
            solver s;
            s.add(f);
            std::mt19937 rng(seed * 7 + 1);
            for (int step = 0; step < 4; ++step) {
                std::vector<int> assumptions;
                s.ext.reset_assumptions();
                // The first solve runs without assumptions; later ones take one random literal,
                // possibly over a variable that has been eliminated and must come back.
                if (step > 0) assumptions.push_back(random_lit(rng, n));
                for (const int a : assumptions) s.ext.assume(a);
                const int res = s.solve(2);
                // f grows with each step, so the expected answer is recomputed for all clauses
                // added so far.
                ASSERT_EQ(res, sat_under(f, n, assumptions) ? 10 : 20) << restore_all << " " << seed << " " << step;
                eliminated += s.core->stats.eliminated.all;
                if (res == 10) {
                    ASSERT_TRUE(s.model_satisfies(f)) << restore_all << " " << seed << " " << step;
                    for (const int a : assumptions) ASSERT_TRUE(s.ext.model_value(a));
                }
                // Once the clauses are unsatisfiable on their own, more clauses cannot change
                // that. A failure caused only by the assumption lets the loop go on.
                if (!sat_under(f, n, {})) break;
                // New clauses over eliminated variables and complements of witness literals.
                cnf more;
                for (int v = 1; v <= n && more.size() < 2; ++v) {
                    const vaza::Flags& fl = s.core->flags(s.ext.ext_to_int[static_cast<size_t>(v)]);
                    // Only variables that are eliminated or serve as witnesses are of interest,
                    // since new clauses over them are what can force stored clauses back into the
                    // solver.
                    if (!fl.is_eliminated() && !s.ext.is_witness(v)) continue;
                    // The complement of a witness literal when there is one.
                    const auto witness = [&s](int l) {
                        // Literal bits lie in pairs from variable 1 on: 3 has code 4 and -3 has
                        // code 5. The table may be shorter than the code, which then counts as not
                        // a witness.
                        const size_t code = 2 * (static_cast<size_t>(std::abs(l)) - 1) + (l < 0 ? 1 : 0);
                        return code < s.ext.witness_bits.size() && s.ext.witness_bits[code];
                    };
                    // With the complement of a witness in a new clause, model extension could
                    // break that clause by flipping the witness, so the clauses stored under it
                    // have to be restored first.
                    const int w = witness(v) ? -v : witness(-v) ? v : (rng() % 2 ? v : -v);
                    more.push_back({w, random_lit(rng, n)});
                }
                s.add(more);
                // The brute-force formula must receive the same clauses as the solver, or the two
                // would answer different questions in the next step.
                f.insert(f.end(), more.begin(), more.end());
            }
            restored += s.core->stats.restored_clauses;
        }
    EXPECT_GT(eliminated, 0);
    EXPECT_GT(restored, 0);
}

} // namespace

namespace {

TEST_F(vaza_elim, compaction_keeps_answers_models_and_reused_variables) {
    for (const bool chains : {false, true}) {
        SCOPED_TRACE(chains);
        use({{P::compact_int, 1}, {P::elim_interval, 1}, {P::lrat_use, chains}});
        // 1..150 planted 3-SAT (needs a search), 151..225 fixed by units, 226..300 pure.
        std::vector<bool> planted;
        cnf f = dade_test::planted_ksat(150, 640, 3, 3, planted);
        std::mt19937 rng(5);
        // Each of these variables gets one unit with a random sign and is fixed at the root.
        for (int v = 151; v <= 225; ++v) f.push_back({rng() % 2 ? v : -v});
        // Each of these variables occurs once, positively, so it is pure and its clause can be
        // satisfied by making it true.
        for (int v = 226; v <= 300; ++v) f.push_back({v, random_lit(rng, 150), random_lit(rng, 150)});
        chain_checker chk;
        solver s(chains ? &chk : nullptr);
        s.add(f);
        ASSERT_EQ(s.solve(1), 10);
        EXPECT_GT(s.core->stats.compacts, 0);
        // Of 300 external variables, fewer than 150 internal ones may remain: the fixed and pure
        // ones leave the range and so do some of the planted ones.
        EXPECT_LT(s.core->max_var, 150);
        ASSERT_TRUE(s.model_satisfies(f)); // every external variable, fixed ones included
        EXPECT_TRUE(chk.failures.empty()) << chk.failures.front();
        // Fixed values must still be found through the external numbers after compaction has
        // renumbered the internal variables.
        for (int v = 151; v <= 225; ++v) EXPECT_NE(s.ext.fixed(v), 0) << v;
        int gone = 0;
        // An entry of 0 means that the external variable has no internal counterpart at present.
        // The first such variable is kept for the reuse below.
        for (int v = 226; v <= 300; ++v)
            if (s.ext.ext_to_int[static_cast<size_t>(v)] == 0) gone = gone ? gone : v;
        ASSERT_NE(gone, 0);
        // A clause over a compacted-away variable, then both of its units.
        const int p = planted[1] ? 1 : -1;
        cnf more = {{-gone, p}};
        s.add(more);
        f.insert(f.end(), more.begin(), more.end());
        ASSERT_EQ(s.solve(1), 10);
        ASSERT_TRUE(s.model_satisfies(f));
        // Opposite units on the reused variable contradict each other, so the solver must map both
        // to the same new internal variable to reach 20.
        s.add({{gone}, {-gone}});
        EXPECT_EQ(s.solve(1), 20);
        EXPECT_TRUE(chk.failures.empty()) << chk.failures.front();
    }
}

} // namespace
