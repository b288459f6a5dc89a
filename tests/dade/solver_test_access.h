#pragma once
// Test-only access to gs_solver internals that no public operation exposes.
#include "engines/dade/gs_solver.h"

namespace dade {
struct gs_solver_test_access {
    static void set_adapt_conflicts(gs_solver& s, uint64_t n) { s.adapt_conflicts_ = n; }
    // A size overflow in the arena, as a full 32-bit arena would produce.
    static void break_arena(gs_solver& s) { s.arena_.region.alloc(0xFFFFFFF0u); }
};
} // namespace dade
