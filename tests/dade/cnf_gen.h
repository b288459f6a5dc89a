/*
 * Builds CNF formulas for the tests and judges assignments without the solver's help. A literal is
 * v or -v for a variable v counted from 1, and an inner vector is one clause without a closing 0.
 * Assignment vectors leave slot 0 unused so that they can be indexed by variable. The random
 * generators depend only on their arguments, so a failing formula can be rebuilt from its seed.
 */
#pragma once
// Formula generators and independent checks for the solver tests (DIMACS-style clauses).
#include <cstdint>
#include <random>
#include <vector>

namespace dade_test {

using cnf = std::vector<std::vector<int>>;

inline cnf random_ksat(int vars, int clauses, int k, uint32_t seed) {
    std::mt19937 rng(seed);
    // The standard fixes the output of mt19937 but not how the distribution maps it, so one seed
    // can give different formulas under different standard libraries.
    std::uniform_int_distribution<int> var(1, vars);
    cnf f;
    for (int c = 0; c < clauses; ++c) {
        std::vector<int> cl;
        // Redraws until there are k distinct variables, so no clause repeats a literal or contains
        // both signs. Needs vars >= k, or the loop never ends.
        while (static_cast<int>(cl.size()) < k) {
            const int v = var(rng);
            bool dup = false;
            for (const int l : cl) dup = dup || l == v || l == -v;
            if (!dup) cl.push_back((rng() & 1) ? v : -v);
        }
        f.push_back(cl);
    }
    return f;
}

// Pigeonhole: p pigeons into p-1 holes; unsatisfiable by construction.
inline cnf pigeonhole(int p) {
    const int h = p - 1;
    // For p = 4, h is 3 and x(2, 1) is 8. The + 1 keeps 0 out, which could not carry a sign.
    auto x = [h](int i, int j) { return i * h + j + 1; };
    cnf f;
    for (int i = 0; i < p; ++i) {
        std::vector<int> cl;
        for (int j = 0; j < h; ++j) cl.push_back(x(i, j));
        f.push_back(cl);
    }
    for (int j = 0; j < h; ++j)
        for (int a = 0; a < p; ++a)
            for (int b = a + 1; b < p; ++b) f.push_back({-x(a, j), -x(b, j)});
    return f;
}

// A satisfiable formula by construction: random clauses that each agree with a planted model.
inline cnf planted_ksat(int vars, int clauses, int k, uint32_t seed, std::vector<bool>& planted) {
    std::mt19937 rng(seed);
    planted.assign(static_cast<size_t>(vars) + 1, false);
    for (int v = 1; v <= vars; ++v) planted[static_cast<size_t>(v)] = (rng() & 1) != 0;
    cnf f;
    // Draws single clauses and drops those the planted model falsifies, about 1 in 8 for k = 3.
    // With k = 0 no clause could ever pass.
    while (static_cast<int>(f.size()) < clauses) {
        auto c = random_ksat(vars, 1, k, static_cast<uint32_t>(rng()))[0];
        bool sat = false;
        for (const int l : c) sat = sat || (planted[static_cast<size_t>(std::abs(l))] == (l > 0));
        if (sat) f.push_back(c);
    }
    return f;
}

// Graph colouring of a random graph with c colours (direct encoding).
inline cnf colouring(int nodes, int edges, int colours, uint32_t seed) {
    std::mt19937 rng(seed);
    auto x = [colours](int n, int c) { return n * colours + c + 1; };
    cnf f;
    for (int n = 0; n < nodes; ++n) {
        std::vector<int> cl;
        for (int c = 0; c < colours; ++c) cl.push_back(x(n, c));
        f.push_back(cl);
        for (int a = 0; a < colours; ++a)
            for (int b = a + 1; b < colours; ++b) f.push_back({-x(n, a), -x(n, b)});
    }
    for (int e = 0; e < edges; ++e) {
        const int a = static_cast<int>(rng() % nodes), b = static_cast<int>(rng() % nodes);
        // A self-loop would forbid its node every colour and make the formula unsatisfiable by
        // accident.
        if (a == b) continue;
        for (int c = 0; c < colours; ++c) f.push_back({-x(a, c), -x(b, c)});
    }
    return f;
}

inline bool satisfies(const cnf& f, const std::vector<bool>& value /* index by variable, 1-based */) {
    for (const auto& c : f) {
        bool sat = false;
        for (const int l : c) sat = sat || (value[static_cast<size_t>(std::abs(l))] == (l > 0));
        if (!sat) return false;
    }
    return true;
}

// Brute force over all assignments of vars <= 20 variables.
inline bool brute_force_sat(const cnf& f, int vars) {
    std::vector<bool> value(static_cast<size_t>(vars) + 1);
    // Bit v - 1 of m is the value of variable v: m = 5 sets variables 1 and 3.
    for (uint32_t m = 0; m < (1u << vars); ++m) {
        for (int v = 1; v <= vars; ++v) value[static_cast<size_t>(v)] = ((m >> (v - 1)) & 1) != 0;
        if (satisfies(f, value)) return true;
    }
    return false;
}

inline int max_var(const cnf& f) {
    int n = 0;
    for (const auto& c : f)
        for (const int l : c) n = std::max(n, std::abs(l));
    return n;
}

} // namespace dade_test
