// The default-off simplifiers forced on small formulas: globally blocked clause elimination (and,
// as they follow, blocked and covered clause elimination and instantiation). Answers equal brute
// force, models extended through the extension stack satisfy every clause added so far, also after
// later clauses over witness variables, and each step's counters show that it ran.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/blocker.h"
#include "engines/vaza/cd_solver.h"
#include "engines/vaza/eliminator.h"
#include "engines/vaza/external.h"
#include "tests/vaza/chain_checker.h"

#include <functional>
#include <map>

namespace {

using vaza::cd_solver;
using vaza::InternalState;
using vaza_test::cnf;
using vaza_test::P;
using settings = std::vector<std::pair<unsigned, int64_t>>;

// The inprocessing switches of the plain road, with walk and lucky phases off.
const settings c_plain = {{P::block_use, 0},      {P::compact_use, 0}, {P::cover_use, 0},      {P::decompose_use, 0},
                          {P::deduplicate_use, 0}, {P::elim_use, 0},    {P::instantiate, 0},    {P::probe_use, 0},
                          {P::subsume, 0},         {P::ternary_mode, 0}, {P::trans_reduct_mode, 0}, {P::vivify, 0},
                          {P::walk_use, 0},        {P::lucky, 0}};

int random_lit(std::mt19937& rng, int vars) {
    const int v = static_cast<int>(rng() % static_cast<uint32_t>(vars)) + 1;
    return rng() % 2 ? v : -v;
}

// Alternating AND, OR and XOR gates over `inputs` inputs in a chain (Tseytin), the output fixed to
// a random value and a few random binary clauses over the inputs; inputs + gates variables.
cnf gate_chain(int inputs, uint32_t seed, int& vars) {
    std::mt19937 rng(seed);
    cnf f;
    int prev = 1;
    vars = inputs;
    for (int i = 2; i <= inputs; ++i) {
        const int g = ++vars, x = i;
        switch (i % 3) {
        case 0: f.insert(f.end(), {{-g, prev}, {-g, x}, {g, -prev, -x}}); break;
        case 1: f.insert(f.end(), {{g, -prev}, {g, -x}, {-g, prev, x}}); break;
        default: f.insert(f.end(), {{-g, prev, x}, {-g, -prev, -x}, {g, -prev, x}, {g, prev, -x}}); break;
        }
        prev = g;
    }
    f.push_back({rng() % 2 ? prev : -prev});
    for (int k = 0; k < 3; ++k) f.push_back({random_lit(rng, inputs), random_lit(rng, inputs)});
    return f;
}

using vaza_test::instance;

std::vector<instance> instances() {
    std::vector<instance> in;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const int n = 8 + static_cast<int>(seed % 9);
        const int m = static_cast<int>(n * (2 + seed % 4));
        in.push_back({"random " + std::to_string(seed), dade_test::random_ksat(n, m, 3, seed), n});
    }
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        int n = 0;
        cnf f = gate_chain(5 + static_cast<int>(seed % 4), seed, n);
        in.push_back({"gates " + std::to_string(seed), f, n});
    }
    for (int p = 3; p <= 4; ++p) in.push_back({"pigeonhole " + std::to_string(p), dade_test::pigeonhole(p), p * (p - 1)});
    return in;
}

void add_all(cd_solver& s, const cnf& f) {
    for (const auto& c : f) {
        for (const int l : c) s.add(l);
        s.add(0);
    }
}

bool model_satisfies(cd_solver& s, const cnf& f) {
    for (const auto& c : f) {
        bool sat = false;
        for (const int l : c) sat = sat || s.val(l) > 0;
        if (!sat) return false;
    }
    return true;
}

struct technique {
    const char* name;
    settings on;
    std::function<int64_t(const InternalState&)> ran;
};

