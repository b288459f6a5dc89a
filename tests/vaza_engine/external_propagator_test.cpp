// The search with an external propagator that enforces a hidden clause set: answers against brute
// force over the visible and hidden clauses together, notifications checked against the
// propagator's own copy of the assignment, lazy reasons, external clauses at the root and deeper,
// rejected models, and the proof checkers over the clauses read from the propagator.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/cd_solver.h"
#include "engines/vaza/external.h"
#include "engines/vaza/propagator_one.h"

#include <map>
#include <set>

namespace {

using vaza::cd_solver;
using vaza_test::cnf;
using vaza_test::P;

// Enforces `hidden` over variables 1..vars; every literal it hands out is implied by one hidden
// clause, which is its reason. Inconsistent calls are recorded in `errors`.
struct hidden_propagator : vaza::ExternalPropagator {
    cnf hidden;
    int vars = 0;
    bool propagating = true, deciding = false, eager = false;
    std::mt19937 rng{1};
    std::vector<int> value; // by variable: 1, -1 or 0, as notified
    std::vector<bool> fixed_var;
    std::vector<std::vector<int>> levels{1}; // literals notified per level (root first)
    std::map<int, std::vector<int>> reasons; // of handed-out literals
    std::vector<std::vector<int>> offered;   // clauses waiting to be added
    std::vector<int> streaming;
    std::vector<int> reason_stream;
    std::set<size_t> eagerly_offered;
    std::vector<std::string> errors;
    int notifications = 0, rejected = 0, checks = 0, handed = 0;

    hidden_propagator(cnf h, int n)
        : hidden(std::move(h)), vars(n), value(static_cast<size_t>(n) + 1, 0),
          fixed_var(static_cast<size_t>(n) + 1, false) {}

    int val(int lit) const {
        return lit > 0 ? value[static_cast<size_t>(lit)] : -value[static_cast<size_t>(-lit)];
    }
    void error(const std::string& e) {
        if (errors.size() < 5) errors.push_back(e);
    }

