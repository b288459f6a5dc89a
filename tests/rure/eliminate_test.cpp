// Bounded variable elimination with gates, definitions, forward subsumption and the model
// extension, forced at the first decision: answers against brute force or construction, models read
// through the extension against the original clauses, resolvents implied by the input, gate finders
// on hand-built encodings, and the abort flag before a pass.
#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

using P = rure::rure_param;

// Random circuit over `inputs` variables: each gate is an AND, an equivalence (negation) or an
// if-then-else of earlier signals with random signs. Returns the output literal.
struct circuit {
    cnf f;
    // Highest variable number in use; the next gate takes the one after it.
    int next = 0;
};

// Gates are numbered from c.next + 1, so the caller must first set c.next to at least the number
// of inputs. A gate draws only on signals that exist before it, so the circuit has no cycles. With
// reuse, the starting signals come from that list instead of the inputs.
int add_gates(circuit& c, int inputs, int gates, std::mt19937& rng, const std::vector<int>* reuse = nullptr) {
    std::vector<int> signals;
    if (reuse != nullptr) signals = *reuse;
    for (int v = 1; v <= inputs && reuse == nullptr; ++v) signals.push_back(v);
    auto pick = [&] {
        const int s = signals[rng() % signals.size()];
        return (rng() & 1u) ? s : -s;
    };
    int out = signals.back();
    for (int k = 0; k < gates; ++k) {
        const int g = ++c.next;
        const int kind = static_cast<int>(rng() % 3);
        if (kind == 0) { // g = a & b
            const int a = pick();
            // Operands are redrawn until their variables differ, so that no gate collapses into a
            // simpler one. The loop needs two different variables among the signals, and the
            // if-then-else below needs three; with fewer it would not end.
            int b = pick();
            while (std::abs(b) == std::abs(a)) b = pick();
            c.f.push_back({-g, a});
            c.f.push_back({-g, b});
            c.f.push_back({g, -a, -b});
        } else if (kind == 1) { // g = -a
            const int a = pick();
            c.f.push_back({g, a});
            c.f.push_back({-g, -a});
        } else { // g = a ? b : d
            const int a = pick();
            int b = pick();
            while (std::abs(b) == std::abs(a)) b = pick();
            int d = pick();
            while (std::abs(d) == std::abs(a) || std::abs(d) == std::abs(b)) d = pick();
            // The first two clauses give g the value of the selected branch when g is true, the
            // last two when it is false. The sign of a selects the branch: a true leaves b, a
            // false leaves d.
            c.f.push_back({-g, -a, b});
            c.f.push_back({-g, a, d});
            c.f.push_back({g, -a, -b});
            c.f.push_back({g, a, -d});
        }
        signals.push_back(g);
        out = g;
    }
    return out;
}

struct item {
    std::string name;
    cnf f;
    int vars;
    int expected; // 10 or 20
};

// Builds the same 34 formulas on each call, since the seeds are fixed. The circuits share one
// generator, so changing one of them changes those after it.
std::vector<item> items() {
    std::vector<item> out;
    std::mt19937 rng(7);
    // Small circuits with a random output value: answers by brute force.
    for (int k = 0; k < 12; ++k) {
        circuit c;
        // Four inputs and eight gates make 12 variables, or 4096 assignments to try.
        c.next = 4;
        const int o = add_gates(c, 4, 8, rng);
        c.f.push_back({(k & 1) ? o : -o});
        // Both literals may fall on the same variable, in which case the clause is a tautology and
        // adds no constraint.
        c.f.push_back({static_cast<int>(1 + rng() % 4), -static_cast<int>(1 + rng() % 4)});
        out.push_back({"circuit " + std::to_string(k), c.f, c.next, brute_force_sat(c.f, c.next) ? 10 : 20});
    }
    // Miters: the same circuit twice over the same inputs with different outputs (unsatisfiable).
    for (int k = 0; k < 6; ++k) {
        // Equal seeds make both generators draw the same gates. The copies share inputs 1 to 6 and
        // use variables 7 to 20 and 21 to 34, so their outputs are always equal, and the two
        // clauses demanding different outputs cannot both hold. The answer is known by
        // construction, without trying 2^34 assignments.
        std::mt19937 a(100 + k), b(100 + k);
        circuit c;
        c.next = 6;
        const int o1 = add_gates(c, 6, 14, a);
        const int o2 = add_gates(c, 6, 14, b);
        c.f.push_back({o1, o2});
        c.f.push_back({-o1, -o2});
        out.push_back({"miter " + std::to_string(k), c.f, c.next, 20});
    }
    // Random 3-SAT near the threshold.
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        // The sizes run from 10 to 14 variables, small enough for brute force. The clause count is
        // truncated: 11 variables get 46 clauses.
        const int n = 10 + static_cast<int>(seed % 5);
        const cnf f = random_ksat(n, static_cast<int>(4.26 * n), 3, seed * 977u);
        out.push_back({"3-SAT " + std::to_string(n) + " seed " + std::to_string(seed), f, n,
                       brute_force_sat(f, n) ? 10 : 20});
    }
    return out;
}

