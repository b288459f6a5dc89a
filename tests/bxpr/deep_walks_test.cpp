// Every walk over chains of every operator, on a thread with a small stack: a walk that recursed
// once per level would overflow it (see deep_walks.h for the checks).
#include "deep_walks.h"

using namespace bxpr_test;
using namespace bxpr_test::deep;

TEST(bxpr_deep_walks, small_depths_match_their_shallow_equivalents)
{
    vars_fixture f(3);
    for (const chain_op& op : ops) {
        SCOPED_TRACE(op.name);
        for (unsigned n = 1; n <= 6; ++n) {
            SCOPED_TRACE(n);
            check_walks(op, n, f, true);
        }
    }
}

// 2000 levels would need more than 256 KiB of stack with one frame per level.
TEST(bxpr_deep_walks, chains_of_2000_levels_through_every_walk_on_a_small_stack)
{
    on_small_stack(
        [] {
            vars_fixture f(3);
            for (const chain_op& op : ops) {
                SCOPED_TRACE(op.name);
                check_walks(op, 2000, f, op.forms_linear);
            }
        },
        256 * 1024);
}
