#pragma once
// Schedule records of the search: when each procedure is next due (Limit), the budgets and
// increments (Inc) and what each procedure recorded at its last run (Last).
#include <cstdint>

namespace vaza {

struct Limit {
    bool initialized = false;
    int64_t conflicts = 0, decisions = 0, preprocessing = 0, localsearch = 0;
    int64_t compact = 0, condition = 0, elim = 0, flush = 0, probe = 0, reduce = 0, rephase = 0, restart = 0,
            stabilize = 0, subsume = 0;
    int64_t report = 0;
    int64_t keptsize = 0, keptglue = 0;
    int64_t rephased[2] = {0, 0};
    int64_t elim_bound = 0;
    int forced_termination = 0;
};

struct Inc {
    int64_t flush = 0, stabilize = 0, conflicts = -1, decisions = -1, preprocessing = 0, localsearch = 0;
};

struct Last {
    struct { int64_t conflicts = 0; } reduce, rephase, probe;
    struct { int64_t marked = 0; } elim, ternary;
    int64_t fixed_seen = 0;
};

} // namespace vaza
