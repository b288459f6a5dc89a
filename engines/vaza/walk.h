#pragma once
// State of one local-search walk round: the random stream, the effort spent and allowed, the
// clauses falsified by the current complete assignment and the score table by break value. Built
// and dropped by `InternalState::walk_round`; single-threaded.
#include "core/base_random.h"

#include <cstdint>
#include <vector>

namespace vaza {

struct Clause;
class InternalState;

struct Walker {
    zt::random_generator random;
    int64_t propagations = 0;
    int64_t limit = 0;
    std::vector<Clause*> broken;
    double epsilon = 1.0;       // smallest entry of table
    std::vector<double> table;  // entry b: score of a literal whose flip breaks b clauses
    std::vector<double> scores; // scratch: scores of one clause's flippable literals

    // `size` is the average size of the walked clauses; the core's walk count is already
    // incremented for this round.
    Walker(double size, int64_t limit, const InternalState& core);

    // Break constant of the score table: 2.0 on even rounds, on odd rounds interpolated in the
    // average clause size.
    static double break_constant(int64_t walks, double size);
};

} // namespace vaza
