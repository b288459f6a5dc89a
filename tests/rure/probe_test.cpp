// The probing pass forced early: substitution, binary-clause backbone and vivification alone and
// together keep answers equal to brute force or construction with models (extended over the
// substituted variables) satisfying the input; found equivalences, units and vivified clauses are
// implied by the input; a set abort flag ends every pass at once.
#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

using P = rure::rure_param;

// The variable count includes gate outputs, so a model covers them too.
struct item {
    std::string name;
    cnf f;
    int vars;
    int expected; // 10 or 20
};

// x1 = ±x2 = ... = ±xn through pairs of binary clauses, with random ternary clauses on top; the
// odd rows close the chain with a contradicting pair, which makes them unsatisfiable.
cnf equivalence_chain(int n, uint32_t seed, bool contradict) {
    std::mt19937 rng(seed);
    cnf f;
    int sign_product = 1;
    for (int v = 1; v < n; ++v) {
        const int s = (rng() & 1u) ? 1 : -1;
        // The product of the signs so far links the ends of the chain: x1 = s1 * x2 and x2 = s2 *
        // x3 give x1 = s1 * s2 * x3.
        sign_product *= s;
        // This clause and the next say v = s * (v + 1). With v = 3 and s = -1 they are {-3, -4}
        // and {3, 4}, so 3 and 4 take opposite values.
        f.push_back({-v, s * (v + 1)});
        f.push_back({v, -s * (v + 1)});
    }
    if (contradict) {
        // x1 = -sign * xn contradicts the chain.
        f.push_back({-1, -sign_product * n});
        f.push_back({1, sign_product * n});
    }
    // The chain alone leaves two assignments, and the ternary clauses can rule out both. A chain
    // built without the contradiction may thus still be unsatisfiable, so callers ask brute force
    // for the answer.
    const cnf extra = random_ksat(n, n, 3, seed + 17);
    f.insert(f.end(), extra.begin(), extra.end());
    return f;
}

// g_k = x_k AND g_{k-1} or g_k = x_k ? g_{k-1} : x_{k+1}, alternating; twice over the same inputs
// with the two outputs forced apart (unsatisfiable), or once with a fixed output.
cnf gate_chain(int inputs, bool miter, bool ite_first, int& vars) {
    cnf f;
    int next = inputs;
    // The kind of the first gate is passed by value, so the flips inside do not reach the second
    // call and both chains get the same gates. The variable counter is captured by reference,
    // which keeps their outputs distinct.
    auto chain = [&](bool ite) {
        int g = 1;
        // The bound is strict because an if-then-else gate also reads input k + 1.
        for (int k = 2; k < inputs; ++k) {
            const int o = ++next;
            if (ite) {
                // Four clauses for o = k ? g : k + 1: the first and third tie o to g when k is
                // true, the other two tie it to k + 1 when k is false.
                f.push_back({-o, -k, g});
                f.push_back({-o, k, k + 1});
                f.push_back({o, -k, -g});
                f.push_back({o, k, -(k + 1)});
            } else {
                f.push_back({-o, k});
                f.push_back({-o, g});
                f.push_back({o, -k, -g});
            }
            g = o;
            ite = !ite;
        }
        return g;
    };
    const int a = chain(ite_first);
    if (miter) {
        const int b = chain(ite_first);
        // These two clauses make the outputs differ. Both chains compute the same function of the
        // same inputs, so that cannot happen.
        f.push_back({a, b});
        f.push_back({-a, -b});
    } else {
        f.push_back({a});
    }
    vars = next;
    return f;
}

