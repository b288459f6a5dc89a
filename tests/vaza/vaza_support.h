#pragma once
// Shared pieces of the VAZA tests: a service root with the core and vaza. parameters (console log
// captured on demand), loading clauses into a search core, formula generators and checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/core_param.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "engines/vaza/external.h"
#include "engines/vaza/external_propagator.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_param.h"
#include "tests/dade/cnf_gen.h"

namespace vaza_test {

using cnf = dade_test::cnf;
using P = vaza::vaza_param;

// A propagator that accepts every model and adds nothing.
struct accepting_propagator : vaza::ExternalPropagator {
    void notify_assignment(int, bool) override {}
    void notify_new_decision_level() override {}
    void notify_backtrack(int) override {}
    bool cb_check_found_model(const zt::zt_vector<int>&) override { return true; }
    bool cb_has_external_clause() override { return false; }
    int cb_add_external_clause_lit() override { return 0; }
};

class root_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<zt::global_root>(nullptr);
        root_->init();
        zt::core_param::init_map(*root_->param_manager());
        vaza::vaza_param::init_map(*root_->param_manager());
        auto* log = root_->log_manager();
        log->enable_console_output(true);
        log->enable_file_output(false);
        log->set_console_output_level(zt::logs::error);
    }
    void TearDown() override { root_.reset(); }

    zt::store::i_param_manager& params() { return *root_->param_manager(); }

    // Writes each (id, value) pair; bool parameters take 0/1.
    void set_params(const std::vector<std::pair<unsigned, int64_t>>& settings) {
        for (const auto& [id, value] : settings) {
            if (params().get_param_desc(id).type == zt::store::value_type::vt_bool) params().set_bool(id, value != 0);
            else params().set_int64(id, value);
        }
    }

    // Console lines (info and above) written while fn runs; outside it the tests stay quiet.
    std::string capture(const std::function<void()>& fn) {
        root_->log_manager()->set_console_output_level(zt::logs::info);
        ::testing::internal::CaptureStdout();
        fn();
        std::string out = ::testing::internal::GetCapturedStdout();
        root_->log_manager()->set_console_output_level(zt::logs::error);
        return out;
    }

    std::unique_ptr<zt::global_root> root_;
};

// A named formula over variables 1..vars.
struct instance {
    std::string name;
    cnf f;
    int vars;
};

// A root fixture with a private temporary folder, removed after each test; `logged` tells whether
// the console lines written while fn runs contain `piece`.
class folder_fixture : public root_fixture {
protected:
    explicit folder_fixture(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        root_fixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        root_fixture::TearDown();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    bool logged(const std::function<void()>& fn, const std::string& piece) {
        return capture(fn).find(piece) != std::string::npos;
    }

    std::string prefix_;
    std::filesystem::path dir_;
};

// Naive closure of the assignment under unit propagation; false on a falsified clause.
inline bool naive_closure(const cnf& f, std::map<int, bool>& value) {
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& c : f) {
            int unassigned = 0, last = 0;
            bool sat = false;
            for (const int l : c) {
                const auto it = value.find(std::abs(l));
                if (it == value.end()) {
                    ++unassigned;
                    last = l;
                } else if (it->second == (l > 0)) {
                    sat = true;
                }
            }
            if (sat) continue;
            if (unassigned == 0) return false;
            if (unassigned == 1) {
                value[std::abs(last)] = last > 0;
                changed = true;
            }
        }
    }
    return true;
}

// Extends the model of the external layer over removed variables and checks it against f.
inline bool extended_model_satisfies(vaza::External& ext, const cnf& f) {
    ext.extend();
    for (const auto& c : f) {
        bool sat = false;
        for (const int l : c) sat = sat || ext.model_value(l);
        if (!sat) return false;
    }
    return true;
}

// Creates the variables (active) and adds the clauses as input clauses.
inline void load(vaza::InternalState& s, const cnf& f, int vars) {
    const int old = s.max_var;
    s.init_vars(std::max(vars, s.max_var));
    for (int v = old + 1; v <= s.max_var; ++v) s.mark_active(v);
    for (const auto& c : f) {
        for (const int l : c) s.add_original_lit(l);
        s.add_original_lit(0);
    }
}

// value[v] for v = 1..max_var from the current assignment (true when the literal v is true).
inline std::vector<bool> model_of(const vaza::InternalState& s) {
    std::vector<bool> m(static_cast<size_t>(s.max_var) + 1, false);
    for (int v = 1; v <= s.max_var; ++v) m[static_cast<size_t>(v)] = s.val(v) > 0;
    return m;
}

// XOR chain x1 ^ ... ^ xn = parity in CNF (Tseytin over a chain of auxiliary variables); with an
// odd charge on a formula that also fixes the same chain to the other parity it is unsatisfiable.
inline cnf xor_clauses(const std::vector<int>& xs, bool parity) {
    cnf f;
    const size_t n = xs.size();
    for (uint32_t m = 0; m < (1u << n); ++m) {
        if ((__builtin_popcount(m) % 2 == 1) == parity) continue; // forbid assignments of wrong parity
        std::vector<int> c;
        for (size_t i = 0; i < n; ++i) c.push_back((m >> i) & 1 ? -xs[i] : xs[i]);
        f.push_back(c);
    }
    return f;
}

// Parity on a cycle of n nodes with edges as variables: each node's incident edges XOR to its
// charge; total charge odd -> unsatisfiable, even -> satisfiable.
inline cnf parity_cycle(int n, bool odd) {
    cnf f;
    for (int i = 0; i < n; ++i) {
        const int a = i + 1, b = (i + 1) % n + 1;
        const bool charge = odd && i == 0;
        for (auto& c : xor_clauses({a, b}, charge)) f.push_back(c);
    }
    return f;
}

// Parity on a 3-regular-like graph: node i joined to i+1 and to i+n/2 (n even), variables per edge.
inline cnf parity_ladder(int n, bool odd, std::vector<std::vector<int>>* incidence = nullptr) {
    std::vector<std::vector<int>> inc(static_cast<size_t>(n));
    int e = 0;
    for (int i = 0; i < n; ++i) {
        ++e;
        inc[static_cast<size_t>(i)].push_back(e);
        inc[static_cast<size_t>((i + 1) % n)].push_back(e);
    }
    for (int i = 0; i < n / 2; ++i) {
        ++e;
        inc[static_cast<size_t>(i)].push_back(e);
        inc[static_cast<size_t>(i + n / 2)].push_back(e);
    }
    cnf f;
    for (int i = 0; i < n; ++i)
        for (auto& c : xor_clauses(inc[static_cast<size_t>(i)], odd && i == 0)) f.push_back(c);
    if (incidence) *incidence = inc;
    return f;
}

// All models of f over vars variables (vars <= 20), as bit masks (bit v-1 is variable v).
inline std::vector<uint32_t> all_models(const cnf& f, int vars) {
    std::vector<uint32_t> models;
    for (uint32_t m = 0; m < (1u << vars); ++m) {
        bool ok = true;
        for (const auto& c : f) {
            bool sat = false;
            for (const int l : c) sat = sat || ((((m >> (std::abs(l) - 1)) & 1) != 0) == (l > 0));
            if (!sat) {
                ok = false;
                break;
            }
        }
        if (ok) models.push_back(m);
    }
    return models;
}

inline bool mask_satisfies(uint32_t m, const std::vector<int>& c) {
    for (const int l : c)
        if ((((m >> (std::abs(l) - 1)) & 1) != 0) == (l > 0)) return true;
    return false;
}

} // namespace vaza_test
