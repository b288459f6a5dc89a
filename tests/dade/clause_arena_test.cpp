// Clause arena: layout sizes, wasted accounting, growth and overflow, relocation.
#include "engines/dade/clause_arena.h"
#include "engines/dade/gs_solver.h"

#include <gtest/gtest.h>

namespace {

using namespace dade;

TEST(clause_arena, clause_words_and_wasted_count) {
    ClauseAllocator ca(16);
    const Lit lits[4] = {mkLit(0), mkLit(1, true), mkLit(2), mkLit(3)};
    const CRef a = ca.alloc(lits, 3, false);
    const CRef b = ca.alloc(lits, 4, true);
    ASSERT_NE(a, cref_undef);
    ASSERT_NE(b, cref_undef);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 2u + 3u);   // problem clause: 2 + k words
    EXPECT_EQ(ca.size(), 5u + 2u + 4u + 1u);   // learnt clause: 3 + k words
    const Clause& cb = ca[b];
    EXPECT_TRUE(cb.learnt());
    EXPECT_TRUE(cb.deletable());
    EXPECT_EQ(cb.lbd(), 0u);
    EXPECT_EQ(cb.activity(), 0.0f);
    EXPECT_EQ(cb[1], mkLit(1, true));
    EXPECT_FALSE(ca[a].learnt());
    EXPECT_FALSE(ca[a].has_extra());
    ca.free(a);
    EXPECT_EQ(ca.wasted(), 5u);
    ca.free(b);
    EXPECT_EQ(ca.wasted(), 12u);
}

TEST(clause_arena, header_fields_are_independent) {
    ClauseAllocator ca(16);
    const Lit lits[3] = {mkLit(0), mkLit(1), mkLit(2)};
    Clause& c = ca[ca.alloc(lits, 3, true)];
    c.set_lbd(Clause::lbd_max);
    c.set_simplified(true);
    c.set_mark(1);
    EXPECT_TRUE(c.learnt());
    EXPECT_TRUE(c.deletable());
    EXPECT_EQ(c.lbd(), Clause::lbd_max);
    EXPECT_EQ(c.mark(), 1u);
    EXPECT_EQ(c.extra(), 1u);
    c.set_lbd(8);
    EXPECT_EQ(c.lbd(), 8u);
    EXPECT_TRUE(c.simplified());
}

TEST(clause_arena, growth_from_zero_and_overflow_leave_the_block_intact) {
    RegionAllocator<uint32_t> r;
    ASSERT_TRUE(r.capacity(1));
    EXPECT_EQ(r.cap(), 2u);
    const CRef first = r.alloc(2);
    ASSERT_EQ(first, 0u);
    r[0] = 7;
    // Capacities stay even, so 2^32 - 1 words can only be reached through an overflow.
    EXPECT_FALSE(r.capacity(0xFFFFFFFFu));
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.cap(), 2u);
    EXPECT_EQ(r[0], 7u);
    // A size overflow never yields a usable reference.
    RegionAllocator<uint32_t> s(8);
    ASSERT_NE(s.alloc(4), cref_undef);
    EXPECT_EQ(s.alloc(0xFFFFFFFEu), cref_undef);
    EXPECT_EQ(s.size(), 4u);
}

TEST(clause_arena, relocation_copies_once_and_keeps_learnt_fields) {
    ClauseAllocator from(32), to(32);
    const Lit lits[3] = {mkLit(0), mkLit(1), mkLit(2)};
    CRef r = from.alloc(lits, 3, true);
    from[r].set_lbd(5);
    from[r].set_activity(2.5f);
    from[r].set_deletable(false);
    CRef again = r;
    ASSERT_TRUE(from.reloc(r, to));
    ASSERT_TRUE(from.reloc(again, to));
    EXPECT_EQ(r, again);
    EXPECT_EQ(to.size(), 6u);   // copied once
    EXPECT_EQ(to[r].lbd(), 5u);
    EXPECT_EQ(to[r].activity(), 2.5f);
    EXPECT_FALSE(to[r].deletable());
    EXPECT_EQ(to[r][2], mkLit(2));
}

TEST(clause_arena, garbage_collection_compacts_and_solver_stays_sound) {
    gs_solver s("gc");
    s.options().garbage_frac = 100.0;   // collect only when asked
    s.init();
    for (int v = 0; v < 6; ++v) s.newVar();
    // Clauses that level-0 units satisfy are removed by the first simplification.
    ASSERT_TRUE(s.addClause3(mkLit(0), mkLit(1), mkLit(2)));
    ASSERT_TRUE(s.addClause3(mkLit(3), mkLit(4), mkLit(5)));
    ASSERT_TRUE(s.addClause3(mkLit(0, true), mkLit(4), mkLit(5, true)));
    ASSERT_TRUE(s.addClause1(mkLit(0)));
    ASSERT_EQ(s.solveLimited({}, true, false), zt::result_status::sat);
    EXPECT_GT(s.arena().wasted(), 0u);
    s.garbageCollect();
    EXPECT_EQ(s.arena().wasted(), 0u);
    EXPECT_EQ(s.arena().size(), 2u * 5u);   // the two live 3-literal problem clauses
    ASSERT_TRUE(s.addClause2(mkLit(4, true), mkLit(3, true)));
    ASSERT_TRUE(s.addClause2(mkLit(5, true), mkLit(3, true)));
    ASSERT_EQ(s.solveLimited({}, true, false), zt::result_status::sat);
    const auto& m = s.get_model();
    EXPECT_TRUE(m[3] == l_True || m[4] == l_True || m[5] == l_True);
    EXPECT_TRUE(m[4] == l_True || m[5] == l_False);
    EXPECT_FALSE(m[3] == l_True && (m[4] == l_True || m[5] == l_True));
}

} // namespace

// Under a memory limit the block grows at most to the limit; a request beyond it fails and leaves
// the block as it was.
TEST(clause_arena, growth_stops_at_the_memory_limit) {
    RegionAllocator<uint32_t> r(16);
    r.set_limit_words(1000);
    EXPECT_TRUE(r.capacity(900));
    EXPECT_GE(r.cap(), 900u);
    EXPECT_LE(r.cap(), 1000u);
    const uint32_t cap = r.cap();
    EXPECT_FALSE(r.capacity(1001));
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.cap(), cap);
}