class vaza_simplifiers : public vaza_test::root_fixture {
protected:
    // Solves every instance with the settings, then twice more after clauses over variables of
    // extension entries (witnesses reused); returns the sum of the technique's counter. `online`
    // adds the online checkers with chains from the core (1) or from the chain builder (2): no
    // error line, and their statistics.
    int64_t run_table(const technique& t, int online) {
        int64_t ran = 0;
        for (const instance& in : instances()) {
            SCOPED_TRACE(std::string(t.name) + " " + in.name + " online " + std::to_string(online));
            params().reset_all_to_default();
            set_params(c_plain);
            set_params(t.on);
            if (online)
                set_params({{P::check_internal, 1}, {P::check_proof, 1}, {P::lrat_use, 1}, {P::check_proof_lrat, 1},
                            {P::lrat_external_use, online == 2}});
            cd_solver s;
            s.init();
            const std::string out = capture([&] {
            add_all(s, in.f);
            cnf f = in.f;
            std::mt19937 rng(static_cast<uint32_t>(in.vars * 7919 + f.size()));
            for (int step = 0; step < 3; ++step) {
                s.limit("preprocessing", 2);
                const int res = s.solve();
                EXPECT_EQ(res, dade_test::brute_force_sat(f, in.vars) ? 10 : 20) << step;
                if (res != 10) break;
                EXPECT_TRUE(model_satisfies(s, f)) << step;
                // A clause over literals of the extension stack, else over random variables.
                const std::vector<int>& stack = s.get_external()->extension_stack;
                std::vector<int> c;
                for (int k = 0; k < 2; ++k) {
                    int lit = 0;
                    if (!stack.empty()) lit = stack[rng() % stack.size()];
                    if (lit == 0) lit = random_lit(rng, in.vars);
                    c.push_back(rng() % 2 ? lit : -lit);
                }
                add_all(s, {c});
                f.push_back(c);
            }
            if (online) s.statistics();
            });
            if (online) {
                EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out.substr(0, 3000);
                EXPECT_NE(out.find("checks:"), std::string::npos);
            }
            ran += t.ran(*s.get_internal());
        }
        return ran;
    }
};

TEST_F(vaza_simplifiers, each_technique_keeps_answers_and_models) {
    const std::vector<technique> table = {
        {"condition in preprocessing", {{P::condition_use, 1}}, [](const InternalState& s) { return s.stats.condition.eliminated; }},
        // Calls beyond one per preprocessing round come from the search.
        {"condition in search", {{P::condition_use, 1}, {P::condition_interval, 1}},
         [](const InternalState& s) {
             return s.stats.condition.calls > s.stats.preprocessings ? s.stats.condition.eliminated : 0;
         }},
        // Together with elimination, whose phases call blocking, covering and instantiation.
        {"block with elimination", {{P::elim_use, 1}, {P::block_use, 1}},
         [](const InternalState& s) { return s.stats.block.blocked + s.stats.block.pure; }},
        {"cover with elimination", {{P::elim_use, 1}, {P::cover_use, 1}},
         [](const InternalState& s) { return s.stats.cover.total; }},
        // Elimination leaves few literals with a single occurrence, so more are allowed here.
        {"instantiate with elimination", {{P::elim_use, 1}, {P::instantiate, 1}, {P::instant_occur_limit, 4}},
         [](const InternalState& s) { return s.stats.inst.successes; }},
        {"condition with elimination", {{P::elim_use, 1}, {P::condition_use, 1}, {P::condition_interval, 1}},
         [](const InternalState& s) { return s.stats.condition.calls; }},
        {"all four with elimination",
         {{P::elim_use, 1}, {P::block_use, 1}, {P::cover_use, 1}, {P::instantiate, 1}, {P::condition_use, 1}},
         [](const InternalState& s) { return s.stats.block.rounds * s.stats.cover.rounds; }},
    };
    for (const int online : {0, 1, 2})
        for (const technique& t : table) EXPECT_GT(run_table(t, online), 0) << t.name;
}

