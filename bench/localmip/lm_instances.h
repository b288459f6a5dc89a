#pragma once
// Seeded MIP families for the local MIP benchmarks: knapsacks, set covering, assignment with
// side constraints and general-integer rows. Each instance is a neutral description (columns
// with types and bounds, <= rows, a minimised objective) that a benchmark turns into the model
// it measures.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lm_bench {

enum class col_type { binary, integer, real };

struct column {
    col_type type;
    double lower, upper, cost;
};

struct row { // sum coeffs[k] * x[cols[k]] <= rhs
    std::vector<size_t> cols;
    std::vector<double> coeffs;
    double rhs;
};

struct instance {
    std::string name;
    std::vector<column> columns;
    std::vector<row> rows;
};

// Multi-dimensional knapsack: maximise value (minimise its negative) under d weight rows.
inline instance knapsack(uint32_t seed, size_t n, size_t d) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> w(5, 60), v(10, 100);
    instance in{"knapsack_" + std::to_string(n) + "x" + std::to_string(d) + "_" + std::to_string(seed), {}, {}};
    for (size_t j = 0; j < n; ++j) in.columns.push_back({col_type::binary, 0, 1, -double(v(rng))});
    for (size_t i = 0; i < d; ++i) {
        row r;
        double total = 0;
        for (size_t j = 0; j < n; ++j) {
            const double a = w(rng);
            r.cols.push_back(j);
            r.coeffs.push_back(a);
            total += a;
        }
        r.rhs = std::floor(total / 3);
        in.rows.push_back(r);
    }
    return in;
}

// Set covering: every element covered by at least one chosen set (as -sum x <= -1), least cost.
inline instance set_cover(uint32_t seed, size_t sets, size_t elements) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> cost(1, 20);
    instance in{"setcover_" + std::to_string(sets) + "x" + std::to_string(elements) + "_" + std::to_string(seed), {}, {}};
    for (size_t j = 0; j < sets; ++j) in.columns.push_back({col_type::binary, 0, 1, double(cost(rng))});
    for (size_t e = 0; e < elements; ++e) {
        row r;
        for (size_t j = 0; j < sets; ++j) {
            if (rng() % 10 == 0 || j == e % sets) {
                r.cols.push_back(j);
                r.coeffs.push_back(-1);
            }
        }
        r.rhs = -1;
        in.rows.push_back(r);
    }
    return in;
}

// Assignment of k tasks to m agents (each task once, as two <= rows) with agent capacities.
inline instance assignment(uint32_t seed, size_t tasks, size_t agents) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> cost(1, 30), load(1, 9);
    instance in{"assign_" + std::to_string(tasks) + "x" + std::to_string(agents) + "_" + std::to_string(seed), {}, {}};
    for (size_t t = 0; t < tasks; ++t)
        for (size_t a = 0; a < agents; ++a) in.columns.push_back({col_type::binary, 0, 1, double(cost(rng))});
    for (size_t t = 0; t < tasks; ++t) {
        row le, ge;
        for (size_t a = 0; a < agents; ++a) {
            le.cols.push_back(t * agents + a);
            le.coeffs.push_back(1);
            ge.cols.push_back(t * agents + a);
            ge.coeffs.push_back(-1);
        }
        le.rhs = 1;
        ge.rhs = -1;
        in.rows.push_back(le);
        in.rows.push_back(ge);
    }
    const double capacity = std::ceil(5.0 * tasks * 1.4 / agents);
    for (size_t a = 0; a < agents; ++a) {
        row cap;
        for (size_t t = 0; t < tasks; ++t) {
            cap.cols.push_back(t * agents + a);
            cap.coeffs.push_back(load(rng));
        }
        cap.rhs = capacity;
        in.rows.push_back(cap);
    }
    return in;
}

// General integers in [0, 10] under random mixed-sign rows, maximising a random value.
inline instance general_integer(uint32_t seed, size_t n, size_t rows) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coef(-3, 8), value(1, 15);
    instance in{"genint_" + std::to_string(n) + "x" + std::to_string(rows) + "_" + std::to_string(seed), {}, {}};
    for (size_t j = 0; j < n; ++j) in.columns.push_back({col_type::integer, 0, 10, -double(value(rng))});
    for (size_t i = 0; i < rows; ++i) {
        row r;
        for (size_t j = 0; j < n; ++j) {
            const int a = coef(rng);
            if (a == 0 || rng() % 4) continue;
            r.cols.push_back(j);
            r.coeffs.push_back(a);
        }
        r.rhs = 20 + rng() % 40;
        in.rows.push_back(r);
    }
    return in;
}

inline std::vector<instance> default_set() {
    std::vector<instance> set;
    for (uint32_t s = 1; s <= 2; ++s) {
        set.push_back(knapsack(s, 200, 5));
        set.push_back(set_cover(s, 300, 600));
        set.push_back(assignment(s, 60, 8));
        set.push_back(general_integer(s, 150, 100));
    }
    return set;
}

} // namespace lm_bench