class eliminate : public root_fixture {
protected:
    void SetUp() override {
        root_fixture::SetUp();
        // An initial interval of 0 makes elimination due at once; otherwise such small formulas
        // could be solved before a pass ran.
        pm().set_int64(P::eliminate_init_interval, 0);
        pm().set_int64(P::eliminate_interval, 10);
        pm().set_bool(P::quiet_mode_use, true);
    }
    // Switches the other simplification techniques together, so that a setting can test
    // elimination alone or alongside them.
    void inprocessing(bool on) {
        for (const auto id : {P::probing_use, P::substitute_use, P::sweep_use, P::vivify_use, P::warm_up_use,
                              P::walk_initially_use})
            pm().set_bool(id, on);
    }
};

TEST_F(eliminate, answers_and_extended_models_agree_with_independent_answers) {
    const auto all = items();
    struct setting {
        const char* name;
        bool forward, extract, definitions, incremental, others;
    };
    const setting settings[] = {
        {"plain elimination", false, false, false, false, false},
        {"forward subsumption", true, false, false, false, false},
        {"gates", true, true, false, false, false},
        {"gates and definitions", true, true, true, false, false},
        {"incremental weakening", true, true, true, true, false},
        {"all inprocessing on", true, true, true, false, true},
        {"compaction at every reduction", true, true, true, false, false},
    };
    // Each round assigns every parameter that varies, because the values set through pm() last
    // from one setting to the next within this test.
    for (const setting& st : settings) {
        pm().set_bool(P::forward_bve_use, st.forward);
        pm().set_bool(P::extract_use, st.extract);
        pm().set_bool(P::definitions_use, st.definitions);
        pm().set_bool(P::incremental_solv_use, st.incremental);
        inprocessing(st.others);
        // Compaction is selected by the row's name, so renaming the row here or in the table alone
        // would switch it off; the check on compacted depends on the same comparison.
        const bool compacting = std::string(st.name) == "compaction at every reduction";
        pm().set_int64(P::compact_lim, compacting ? 0 : 10);
        pm().set_int64(P::reduce_init_interval, compacting ? 2 : 1000);
        pm().set_int64(P::reduce_interval, compacting ? 2 : 1000);
        // The counters are summed over all formulas, since a single formula need not contain a
        // gate or definition of each kind.
        uint64_t eliminated = 0, gates = 0, definitions = 0, ite = 0, forward = 0, compacted = 0;
        for (const item& it : all) {
            SCOPED_TRACE(testing::Message() << st.name << ": " << it.name);
            auto s = make_solver();
            expect_answer(*s, it.f, it.vars, it.expected);
            eliminated += s->stats.get(rure::stat_id::eliminated);
            gates += s->stats.get(rure::stat_id::gates_extracted);
            definitions += s->stats.get(rure::stat_id::definits_extracted);
            ite += s->if_then_else_extracted;
            forward += s->stats.get(rure::stat_id::forward_subsumptions);
            compacted += s->stats.get(rure::stat_id::compacted);
        }
        EXPECT_GT(eliminated, 0u) << st.name;
        // Correct answers alone would not show that a technique ran, so the counters must be
        // positive where it is on. Gates must stay at zero without extraction, and forward
        // subsumption must occur exactly when it is enabled.
        if (st.extract) { EXPECT_GT(gates, 0u) << st.name; }
        if (st.extract) { EXPECT_GT(ite, 0u) << st.name; }
        if (st.definitions) { EXPECT_GT(definitions, 0u) << st.name; }
        if (!st.extract) { EXPECT_EQ(gates, 0u) << st.name; }
        EXPECT_EQ(forward > 0, st.forward) << st.name;
        if (compacting) { EXPECT_GT(compacted, 0u); }
    }
}