// A core with its external layer, fed through the external layer; `direct` runs a step the way
// the elimination phase does, with the watches reset around it.
struct core_run {
    std::shared_ptr<InternalState> core = std::make_shared<InternalState>();
    vaza::External ext{core};
    void add(const cnf& f) {
        for (const auto& c : f) {
            for (const int l : c) ext.add(l);
            ext.add(0);
        }
    }
    void direct(const std::function<void(InternalState&)>& step) {
        InternalState& s = *core;
        if (s.unsat) return;
        s.reset_watches();
        step(s);
        s.init_watches();
        s.connect_watches(false);
    }
    bool model_satisfies(const cnf& f) { return vaza_test::extended_model_satisfies(ext, f); }
    // Extension entries as (witness, clause) pairs, oldest first.
    std::vector<std::pair<std::vector<int>, std::vector<int>>> entries() const {
        std::vector<std::pair<std::vector<int>, std::vector<int>>> out;
        const std::vector<int>& st = ext.extension_stack;
        for (size_t i = 0; i < st.size();) {
            std::vector<int> w, c;
            for (++i; st[i] != 0; ++i) w.push_back(st[i]);
            for (++i; i < st.size() && st[i] != 0; ++i) c.push_back(st[i]);
            out.emplace_back(w, c);
        }
        return out;
    }
};

// Occurrence lists and counts of the irredundant clauses, as an elimination round leaves them,
// with every elimination mark consumed.
void fill_occs(InternalState& s) {
    s.init_occs();
    s.init_noccs();
    for (vaza::Clause* c : s.clauses) {
        if (c->garbage || c->redundant) continue;
        for (const int lit : *c) {
            s.occs(lit).push_back(c);
            ++s.noccs(lit);
        }
    }
    for (int v = 1; v <= s.max_var; ++v) s.flags(v).elim = false;
}

// Collection and the instantiation round the way an elimination round runs them.
void instantiation_round(InternalState& s) {
    vaza::Instantiator inst;
    fill_occs(s);
    s.collect_instantiation_candidates(inst);
    s.reset_noccs();
    s.reset_occs();
    s.instantiate(inst);
}

struct direct_technique {
    const char* name;
    settings on;
    std::function<void(InternalState&)> step;
    std::function<int64_t(const InternalState&)> ran;
};

// Each step run directly on every instance, then solved; then twice more: clauses over witness
// variables, the step again, a solve. Answers against brute force, extended models against the
// clauses so far.
TEST_F(vaza_simplifiers, each_step_run_directly_keeps_answers_and_models) {
    const std::vector<direct_technique> table = {
        {"block", {{P::block_use, 1}}, [](InternalState& s) { s.block(); },
         [](const InternalState& s) { return s.stats.block.blocked; }},
        {"block pure", {{P::block_use, 1}}, [](InternalState& s) { s.block(); },
         [](const InternalState& s) { return s.stats.block.pure; }},
        {"instantiate", {{P::instantiate, 1}}, instantiation_round,
         [](const InternalState& s) { return s.stats.inst.successes; }},
        {"cover", {{P::cover_use, 1}}, [](InternalState& s) { s.cover(); },
         [](const InternalState& s) { return s.stats.cover.blocked; }},
        {"cover asymmetric", {{P::cover_use, 1}}, [](InternalState& s) { s.cover(); },
         [](const InternalState& s) { return s.stats.cover.asymmetric; }},
    };
    for (const direct_technique& t : table) {
        int64_t ran = 0;
        for (const instance& in : instances()) {
            SCOPED_TRACE(std::string(t.name) + " " + in.name);
            params().reset_all_to_default();
            set_params(c_plain);
            set_params(t.on);
            core_run r;
            r.add(in.f);
            cnf f = in.f;
            std::mt19937 rng(static_cast<uint32_t>(in.vars * 31 + f.size()));
            for (int step = 0; step < 3; ++step) {
                r.direct(t.step);
                const int res = r.ext.solve(false);
                ASSERT_EQ(res, dade_test::brute_force_sat(f, in.vars) ? 10 : 20) << step;
                if (res != 10) break;
                ASSERT_TRUE(r.model_satisfies(f)) << step;
                std::vector<int> c;
                const std::vector<int>& stack = r.ext.extension_stack;
                for (int k = 0; k < 2; ++k) {
                    int lit = stack.empty() ? 0 : stack[rng() % stack.size()];
                    if (lit == 0) lit = random_lit(rng, in.vars);
                    c.push_back(rng() % 2 ? lit : -lit);
                }
                r.add({c});
                f.push_back(c);
            }
            ran += t.ran(*r.core);
        }
        EXPECT_GT(ran, 0) << t.name;
    }
}