    void notify_assignment(int lit, bool is_fixed) override {
        ++notifications;
        const int v = std::abs(lit);
        if (v < 1 || v > vars) return error("notified unobserved " + std::to_string(lit));
        if (val(lit) != 0) {
            // A literal may be reported again when it becomes fixed.
            if (!(is_fixed && val(lit) > 0 && !fixed_var[static_cast<size_t>(v)]))
                error("assigned twice " + std::to_string(lit));
        }
        value[static_cast<size_t>(v)] = lit > 0 ? 1 : -1;
        if (is_fixed)
            fixed_var[static_cast<size_t>(v)] = true;
        else
            levels.back().push_back(lit);
    }
    void notify_new_decision_level() override {
        ++notifications;
        levels.emplace_back();
    }
    void notify_backtrack(int new_level) override {
        ++notifications;
        if (new_level < 0 || new_level >= static_cast<int>(levels.size()))
            error("backtrack to " + std::to_string(new_level));
        while (static_cast<int>(levels.size()) > std::max(new_level, 0) + 1) {
            for (const int lit : levels.back())
                if (!fixed_var[static_cast<size_t>(std::abs(lit))])
                    value[static_cast<size_t>(std::abs(lit))] = 0;
            levels.pop_back();
        }
    }
    bool cb_check_found_model(const zt::zt_vector<int>& model) override {
        ++checks;
        int last = 0;
        for (const int lit : model) {
            if (std::abs(lit) <= last || std::abs(lit) > vars)
                error("model order or range at " + std::to_string(lit));
            last = std::abs(lit);
            if (!models_only && val(lit) <= 0)
                error("model disagrees with notifications at " + std::to_string(lit));
        }
        if (static_cast<int>(model.size()) != vars) error("model size " + std::to_string(model.size()));
        std::vector<int> m(static_cast<size_t>(vars) + 1, 0);
        for (const int lit : model) m[static_cast<size_t>(std::abs(lit))] = lit;
        for (const auto& c : hidden) {
            bool sat = false;
            for (const int l : c) sat = sat || m[static_cast<size_t>(std::abs(l))] == l;
            if (!sat) {
                offered.push_back(c);
                ++rejected;
                return false;
            }
        }
        return true;
    }
    int cb_decide() override {
        if (!deciding) return 0;
        std::vector<int> free;
        for (int v = 1; v <= vars; ++v)
            if (value[static_cast<size_t>(v)] == 0) free.push_back(v);
        if (free.empty() || rng() % 2 == 0) return 0;
        const int v = free[rng() % free.size()];
        return rng() % 2 ? v : -v;
    }
    // A hidden clause with all literals false yields one of them (a conflict through its reason);
    // one with a single unassigned literal and the others false yields that literal.
    int cb_propagate() override {
        if (!propagating) return 0;
        for (size_t k = 0; k < hidden.size(); ++k) {
            if (k % 3 == 2) continue; // left to the model check
            const auto& c = hidden[k];
            int open = 0, unassigned = 0;
            bool sat = false;
            for (const int l : c) {
                if (val(l) > 0)
                    sat = true;
                else if (val(l) == 0)
                    ++unassigned, open = l;
            }
            if (sat || unassigned > 1) continue;
            const int lit = unassigned == 1 ? open : c[rng() % c.size()];
            if (reasons.count(lit) && val(lit) > 0) continue;
            reasons[lit] = c;
            ++handed;
            return lit;
        }
        return 0;
    }
    int cb_add_reason_clause_lit(int lit) override {
        if (reason_stream.empty()) {
            const auto it = reasons.find(lit);
            if (it == reasons.end()) {
                error("reason of a literal never handed out " + std::to_string(lit));
                return 0;
            }
            reason_stream = it->second;
            reason_stream.insert(reason_stream.begin(), 0);
        }
        const int l = reason_stream.back();
        reason_stream.pop_back();
        return l;
    }
    bool cb_has_external_clause() override {
        if (!streaming.empty() || !offered.empty()) return true;
        if (!eager || rng() % 3 != 0) return false;
        // Now and then a hidden clause before it is needed, with a repeated literal, or made
        // tautological.
        const size_t k = rng() % hidden.size();
        if (!eagerly_offered.insert(k).second) return false;
        std::vector<int> c = hidden[k];
        if (k % 3 == 1) c.push_back(c[0]);
        if (k % 3 == 2) c.push_back(-c[0]);
        offered.push_back(c);
        return true;
    }
    int cb_add_external_clause_lit() override {
        if (streaming.empty()) {
            if (offered.empty()) return 0;
            streaming = offered.back();
            offered.pop_back();
            streaming.insert(streaming.begin(), 0);
        }
        const int l = streaming.back();
        streaming.pop_back();
        return l;
    }
};

// Observes only what the pure operations need: no decisions, propagations or reasons.
struct checking_only : vaza::ExternalPropagator {
    cnf hidden;
    std::vector<int> pending;
    explicit checking_only(cnf h) : hidden(std::move(h)) {}
    void notify_assignment(int, bool) override {}
    void notify_new_decision_level() override {}
    void notify_backtrack(int) override {}
    bool cb_check_found_model(const zt::zt_vector<int>& model) override {
        std::map<int, int> m;
        for (const int l : model) m[std::abs(l)] = l;
        for (const auto& c : hidden) {
            bool sat = false;
            for (const int l : c) sat = sat || m[std::abs(l)] == l;
            if (!sat) {
                pending = c;
                pending.insert(pending.begin(), 0);
                return false;
            }
        }
        return true;
    }
    bool cb_has_external_clause() override { return !pending.empty(); }
    int cb_add_external_clause_lit() override {
        if (pending.empty()) return 0;
        const int l = pending.back();
        pending.pop_back();
        return l;
    }
};

// Rejects every model and offers nothing.
struct refusing_propagator : checking_only {
    refusing_propagator() : checking_only({}) {}
    bool cb_check_found_model(const zt::zt_vector<int>&) override { return false; }
};

class vaza_external_propagator : public vaza_test::root_fixture {};

bool satisfies_all(const cnf& f, const std::vector<int>& m) {
    for (const auto& c : f) {
        bool sat = false;
        for (const int l : c) sat = sat || m[static_cast<size_t>(std::abs(l))] == l;
        if (!sat) return false;
    }
    return true;
}

TEST_F(vaza_external_propagator, hidden_clauses_against_brute_force) {
    struct mode {
        const char* name;
        std::vector<std::pair<unsigned, int64_t>> settings;
        bool lazy, decide, eager, proofs;
    };
    const std::vector<mode> modes = {
        {"defaults", {}, false, false, true, false},
        {"no_chrono", {{P::chrono_use, 0}}, false, false, true, false},
        {"chrono_always", {{P::chrono_always, 1}}, false, true, false, false},
        {"decisions", {}, false, true, true, false},
        {"lazy", {}, true, false, false, false},
        {"online_checkers", {{P::check_internal, 1}, {P::check_proof, 1}}, false, false, true, true},
        {"lrat_checker",
         {{P::check_internal, 1}, {P::check_proof, 1}, {P::lrat_use, 1}, {P::check_proof_lrat, 1}},
         false,
         true,
         true,
         true},
        {"lazy_lrat_checker",
         {{P::check_internal, 1}, {P::check_proof, 1}, {P::lrat_use, 1}, {P::check_proof_lrat, 1}},
         true,
         false,
         false,
         true},
    };
    int sat = 0, unsat = 0;
    for (const mode& m : modes) {
        SCOPED_TRACE(m.name);
        int rejected = 0, handed = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(seed);
            const int n = 4 + static_cast<int>(seed % 7);
            const cnf visible = dade_test::random_ksat(n, n + static_cast<int>(seed % 5), 3, seed);
            const cnf hidden = dade_test::random_ksat(n, n + static_cast<int>(seed % 9),
                                                      2 + static_cast<int>(seed % 2), seed * 7 + 3);
            cnf all = visible;
            all.insert(all.end(), hidden.begin(), hidden.end());
            const bool expected = !vaza_test::all_models(all, n).empty();
            params().reset_all_to_default();
            set_params(m.settings);
            auto p = std::make_shared<hidden_propagator>(hidden, n);
            p->models_only = m.lazy;
            p->deciding = m.decide;
            p->eager = m.eager;
            p->rng.seed(seed);
            int res = 0;
            std::vector<int> model(static_cast<size_t>(n) + 1, 0);
            const std::string out = capture([&] {
                cd_solver s;
                s.init();
                ASSERT_TRUE(s.connect_external_propagator(p));
                for (int v = 1; v <= n; ++v) s.add_observed_var(v);
                for (const auto& c : visible) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
                res = s.solve();
                for (int v = 1; v <= n; ++v) model[static_cast<size_t>(v)] = s.val(v);
                if (m.proofs) s.statistics();
            });
            ASSERT_EQ(res, expected ? 10 : 20);
            if (res == 10) {
                EXPECT_TRUE(satisfies_all(all, model));
                ++sat;
            } else {
                ++unsat;
            }
            EXPECT_TRUE(p->errors.empty()) << p->errors.front();
            if (m.lazy) {
                EXPECT_EQ(p->notifications, 0);
            }
            if (m.proofs) {
                EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out.substr(0, 3000);
                EXPECT_NE(out.find("checks:"), std::string::npos);
            }
            rejected += p->rejected;
            handed += p->handed;
        }
        EXPECT_GT(rejected, 0);
        if (!m.lazy) {
            EXPECT_GT(handed, 0);
        }
    }
    EXPECT_GT(sat, 50);
    EXPECT_GT(unsat, 50);
}

