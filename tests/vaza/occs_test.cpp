// Occurrence lists, occurrence counters and binary lists of the search core against a naive
// recomputation from the clause list, through repeated garbage collections.
#include "tests/vaza/vaza_support.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

using vaza::InternalState;
using vaza_test::cnf;
using vaza_test::load;
using vaza_test::P;

// Builds random formulas, fills the occurrence lists, counters and binary lists by hand from
// s.clauses, and then lets the core maintain the lists while clauses are marked as garbage and
// collected. ids_of and naive_occs reduce both sides to id vectors, so one comparison covers
// membership and order. The tables must be sized by their init calls before occs(), noccs() or
// bins() is used, and the reset calls release them. The second test covers table sizing and the
// literal-to-index mapping.
class vaza_occs : public vaza_test::root_fixture {};

std::vector<unsigned> ids_of(const vaza::Occs& os) {
    std::vector<unsigned> out;
    for (const vaza::Clause* c : os) out.push_back(c->id);
    return out;
}

// Ids of the clauses of `clauses` holding lit, in creation (id) order.
std::vector<unsigned> naive_occs(const InternalState& s, int lit) {
    std::vector<unsigned> out;
    // Garbage clauses are not skipped here, so the result is a valid expectation only before
    // marking or after a collection.
    for (const vaza::Clause* c : s.clauses)
        if (std::find(c->begin(), c->end(), lit) != c->end()) out.push_back(c->id);
    // The occurrence lists are compared unsorted against this, so they must keep ascending id
    // order themselves.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(vaza_occs, lists_follow_collections_and_match_naive_recomputation) {
    for (const bool use_arena : {true, false}) {
        SCOPED_TRACE(use_arena);
        params().set_bool(P::arena_use, use_arena);
        std::mt19937 rng(use_arena ? 11u : 12u);
        InternalState s;
        const int n = 25;
        cnf f;
        // One-clause formulas allow mixed widths: 2 + rng() % 4 gives 2 to 5 literals, and the
        // width 2 ones feed bins().
        for (int i = 0; i < 150; ++i)
            f.push_back(dade_test::random_ksat(n, 1, 2 + static_cast<int>(rng() % 4), static_cast<uint32_t>(rng()))[0]);
        load(s, f, n);
        s.init_occs();
        s.init_noccs();
        s.init_bins();
        ASSERT_EQ(s.otab.size(), 2 * static_cast<size_t>(s.vsize));
        ASSERT_EQ(s.ntab.size(), s.otab.size());
        ASSERT_EQ(s.big.size(), s.otab.size());
        std::map<int, std::vector<std::pair<int, unsigned>>> expect_bins;
        for (vaza::Clause* c : s.clauses) {
            for (const int l : *c) {
                s.occs(l).push_back(c);
                ++s.noccs(l);
            }
            // An irredundant binary clause is entered under both of its literals, each time with
            // the other one: (3 -7) with id 9 puts {-7, 9} under 3 and {3, 9} under -7.
            if (c->size == 2 && !c->redundant)
                for (int k = 0; k < 2; ++k) {
                    s.bins(c->literals[k]).push_back({c->literals[1 - k], c->id});
                    expect_bins[c->literals[k]].push_back({c->literals[1 - k], c->id});
                }
        }
        for (int v = 1; v <= n; ++v)
            for (const int lit : {v, -v}) {
                EXPECT_EQ(s.noccs(lit), static_cast<int64_t>(naive_occs(s, lit).size()));
                std::vector<std::pair<int, unsigned>> got;
                for (const vaza::bin_t& b : s.bins(lit)) got.push_back({b.lit, b.id});
                EXPECT_EQ(got, expect_bins[lit]);
            }
        for (int round = 0; round < 4; ++round) {
            for (vaza::Clause* c : s.clauses)
                if (!c->garbage && rng() % 4 == 0) s.mark_garbage(*c);
            s.garbage_collection();
            for (int v = 1; v <= n; ++v)
                for (const int lit : {v, -v}) {
                    const vaza::Occs& os = s.occs(lit);
                    ASSERT_EQ(ids_of(os), naive_occs(s, lit)) << lit;
                    // Equal ids would not reveal a pointer to a stale copy, so the pointer itself
                    // must be one that s.clauses holds.
                    for (const vaza::Clause* c : os) {
                        ASSERT_TRUE(std::find(s.clauses.begin(), s.clauses.end(), c) != s.clauses.end());
                        ASSERT_TRUE(std::find(c->begin(), c->end(), lit) != c->end());
                    }
                    // A collection also has to trim the lists, leaving no spare capacity.
                    ASSERT_EQ(os.capacity(), os.size());
                }
        }
        s.reset_occs();
        s.reset_bins();
        s.reset_noccs();
        EXPECT_EQ(s.otab.capacity(), 0u);
        EXPECT_EQ(s.big.capacity(), 0u);
        EXPECT_EQ(s.ntab.capacity(), 0u);
        s.garbage_collection(); // without occurrence lists only the watches are flushed
        s.init_noccs();
        for (const int64_t k : s.ntab) ASSERT_EQ(k, 0);
    }
}

TEST_F(vaza_occs, init_keeps_larger_tables_and_maps_unknown_variables_to_zero) {
    InternalState s;
    load(s, {{1, 2, 3}}, 3);
    const size_t n = 2 * static_cast<size_t>(s.vsize);
    s.otab.resize(n + 7);
    s.init_occs();
    EXPECT_EQ(s.otab.size(), n + 7);
    s.init_noccs();
    s.noccs(2) = 5;
    s.init_vars(s.vsize + 4); // the capacity grows; existing counters keep their values
    s.init_noccs();
    EXPECT_EQ(s.ntab.size(), 2 * static_cast<size_t>(s.vsize));
    EXPECT_EQ(s.noccs(2), 5);
    // A literal v maps to 2v and -v to 2v + 1, so -2 gives 5; a variable above max_var is treated
    // as 0 and yields 0 or 1.
    EXPECT_EQ(s.tlit(s.max_var + 1), 0u);
    EXPECT_EQ(s.tlit(-(s.max_var + 1)), 1u);
    EXPECT_EQ(s.tlit(-2), 5u);
}

} // namespace