// Literal 1 has the one negative occurrence d; every other variable is frozen. Processing 1, a
// clause with 1 is blocked exactly when it holds the negation of a literal of d other than ¬1.
TEST_F(vaza_simplifiers, block_with_one_negative_occurrence) {
    int64_t blocked = 0, kept = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        params().reset_all_to_default();
        set_params({{P::block_use, 1}});
        std::mt19937 rng(seed);
        const int n = 7;
        // Two literals over distinct variables of 2..n.
        const auto two = [&rng, n] {
            const int a = 2 + static_cast<int>(rng() % (n - 1));
            int b = 2 + static_cast<int>(rng() % (n - 2));
            if (b >= a) ++b;
            return std::vector<int>{rng() % 2 ? a : -a, rng() % 2 ? b : -b};
        };
        std::vector<int> dd = {-1};
        for (const int x : two()) dd.push_back(x);
        cnf f = {dd};
        for (int i = 0; i < 4; ++i) {
            std::vector<int> c = {1};
            for (const int x : two()) c.push_back(x);
            f.push_back(c);
        }
        core_run r;
        for (int v = 2; v <= n; ++v) r.ext.freeze(v);
        r.add(f);
        const int l = r.ext.internalize(1);
        r.direct([l](InternalState& s) {
            s.init_occs();
            s.init_noccs();
            vaza::Blocker blocker(s);
            s.block_schedule(blocker);
            s.block_literal(blocker, l);
            s.reset_noccs();
            s.reset_occs();
        });
        std::vector<const vaza::Clause*> kept_clauses;
        for (const vaza::Clause* c : r.core->clauses)
            if (!c->garbage) kept_clauses.push_back(c);
        const auto alive = [&](const std::vector<int>& lits) {
            for (const vaza::Clause* c : kept_clauses) {
                std::vector<int> a(c->begin(), c->end()), b = lits;
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                if (a == b) return true;
            }
            return false;
        };
        for (size_t i = 1; i < f.size(); ++i) {
            bool expected = false;
            for (const int o : f[i])
                for (size_t k = 1; k < dd.size(); ++k) expected = expected || (o != 1 && o == -dd[k]);
            EXPECT_EQ(!alive(f[i]), expected) << seed << " clause " << i;
            (expected ? blocked : kept) += 1;
        }
    }
    EXPECT_GT(blocked, 0);
    EXPECT_GT(kept, 0);
}

TEST_F(vaza_simplifiers, block_cases) {
    params().reset_all_to_default();
    set_params({{P::block_use, 1}});
    {
        // Only pure literals: their clauses go, the variable is pure, and the round answers false.
        core_run r;
        r.ext.freeze(2);
        r.ext.freeze(3);
        r.add({{1, 2}, {1, -3}, {2, 3}, {-2, -3}});
        r.direct([](InternalState& s) { EXPECT_FALSE(s.block()); });
        EXPECT_TRUE(r.core->flags(r.ext.ext_to_int[1]).is_pure());
        using entry = std::pair<std::vector<int>, std::vector<int>>;
        EXPECT_EQ(r.entries(), (std::vector<entry>{{{1}, {1, 2}}, {{1}, {1, -3}}}));
        EXPECT_EQ(r.core->stats.block.blocked, 0);
    }
    {
        // No irredundant clause: nothing scheduled.
        core_run r;
        r.direct([](InternalState& s) { EXPECT_FALSE(s.block()); });
        EXPECT_EQ(r.core->stats.block.rounds, 0);
    }
    {
        // A literal with more negative occurrences than the limit is not tried; frozen variables
        // are never tried or made pure.
        set_params({{P::block_occur_limit, 1}});
        core_run r;
        r.ext.freeze(4);
        r.add({{1, 2}, {-1, 3}, {-1, -3}, {4, 2}});
        r.direct([](InternalState& s) { s.block(); });
        EXPECT_FALSE(r.core->flags(r.ext.ext_to_int[4]).is_pure());
        for (const auto& e : r.entries()) EXPECT_NE(e.first, std::vector<int>{1});
        set_params({{P::block_occur_limit, 100}});
    }
}

