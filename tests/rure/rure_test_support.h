#pragma once
// Shared pieces of the RURE tests: a service root with the core and rure. parameters, an instance
// set up on a snapshot of those parameters, formula generators and independent answers (brute
// force over all assignments, naive unit propagation over the clause list).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/core_param.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/param_store.h"
#include "core/root.h"
#include "engines/rure/rure_param.h"
#include "engines/rure/rure_solver.h"
#include "tests/dade/cnf_gen.h"

namespace rure_test {

using cnf = dade_test::cnf;

class root_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<zt::global_root>(nullptr);
        root_->init();
        zt::core_param::init_map(*root_->param_manager());
        rure::rure_param::init_map(*root_->param_manager());
        auto* log = root_->log_manager();
        log->enable_console_output(true);
        log->enable_file_output(false);
        log->set_console_output_level(zt::logs::info);
    }
    void TearDown() override { root_.reset(); }

    zt::store::i_param_manager& pm() { return *root_->param_manager(); }

    // Snapshot of the rure. rows as they stand in the manager.
    std::shared_ptr<zt::store::param_store> snapshot() {
        return pm().clone_store([](zt::store::param id) { return rure::rure_param::in_table(id); });
    }

    // An instance on the current parameters, ready for clauses (not started on a thread).
    std::unique_ptr<rure::rure_solver> make_solver() {
        auto s = std::make_unique<rure::rure_solver>();
        s->use_params(snapshot());
        s->init_search_state();
        return s;
    }

    static std::string capture(const std::function<void()>& fn) {
        ::testing::internal::CaptureStdout();
        fn();
        return ::testing::internal::GetCapturedStdout();
    }

    std::unique_ptr<zt::global_root> root_;
};

inline bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

