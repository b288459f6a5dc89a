/*
 * Answers whether a clause set means the same as a constraint, by trying each input assignment in
 * turn. The solver is built once per clause set and then reset for each assignment, while the
 * constraint side is computed directly from its weights. Small helpers turn bit masks into
 * assignments, name constraints in failure messages and produce repeatable random numbers. Cost
 * doubles with each input, so this suits small constraints.
 */
#pragma once
// Brute-force oracle for encoder tests: for every assignment of the input variables 1..n, the
// clauses plus that assignment must be satisfiable (over the auxiliary variables) exactly when the
// constraint holds. Satisfiability is decided by a tiny DPLL with unit propagation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "pbl/pb_constraint.h"

namespace pb_oracle {

using clause_list = std::vector<std::vector<int32_t>>;

// Keeps clauses of two or more literals in clauses_, with the two watched literals at positions 0
// and 1; watches_ maps a literal to the clauses watching it. The trail lists assigned literals in
// order, and those before head_ have been propagated.
class dpll {
public:
    explicit dpll(const clause_list& clauses) {
        int32_t max_var = 0;
        for (const auto& c : clauses)
            for (int32_t l : c) max_var = std::max(max_var, std::abs(l));
        vars_ = max_var;
        value_.assign(static_cast<size_t>(max_var) + 1, 0);
        watches_.assign(2 * static_cast<size_t>(max_var) + 2, {});
        for (const auto& c : clauses) {
            // Repeated literals must go, because both watches of {1, 1} would sit on the same
            // literal and the clause could not be seen as a unit.
            std::vector<int32_t> d;
            for (int32_t l : c)
                if (std::find(d.begin(), d.end(), l) == d.end()) d.push_back(l);
            bool tautology = false;
            for (int32_t l : d) tautology = tautology || std::find(d.begin(), d.end(), -l) != d.end();
            if (tautology) continue;
            // Clauses with fewer than two literals cannot carry two watches, so they are handled
            // in solve.
            if (d.empty()) empty_clause_ = true;
            else if (d.size() == 1) units_.push_back(d[0]);
            else {
                watches_[index(d[0])].push_back(clauses_.size());
                watches_[index(d[1])].push_back(clauses_.size());
                clauses_.push_back(std::move(d));
            }
        }
    }

    // inputs[v - 1] is the value of variable v (variables beyond the clause set are ignored).
    bool solve(const std::vector<bool>& inputs) {
        if (empty_clause_) return false;
        // Watches from the last call can stay: with all values cleared, no watched literal is
        // false. This reset also covers the early returns and the successful search, which leave
        // assignments behind.
        std::fill(value_.begin(), value_.end(), 0);
        trail_.clear();
        head_ = 0;
        for (size_t v = 1; v <= inputs.size() && v <= static_cast<size_t>(vars_); ++v)
            assign(inputs[v - 1] ? static_cast<int32_t>(v) : -static_cast<int32_t>(v));
        for (int32_t u : units_) {
            // An input or an earlier unit already contradicts this clause. Inputs are fixed, so no
            // search can help.
            if (value_of(u) < 0) return false;
            if (value_of(u) == 0) assign(u);
        }
        return search(1);
    }

private:
    // Gives each literal its own slot: 3 maps to 6 and -3 to 7.
    static size_t index(int32_t lit) { return 2 * static_cast<size_t>(std::abs(lit)) + (lit < 0 ? 1 : 0); }
    // Returns 1 for true, -1 for false and 0 for unassigned, seen from the literal's sign.
    int value_of(int32_t lit) const {
        const int v = value_[static_cast<size_t>(std::abs(lit))];
        return lit > 0 ? v : -v;
    }
    void assign(int32_t lit) {
        value_[static_cast<size_t>(std::abs(lit))] = lit > 0 ? 1 : -1;
        trail_.push_back(lit);
    }
    // Two watched literals per clause; false on conflict.
    bool propagate() {
        while (head_ < trail_.size()) {
            const int32_t falsified = -trail_[head_++];
            std::vector<size_t>& ws = watches_[index(falsified)];
            for (size_t i = 0; i < ws.size();) {
                std::vector<int32_t>& c = clauses_[ws[i]];
                // Puts the falsified watch at position 1, so position 0 holds the other one. For
                // {-1, 2, 3} with 1 true and 2 false, the watch on -1 moves to 3; falsifying 2
                // then finds no replacement and forces 3.
                if (c[0] == falsified) std::swap(c[0], c[1]);
                if (value_of(c[0]) > 0) {
                    ++i;
                    continue;
                }
                bool moved = false;
                for (size_t k = 2; k < c.size(); ++k) {
                    if (value_of(c[k]) >= 0) {
                        std::swap(c[1], c[k]);
                        // The new watch is not false, so this push goes to a list other than ws
                        // and the reference stays valid. It must precede the next line, which
                        // overwrites ws[i].
                        watches_[index(c[1])].push_back(ws[i]);
                        ws[i] = ws.back();
                        ws.pop_back();
                        moved = true;
                        break;
                    }
                }
                // Slot i now holds another clause, or is past the end, so i must not advance.
                if (moved) continue;
                if (value_of(c[0]) < 0) return false;
                assign(c[0]);
                ++i;
            }
        }
        return true;
    }
    bool search(int32_t next_var) {
        // Everything added from here on is taken back on failure; the caller removes its own
        // decision with its own mark.
        const size_t mark = trail_.size();
        if (!propagate()) {
            undo(mark);
            return false;
        }
        while (next_var <= vars_ && value_[static_cast<size_t>(next_var)] != 0) ++next_var;
        // All variables are assigned and propagation met no conflict, so every clause is
        // satisfied.
        if (next_var > vars_) return true;
        for (int32_t lit : {next_var, -next_var}) {
            const size_t m2 = trail_.size();
            assign(lit);
            if (search(next_var + 1)) return true;
            undo(m2);
        }
        undo(mark);
        return false;
    }
    void undo(size_t mark) {
        while (trail_.size() > mark) {
            value_[static_cast<size_t>(std::abs(trail_.back()))] = 0;
            trail_.pop_back();
        }
        // Propagation must resume at the shortened end of the trail, or the next decision would be
        // skipped. Watch lists need no repair, since unassigning never makes a literal false.
        head_ = std::min(head_, mark);
    }

    std::vector<std::vector<int32_t>> clauses_;
    std::vector<std::vector<size_t>> watches_;
    std::vector<int32_t> units_;
    bool empty_clause_ = false;
    int32_t vars_ = 0;
    std::vector<int> value_;
    std::vector<int32_t> trail_;
    size_t head_ = 0;
};

// Bit i gives variable i + 1: mask 5 with n = 3 sets variables 1 and 3. Needs n below 32.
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
    // One false conditional is enough to switch the constraint off, whatever the sum.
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
        // Stops at the first mismatch and reports its mask, from which the assignment can be read
        // back.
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
    // Unsigned arithmetic wraps modulo 2^64, which keeps the sequence the same on each platform.
    explicit lcg(uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Takes the top 31 bits, as the low bits of such a generator repeat with short periods.
        return static_cast<uint32_t>(state >> 33);
    }
    // Both ends are included: range(-4, 6) adds a remainder of 0 to 10 to -4. Needs lo <= hi and a
    // span that fits in 32 bits.
    int64_t range(int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(next() % static_cast<uint32_t>(hi - lo + 1)); }
};

}  // namespace pb_oracle