std::vector<item> items() {
    std::vector<item> out;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        const int n = 8 + static_cast<int>(seed);
        // Odd seeds close the chain with the contradiction. The sizes run from 9 to 14 variables,
        // small enough for brute force.
        const cnf f = equivalence_chain(n, seed, seed % 2 == 1);
        out.push_back({"equivalence chain " + std::to_string(seed), f, n, brute_force_sat(f, n) ? 10 : 20});
    }
    for (const bool miter : {false, true})
        for (const bool ite : {false, true}) {
            // Filled in by gate_chain through its reference parameter, so the formula has to be
            // built before n is used as the variable count.
            int n = 0;
            const cnf f = gate_chain(miter ? 6 : 9, miter, ite, n);
            out.push_back({std::string(miter ? "miter" : "gate chain") + (ite ? " ite" : " and"), f, n,
                           miter ? 20 : (brute_force_sat(f, n) ? 10 : 20)});
        }
    // p pigeons and p - 1 holes need p * (p - 1) variables, here 20, 30 and 42. The answer is
    // known by construction, without brute force.
    for (int p = 5; p <= 7; ++p) out.push_back({"pigeonhole " + std::to_string(p), pigeonhole(p), p * (p - 1), 20});
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        const int n = 10 + static_cast<int>(seed % 5);
        // The clause count is cut to an integer: 10 variables give 42 clauses and 14 give 59.
        const cnf f = random_ksat(n, static_cast<int>(4.26 * n), 3, seed * 131u);
        out.push_back({"3-SAT seed " + std::to_string(seed), f, n, brute_force_sat(f, n) ? 10 : 20});
    }
    return out;
}

class probe : public root_fixture {
protected:
    void SetUp() override {
        root_fixture::SetUp();
        pm().set_bool(P::quiet_mode_use, true);
        // Together with the short intervals below, this makes probing and reductions due early
        // enough to happen on small formulas.
        pm().set_int64(P::probe_init_interval, 0);
        pm().set_int64(P::probe_interval, 2);
        pm().set_int64(P::reduce_init_interval, 2);
        pm().set_int64(P::reduce_interval, 2);
        pm().set_bool(P::eliminate_use, false);
        pm().set_bool(P::walk_initially_use, false);
        pm().set_bool(P::warm_up_use, false);
    }
    // One pass on its own (sweeping stays on so that probing is enabled without the others).
    void passes(bool substitute, int backbone, bool vivify) {
        pm().set_bool(P::probing_use, true);
        pm().set_bool(P::substitute_use, substitute);
        pm().set_int64(P::backbone, backbone);
        pm().set_bool(P::vivify_use, vivify);
        pm().set_bool(P::sweep_use, true);
    }
};

TEST_F(probe, every_pass_alone_and_all_together_keep_answers_and_models) {
    struct row {
        const char* name;
        bool probing, substitute;
        int backbone;
        bool vivify;
    };
    const row rows[] = {
        {"probing off", false, false, 0, false}, {"substitution", true, true, 0, false},
        {"backbone 1", true, false, 1, false},   {"backbone 2", true, false, 2, false},
        {"vivification", true, false, 0, true},  {"all passes", true, true, 1, true},
    };
    const auto all = items();
    for (const row& r : rows) {
        passes(r.substitute, r.backbone, r.vivify);
        // Has to come after passes(), which turns probing on. In the first row sweeping remains
        // enabled, so this switch alone must keep the probing count at zero.
        pm().set_bool(P::probing_use, r.probing);
        uint64_t probings = 0, substituted = 0, backbone_units = 0, vivify_checks = 0;
        for (const item& it : all) {
            SCOPED_TRACE(testing::Message() << r.name << ": " << it.name);
            auto s = make_solver();
            expect_answer(*s, it.f, it.vars, it.expected);
            probings += s->stats.get(rure::stat_id::probings);
            substituted += s->stats.get(rure::stat_id::substituted);
            // This adds up backbone runs, not the units they found, so a run without any unit
            // still counts.
            backbone_units += s->stats.get(rure::stat_id::backbone_computations);
            vivify_checks += s->stats.get(rure::stat_id::vivify_checks);
        }
        // Each comparison works in both directions: a pass that is switched on must have run on
        // some formula, and one that is switched off must not have run on any.
        EXPECT_EQ(probings > 0, r.probing) << r.name;
        EXPECT_EQ(substituted > 0, r.substitute) << r.name;
        EXPECT_EQ(backbone_units > 0, r.backbone != 0) << r.name;
        EXPECT_EQ(vivify_checks > 0, r.vivify) << r.name;
    }
}