// Unsatisfiable by construction: an odd parity cycle whose clauses are all hidden, and the
// pigeonhole formula with its at-most-one clauses hidden.
TEST_F(vaza_external_propagator, hidden_halves_of_unsatisfiable_formulas) {
    const cnf php = dade_test::pigeonhole(5);
    const std::vector<std::pair<cnf, cnf>> cases = {
        {{}, vaza_test::parity_cycle(9, true)},
        {{php.begin(), php.begin() + 5}, {php.begin() + 5, php.end()}},
    };
    for (const bool lazy : {false, true}) {
        for (const auto& [visible, hidden] : cases) {
            int n = 0;
            for (const auto* f : {&visible, &hidden})
                for (const auto& c : *f)
                    for (const int l : c) n = std::max(n, std::abs(l));
            auto p = std::make_shared<hidden_propagator>(hidden, n);
            p->models_only = lazy;
            cd_solver s;
            s.init();
            ASSERT_TRUE(s.connect_external_propagator(p));
            for (int v = 1; v <= n; ++v) s.add_observed_var(v);
            for (const auto& c : visible) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
            EXPECT_EQ(s.solve(), 20);
            EXPECT_TRUE(p->errors.empty()) << p->errors.front();
        }
    }
}

// A propagator with only the pure operations, observing a part of the variables: the model it
// sees holds exactly the observed variables in ascending order, and its clauses are enforced.
TEST_F(vaza_external_propagator, model_checks_with_the_default_callbacks) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const int n = 8;
        const cnf visible = dade_test::random_ksat(n, 10, 3, seed);
        const cnf hidden = dade_test::random_ksat(4, 5, 2, seed + 100); // over variables 1..4
        cnf all = visible;
        all.insert(all.end(), hidden.begin(), hidden.end());
        const bool expected = !vaza_test::all_models(all, n).empty();
        struct recording : checking_only {
            using checking_only::checking_only;
            std::vector<std::vector<int>> models;
            bool cb_check_found_model(const zt::zt_vector<int>& m) override {
                models.emplace_back(m.begin(), m.end());
                return checking_only::cb_check_found_model(m);
            }
        };
        auto p = std::make_shared<recording>(hidden);
        cd_solver s;
        s.init();
        ASSERT_TRUE(s.connect_external_propagator(p));
        for (const int v : {4, 2, 1, 3}) s.add_observed_var(v);
        for (const auto& c : visible) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
        ASSERT_EQ(s.solve(), expected ? 10 : 20);
        for (const auto& m : p->models) {
            ASSERT_EQ(m.size(), 4u);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(std::abs(m[static_cast<size_t>(i)]), i + 1);
        }
        if (expected) {
            std::vector<int> model(static_cast<size_t>(n) + 1, 0);
            for (int v = 1; v <= n; ++v) model[static_cast<size_t>(v)] = s.val(v);
            EXPECT_TRUE(satisfies_all(all, model));
            EXPECT_FALSE(p->models.empty());
        }
    }
}

