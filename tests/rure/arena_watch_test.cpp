// The data layer of one instance: clause words and arena growth, shrinking and exhaustion; watch
// store pushes, moves, removal, truncation and defragmentation, also against a plain model.
#include <map>

#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

// Fixture for tests that call the solver's storage routines directly, without a search, so that
// sizes, references and counters can be predicted exactly.
class data_layer : public root_fixture {
protected:
    std::unique_ptr<rure::rure_solver> solver(uint32_t vars) {
        auto s = make_solver();
        s->zevodo_enlarge_variables(vars);
        return s;
    }
    // Creates an irredundant large clause over literals 0, 2, 4, ... (size literals).
    static uint32_t add_large(rure::rure_solver& s, uint32_t size, bool redundant = false, uint32_t glue = 0) {
        // The clause constructors take their literals from learned_lits rather than from
        // arguments, so the buffer is emptied before filling and again after use. Literal 2 * i is
        // the positive literal of variable i, so a clause of n literals needs a solver with at
        // least n variables.
        s.learned_lits.clear();
        for (uint32_t i = 0; i < size; ++i) s.learned_lits.push_back(2 * i);
        const uint32_t ref = redundant ? s.zevodo_new_redundant_clause(glue) : s.zevodo_new_irredundant_clause();
        s.learned_lits.clear();
        return ref;
    }
};