TEST_F(probe, substitution_removes_an_equivalence_cycle_and_the_witness_still_satisfies_the_input) {
    passes(true, 0, false);
    // 1 -> 2 -> 3 -> 1 (one component), -4 = 5, and large clauses over all of them.
    const cnf f = {{-1, 2}, {-2, 3}, {-3, 1}, {4, 5}, {-4, -5}, {1, 4, 6}, {-3, -5, 6}, {2, -6, 7}, {-1, -7, 5}, {3, 6, -7}};
    const int n = 7;
    auto s = make_solver();
    ASSERT_TRUE(load(*s, f, n));
    const uint32_t before = s->active;
    s->zevodo_substitute();
    // The cycle over 1, 2 and 3 keeps one variable and loses two, and the pair 4 and 5 loses one,
    // which makes 2 + 1 = 3. The active count must drop by the same number.
    EXPECT_EQ(s->stats.get(rure::stat_id::substituted), 3u);
    EXPECT_EQ(s->active, before - 3);
    EXPECT_TRUE(s->large_clauses_watched_after_binary_clauses);
    EXPECT_TRUE(watches_consistent(*s));
    // No clause mentions a replaced variable any more, and every clause still follows.
    for (const auto& c : held_clauses(*s, false)) {
        // The low bit of an internal literal is its sign, so the shift gives the index of the
        // variable whose flags are looked up.
        for (const int l : c) EXPECT_TRUE(s->var_flags[s->imports[std::abs(l)].lit() >> 1].has(rure::flags::active)) << l;
        EXPECT_TRUE(implied_by_brute_force(f, n, c));
    }
    EXPECT_EQ(s->zevodo_solve(), 10);
    // The input mentions the replaced variables too, so the model passes only if their values were
    // restored from the kept ones.
    EXPECT_TRUE(satisfies(model_of(*s, n), f));
}

TEST_F(probe, substitution_keeps_only_implied_clauses_and_real_equivalences) {
    passes(true, 0, false);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const int n = 10;
        const cnf f = equivalence_chain(n, seed, false);
        SCOPED_TRACE(seed);
        auto s = make_solver();
        ASSERT_TRUE(load(*s, f, n));
        s->zevodo_substitute();
        const bool sat = brute_force_sat(f, n);
        // Substitution may already refute the formula, which is right only if brute force agrees.
        // If it misses a contradiction, the solve at the end still has to answer 20.
        if (s->inconsistent) {
            EXPECT_FALSE(sat);
            continue;
        }
        EXPECT_GT(s->stats.get(rure::stat_id::substituted), 0u);
        for (const auto& c : held_clauses(*s, false)) EXPECT_TRUE(implied_by_brute_force(f, n, c));
        for (const int u : s->fixed_units) EXPECT_TRUE(implied_by_brute_force(f, n, {u}));
        // Each replaced variable equals (up to sign) a kept one in every model.
        for (int v = 1; v <= n; ++v) {
            if (!s->imports[v].eliminated()) continue;
            bool some = false;
            for (int w = 1; w <= n && !some; ++w) {
                if (w == v || s->imports[w].eliminated()) continue;
                // Equality of v and w is the two implied clauses {-v, w} and {v, -w}. The next
                // line tries the opposite sign with {v, w} and {-v, -w}.
                some = implied_by_brute_force(f, n, {-v, w}) && implied_by_brute_force(f, n, {v, -w});
                some = some || (implied_by_brute_force(f, n, {v, w}) && implied_by_brute_force(f, n, {-v, -w}));
            }
            EXPECT_TRUE(some) << v;
        }
        EXPECT_EQ(s->zevodo_solve(), sat ? 10 : 20);
        if (sat) { EXPECT_TRUE(satisfies(model_of(*s, n), f)); }
    }
}