TEST_F(vaza_simplifiers, cover_cases) {
    params().reset_all_to_default();
    set_params({{P::cover_use, 1}});
    {
        // The subsumed clause is an asymmetric tautology; the frozen binary clause is never tried.
        core_run r;
        r.ext.freeze(1);
        r.ext.freeze(2);
        r.add({{1, 2}, {1, 2, 3}});
        r.direct([](InternalState& s) { EXPECT_TRUE(s.cover()); });
        EXPECT_EQ(r.core->stats.cover.asymmetric, 1);
        EXPECT_EQ(r.core->stats.cover.total, 1);
        EXPECT_TRUE(r.entries().empty());
        EXPECT_EQ(r.core->irredundant_clauses(), 1);
    }
    {
        // ¬1 occurs nowhere: the clause is blocked on 1 with exactly one record.
        core_run r;
        for (const int v : {2, 3, 4}) r.ext.freeze(v);
        r.add({{1, 2, 3}, {2, -3, 4}});
        r.direct([](InternalState& s) { EXPECT_TRUE(s.cover()); });
        EXPECT_EQ(r.core->stats.cover.blocked, 1);
        using entry = std::pair<std::vector<int>, std::vector<int>>;
        EXPECT_EQ(r.entries(), (std::vector<entry>{{{1}, {1, 2, 3}}}));
    }
    for (const auto& off : {settings{{P::cover_use, 0}}, settings{{P::restore_flush, 1}}}) {
        set_params({{P::cover_use, 1}, {P::restore_flush, 0}});
        set_params(off);
        core_run r;
        r.add({{1, 2}, {1, 2, 3}, {4, 5, 6}});
        r.direct([](InternalState& s) { EXPECT_FALSE(s.cover()); });
        EXPECT_EQ(r.core->irredundant_clauses(), 3);
        EXPECT_EQ(r.core->stats.cover.rounds, 0);
    }
}

// Unit propagation over f from the assumed literals; true on a conflict.
bool propagation_conflicts(const cnf& f, const std::vector<int>& assumed) {
    std::map<int, bool> value;
    for (const int a : assumed) {
        const auto it = value.find(std::abs(a));
        if (it != value.end() && it->second != (a > 0)) return true;
        value[std::abs(a)] = a > 0;
    }
    return !vaza_test::naive_closure(f, value);
}

// Every literal of every clause with at least three literals tried: removed exactly when the
// assumption propagates to a conflict; the strengthened formula has the same models, and each
// strengthening follows from its LRAT chain.
TEST_F(vaza_simplifiers, instantiation_removes_a_literal_exactly_on_a_conflict) {
    int64_t removed = 0, kept = 0;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE(seed);
        params().reset_all_to_default();
        set_params(c_plain);
        set_params({{P::lrat_use, 1}});
        const int n = 7 + static_cast<int>(seed % 5);
        cnf f = dade_test::random_ksat(n, 2 * n, 3, seed);
        const cnf binaries = dade_test::random_ksat(n, n, 2, seed + 1000);
        f.insert(f.end(), binaries.begin(), binaries.end());
        vaza_test::chain_checker chk;
        core_run r;
        r.core->proof = std::make_shared<vaza::Proof>(*r.core);
        std::shared_ptr<vaza::LratChecker> observer(&chk, [](vaza::LratChecker*) {});
        r.core->proof->connect_lrat_checker(observer);
        for (const auto& c : f) {
            chk.known[r.core->clause_id + 1] = c; // internal literals equal external ones here
            r.add({c});
        }
        InternalState& s = *r.core;
        if (s.unsat || s.level() != 0 || !s.propagate() || s.trail.size() > 0) continue;
        const std::vector<uint32_t> models = vaza_test::all_models(f, n);
        std::vector<vaza::Clause*> long_clauses;
        for (vaza::Clause* c : s.clauses)
            if (!c->garbage && c->size >= 3) long_clauses.push_back(c);
        for (vaza::Clause* c : long_clauses) {
            const std::vector<int> lits(c->begin(), c->end());
            if (c->size < 3) continue;
            const int lit = lits[seed % lits.size()];
            std::vector<int> assumed = {lit};
            for (const int o : lits)
                if (o != lit) assumed.push_back(-o);
            // The current formula in external literals (the clause itself is satisfied by lit).
            cnf now;
            for (const vaza::Clause* d : s.clauses)
                if (!d->garbage) now.emplace_back(d->begin(), d->end());
            const bool expected = propagation_conflicts(now, assumed);
            ASSERT_EQ(s.instantiate_candidate(lit, c), expected);
            ASSERT_TRUE(c->instantiated);
            if (expected) {
                ASSERT_EQ(std::find(c->begin(), c->end(), lit), c->end());
                ++removed;
            } else {
                ++kept;
            }
        }
        cnf after;
        for (const vaza::Clause* d : s.clauses)
            if (!d->garbage) after.emplace_back(d->begin(), d->end());
        ASSERT_EQ(vaza_test::all_models(after, n), models);
        ASSERT_TRUE(chk.failures.empty()) << chk.failures.front();
        const int res = r.ext.solve(false);
        ASSERT_EQ(res, models.empty() ? 20 : 10);
    }
    EXPECT_GT(removed, 0);
    EXPECT_GT(kept, 0);
}