TEST_F(vaza_external_propagator, a_rejection_without_a_clause_is_an_error) {
    auto p = std::make_shared<refusing_propagator>();
    cd_solver s;
    s.init();
    ASSERT_TRUE(s.connect_external_propagator(p));
    s.add_observed_var(1);
    s.add_clause(zt::zt_vector<int>{1, 2});
    int res = 0;
    const std::string out = capture([&] { res = s.solve(); });
    EXPECT_EQ(res, 101);
    EXPECT_NE(out.find("external propagator rejected a model without a clause"), std::string::npos);
}

// A clause from the propagator that is false at the root refutes the formula, with a warning
// when it had literals.
TEST_F(vaza_external_propagator, root_falsified_external_clauses) {
    for (const bool empty : {false, true}) {
        auto p = std::make_shared<checking_only>(cnf{});
        p->pending = empty ? std::vector<int>{} : std::vector<int>{0, 1};
        if (empty) p->pending = {0};
        cd_solver s;
        s.init();
        ASSERT_TRUE(s.connect_external_propagator(p));
        s.add_observed_var(1);
        s.add_clause(zt::zt_vector<int>{-1});
        int res = 0;
        const std::string out = capture([&] { res = s.solve(); });
        EXPECT_EQ(res, 20);
        EXPECT_EQ(out.find("falsified clause is learnt from external propagator") != std::string::npos,
                  !empty);
    }
}