// The backbone of a satisfiable 2-SAT formula is what failed literals over binary clauses give;
// an unsatisfiable one ends inconsistent.
TEST_F(probe, binary_backbone_finds_the_brute_force_backbone_of_binary_formulas) {
    passes(false, 1, false);
    // The test asks for the complete backbone, so the effort limit is raised to keep it from
    // ending the pass early.
    pm().set_int64(P::backbone_effort, 100000);
    uint64_t units = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        // Sizes run from 6 to 12 variables, with n to n + 4 clauses. Seed 30, for example, gives 8
        // variables and 8 clauses.
        const int n = 6 + static_cast<int>(seed % 7);
        const cnf f = random_ksat(n, n + static_cast<int>(seed % 5), 2, seed * 61u);
        SCOPED_TRACE(seed);
        auto s = make_solver();
        ASSERT_TRUE(load(*s, f, n));
        s->zevodo_binary_clauses_backbone();
        EXPECT_FALSE(s->internal_error);
        const bool sat = brute_force_sat(f, n);
        EXPECT_EQ(s->inconsistent, !sat);
        // An unsatisfiable formula implies both v and -v for each variable, so there is no
        // backbone to compare.
        if (!sat) continue;
        std::vector<int> backbone;
        for (int v = 1; v <= n; ++v)
            for (const int l : {v, -v})
                if (implied_by_brute_force(f, n, {l})) backbone.push_back(l);
        // The units come in the order in which they were found, so a copy is sorted before the
        // comparison. Equality also rules out a unit that is listed twice.
        std::vector<int> fixed = s->fixed_units;
        std::sort(fixed.begin(), fixed.end());
        std::sort(backbone.begin(), backbone.end());
        EXPECT_EQ(fixed, backbone);
        // The pass tries out assumptions and must have taken them all back.
        EXPECT_EQ(s->level, 0u);
        units += s->stats.get(rure::stat_id::backbone_units);
    }
    EXPECT_GT(units, 0u);
}

TEST_F(probe, units_of_the_backbone_on_mixed_formulas_are_implied) {
    passes(false, 1, false);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const int n = 10;
        cnf f = random_ksat(n, 8, 2, seed * 7u);
        const cnf three = random_ksat(n, 20, 3, seed * 11u);
        f.insert(f.end(), three.begin(), three.end());
        SCOPED_TRACE(seed);
        auto s = make_solver();
        ASSERT_TRUE(load(*s, f, n));
        s->zevodo_binary_clauses_backbone();
        if (s->inconsistent) {
            EXPECT_FALSE(brute_force_sat(f, n));
            continue;
        }
        // Only implication is asked for here, not the full backbone: with ternary clauses present,
        // units can follow that binary clauses alone do not show.
        for (const int u : s->fixed_units) EXPECT_TRUE(implied_by_brute_force(f, n, {u}));
        EXPECT_EQ(s->zevodo_solve(), brute_force_sat(f, n) ? 10 : 20);
    }
}