TEST_F(vaza_simplifiers, instantiation_candidates) {
    params().reset_all_to_default();
    set_params(c_plain);
    // 1 occurs once (in a clause of three unassigned literals), -1 twice, 5 once in a binary clause.
    const cnf f = {{1, 2, 3}, {-1, 2, 4}, {-1, -2, 3}, {5, 4}, {-5, 2, 3, 4}, {-4, -3, 2}};
    const auto collected = [&](bool once, const std::function<void(core_run&)>& before) {
        set_params({{P::instantiate_once, once}});
        core_run r;
        r.add(f);
        before(r);
        std::vector<std::pair<int, std::vector<int>>> out;
        r.direct([&](InternalState& s) {
            vaza::Instantiator inst;
            fill_occs(s);
            s.collect_instantiation_candidates(inst);
            for (const auto& cand : inst.inst_candidates)
                out.emplace_back(cand.lit, std::vector<int>(cand.clause->begin(), cand.clause->end()));
            s.reset_noccs();
            s.reset_occs();
        });
        return out;
    };
    using cands = std::vector<std::pair<int, std::vector<int>>>;
    const auto none = [](core_run&) {};
    const cands all = collected(true, none);
    EXPECT_NE(std::find(all.begin(), all.end(), cands::value_type{1, {1, 2, 3}}), all.end());
    for (const auto& c : all) {
        EXPECT_NE(c.first, -1);          // two occurrences
        EXPECT_NE(c.first, 5);           // only in a binary clause
        EXPECT_GE(c.second.size(), 3u);
    }
    // Frozen variables are not collected.
    const cands frozen = collected(true, [](core_run& r) { r.ext.freeze(1); });
    for (const auto& c : frozen) EXPECT_NE(std::abs(c.first), 1);
    // A tried clause is collected again only without vaza.instantiate_once.
    const auto tried = [](core_run& r) {
        for (vaza::Clause* c : r.core->clauses) c->instantiated = true;
    };
    EXPECT_TRUE(collected(true, tried).empty());
    EXPECT_EQ(collected(false, tried), all);
    // A variable eliminated between collection and the round is skipped.
    core_run r;
    r.add(f);
    r.direct([](InternalState& s) {
        vaza::Instantiator inst;
        fill_occs(s);
        s.collect_instantiation_candidates(inst);
        s.reset_noccs();
        s.reset_occs();
        ASSERT_FALSE(inst.inst_candidates.empty());
        for (int v = 1; v <= s.max_var; ++v) s.mark_eliminated(v);
        s.instantiate(inst);
        EXPECT_EQ(s.stats.inst.tried, 0);
        EXPECT_EQ(s.stats.inst.rounds, 1);
    });
}