TEST_F(eliminate, a_pass_keeps_only_clauses_the_input_implies_and_its_answers) {
    for (const item& it : items()) {
        // Skips the miters with their 34 variables, as the implication checks below go through all
        // assignments.
        if (it.vars > 14) continue;
        SCOPED_TRACE(it.name);
        auto s = make_solver();
        ASSERT_TRUE(load(*s, it.f, it.vars));
        const int res = s->zevodo_eliminate();
        // The pass may itself find the formula unsatisfiable, and then no clauses remain to be
        // checked.
        if (res == 20) {
            EXPECT_EQ(it.expected, 20);
            continue;
        }
        EXPECT_GT(s->stats.get(rure::stat_id::eliminations), 0u);
        // Resolvents follow from the clauses they replace, so whatever the solver holds after the
        // pass must be implied by the input. The converse need not hold, which is why a model has
        // to be completed by the extension.
        for (const auto& c : held_clauses(*s, true)) EXPECT_TRUE(implied_by_brute_force(it.f, it.vars, c));
        // Root units are kept in fixed_units apart from the clauses, so they need a check of their
        // own.
        for (const int u : s->fixed_units) EXPECT_TRUE(implied_by_brute_force(it.f, it.vars, {u}));
        // The search finishes on the reduced formula; the extension completes its model.
        EXPECT_EQ(s->zevodo_solve(), it.expected);
        if (it.expected == 10) { EXPECT_TRUE(satisfies(model_of(*s, it.vars), it.f)); }
    }
}

TEST_F(eliminate, debug_runs_with_the_internal_checker_report_no_failed_check) {
    pm().set_bool(P::debug_mode_use, true);
    pm().set_int64(P::check_level, 2);
    // The internal checker reports failures as log text and not through the result, so its lines
    // have to reach the output that is captured and searched.
    root_->log_manager()->set_console_output_level(zt::logs::info);
    for (const item& it : items()) {
        SCOPED_TRACE(it.name);
        // Declared outside the lambda because the solver is destroyed inside it, which also
        // captures whatever is written during destruction.
        int res = 0;
        const std::string out = capture([&] {
            auto s = make_solver();
            load(*s, it.f, it.vars);
            res = s->zevodo_solve();
        });
        EXPECT_EQ(res, it.expected);
        EXPECT_FALSE(contains(out, "Failed to check clause")) << out.substr(0, 2000);
        EXPECT_FALSE(contains(out, "trying to remove non-existing clause")) << out.substr(0, 2000);
        EXPECT_FALSE(contains(out, "can not remove")) << out.substr(0, 2000);
        EXPECT_FALSE(contains(out, "not found")) << out.substr(0, 2000);
    }
}

TEST_F(eliminate, larger_random_formulas_under_the_checker_give_checked_models) {
    pm().set_bool(P::debug_mode_use, true);
    pm().set_int64(P::check_level, 2);
    pm().set_int64(P::eliminate_interval, 10);
    root_->log_manager()->set_console_output_level(zt::logs::info);
    int sat = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        // The sizes cycle through 60, 80, 100 and 40 variables, too many for brute force. A
        // satisfiable answer is checked by its model, and an unsatisfiable one only through the
        // messages of the checker.
        const int n = 40 + static_cast<int>(seed % 4) * 20;
        const cnf f = random_ksat(n, static_cast<int>(4.2 * n), 3, seed * 7919u);
        SCOPED_TRACE(testing::Message() << "n " << n << " seed " << seed);
        int res = 0;
        std::vector<int> model;
        const std::string out = capture([&] {
            auto s = make_solver();
            load(*s, f, n);
            res = s->zevodo_solve();
            // The model is copied out while the solver still exists.
            if (res == 10) model = model_of(*s, n);
        });
        ASSERT_TRUE(res == 10 || res == 20);
        if (res == 10) {
            ++sat;
            EXPECT_TRUE(satisfies(model, f));
        }
        EXPECT_FALSE(contains(out, "Failed to check clause")) << out.substr(0, 2000);
        EXPECT_FALSE(contains(out, "trying to remove non-existing clause")) << out.substr(0, 2000);
        EXPECT_FALSE(contains(out, "not found")) << out.substr(0, 2000);
    }
    // At least one satisfiable formula is needed for the model check to have run at all.
    EXPECT_GT(sat, 0);
}

TEST_F(eliminate, a_set_abort_flag_ends_the_pass_before_any_resolution) {
    const cnf f = items().front().f;
    auto s = make_solver();
    ASSERT_TRUE(load(*s, f, max_var(f)));
    // The flag is set after loading, so the abort is met by the elimination pass and not by the
    // import. The result 0 means undecided.
    s->abort_flag.store(1);
    EXPECT_EQ(s->zevodo_eliminate(), 0);
    EXPECT_EQ(s->stats.get(rure::stat_id::eliminate_resolutions), 0u);
    EXPECT_EQ(s->stats.get(rure::stat_id::eliminated), 0u);
    // An aborted pass must leave the solver with its watches in use, the state that search relies
    // on.
    EXPECT_TRUE(s->watching);
}

