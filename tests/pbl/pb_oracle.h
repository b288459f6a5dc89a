#pragma once
// Brute-force oracle for encoder tests: for every assignment of the input variables 1..n, the
// clauses plus that assignment must be satisfiable (over the auxiliary variables) exactly when the
// constraint holds. Satisfiability is decided by a tiny DPLL with unit propagation.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "pbl/pb_constraint.h"

namespace pb_oracle {

using clause_list = std::vector<std::vector<int32_t>>;

class dpll {
public:
    explicit dpll(const clause_list& clauses) : clauses_(clauses) {
        int32_t max_var = 0;
        for (const auto& c : clauses)
            for (int32_t l : c) max_var = std::max(max_var, std::abs(l));
        value_.assign(static_cast<size_t>(max_var) + 1, 0);
    }

    // inputs[v - 1] is the value of variable v (variables beyond the clause set are ignored).
    bool solve(const std::vector<bool>& inputs) {
        std::fill(value_.begin(), value_.end(), 0);
        trail_.clear();
        for (size_t v = 1; v <= inputs.size() && v < value_.size(); ++v) assign(static_cast<int32_t>(inputs[v - 1] ? v : -static_cast<int32_t>(v)));
        return search();
    }

private:
    int value_of(int32_t lit) const {
        const int v = value_[static_cast<size_t>(std::abs(lit))];
        return lit > 0 ? v : -v;
    }
    void assign(int32_t lit) {
        value_[static_cast<size_t>(std::abs(lit))] = lit > 0 ? 1 : -1;
        trail_.push_back(std::abs(lit));
    }
    // False on conflict; otherwise sets *branch to an unassigned literal of an open clause (0 if none).
    bool propagate(int32_t* branch) {
        for (bool changed = true; changed;) {
            changed = false;
            *branch = 0;
            for (const auto& c : clauses_) {
                int32_t open = 0, open_count = 0;
                bool sat = false;
                for (int32_t l : c) {
                    const int v = value_of(l);
                    if (v > 0) {
                        sat = true;
                        break;
                    }
                    if (v == 0) {
                        open = l;
                        ++open_count;
                    }
                }
                if (sat) continue;
                if (open_count == 0) return false;
                if (open_count == 1) {
                    assign(open);
                    changed = true;
                } else if (*branch == 0) {
                    *branch = open;
                }
            }
        }
        return true;
    }
    bool search() {
        const size_t mark = trail_.size();
        int32_t branch = 0;
        if (!propagate(&branch)) {
            undo(mark);
            return false;
        }
        if (branch == 0) return true;
        for (int32_t lit : {branch, -branch}) {
            const size_t m2 = trail_.size();
            assign(lit);
            if (search()) return true;
            undo(m2);
        }
        undo(mark);
        return false;
    }
    void undo(size_t mark) {
        while (trail_.size() > mark) {
            value_[static_cast<size_t>(trail_.back())] = 0;
            trail_.pop_back();
        }
    }

    const clause_list& clauses_;
    std::vector<int> value_;
    std::vector<int32_t> trail_;
};

inline std::vector<bool> assignment(uint32_t mask, int n) {
    std::vector<bool> a(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) a[static_cast<size_t>(i)] = (mask >> i) & 1u;
    return a;
}

inline bool lit_true(int32_t lit, const std::vector<bool>& a) {
    const bool v = a[static_cast<size_t>(std::abs(lit) - 1)];
    return lit > 0 ? v : !v;
}

// The constraint under an assignment; with conditionals it holds when some conditional is false.
inline bool holds(const PBL::PBConstraint& c, const std::vector<bool>& a) {
    for (int32_t cl : c.getConditionals())
        if (!lit_true(cl, a)) return true;
    int64_t sum = 0;
    for (const auto& t : c.getWeightedLiterals())
        if (lit_true(t.lit, a)) sum += t.weight;
    switch (c.getComparator()) {
        case PBL::LEQ: return sum <= c.getLeq();
        case PBL::GEQ: return sum >= c.getGeq();
        default: return sum >= c.getGeq() && sum <= c.getLeq();
    }
}

// Checks clauses against a predicate over all 2^n assignments of the inputs 1..n.
inline ::testing::AssertionResult equivalent(const clause_list& clauses, int n,
                                             const std::function<bool(const std::vector<bool>&)>& expected) {
    dpll solver(clauses);
    for (uint32_t mask = 0; mask < (1u << n); ++mask) {
        const std::vector<bool> a = assignment(mask, n);
        const bool want = expected(a);
        if (solver.solve(a) != want)
            return ::testing::AssertionFailure() << "assignment mask " << mask << ": clauses are "
                                                 << (want ? "unsatisfiable" : "satisfiable") << ", constraint "
                                                 << (want ? "holds" : "fails");
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult equivalent(const clause_list& clauses, int n, const PBL::PBConstraint& c) {
    return equivalent(clauses, n, [&](const std::vector<bool>& a) { return holds(c, a); });
}

// Variables 1..n with their literals in the terms and conditionals.
inline int input_count(const PBL::PBConstraint& c) {
    int n = 0;
    for (const auto& t : c.getWeightedLiterals()) n = std::max(n, std::abs(t.lit));
    for (int32_t l : c.getConditionals()) n = std::max(n, std::abs(l));
    return n;
}

inline std::string describe(const PBL::PBConstraint& c) {
    std::string s;
    c.to_string2(s);
    if (!c.getConditionals().empty()) {
        s += " if";
        for (int32_t l : c.getConditionals()) s += " " + std::to_string(l);
    }
    return s;
}

// Small deterministic generator for random test constraints.
struct lcg {
    uint64_t state;
    explicit lcg(uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
    int64_t range(int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(next() % static_cast<uint32_t>(hi - lo + 1)); }
};

}  // namespace pb_oracle
