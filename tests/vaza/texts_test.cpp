// Clause texts of the log lines, the cube check, the radix heap outside its monotone use, the stored
// chains of probing and the clause id in the solution check.
#include "tests/vaza/inprocessing_support.h"

#include "core/static_string.h"
#include "engines/vaza/clause.h"
#include "engines/vaza/reap.h"

#include <cstdlib>
#include <cstring>

namespace {

class vaza_texts : public vaza_test::root_fixture {};

// A clause record outside any core, as the core allocates it.
struct clause_block {
    vaza::Clause* c;
    explicit clause_block(const std::vector<int>& lits) {
        c = static_cast<vaza::Clause*>(std::malloc(vaza::Clause::bytes_for(static_cast<int>(lits.size()))));
        c->clear_flags();
        c->used = 0;
        c->glue = 0;
        c->pos = 2;
        c->size = static_cast<int>(lits.size());
        std::memcpy(c->literals, lits.data(), sizeof(int) * lits.size());
    }
    ~clause_block() { std::free(c); }
    clause_block(const clause_block&) = delete;
    clause_block& operator=(const clause_block&) = delete;
};

TEST(vaza_text, raw_clause_text_lists_id_size_and_literals) {
    struct row {
        vaza::raw_clause c;
        bool sorted;
        const char* text;
    };
    const row rows[] = {
        {{12, {3, -1, 1, -3}}, false, " [ci=12] {size=4}: 3 -1 1 -3 "},
        {{12, {3, -1, 1, -3}}, true, " [ci=12] {size=4}: -1 1 -3 3 "},
        {{0, {}}, true, " [ci=0] {size=0}: "},
        {{4294967295u, {-2147483647, 5, -5, 5}}, true, " [ci=4294967295] {size=4}: -5 5 5 -2147483647 "},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const vaza::raw_clause before = r.c;
        EXPECT_STREQ(r.c.to_string(r.sorted).c_str(), r.text);
        EXPECT_EQ(r.c.literals, before.literals); // sorting works on a copy
    }
    // A long clause is cut at 2042 characters.
    vaza::raw_clause big{7, {}};
    for (int v = 1; v <= 1000; ++v) big.literals.push_back(-v);
    const std::string text = big.to_string(false).c_str();
    EXPECT_EQ(text.size(), 2042u);
    EXPECT_EQ(text.rfind(" [ci=7] {size=1000}: -1 -2 -3 ", 0), 0u);
}

TEST(vaza_text, clause_text_shows_glue_id_size_and_moved_clauses) {
    struct row {
        std::vector<int> lits;
        bool redundant, moved, sorted;
        unsigned glue, id;
        const char* text;
    };
    const row rows[] = {
        {{3, -1, 1}, false, false, true, 0, 9, " [ci=9] {size=3}: -1 1 3 "},
        {{3, -1, 1}, false, false, false, 0, 9, " [ci=9] {size=3}: 3 -1 1 "},
        {{4, -2, 7}, true, false, false, 2, 31, "glue <2> redundant [ci=31] {size=3}: 4 -2 7 "},
        {{4, -2, 7}, true, true, true, 3, 31, "glue <3> redundant [ci=31] {size=3}:  __ (moved)"},
        {{5, 6}, false, true, false, 0, 1, " [ci=1] {size=2}:  __ (moved)"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        clause_block b(r.lits);
        b.c->redundant = r.redundant;
        b.c->moved = r.moved;
        b.c->glue = r.glue;
        b.c->id = r.id;
        EXPECT_STREQ(b.c->to_string(r.sorted).c_str(), r.text);
    }
}

TEST(vaza_text, non_tautological_cubes) {
    struct row {
        std::vector<int> lits;
        bool ok;
    };
    const row rows[] = {
        {{}, true},         {{1}, true},        {{3, -1, 2}, true}, {{2, 5, -2}, false},
        {{4, 1, 4}, false}, {{1, 0, 2}, false}, {{0}, false},       {{-7, -3, -7}, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.lits));
        const vaza::raw_clause cube{0, r.lits};
        EXPECT_EQ(vaza::non_tautological_cube(cube), r.ok);
        EXPECT_EQ(cube.literals, r.lits);
    }
}

// A key pushed below the last popped one is popped with a warning and becomes the last popped;
// release() forgets the keys, init() leaves one key in every bucket.
TEST_F(vaza_texts, reap_outside_monotone_use) {
    vaza::Reap reap;
    for (const unsigned k : {5u, 3u, 3u, 9u}) reap.push(k);
    std::vector<unsigned> popped;
    while (!reap.empty()) popped.push_back(reap.pop());
    EXPECT_EQ(popped, (std::vector<unsigned>{3, 3, 5, 9}));

    reap.push(3);
    std::string out = capture([&] { EXPECT_EQ(reap.pop(), 3u); });
    EXPECT_NE(out.find("Reap pop: last_deleted (9) > res (3)"), std::string::npos) << out;
    reap.push(4); // not below 3 any more: no warning
    out = capture([&] { EXPECT_EQ(reap.pop(), 4u); });
    EXPECT_EQ(out.find("Reap pop"), std::string::npos) << out;

    reap.push(20);
    reap.push(30);
    EXPECT_EQ(reap.pop(), 20u);
    reap.release();
    EXPECT_TRUE(reap.empty());
    reap.push(1); // below 20, but the last popped key is 0 again
    out = capture([&] { EXPECT_EQ(reap.pop(), 1u); });
    EXPECT_EQ(out.find("Reap pop"), std::string::npos) << out;
    EXPECT_TRUE(reap.empty());

    reap.clear();
    reap.init(); // every bucket now holds a key 0, counted by nothing
    EXPECT_TRUE(reap.empty());
    reap.push(6);
    EXPECT_EQ(reap.pop(), 0u);
}

// A chain asked for a pair with nothing stored is the unit alone, whatever the chain held before.
TEST_F(vaza_texts, stored_probing_chains_start_empty) {
    using P = vaza_test::P;
    set_params({{P::lrat_use, 1}, {P::lrat_external_use, 0}, {P::probe_hbr, 0}});
    vaza::InternalState s;
    vaza_test::load(s, {{1, 2}, {-2, 3}}, 3);
    s.unit_ids[vaza::InternalState::vlit(-3)] = 42;
    struct row {
        std::vector<unsigned> stored; // empty: nothing stored for (1, 3)
        std::vector<unsigned> expected;
    };
    const row rows[] = {{{}, {42}}, {{5, 6}, {5, 6, 42}}};
    for (const row& r : rows) {
        s.probehbr_chains.clear();
        if (!r.stored.empty()) {
            s.lrat_chain.assign(r.stored.begin(), r.stored.end());
            s.set_probehbr_lrat(1, 3);
            EXPECT_TRUE(s.lrat_chain.empty());
        }
        s.lrat_chain = {7, 8};
        s.get_probehbr_lrat(1, 3);
        EXPECT_EQ(std::vector<unsigned>(s.lrat_chain.begin(), s.lrat_chain.end()), r.expected);
    }
}

// An input clause shortened by a root unit is checked against a loaded solution under its new id.
TEST_F(vaza_texts, solution_check_names_the_learned_clause_id) {
    vaza_test::solver s;
    s.ext.create_solution_vector(4);
    s.ext.set_solution_value(1, 1);
    s.ext.set_solution_value(2, -1);
    s.ext.set_solution_value(3, -1);
    s.add({{1}});
    const std::string out = capture([&] { s.add({{-1, 2, 3}}); });
    ASSERT_NE(s.core->clause_id, 0u);
    const std::string expected =
        "Learned clause unsatisfied by solution:  [ci=" + std::to_string(s.core->clause_id) +
        "] {size=2}: 2 3 ";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
}

} // namespace