TEST_F(eliminate, complete_passes_raise_the_bound_up_to_its_maximum) {
    pm().set_bool(P::quiet_mode_use, false);
    // Without search ticks the effort comes from the floor; a large one lets every pass complete.
    pm().set_int64(P::min_effort, 100000);
    pm().set_int64(P::eliminate_rounds, 10000);
    const cnf f = random_ksat(40, 170, 3, 5);
    auto s = make_solver();
    ASSERT_TRUE(load(*s, f, 40));
    // The bound goes from 1 by doubling up to 16 and then stays there, one entry per pass.
    const uint32_t bounds[] = {1, 2, 4, 8, 16, 16, 16};
    for (const uint32_t b : bounds) {
        ASSERT_EQ(s->zevodo_eliminate(), 0);
        EXPECT_EQ(s->eliminate_bound, b);
    }
    // The fifth pass brings the bound to 16; passes six and seven complete there without raising
    // it, which accounts for the 2.
    EXPECT_EQ(s->max_bound_completed, 2u);
    EXPECT_EQ(s->stats.get(rure::stat_id::eliminations), 7u);
    EXPECT_TRUE(s->watching);
    // The formula left after seven passes still gives a model of the input.
    const cnf g = random_ksat(40, 120, 3, 5);
    auto t = make_solver();
    ASSERT_TRUE(load(*t, g, 40));
    for (int k = 0; k < 7; ++k) ASSERT_EQ(t->zevodo_eliminate(), 0);
    ASSERT_EQ(t->zevodo_solve(), 10);
    EXPECT_TRUE(satisfies(model_of(*t, 40), g));
}

// ---- gate finders on hand-built encodings ---------------------------------------------------------

class gate_fixture : public root_fixture {
protected:
    // Loads the clauses, enters dense mode and connects the large clauses as elimination does.
    std::unique_ptr<rure::rure_solver> dense(const cnf& f) {
        pm().set_bool(P::quiet_mode_use, true);
        auto s = make_solver();
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is
        // recorded and the helper goes on.
        EXPECT_TRUE(load(*s, f, max_var(f)));
        std::vector<rure::litwatch> out;
        s->zevodo_enter_dense_mode(nullptr, &out);
        // The gate finders look for clauses in the pivot's lists, so the large clauses must be
        // connected after dense mode is entered.
        s->zevodo_connect_irredundant_large_clauses();
        s->subsolver = rure::subsolver_create(s.get());
        return s;
    }
    static uint32_t lit(rure::rure_solver& s, int e) {
        // The import may already be a negated internal literal, so a negative external literal
        // flips the lowest bit instead of setting it: 4 becomes 5, and 5 becomes 4.
        const uint32_t l = s.imports[static_cast<size_t>(std::abs(e))].lit();
        return e > 0 ? l : l ^ 1u;
    }
};