inline size_t count_of(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// Random k-SAT and pigeonhole formulas come from the shared generators of the SAT tests.
using dade_test::pigeonhole;
using dade_test::random_ksat;

// x1 xor ... xor xn = 1 and the same chain with an even parity through fresh variables: the XOR of
// all variables is asserted both odd and even, so the formula is unsatisfiable by construction.
inline cnf parity_contradiction(int n) {
    cnf f;
    int next = n + 1;
    auto chain = [&](bool odd) {
        int acc = 1;
        for (int v = 2; v <= n; ++v) {
            const int t = next++;
            // t <-> acc xor v
            f.push_back({-t, acc, v});
            f.push_back({-t, -acc, -v});
            f.push_back({t, -acc, v});
            f.push_back({t, acc, -v});
            acc = t;
        }
        f.push_back({odd ? acc : -acc});
    };
    chain(true);
    chain(false);
    return f;
}

// Two copies of one random circuit (AND, XOR and if-then-else gates) over the same inputs: gate g of
// the first copy equals gate g of the second in every model, which no binary clause shows. With
// `miter` the two last outputs are forced apart (unsatisfiable by construction); with `backbone`
// four ternary clauses force input 1 true.
inline cnf twin_gates(int inputs, int gates, uint32_t seed, bool miter, bool backbone, int& vars) {
    std::mt19937 rng(seed);
    cnf f;
    std::vector<int> kinds, ops;
    for (int g = 0; g < gates; ++g) {
        kinds.push_back(static_cast<int>(rng() % 3));
        for (int k = 0; k < 3; ++k) ops.push_back(static_cast<int>(rng() % static_cast<uint32_t>(inputs + g)));
    }
    std::vector<int> last(2, 0);
    for (int copy = 0; copy < 2; ++copy) {
        const int base = inputs + copy * gates;
        auto operand = [&](int code) { return code < inputs ? code + 1 : base + (code - inputs) + 1; };
        for (int g = 0; g < gates; ++g) {
            const int o = base + g + 1;
            int a = operand(ops[3 * g]), b = operand(ops[3 * g + 1]);
            const int c = operand(ops[3 * g + 2]);
            if (a == b) b = a == 1 ? 2 : 1;
            if (kinds[g] == 0) {
                f.push_back({-o, a});
                f.push_back({-o, b});
                f.push_back({o, -a, -b});
            } else if (kinds[g] == 1) {
                f.push_back({-o, a, b});
                f.push_back({-o, -a, -b});
                f.push_back({o, -a, b});
                f.push_back({o, a, -b});
            } else {
                const int e = c == a ? (a == 1 ? 2 : 1) : c;
                f.push_back({-o, -a, b});
                f.push_back({-o, a, e});
                f.push_back({o, -a, -b});
                f.push_back({o, a, -e});
            }
            last[static_cast<size_t>(copy)] = o;
        }
    }
    if (miter) {
        f.push_back({last[0], last[1]});
        f.push_back({-last[0], -last[1]});
    }
    if (backbone) {
        f.push_back({1, 2, 3});
        f.push_back({1, 2, -3});
        f.push_back({1, -2, 3});
        f.push_back({1, -2, -3});
    }
    vars = inputs + 2 * gates;
    return f;
}

// The inprocessing switches: the defaults, each pass on alone and all off. Passes inside probing
// keep probing on; definitions need elimination.
struct switch_row {
    const char* name;
    std::vector<rure::rure_param::id> on;
    bool backbone;
    bool defaults;
};

inline std::vector<switch_row> inprocessing_switch_rows() {
    using P = rure::rure_param;
    return {
        {"defaults", {}, true, true},
        {"all off", {}, false, false},
        {"elimination", {P::eliminate_use}, false, false},
        {"probing", {P::probing_use}, false, false},
        {"substitution", {P::probing_use, P::substitute_use}, false, false},
        {"sweeping", {P::probing_use, P::sweep_use}, false, false},
        {"vivification", {P::probing_use, P::vivify_use}, false, false},
        {"backbone", {P::probing_use, P::sweep_use}, true, false},
        {"definitions", {P::eliminate_use, P::definitions_use}, false, false},
        {"warm-up", {P::warm_up_use}, false, false},
    };
}

// Sets the switches of a row; elimination and probing come at the first decision and then often.
inline void apply_switch_row(zt::store::i_param_manager& pm, const switch_row& r) {
    using P = rure::rure_param;
    pm.set_int64(P::probe_init_interval, 0);
    pm.set_int64(P::probe_interval, 2);
    pm.set_int64(P::reduce_init_interval, 2);
    pm.set_int64(P::reduce_interval, 2);
    pm.set_int64(P::eliminate_init_interval, 0);
    for (const P::id id : {P::eliminate_use, P::probing_use, P::substitute_use, P::sweep_use, P::vivify_use,
                           P::definitions_use, P::warm_up_use})
        pm.set_bool(id, r.defaults);
    for (const P::id id : r.on) pm.set_bool(id, true);
    pm.set_int64(P::backbone, r.backbone ? 1 : 0);
}

inline int max_var(const cnf& f) {
    int m = 0;
    for (const auto& c : f)
        for (const int l : c) m = std::max(m, std::abs(l));
    return m;
}

// Value of literal l under the assignment bits (bit v-1 is variable v).
inline bool lit_true(int l, uint32_t bits) {
    const bool v = ((bits >> (std::abs(l) - 1)) & 1u) != 0;
    return l > 0 ? v : !v;
}

inline bool clause_true(const std::vector<int>& c, uint32_t bits) {
    for (const int l : c)
        if (lit_true(l, bits)) return true;
    return false;
}

// Brute force over all assignments of n <= 20 variables.
inline bool brute_force_sat(const cnf& f, int n) {
    for (uint32_t bits = 0; bits < (1u << n); ++bits) {
        bool all = true;
        for (const auto& c : f)
            if (!clause_true(c, bits)) {
                all = false;
                break;
            }
        if (all) return true;
    }
    return false;
}

// True when every model of f (over n variables) satisfies clause c.
inline bool implied_by_brute_force(const cnf& f, int n, const std::vector<int>& c) {
    for (uint32_t bits = 0; bits < (1u << n); ++bits) {
        bool model = true;
        for (const auto& d : f)
            if (!clause_true(d, bits)) {
                model = false;
                break;
            }
        if (model && !clause_true(c, bits)) return false;
    }
    return true;
}

// Signed-literal model (entry v-1 is v or -v) satisfies every clause.
inline bool satisfies(const std::vector<int>& model, const cnf& f) {
    for (const auto& c : f) {
        bool sat = false;
        for (const int l : c) {
            const size_t v = static_cast<size_t>(std::abs(l));
            if (v == 0 || v > model.size()) return false;
            sat = sat || model[v - 1] == l;
        }
        if (!sat) return false;
    }
    return true;
}

// Adds the clauses to an instance (0 after each); false when an add is refused.
inline bool load(rure::rure_solver& s, const cnf& f, int vars) {
    if (!s.zevodo_reserve(static_cast<uint32_t>(vars))) return false;
    for (const auto& c : f) {
        for (const int l : c)
            if (!s.zevodo_add(l)) return false;
        if (!s.zevodo_add(0)) return false;
    }
    return true;
}

inline std::vector<int> model_of(rure::rure_solver& s, int vars) {
    std::vector<int> m;
    for (int v = 1; v <= vars; ++v) m.push_back(s.get_rure_value(v) == v ? v : -v);
    return m;
}

// Loads and solves: the answer must be `expected`, a model must satisfy the input, and no internal
// inconsistency may have been seen.
inline void expect_answer(rure::rure_solver& s, const cnf& f, int vars, int expected) {
    ASSERT_TRUE(load(s, f, vars));
    const int res = s.zevodo_solve();
    ASSERT_EQ(res, expected);
    EXPECT_FALSE(s.internal_error);
    if (res == 10) {
        EXPECT_TRUE(satisfies(model_of(s, vars), f));
    }
}

} // namespace rure_test