// A literal handed out without its reason keeps the current level until the reason is asked for
// during conflict analysis, which lowers it to the level of that reason.
TEST_F(vaza_external_propagator, lazy_reasons_take_the_current_level_until_explained) {
    params().set_bool(P::chrono_use, true);
    auto p = std::make_shared<hidden_propagator>(cnf{{-1, 3}}, 4);
    cd_solver s;
    s.init();
    ASSERT_TRUE(s.connect_external_propagator(p));
    for (int v = 1; v <= 4; ++v) s.add_observed_var(v);
    s.add_clause(zt::zt_vector<int>{-3, 4, -2});
    s.add_clause(zt::zt_vector<int>{-3, -4, -2});
    vaza::InternalState& core = *s.get_internal();
    p->propagating = false;
    core.search_assume_decision(core.external->internalize(1));
    ASSERT_TRUE(core.propagate());
    ASSERT_TRUE(core.external_propagate());
    core.search_assume_decision(core.external->internalize(2));
    ASSERT_TRUE(core.propagate());
    p->propagating = true;
    ASSERT_FALSE(core.external_propagate()); // 3 at level 2, then a conflict on 4
    const int three = core.external->internalize(3);
    EXPECT_EQ(core.var(three).level, 2);
    EXPECT_EQ(core.var(three).reason, vaza::s_external_reason_clause);
    core.explain_external_propagations();
    EXPECT_EQ(core.var(three).level, 1);
    ASSERT_TRUE(vaza::is_real_reason(core.var(three).reason));
    std::set<int> reason(core.var(three).reason->begin(), core.var(three).reason->end());
    EXPECT_EQ(reason, (std::set<int>{three, -core.external->internalize(1)}));
    core.analyze();
    EXPECT_TRUE(p->errors.empty());
}

// A clause offered above the root whose other literals are false at the root is a unit: the search
// goes back to the root and fixes it there.
TEST_F(vaza_external_propagator, external_units_go_to_the_root) {
    auto p = std::make_shared<hidden_propagator>(cnf{}, 4);
    cd_solver s;
    s.init();
    ASSERT_TRUE(s.connect_external_propagator(p));
    for (int v = 1; v <= 4; ++v) s.add_observed_var(v);
    s.add_clause(zt::zt_vector<int>{1});
    s.add_clause(zt::zt_vector<int>{2, 3, 4});
    vaza::InternalState& core = *s.get_internal();
    ASSERT_TRUE(core.propagate());
    core.search_assume_decision(core.external->internalize(-2));
    core.search_assume_decision(core.external->internalize(-3));
    ASSERT_TRUE(core.propagate());
    ASSERT_EQ(core.level(), 2);
    p->offered.push_back({-1, 3});
    ASSERT_TRUE(core.external_propagate());
    EXPECT_EQ(core.level(), 0);
    EXPECT_EQ(core.fixed(core.external->internalize(3)), 1);
    EXPECT_EQ(p->levels.size(), 1u); // the propagator was told of the backtrack
    EXPECT_TRUE(p->fixed_var[3]);
    EXPECT_TRUE(p->errors.empty());
}

TEST_F(vaza_external_propagator, observed_counts) {
    vaza::InternalState core;
    core.init_vars(3);
    for (int v = 1; v <= 3; ++v) core.mark_active(v);
    core.add_observed_var(2);
    core.add_observed_var(-2);
    core.remove_observed_var(2);
    EXPECT_TRUE(core.observed[2] > 0);
    core.remove_observed_var(2);
    EXPECT_EQ(core.observed[2], 0u);
    core.observed[3] = ~0u; // saturated counts stay
    core.add_observed_var(3);
    core.remove_observed_var(3);
    EXPECT_EQ(core.observed[3], ~0u);
    core.add_original_lit(1);
    core.add_original_lit(0);
    core.add_observed_var(1);
    core.add_observed_var(1);
    core.remove_observed_var(1); // fixed at the root: one removal is enough
    EXPECT_EQ(core.observed[1], 0u);
}