TEST_F(gate_fixture, each_gate_kind_is_found_and_a_near_gate_is_not) {
    struct row {
        const char* name;
        cnf f;
        int pivot;
        int kind; // 0 none, 1 equivalence, 2 AND, 3 if-then-else, 4 definition
    };
    const row rows[] = {
        {"equivalence", {{1, -2}, {-1, 2}, {1, 3, 4}}, 1, 1},
        {"AND", {{-1, 2}, {-1, 3}, {1, -2, -3}, {1, 4, 5}}, 1, 2},
        {"AND on the negation", {{1, 2}, {1, 3}, {-1, -2, -3}, {-1, 4, 5}}, 1, 2},
        {"if-then-else", {{-1, -2, 3}, {-1, 2, 4}, {1, -2, -3}, {1, 2, -4}}, 1, 3},
        {"AND missing a binary", {{-1, 2}, {1, -2, -3}, {1, 4, 5}}, 1, 0},
        {"if-then-else missing a clause", {{-1, -2, 3}, {-1, 2, 4}, {1, -2, -3}}, 1, 0},
        // x1 = x2 xor x3: no AND, no equivalence, no if-then-else shape, but a definition.
        {"xor definition", {{-1, 2, 3}, {-1, -2, -3}, {1, -2, 3}, {1, 2, -3}}, 1, 4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto s = dense(r.f);
        const uint32_t p = lit(*s, r.pivot);
        // Where several kinds are possible, the expected kind also fixes which one the search
        // settles on; the definition row fits none of the simpler shapes.
        const bool found = s->zevodo_find_gates(p);
        EXPECT_EQ(found, r.kind != 0);
        EXPECT_EQ(int(s->gate_kind), r.kind);
        if (found) {
            EXPECT_FALSE(s->gates[0].empty());
            EXPECT_FALSE(s->gates[1].empty());
            // Antecedents plus gates give back every clause of the pivot's two lists.
            s->zevodo_get_antecedents(p);
            // In the "AND" row the list of 1 holds the gate clause (1 -2 -3) and the antecedent (1
            // 4 5), so 1 + 1 = 2; the list of -1 holds just the two binary gate clauses, so 2 + 0
            // = 2.
            EXPECT_EQ(s->gates[0].size() + s->antecedents[0].size(), s->watches[p].size);
            EXPECT_EQ(s->gates[1].size() + s->antecedents[1].size(), s->watches[p ^ 1u].size);
        }
        // The counter covers attempts, so it is 1 even in rows where no gate is found.
        EXPECT_EQ(s->stats.get(rure::stat_id::gates_checked), 1u);
        // The marks are scratch space shared between steps, so a finder must clear them on success
        // and on failure; a leftover mark would mislead the next user.
        for (const int8_t m : s->marks) EXPECT_EQ(m, 0);
    }
}

TEST_F(gate_fixture, a_one_sided_definition_learns_the_pivot_as_a_unit) {
    // Without x1, its positive clauses (2) and (-2 or 3) and (-3) contradict: x1 is implied.
    auto s = dense({{1, 2}, {1, -2, 3}, {1, -3}, {-1, 4, 5}});
    const uint32_t p = lit(*s, 1);
    EXPECT_TRUE(s->zevodo_find_definition(p));
    // The contradiction uses only clauses that contain x1, so nothing is gathered for the negated
    // side, unlike in a two-sided definition.
    EXPECT_TRUE(s->gates[1].empty());
    EXPECT_EQ(s->stats.get(rure::stat_id::definition_units), 1u);
    EXPECT_EQ(s->values[p], 1);
    EXPECT_TRUE(s->resolve_gate);
}

TEST_F(gate_fixture, forward_subsumption_removes_duplicates_subsumed_and_strengthens) {
    struct row {
        const char* name;
        cnf f;
        rure::stat_id counter;
        // Expected return value: false in the rows where a clause is strengthened, true where
        // clauses are only removed.
        bool complete;
    };
    const row rows[] = {
        {"duplicated binary", {{1, 2}, {1, 2}, {3, 4, 5}}, rure::stat_id::duplicated, true},
        {"subsumed by a binary", {{1, 2}, {1, 2, 3}}, rure::stat_id::forward_subsumed, true},
        {"subsumed by a checked clause", {{1, 2, 3}, {1, 2, 3, 4}}, rure::stat_id::forward_subsumed, true},
        {"strengthened to a binary", {{1, -2}, {1, 2, 3}}, rure::stat_id::forward_strengthened, false},
        {"strengthened in place", {{-1, 2, 3}, {1, 2, 3, 4}}, rure::stat_id::forward_strengthened, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto s = dense(r.f);
        // Forward subsumption starts with only binaries in the lists.
        s->zevodo_flush_large_connected();
        const uint64_t irredundant = s->stats.get(rure::stat_id::clauses_irredundant);
        EXPECT_EQ(s->zevodo_forward_subsume_during_elimination(), r.complete);
        EXPECT_EQ(s->stats.get(r.counter), 1u);
        EXPECT_FALSE(s->inconsistent);
        // A removed clause lowers the irredundant count by one. The strengthening rows are left
        // out because there a clause is shortened and not dropped.
        if (r.counter != rure::stat_id::forward_strengthened) {
            EXPECT_EQ(s->stats.get(rure::stat_id::clauses_irredundant), irredundant - 1);
        }
        for (const int8_t m : s->marks) EXPECT_EQ(m, 0);
    }
    // (1 or 2) and (1 or -2): 1 is a unit.
    auto s = dense({{1, 2}, {1, -2}, {3, 4, 5}});
    s->zevodo_flush_large_connected();
    s->zevodo_forward_subsume_during_elimination();
    EXPECT_EQ(s->values[lit(*s, 1)], 1);
}

TEST_F(gate_fixture, a_zero_occurrence_limit_finds_no_if_then_else) {
    pm().set_int64(P::eliminate_occur_limit, 0);
    // These are the clauses of the if-then-else row above, where the gate is found, so the limit
    // of 0 alone accounts for the different result.
    auto s = dense({{-1, -2, 3}, {-1, 2, 4}, {1, -2, -3}, {1, 2, -4}});
    EXPECT_FALSE(s->zevodo_find_if_then_else_gate(lit(*s, 1), 0));
}

} // namespace
