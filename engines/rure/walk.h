#pragma once
// State of one local search walk: a true-literal count per connected clause, the unsatisfied
// clauses with constant-time removal, the break-value score table and the trail of flips not yet
// written to the saved phases. Lives only for one walking phase.
#include <cstdint>
#include <vector>

#include "engines/rure/types.h"

namespace rure {

class rure_solver;

struct counter_t {
    uint32_t count = 0; // true literals of the clause
    uint32_t pos = 0;   // position in `unsat` while count is 0
};

// Bit 31: binary (index into the pair list), otherwise the clause's arena reference.
struct tagged {
    static constexpr uint32_t binary_bit = 1u << 31;
    uint32_t raw = 0;
    tagged() = default;
    tagged(uint32_t ref, bool binary) : raw((ref & ~binary_bit) | (binary ? binary_bit : 0u)) {}
    bool binary() const { return (raw & binary_bit) != 0; }
    uint32_t ref() const { return raw & ~binary_bit; }
};

struct walker {
    rure_solver* solver = nullptr;
    uint32_t best = 0;
    uint32_t clauses = 0;
    uint32_t current = 0;
    uint32_t exponents = 0;
    uint32_t initial = 0;
    uint32_t minimum = 0;
    std::vector<counter_t> counters;
    std::vector<litpair>* binaries = nullptr;
    std::vector<int8_t> saved;
    std::vector<tagged> refs;
    std::vector<double> table;
    std::vector<double> scores;
    std::vector<uint32_t> unsat;
    std::vector<uint32_t> trail;
    double size = 0;
    double epsilon = 0;
    uint64_t limit = 0;
    uint64_t flips = 0;

    // Frees every vector and zeroes the walker.
    void destroy() { *this = walker(); }
};

} // namespace rure
