/*
 * Checks the solver's building blocks in isolation: the growing vector, the clause arena, the
 * activity heap, the sliding-window queue, the sort and the lazily cleaned watch lists. Several of
 * them share state through pointers: the heap's ordering reads an activity array, and the watch
 * lists ask the arena whether a clause is deleted. Such data must outlive its user, and it has to
 * change before the container is told about it.
 */
#include "bxpr/glu/containers.h"
#include "bxpr/glu/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

TEST(glu_vec, growth_sequence) {
    glu::vec<int> v;
    v.reserve(1);
    EXPECT_EQ(v.capacity(), 2u);
    glu::vec<int> w;
    std::vector<uint64_t> caps;
    for (int i = 0; i < 9; ++i) {
        w.push(i);
        if (caps.empty() || caps.back() != w.capacity()) caps.push_back(w.capacity());
    }
    // Growth is not plain doubling: the steps add 2, 4 and then 6 elements.
    EXPECT_EQ(caps, (std::vector<uint64_t>{2, 4, 8, 14}));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(w[i], i);
    glu::vec<int> c(w);
    EXPECT_EQ(c.size(), 9u);
    EXPECT_EQ(c[8], 8);
}

// The argument refers into the vector's own storage, so its value has to be taken before growth
// replaces that storage.
TEST(glu_vec, push_of_own_element_survives_growth) {
    glu::vec<int> v;
    v.push(7);
    v.push(8);
    v.push(v[0]); // grows from capacity 2
    EXPECT_EQ(v[2], 7);
}

TEST(glu_arena, initial_capacity_and_clause_words) {
    EXPECT_EQ(glu::ClauseAllocator::grown_capacity(0, 1048576), glu::initial_arena_words);
    glu::ClauseAllocator a(16);
    const glu::Lit lits[3] = {glu::mkLit(0), glu::mkLit(1, true), glu::mkLit(2)};
    const glu::CRef r0 = a.alloc(lits, 3, false);
    const glu::CRef r1 = a.alloc(lits, 2, true);
    // A reference is a word offset into the arena. A clause takes 4 header words plus one per
    // literal, and a learnt one has an extra word, here 4+2+1 = 7.
    EXPECT_EQ(r0, 0u);
    EXPECT_EQ(r1, 7u); // 4 + 3 words
    EXPECT_EQ(a.size(), 7u + 4u + 2u + 1u);
    glu::Clause c = a[r1];
    EXPECT_TRUE(c.learnt());
    EXPECT_TRUE(c.deletable());
    EXPECT_EQ(c.extraWords(), 1u);
    EXPECT_EQ(c.activity(), 0.0f);
    // The stored value saturates at 4096, while 4095 still passes unchanged.
    c.set_lbd(5000);
    EXPECT_EQ(c.lbd(), 4096u);
    c.set_lbd(4095);
    EXPECT_EQ(c.lbd(), 4095u);
    // Freeing only adds the clause's 7 words to the wasted count; nothing moves, so r0 stays
    // valid.
    a.free_clause(r1);
    EXPECT_EQ(a.wasted(), 4u + 2u + 1u);
    EXPECT_EQ(a[r0][1], glu::mkLit(1, true));
}

TEST(glu_heap, ties_keep_order_and_best_first) {
    glu::vec<double> act;
    act.growTo(6, 0.0);
    // The ordering keeps a pointer to act, and higher activity comes out first although the method
    // is called removeMin.
    glu::Heap<glu::Solver::VarOrderLt> h(glu::Solver::VarOrderLt{&act});
    glu::vec<int> vs;
    for (int v : {3, 1, 4, 0, 5, 2}) vs.push(v);
    h.build(vs);
    for (uint64_t i = 0; i < vs.size(); ++i) EXPECT_EQ(h[i], vs[i]);
    EXPECT_EQ(h.removeMin(), 3);
    // The activity is raised first; decrease then moves the variable towards the front by the new
    // value.
    act[2] = 5.0;
    h.decrease(2);
    EXPECT_EQ(h.removeMin(), 2);
    act[0] = 1.0;
    act[5] = 3.0;
    h.decrease(0);
    h.decrease(5);
    EXPECT_EQ(h.removeMin(), 5);
    EXPECT_EQ(h.removeMin(), 0);
    EXPECT_FALSE(h.inHeap(0));
    EXPECT_TRUE(h.inHeap(4));
}

TEST(glu_bounded_queue, window_sum_and_average) {
    glu::BoundedQueue q;
    q.initSize(3);
    for (unsigned x : {1u, 2u, 3u, 4u}) q.push(x);
    EXPECT_TRUE(q.isvalid());
    // The window holds three values, so pushing 4 drops 1 and leaves 2+3+4 = 9.
    EXPECT_EQ(q.sum(), 9u);
    EXPECT_EQ(q.getavg(), 3u);
    q.fastclear();
    EXPECT_EQ(q.size(), 0);
    EXPECT_EQ(q.sum(), 0u);
    q.push(1);
    q.push(2);
    EXPECT_EQ(q.getavg(), 1u); // truncated
    // fastclear keeps the window length, so two values do not fill it yet.
    EXPECT_FALSE(q.isvalid());
}

TEST(glu_sort, sorts_small_and_large_arrays) {
    std::mt19937 rng(5);
    // The sizes include both sides of 16, and only 50 different values occur, so large arrays hold
    // many duplicates.
    for (int n : {0, 1, 2, 15, 16, 17, 100, 1000}) {
        SCOPED_TRACE(n);
        glu::vec<int> v;
        std::vector<int> ref;
        for (int i = 0; i < n; ++i) {
            const int x = static_cast<int>(rng() % 50);
            v.push(x);
            ref.push_back(x);
        }
        glu::sort(v);
        std::sort(ref.begin(), ref.end());
        for (int i = 0; i < n; ++i) EXPECT_EQ(v[i], ref[static_cast<size_t>(i)]);
    }
}

TEST(glu_occ_lists, lazy_clean_keeps_order) {
    glu::ClauseAllocator a(64);
    const glu::Lit lits[2] = {glu::mkLit(0), glu::mkLit(1)};
    glu::CRef refs[4];
    for (glu::CRef& r : refs) r = a.alloc(lits, 2, false);
    glu::Solver::WatchLists occ(glu::Solver::WatcherDeleted{&a});
    occ.init(glu::mkLit(0));
    occ.init(glu::mkLit(0, true));
    for (glu::CRef r : refs) occ[glu::mkLit(0)].push(glu::Solver::Watcher{r, glu::mkLit(1)});
    a[refs[1]].set_deletion(1);
    occ.smudge(glu::mkLit(0));
    // A second smudge of the same list must not enter it twice.
    occ.smudge(glu::mkLit(0));
    EXPECT_EQ(occ.dirtyCount(), 1u);
    // Removes the watcher whose clause is marked deleted; the other three keep their relative
    // order.
    occ.cleanAll();
    ASSERT_EQ(occ[glu::mkLit(0)].size, 3u);
    EXPECT_EQ(occ[glu::mkLit(0)][0].cref, refs[0]);
    EXPECT_EQ(occ[glu::mkLit(0)][1].cref, refs[2]);
    EXPECT_EQ(occ[glu::mkLit(0)][2].cref, refs[3]);
    EXPECT_FALSE(occ.isDirty(glu::mkLit(0)));
    EXPECT_EQ(occ.dirtyCount(), 0u);
}