// ---- the linear-constraint propagator in the search ----

struct pb_row {
    std::vector<int> vars;
    std::vector<double> w;
    int cmp; // 0 <=, 1 >=, 2 =
    double bound;
    bool holds(uint32_t m) const {
        double sum = 0;
        for (size_t i = 0; i < vars.size(); ++i)
            if ((m >> (vars[i] - 1)) & 1) sum += w[i];
        if (cmp == 0) return sum <= bound + 1e-9;
        if (cmp == 1) return sum >= bound - 1e-9;
        return std::fabs(sum - bound) <= 1e-9;
    }
};

struct pb_problem {
    int n = 0;
    cnf clauses;
    std::vector<pb_row> rows;
    std::vector<uint32_t> models() const {
        std::vector<uint32_t> out;
        for (const uint32_t m : vaza_test::all_models(clauses, n)) {
            bool ok = true;
            for (const auto& r : rows) ok = ok && r.holds(m);
            if (ok) out.push_back(m);
        }
        return out;
    }
    std::vector<vaza::constraint_data> data() const {
        std::vector<vaza::constraint_data> d;
        for (const auto& r : rows)
            d.push_back({{r.vars.begin(), r.vars.end()},
                         {r.w.begin(), r.w.end()},
                         static_cast<uint8_t>(r.cmp),
                         r.bound});
        return d;
    }
};

pb_problem random_pb_problem(uint32_t seed) {
    std::mt19937 rng(seed);
    pb_problem p;
    p.n = 4 + static_cast<int>(rng() % 9);
    p.clauses = dade_test::random_ksat(p.n, static_cast<int>(rng() % static_cast<uint32_t>(p.n)), 3, seed);
    const int rows = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < rows; ++k) {
        pb_row r;
        const int len = 2 + static_cast<int>(rng() % static_cast<uint32_t>(std::min(p.n, 8) - 1));
        std::vector<int> vs(static_cast<size_t>(p.n));
        for (int v = 0; v < p.n; ++v) vs[static_cast<size_t>(v)] = v + 1;
        std::shuffle(vs.begin(), vs.end(), rng);
        double total = 0;
        const int kind = static_cast<int>(rng() % 4); // unit, equal, integer or fractional weights
        const double common = 1 + static_cast<double>(rng() % 3);
        for (int i = 0; i < len; ++i) {
            r.vars.push_back(vs[static_cast<size_t>(i)]);
            double w = kind == 0   ? 1
                       : kind == 1 ? common
                       : kind == 2 ? static_cast<double>(rng() % 7) - 2
                                   : 0.1 * (1 + rng() % 5);
            if (kind != 2 && rng() % 5 == 0) w = -w;
            r.w.push_back(w);
            total += std::fabs(w);
        }
        r.cmp = static_cast<int>(rng() % 3);
        r.bound = kind == 3
                      ? 0.1 * static_cast<double>(rng() % static_cast<uint32_t>(total * 10 + 1))
                      : static_cast<double>(static_cast<int>(rng() % static_cast<uint32_t>(total + 2)) - 1);
        p.rows.push_back(r);
    }
    return p;
}