// Implied clauses of four or five literals added as learned clauses of tiers 1 and 2 are vivified
// directly; every clause left is implied and some get shorter or go.
TEST_F(probe, vivification_never_weakens) {
    passes(false, 0, true);
    // Switches probing off again after passes(), so the solve at the end does not probe. The pass
    // under test is called directly.
    pm().set_bool(P::probing_use, false);
    pm().set_int64(P::vivify_effort, 1000);
    uint64_t checks = 0, vivified = 0;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        const int n = 12;
        const cnf f = random_ksat(n, 48, 3, seed * 313u);
        // An unsatisfiable formula implies any clause, which would make the checks on the
        // remaining clauses empty.
        if (!brute_force_sat(f, n)) continue;
        SCOPED_TRACE(seed);
        auto s = make_solver();
        ASSERT_TRUE(load(*s, f, n));
        std::mt19937 rng(seed);
        int added = 0;
        // Most of the tries may fail the implication check, so the loop stops after 400 even with
        // fewer than 25 clauses added.
        for (int tries = 0; tries < 400 && added < 25; ++tries) {
            std::vector<int> c;
            const int size = 4 + static_cast<int>(rng() % 2);
            while (static_cast<int>(c.size()) < size) {
                const int v = 1 + static_cast<int>(rng() % n);
                bool seen = false;
                for (const int l : c) seen = seen || std::abs(l) == v;
                // A variable is used at most once in a clause, so there are no repeated literals
                // and no clause that holds both signs of a variable.
                if (!seen) c.push_back((rng() & 1u) ? v : -v);
            }
            if (!implied_by_brute_force(f, n, c)) continue;
            s->learned_lits.clear();
            // Turns an input literal into an internal one. The xor flips the sign bit for a
            // negative literal, whatever sign the imported one carries.
            for (const int l : c) s->learned_lits.push_back(s->imports[std::abs(l)].lit() ^ (l < 0 ? 1u : 0u));
            s->zevodo_new_redundant_clause(1 + static_cast<uint32_t>(rng() % 6));
            s->learned_lits.clear();
            ++added;
        }
        // The flag is set and cleared by hand because the pass is called outside zevodo_probe.
        s->probing = true;
        s->zevodo_vivify();
        s->probing = false;
        EXPECT_FALSE(s->internal_error);
        EXPECT_EQ(s->level, 0u);
        EXPECT_TRUE(watches_consistent(*s));
        // Read before the final solve, so the numbers come from the direct call alone.
        checks += s->stats.get(rure::stat_id::vivify_checks);
        vivified += s->stats.get(rure::stat_id::vivified);
        for (const auto& c : held_clauses(*s, false)) EXPECT_TRUE(implied_by_brute_force(f, n, c));
        for (const int u : s->fixed_units) EXPECT_TRUE(implied_by_brute_force(f, n, {u}));
        EXPECT_EQ(s->zevodo_solve(), 10);
        EXPECT_TRUE(satisfies(model_of(*s, n), f));
    }
    EXPECT_GT(checks, 0u);
    EXPECT_GT(vivified, 0u);
}

TEST_F(probe, debug_runs_with_the_internal_checker_log_no_failed_check) {
    passes(true, 1, true);
    pm().set_bool(P::debug_mode_use, true);
    pm().set_int64(P::check_level, 2);
    // Lets log messages reach the console, where capture collects them; the two text searches
    // below depend on it.
    root_->log_manager()->set_console_output_level(zt::logs::info);
    for (const item& it : items()) {
        SCOPED_TRACE(it.name);
        int res = 0;
        // Declared outside the lambda because the solver's counters and model are read after the
        // capture has ended.
        std::unique_ptr<rure::rure_solver> s;
        const std::string out = capture([&] {
            s = make_solver();
            load(*s, it.f, it.vars);
            res = s->zevodo_solve();
            if (res == 10) { EXPECT_TRUE(s->check_original_clauses()); }
        });
        EXPECT_EQ(res, it.expected);
        EXPECT_FALSE(s->internal_error);
        EXPECT_FALSE(contains(out, "Failed to check clause")) << out.substr(0, 2000);
        EXPECT_FALSE(contains(out, "trying to remove non-existing clause")) << out.substr(0, 2000);
        // Stricter than the sums used earlier: probing must have run on each formula by itself.
        EXPECT_GT(s->stats.get(rure::stat_id::probings), 0u);
        if (res == 10) { EXPECT_TRUE(satisfies(model_of(*s, it.vars), it.f)); }
    }
}