// Mid-search rounds on random formulas: the trail, the levels and the values stay as they were,
// no reason clause and no clause true at the root goes on the extension stack, and no witness is a
// frozen variable. Solving on afterwards gives the brute-force answer with a model of the input.
TEST_F(vaza_simplifiers, conditioning_keeps_the_search_state) {
    int64_t eliminated = 0, reasons_kept = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        params().reset_all_to_default();
        set_params(c_plain);
        const int n = 8 + static_cast<int>(seed % 8);
        std::mt19937 rng(seed);
        cnf f = dade_test::random_ksat(n, n * 2 + static_cast<int>(seed % 5), 3, seed);
        for (int k = 0; k < 3; ++k) f.push_back({random_lit(rng, n), random_lit(rng, n)});
        if (seed % 3 == 0) f.push_back({random_lit(rng, n)});
        auto core = std::make_shared<InternalState>();
        vaza::External ext(core);
        for (const auto& c : f) {
            for (const int l : c) ext.add(l);
            ext.add(0);
        }
        InternalState& s = *core;
        if (s.unsat || !s.propagate()) continue;
        const int frozen = random_lit(rng, n);
        ext.freeze(frozen);
        bool ok = true;
        for (int d = 0; d < 3 && ok; ++d) {
            int v = 0;
            for (int u = 1; u <= n && !v; ++u)
                if (!s.val(u)) v = u;
            if (!v) break;
            s.search_assume_decision(rng() % 2 ? v : -v);
            ok = s.propagate();
        }
        if (!ok || s.level() == 0) continue;
        const std::vector<int> trail = s.trail;
        std::vector<std::pair<int, int>> levels;
        for (const vaza::Level& l : s.levels) levels.emplace_back(l.decision, l.trail);
        std::vector<signed char> values;
        for (int v = 1; v <= n; ++v) values.push_back(s.val(v));
        std::vector<vaza::Clause*> reasons;
        for (const int lit : s.trail)
            if (vaza::is_real_reason(s.var(lit).reason)) reasons.push_back(s.var(lit).reason);
        const size_t stack_before = ext.extension_stack.size();
        eliminated += s.condition_round(1000000);
        ASSERT_EQ(s.trail, trail);
        std::vector<std::pair<int, int>> levels_after;
        for (const vaza::Level& l : s.levels) levels_after.emplace_back(l.decision, l.trail);
        ASSERT_EQ(levels_after, levels);
        for (int v = 1; v <= n; ++v) ASSERT_EQ(s.val(v), values[static_cast<size_t>(v - 1)]) << v;
        for (const vaza::Clause* r : reasons) {
            ASSERT_FALSE(r->garbage);
            ASSERT_FALSE(r->reason);
            ++reasons_kept;
        }
        // Entries: 0, witnesses, 0, clause; no witness is the frozen variable and no clause is
        // true at the root (such clauses are dropped, not pushed).
        const std::vector<int>& st = ext.extension_stack;
        for (size_t i = stack_before; i < st.size();) {
            ASSERT_EQ(st[i++], 0);
            for (; st[i] != 0; ++i) ASSERT_NE(std::abs(st[i]), std::abs(frozen));
            for (++i; i < st.size() && st[i] != 0; ++i) ASSERT_LE(ext.fixed(st[i]), 0);
        }
        s.backtrack(0);
        const int res = ext.solve(false);
        ASSERT_EQ(res, dade_test::brute_force_sat(f, n) ? 10 : 20);
        if (res == 10) {
            ASSERT_TRUE(vaza_test::extended_model_satisfies(ext, f));
        }
    }
    EXPECT_GT(eliminated, 0);
    EXPECT_GT(reasons_kept, 0);
}

TEST_F(vaza_simplifiers, conditioning_is_due_only_above_the_jump_average) {
    params().reset_all_to_default();
    set_params({{P::condition_use, 1}});
    auto core = std::make_shared<InternalState>();
    vaza::External ext(core);
    for (const auto& c : cnf{{1, 2, 3}, {-1, 2, 4}, {3, 4, 5}}) {
        for (const int l : c) ext.add(l);
        ext.add(0);
    }
    InternalState& s = *core;
    s.lim.condition = 0;
    EXPECT_FALSE(s.conditioning()); // level 0
    s.search_assume_decision(1);
    ASSERT_TRUE(s.propagate());
    EXPECT_TRUE(s.conditioning());
    params().set_int64(P::condition_max_ratio, 0 + 1);
    s.search_assume_decision(5);
    EXPECT_TRUE(s.conditioning()); // 3 clauses over 5 variables
    s.lim.condition = s.stats.conflicts + 1;
    EXPECT_FALSE(s.conditioning());
}

} // namespace