TEST_F(vaza_external_propagator, linear_rows_against_brute_force) {
    struct mode {
        const char* name;
        std::vector<std::pair<unsigned, int64_t>> settings;
        bool lazy, adaptive;
        int frequency;
        bool assume = false; // two random assumptions, reasons at their levels asked at once
    };
    const std::vector<mode> modes = {
        {"defaults", {}, false, true, 1},
        {"not_adaptive", {}, false, false, 1},
        {"frequency_3", {}, false, true, 3},
        {"lazy", {}, true, true, 1},
        {"no_chrono", {{P::chrono_use, 0}}, false, false, 1},
        {"online_checkers", {{P::check_internal, 1}, {P::check_proof, 1}}, false, true, 1},
        {"lrat_checker",
         {{P::check_internal, 1}, {P::check_proof, 1}, {P::lrat_use, 1}, {P::check_proof_lrat, 1}},
         false,
         false,
         2},
        {"assumptions", {}, false, true, 1, true},
    };
    int sat = 0, unsat = 0;
    for (const mode& md : modes) {
        SCOPED_TRACE(md.name);
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE(seed);
            pb_problem pb = random_pb_problem(seed);
            std::vector<int> assumed;
            if (md.assume) {
                for (const int v : {1, 2 + static_cast<int>(seed % 3)}) assumed.push_back(seed % 2 ? v : -v);
                for (const int a : assumed) pb.clauses.push_back({a}); // for the brute force only
            }
            const bool expected = !pb.models().empty();
            if (md.assume) pb.clauses.resize(pb.clauses.size() - assumed.size());
            params().reset_all_to_default();
            set_params(md.settings);
            int res = 0;
            uint32_t model = 0;
            const std::string out = capture([&] {
                cd_solver s;
                s.init();
                auto p = std::make_shared<vaza::propagator_one>();
                ASSERT_TRUE(p->init(pb.data(), md.adaptive, md.lazy, md.frequency));
                ASSERT_TRUE(s.connect_external_propagator(p));
                p->connect_solver(&s);
                for (const auto& c : pb.clauses) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
                for (const int a : assumed) s.assume(a);
                res = s.solve();
                for (int v = 1; v <= pb.n; ++v)
                    if (s.val(v) > 0) model |= 1u << (v - 1);
                if (md.settings.size() > 1) s.statistics();
            });
            ASSERT_EQ(res, expected ? 10 : 20) << out.substr(0, 2000);
            if (res == 10) {
                for (const auto& c : pb.clauses) EXPECT_TRUE(vaza_test::mask_satisfies(model, c));
                for (const auto& r : pb.rows) EXPECT_TRUE(r.holds(model));
                for (const int a : assumed) EXPECT_TRUE(vaza_test::mask_satisfies(model, {a}));
                ++sat;
            } else {
                ++unsat;
            }
            if (md.settings.size() > 1) {
                EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out.substr(0, 3000);
                // The checkers report once they received a clause.
                if (!pb.clauses.empty()) {
                    EXPECT_NE(out.find("checks:"), std::string::npos);
                }
            }
        }
    }
    EXPECT_GT(sat, 150);
    EXPECT_GT(unsat, 150);
}

// Pigeonhole with its at-most-one rows as linear rows: unsatisfiable by construction.
TEST_F(vaza_external_propagator, pigeonhole_rows) {
    for (const bool lazy : {false, true}) {
        const int p = 6, h = 5;
        auto x = [h](int i, int j) { return i * h + j + 1; };
        cd_solver s;
        s.init();
        std::vector<vaza::constraint_data> rows;
        for (int j = 0; j < h; ++j) {
            vaza::constraint_data d;
            for (int i = 0; i < p; ++i) {
                d.lits.push_back(x(i, j));
                d.weights.push_back(1);
            }
            d.bound = 1;
            rows.push_back(d);
        }
        auto prop = std::make_shared<vaza::propagator_one>();
        ASSERT_TRUE(prop->init(rows, true, lazy, 1));
        ASSERT_TRUE(s.connect_external_propagator(prop));
        prop->connect_solver(&s);
        for (int i = 0; i < p; ++i) {
            zt::zt_vector<int> c;
            for (int j = 0; j < h; ++j) c.push_back(x(i, j));
            s.add_clause(c);
        }
        EXPECT_EQ(s.solve(), 20);
    }
}

} // namespace