TEST_F(probe, a_set_abort_flag_ends_each_pass_at_once) {
    passes(true, 1, true);
    const cnf f = equivalence_chain(10, 3, false);
    auto s = make_solver();
    ASSERT_TRUE(load(*s, f, 10));
    // A short search puts the solver in a state reached by real solving. Its answer is not
    // checked, since the limit may stop it before there is one.
    s->zevodo_set_conflict_limit(20);
    s->zevodo_solve();
    // Brings the solver back to the root level with propagation done before the probing pass is
    // called directly.
    s->zevodo_backtrack_propagate_and_flush_trail();
    const auto get = [&](rure::stat_id id) { return s->stats.get(id); };
    const uint64_t probings = get(rure::stat_id::probings), substitutions = get(rure::stat_id::substitutions),
                   backbones = get(rure::stat_id::backbone_computations), checks = get(rure::stat_id::vivify_checks);
    s->abort_flag = 1;
    s->zevodo_probe();
    // The probing round itself is counted although the flag is set, while the counters of the
    // passes inside it must stay where they were.
    EXPECT_EQ(get(rure::stat_id::probings), probings + 1);
    EXPECT_EQ(get(rure::stat_id::substitutions), substitutions);
    EXPECT_EQ(get(rure::stat_id::backbone_computations), backbones);
    EXPECT_EQ(get(rure::stat_id::vivify_checks), checks);
    EXPECT_FALSE(s->probing);
    EXPECT_EQ(s->level, 0u);
}

} // namespace

namespace {

TEST_F(probe, propagation_beyond_conflicts_assigns_everything_implied_and_probing_propagation_conflicts_only_at_the_root_derive_the_empty_clause) {
    passes(true, 1, true);
    // 1 implies 2 and -2 (a falsified clause) and, through 2, also 3 and 4.
    const cnf f = {{-1, 2}, {-1, -2}, {-2, 3}, {-3, -1, 4}, {5, 6, 7}};
    auto s = make_solver();
    ASSERT_TRUE(load(*s, f, 7));
    const auto lit = [&](int l) { return s->imports[std::abs(l)].lit() ^ (l < 0 ? 1u : 0u); };
    // Assuming 1 gives 2 and falsifies {-1, -2}. Going on past that conflict, 2 gives 3, and 3
    // with 1 gives 4.
    s->zevodo_internal_assume(lit(1));
    const uint64_t before = s->stats.get(rure::stat_id::search_propagations);
    s->zevodo_propagate_beyond_conflicts();
    EXPECT_EQ(s->values[lit(3)], 1);
    EXPECT_EQ(s->values[lit(4)], 1);
    // The propagation position has reached the end of the trail, so no assigned literal is left
    // waiting despite the conflict.
    EXPECT_EQ(s->propagate, s->trail.size());
    EXPECT_GE(s->stats.get(rure::stat_id::search_propagations), before + 3);
    EXPECT_FALSE(s->inconsistent);
    s->zevodo_backtrack_without_updating_phases(0);
    s->zevodo_internal_assume(lit(1));
    EXPECT_NE(s->zevodo_probing_propagate(nullptr, true), nullptr);
    // The conflict depends on the assumption of 1, so it refutes only that assumption and not the
    // formula.
    EXPECT_FALSE(s->inconsistent);
    EXPECT_GT(s->stats.get(rure::stat_id::probing_propagations), 0u);
    s->zevodo_backtrack_without_updating_phases(0);
    // Fixes 1 at the root, where the same conflict no longer rests on a decision, so the
    // propagation that follows must mark the solver inconsistent.
    s->zevodo_learned_unit(lit(1));
    EXPECT_NE(s->zevodo_probing_propagate(nullptr, true), nullptr);
    EXPECT_TRUE(s->inconsistent);
}

TEST_F(probe, probing_needs_one_of_substitution_sweeping_and_vivification) {
    pm().set_int64(P::backbone, 1);
    pm().set_bool(P::probing_use, true);
    // Vivification stands for the enabling pass. The backbone setting is 1 in both rounds, yet
    // backbone runs are expected only in the second, where probing takes place. The answer must be
    // 20 either way.
    for (const bool enabling : {false, true}) {
        pm().set_bool(P::substitute_use, false);
        pm().set_bool(P::sweep_use, false);
        pm().set_bool(P::vivify_use, enabling);
        auto s = make_solver();
        const cnf f = pigeonhole(5);
        ASSERT_TRUE(load(*s, f, 20));
        EXPECT_EQ(s->zevodo_solve(), 20);
        EXPECT_EQ(s->stats.get(rure::stat_id::probings) > 0, enabling);
        EXPECT_EQ(s->stats.get(rure::stat_id::backbone_computations) > 0, enabling);
    }
}

} // namespace