namespace rure_test {

// Every non-garbage large clause is watched exactly once in the lists of its first two literals,
// and every large watch points at a clause whose first two literals include the list's literal.
inline bool watches_consistent(rure::rure_solver& s) {
    bool ok = true;
    s.walk_arena([&](rure::clause* c) {
        if (c->garbage()) return;
        const uint32_t ref = s.reference_of(c);
        for (int w = 0; w < 2; ++w) {
            const rure::watch_block& b = s.watches[c->lit(w)];
            int found = 0;
            for (uint64_t i = b.begin_index; i < b.begin_index + b.size; ++i) {
                if (s.watch_stack.stack_data[i].binary()) continue;
                if (s.watch_stack.stack_data[i + 1].value() == ref) ++found;
                ++i;
            }
            ok = ok && found == 1;
        }
    });
    for (uint32_t l = 0; l < 2 * s.vars; ++l) {
        const rure::watch_block& b = s.watches[l];
        for (uint64_t i = b.begin_index; i < b.begin_index + b.size; ++i) {
            const rure::watch_unit& u = s.watch_stack.stack_data[i];
            if (u.binary()) continue;
            const rure::clause* c = s.clause_at(s.watch_stack.stack_data[i + 1].value());
            ok = ok && (c->garbage() || c->lit(0) == l || c->lit(1) == l);
            ++i;
        }
    }
    return ok;
}

// The clauses the instance holds (binary and large; only irredundant ones when asked), in
// external literals.
inline cnf held_clauses(rure::rure_solver& s, bool irredundant_only) {
    cnf out;
    for (uint32_t l = 0; l < 2 * s.vars; ++l) {
        const rure::watch_block& b = s.watches[l];
        for (uint64_t i = b.begin_index; i < b.begin_index + b.size; ++i) {
            const rure::watch_unit& u = s.watch_stack.stack_data[i];
            if (!u.binary()) {
                if (s.watching) ++i;
                continue;
            }
            if (l > u.value() || (irredundant_only && u.redundant())) continue;
            out.push_back({s.export_literal(l), s.export_literal(u.value())});
        }
    }
    s.walk_arena([&](rure::clause* c) {
        if (c->garbage() || (irredundant_only && c->redundant())) return;
        std::vector<int> lits;
        for (uint32_t k = 0; k < c->size(); ++k) lits.push_back(s.export_literal(c->lit(k)));
        out.push_back(lits);
    });
    return out;
}

// Unit propagation over the clause list from the given true literals (external). Returns false on
// a falsified clause; `truth` gets every literal implied.
inline bool naive_fixpoint(const cnf& f, int n, std::vector<int>& truth) {
    std::vector<int8_t> val(static_cast<size_t>(n) + 1, 0);
    for (const int l : truth) val[std::abs(l)] = l > 0 ? 1 : -1;
    auto value = [&](int l) { return l > 0 ? val[l] : static_cast<int8_t>(-val[-l]); };
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& c : f) {
            int unassigned = 0, last = 0;
            bool sat = false;
            for (const int l : c) {
                const int8_t v = value(l);
                if (v > 0) sat = true;
                else if (v == 0) {
                    ++unassigned;
                    last = l;
                }
            }
            if (sat) continue;
            if (unassigned == 0) return false;
            if (unassigned == 1) {
                val[std::abs(last)] = last > 0 ? 1 : -1;
                changed = true;
            }
        }
    }
    truth.clear();
    for (int v = 1; v <= n; ++v)
        if (val[v] != 0) truth.push_back(val[v] > 0 ? v : -v);
    return true;
}

} // namespace rure_test