TEST_F(data_layer, clause_word_counts) {
    // The rows follow one word plus one for each started group of four literals: 4 literals take 1
    // + 1 = 2 words, 5 take 1 + 2 = 3, and 13 take 1 + 4 = 5.
    const std::pair<uint32_t, uint64_t> rows[] = {{3, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {12, 4}, {13, 5}};
    for (const auto& [size, words] : rows) {
        SCOPED_TRACE(size);
        EXPECT_EQ(rure::clause::words_for(size), words);
        auto s = solver(16);
        const uint32_t ref = add_large(*s, size);
        // The first clause starts at word 0, so 0 is a valid reference and cannot be used to mean
        // "no clause".
        EXPECT_EQ(ref, 0u);
        EXPECT_EQ(s->arena.size(), words);
        const rure::clause* c = s->clause_at(ref);
        EXPECT_EQ(c->size(), size);
        EXPECT_EQ(c->searched(), 2u);
        EXPECT_EQ(c->glue(), 0u);
        EXPECT_TRUE(c->keep());
        for (uint32_t i = 0; i < size; ++i) EXPECT_EQ(c->lit(i), 2 * i);
    }
    // A binary clause takes no arena words.
    auto s = solver(4);
    // INVALID_REF is the normal result for a binary clause, not a failure; the counter below shows
    // that the clause was made.
    EXPECT_EQ(s->zevodo_new_binary_clause(false, 0, 2), rure::INVALID_REF);
    EXPECT_TRUE(s->arena.empty());
    EXPECT_EQ(s->stats.get(rure::stat_id::clauses_irredundant), 1u);
}

TEST_F(data_layer, arena_grows_by_doubling_with_one_report) {
    pm().set_int64(rure::rure_param::log_level, 1);
    auto s = solver(40);
    // Three literals take 2 words, so the first clause brings the capacity to 2 and the second,
    // which needs 4 in total, doubles it.
    add_large(*s, 3);
    EXPECT_EQ(s->arena.capacity(), 2u);
    add_large(*s, 3);
    EXPECT_EQ(s->arena.capacity(), 4u);
    EXPECT_EQ(s->stats.get(rure::stat_id::arena_enlarged), 2u);
    // A clause of 40 literals needs 11 words: 4 -> 8 -> 16, reported once.
    const std::string log = capture([&] { add_large(*s, 40); });
    EXPECT_EQ(count_of(log, "enlarged arena from <4> to <16> 16-byte-words"), 1u);
    // The 4 words in use plus 11 make 15, which fits in 16. Both doublings belong to one
    // enlargement, so the counter rises from 2 to 3 and not to 4.
    EXPECT_EQ(s->stats.get(rure::stat_id::arena_enlarged), 3u);
    EXPECT_EQ(s->stats.get(rure::stat_id::arena_resized), 3u);
}

TEST_F(data_layer, arena_shrinks_to_the_next_power_of_two_unless_more_than_a_quarter_filled) {
    pm().set_int64(rure::rure_param::log_level, 1);
    // With a capacity of 16 a quarter is 4 words. Size 4 is exactly a quarter and still shrinks,
    // size 5 is above it and keeps 16, size 3 rounds up to 4, and an empty arena goes down to 1,
    // the smallest power of two.
    const std::pair<uint64_t, uint64_t> rows[] = {{4, 4}, {5, 16}, {3, 4}, {0, 1}};
    for (const auto& [size, capacity] : rows) {
        SCOPED_TRACE(size);
        auto s = solver(4);
        s->arena.reserve(16);
        s->arena.resize(size);
        const std::string log = capture([&] { s->zevodo_shrink_arena(); });
        EXPECT_EQ(s->arena.capacity(), capacity);
        EXPECT_EQ(contains(log, "not shrinking since more than 25% filled"), size == 5);
        EXPECT_EQ(s->stats.get(rure::stat_id::arena_shrunken), size == 5 ? 0u : 1u);
    }
}

TEST_F(data_layer, arena_exhaustion_writes_nothing_and_marks_the_instance) {
    auto s = solver(40);
    s->arena_max_words = 8;
    add_large(*s, 20);  // 6 words: capacity 8
    // The second clause would bring the arena to 6 + 6 = 12 words, above the limit of 8. Creation
    // reports this by its return value and by the flags checked below.
    const std::string log = capture([&] { EXPECT_EQ(add_large(*s, 20), rure::INVALID_REF); });
    EXPECT_TRUE(contains(log, "maximum arena capacity sof 2^3 16-byte-words 128 bytes (0 GB) exhausted"));
    EXPECT_EQ(s->arena.size(), 6u);
    EXPECT_EQ(s->stats.get(rure::stat_id::clauses_irredundant), 1u);
    EXPECT_EQ(s->abort_flag.load(), 1);
    EXPECT_TRUE(s->internal_error);
    // A large clause takes two units in a watch list, so a size of 2 stands for one clause.
    EXPECT_EQ(s->watches[0].size, 2u);  // only the first clause is watched
}

TEST_F(data_layer, tiers_of_redundant_clauses_and_garbage_accounting) {
    auto s = solver(10);
    ASSERT_EQ(s->opt_tier1, 2u);
    // A glue equal to opt_tier1 still counts as kept, and a kept clause leaves first_reducible
    // unset. The next clause, with glue 3, is the first that reduction may remove.
    const uint32_t kept = add_large(*s, 3, true, 2);
    EXPECT_TRUE(s->clause_at(kept)->keep());
    EXPECT_EQ(s->first_reducible, rure::INVALID_REF);
    const uint32_t reducible = add_large(*s, 5, true, 3);
    EXPECT_FALSE(s->clause_at(reducible)->keep());
    EXPECT_EQ(s->first_reducible, reducible);
    // Another reducible clause further up the arena must not move first_reducible, which marks the
    // lowest one.
    add_large(*s, 4, true, 7);
    EXPECT_EQ(s->first_reducible, reducible);
    EXPECT_EQ(s->stats.get(rure::stat_id::clauses_redundant), 3u);
    s->zevodo_mark_clause_as_garbage(s->clause_at(reducible));
    // Five literals take 3 words of 16 bytes, hence 48. Marking already lowers the redundant
    // count, but the words stay counted as garbage until the clause is deleted.
    EXPECT_EQ(s->stats.get(rure::stat_id::arena_garbage), 48u);
    EXPECT_EQ(s->stats.get(rure::stat_id::clauses_redundant), 2u);
    // Deletion returns the clause that follows in the arena, 3 words further on, so that a walk
    // can continue from it.
    rure::clause* next = s->zevodo_delete_clause(s->clause_at(reducible));
    EXPECT_EQ(s->reference_of(next), reducible + 3);
    EXPECT_EQ(s->stats.get(rure::stat_id::arena_garbage), 0u);
    EXPECT_EQ(s->stats.get(rure::stat_id::clauses_deleted), 1u);
}

TEST_F(data_layer, watch_pushes_grow_in_place_or_move) {
    auto s = solver(8);
    rure::watch_store& st = s->watch_stack;
    rure::watch_block& a = s->watches[0];
    rure::watch_block& b = s->watches[1];
    const uint64_t base = st.units();
    // First push: a new slice of 4 at the end, usable +3.
    ASSERT_TRUE(s->zevodo_push_vectors(a, rure::watch_unit(5, 1)));
    EXPECT_EQ(a.begin_index, base);
    EXPECT_EQ(a.capacity, 4u);
    EXPECT_EQ(st.usable, 3u);
    // Three more pushes use up the spare units of the slice, taking usable from 3 to 0.
    for (uint32_t v = 6; v < 9; ++v) s->zevodo_push_vectors(a, rure::watch_unit(v, 1));
    EXPECT_EQ(st.usable, 0u);
    // The last block of the store grows by one appended unit.
    s->zevodo_push_vectors(a, rure::watch_unit(9, 1));
    EXPECT_EQ(a.size, 5u);
    EXPECT_EQ(a.capacity, 5u);
    EXPECT_EQ(st.usable, 0u);
    // A block followed by a valid unit moves to a slice of twice its size.
    s->zevodo_push_vectors(b, rure::watch_unit(3, 1));
    for (uint32_t v = 10; v < 13; ++v) s->zevodo_push_vectors(b, rure::watch_unit(v, 1));
    const uint64_t a_before = a.begin_index;
    s->zevodo_push_vectors(a, rure::watch_unit(13, 1));
    EXPECT_NE(a.begin_index, a_before);
    EXPECT_EQ(a.capacity, 10u);
    EXPECT_EQ(a.size, 6u);
    EXPECT_EQ(st.usable, 5u + 4u);  // old slice freed, four spare units in the new one
    // The units must arrive in their old order: 5 to 9 at positions 0 to 4, then 13 at position 5,
    // which is 5 + 5 + 3.
    for (uint64_t i = 0; i < a.size; ++i) EXPECT_EQ(st.get(a.begin_index + i).value(), 5 + i + (i == 5 ? 3 : 0));
    // Removal compares the flags too; the binary unit 5 is not the large unit 5.
    EXPECT_FALSE(s->zevodo_remove_from_vector(a, rure::watch_unit(5, 0)));
    EXPECT_TRUE(s->zevodo_remove_from_vector(a, rure::watch_unit(5, 1)));
    // Removal closes the gap and keeps the order of the remaining units, so the second unit
    // becomes the first.
    EXPECT_EQ(st.get(a.begin_index).value(), 6u);
    EXPECT_EQ(a.size, 5u);
    // Resizing can only truncate or keep the size: 9 is refused although the slice has room for
    // 10.
    EXPECT_TRUE(s->zevodo_resize_vector(a, 5));
    EXPECT_FALSE(s->zevodo_resize_vector(a, 9));
    EXPECT_TRUE(s->zevodo_resize_vector(a, 2));
    EXPECT_EQ(a.size, 2u);
    // The free unit marks an empty slot in the store, so it cannot be pushed as a value.
    EXPECT_FALSE(s->zevodo_push_vectors(a, rure::watch_unit::free_unit()));
}

TEST_F(data_layer, defragmentation_keeps_block_order_and_is_due_above_the_limit) {
    auto s = solver(8);
    s->opt_defrag_size = 10;
    s->opt_defrag_lim = 75;
    rure::watch_store& st = s->watch_stack;
    // Blocks of literals 3, 1, 2 in this store order.
    for (const uint32_t l : {3u, 1u, 2u})
        for (uint32_t v = 0; v < 3; ++v) s->zevodo_push_vectors(s->watches[l], rure::watch_unit(10 * l + v, 1));
    // Literal 1 keeps 11 and 12, so its block is one unit shorter than the others, and unit 11
    // comes first in it.
    s->zevodo_remove_from_vector(s->watches[1], rure::watch_unit(10, 1));
    // The argument is the number of literals whose blocks are considered, two for each variable.
    s->zevodo_defrag_vectors(2 * s->vars);
    EXPECT_EQ(st.usable, 0u);
    // Index 0 stays outside the blocks, so the packed store has literal 3 at 1 to 3, literal 1 at
    // 4 and 5, and literal 2 at 6 to 8: 9 units in all.
    EXPECT_EQ(s->watches[3].begin_index, 1u);
    EXPECT_EQ(s->watches[1].begin_index, 4u);
    EXPECT_EQ(s->watches[2].begin_index, 6u);
    for (const uint32_t l : {1u, 2u, 3u}) EXPECT_EQ(s->watches[l].capacity, s->watches[l].size);
    EXPECT_EQ(st.units(), 9u);
    EXPECT_EQ(st.get(4).value(), 11u);
    // 40 units with exactly 30 free (75 %) are not defragmented; 31 free are.
    auto t = solver(8);
    t->opt_defrag_size = 10;
    t->opt_defrag_lim = 75;
    // The store is filled by hand, so units, usable and the block must be kept in agreement: one
    // unit at index 0, nine in the block and 30 free.
    t->watch_stack.stack_data.resize(40, rure::watch_unit::free_unit());
    t->watch_stack.stack_data[0] = rure::watch_unit(0, 0);
    for (int i = 1; i <= 9; ++i) t->watch_stack.stack_data[i] = rure::watch_unit(uint32_t(i), 1);
    t->watch_stack.usable = 30;
    t->watches[0] = rure::watch_block{1, 9, 9};
    t->zevodo_defrag_watches_if_needed();
    EXPECT_EQ(t->stats.get(rure::stat_id::defragmentations), 0u);
    // Freeing one more unit needs all three changes: the slot, the usable count and the block
    // size. The pass then leaves index 0 plus 8 units, 9 in all.
    t->watch_stack.stack_data[9] = rure::watch_unit::free_unit();
    t->watch_stack.usable = 31;
    t->watches[0].size = 8;
    t->zevodo_defrag_watches_if_needed();
    EXPECT_EQ(t->stats.get(rure::stat_id::defragmentations), 1u);
    EXPECT_EQ(t->stats.get(rure::stat_id::vectors_defrags_needed), 1u);
    EXPECT_EQ(t->watch_stack.units(), 9u);
}

TEST_F(data_layer, random_pushes_and_removals_match_a_plain_model) {
    auto s = solver(16);
    std::map<uint32_t, std::vector<uint32_t>> model;
    // The fixed seed makes a failing step repeatable.
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
        const uint32_t l = rng() % 32;
        std::vector<uint32_t>& m = model[l];
        const uint32_t op = rng() % 10;
        // About six steps in ten push, three remove and one truncates; an empty list gets a push,
        // since there is nothing to remove.
        if (op < 6 || m.empty()) {
            const uint32_t v = rng() % 1000;
            ASSERT_TRUE(s->zevodo_push_vectors(s->watches[l], rure::watch_unit(v, 1)));
            m.push_back(v);
        } else if (op < 9) {
            const size_t k = rng() % m.size();
            ASSERT_TRUE(s->zevodo_remove_from_vector(s->watches[l], rure::watch_unit(m[k], 1)));
            // Values can repeat in a list, so the model erases the first match, the same copy the
            // solver has to take for the orders to agree.
            m.erase(std::find(m.begin(), m.end(), m[k]));
        } else {
            // The range includes 0 and the full size, so emptying a list and leaving it unchanged
            // are both covered.
            const size_t k = rng() % (m.size() + 1);
            ASSERT_TRUE(s->zevodo_resize_vector(s->watches[l], k));
            m.resize(k);
        }
        if (step % 2500 == 0) s->zevodo_defrag_vectors(32);
        if (step % 500 == 0) {
            uint64_t free_units = 0;
            for (const auto& u : s->watch_stack.stack_data) free_units += u.is_free() ? 1 : 0;
            // usable must equal the number of free slots found by counting. As 2500 is a multiple
            // of 500, this is also checked directly after defragmentations.
            ASSERT_EQ(free_units, s->watch_stack.usable);
            for (const auto& [lit, units] : model) {
                const rure::watch_block& b = s->watches[lit];
                ASSERT_EQ(b.size, units.size());
                for (size_t i = 0; i < units.size(); ++i) ASSERT_EQ(s->watch_stack.get(b.begin_index + i).value(), units[i]);
            }
        }
    }
}

} // namespace
