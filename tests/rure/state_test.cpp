// Trail and chronological backtracking, variable resizing, the score heap, literal import, the
// decision queue and phase choice, statistics, profiler and the parameter table.
#include <algorithm>

#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

class state : public root_fixture {};

// The single clause has seven literals and only five of its variables are decided false, so two
// stay open and it forces nothing. Variable 8 occurs in no clause, so its value can come only from
// the direct binary assignment below.
TEST_F(state, chronological_backtrack_keeps_a_literal_implied_below) {
    auto s = make_solver();
    load(*s, {{1, 2, 3, 4, 5, 6, 7}}, 8);
    // Decisions on variables 1..5 at levels 1..5, then literal 8 implied at level 2 by a binary clause.
    for (int v = 1; v <= 5; ++v) s->zevodo_internal_assume(s->zevodo_import_literal(-v));
    const uint32_t x = s->zevodo_import_literal(8);
    // Literal 8 goes on the trail after the level 5 decision but takes level 2 from its reason.
    // Trail position and level therefore disagree, which is the case this test is about.
    s->zevodo_assign_binary(false, x, s->zevodo_import_literal(2));  // reason literal 2 is false at level 2
    EXPECT_EQ(s->var_level(x), 2u);
    // Read before the backtrack, because this is the position where removal begins and where the
    // surviving literal has to land.
    const uint32_t level4_start = s->frames[4].trail_start;
    s->zevodo_backtrack_without_updating_phases(3);
    EXPECT_EQ(s->level, 3u);
    EXPECT_EQ(s->values[x], 1);
    // Decisions 4 and 5 are taken off, while the literal of level 2 is kept and slides down into
    // the first freed slot. Its stored trail position has to follow the move.
    EXPECT_EQ(s->trail.back(), x);
    EXPECT_EQ(s->assigned[x >> 1].trail_pos(), level4_start);
    // The cursor points at the kept literal, not behind it, so the next propagation visits it
    // again.
    EXPECT_EQ(s->propagate, level4_start);
    EXPECT_EQ(s->trail.size(), level4_start + 1);
    EXPECT_EQ(s->get_rure_value(4), 0);
    EXPECT_EQ(s->get_rure_value(3), -3);
    // Backtracking to the current level changes nothing, not even the cursor.
    s->propagate = 1;
    s->zevodo_backtrack_without_updating_phases(3);
    EXPECT_EQ(s->propagate, 1u);
    // Level 1 lies below the literal's own level 2, so this time it is unassigned as well.
    s->zevodo_backtrack_without_updating_phases(1);
    EXPECT_EQ(s->values[x], 0);
}

TEST_F(state, arrays_grow_by_the_doubling_policy) {
    auto s = make_solver();
    // Each pair is the requested variable count and the array size expected afterwards. The first
    // request on empty arrays is met exactly (5 gives 5), later growth goes to the next power of
    // two (6 gives 8, 17 gives 32), and requests that already fit, such as 3 or 16, leave the size
    // alone.
    const std::pair<uint32_t, uint32_t> steps[] = {{5, 5}, {6, 8}, {9, 16}, {3, 16}, {16, 16}, {17, 32}};
    for (const auto& [vars, size] : steps) {
        s->zevodo_enlarge_variables(vars);
        EXPECT_EQ(s->size, size) << vars;
        // Values and watches are indexed by literal, so they need two entries per variable, while
        // the assigned and phase arrays need one.
        EXPECT_EQ(s->values.size(), 2u * size);
        EXPECT_EQ(s->watches.size(), 2u * size);
        EXPECT_EQ(s->assigned.size(), size);
        EXPECT_EQ(s->saved_phases.size(), size);
        EXPECT_GE(s->trail.capacity(), size);
    }
    EXPECT_EQ(s->vars, 17u);
    auto t = make_solver();
    t->zevodo_reserve(1000);
    t->zevodo_enlarge_variables(1000);
    // After a reserve the exact size is used, but one variable more falls back to the power of two
    // rule: 1001 gives 1024.
    EXPECT_EQ(t->size, 1000u);
    t->zevodo_enlarge_variables(1001);
    EXPECT_EQ(t->size, 1024u);
    // A count this large is refused through the return value.
    EXPECT_FALSE(t->zevodo_reserve(0xFFFFFFFFu));
    // Setting the count by hand imitates a solver with few variables left. Shrinking then cuts the
    // values to 2 * 10 entries, but the trail keeps its capacity.
    t->vars = 10;
    t->zevodo_decrease_size();
    EXPECT_EQ(t->values.size(), 20u);
    EXPECT_GE(t->trail.capacity(), 1024u);
}

TEST_F(state, heap_order_matches_a_sorted_copy_after_bumps_and_rescales) {
    std::mt19937 rng(3);
    rure::heap_t h;
    h.resize_heap(64);
    for (uint32_t v = 0; v < 64; ++v) h.push_heap(v);
    for (int round = 0; round < 2000; ++round) {
        const uint32_t v = rng() % 64;
        // The drawn variable may have been removed in an earlier round, so updating has to work
        // for variables outside the heap too. Their score is kept and counts again once they are
        // pushed back.
        h.update(v, h.score[v] + double(rng() % 1000) / 7.0);
        // Halving is exact in binary floating point at these magnitudes, so it cannot turn two
        // different scores into a tie or swap them.
        if (round % 400 == 0) h.rescale_heap(0.5);
        if (round % 97 == 0 && h.contains(v)) h.remove(v);
        // Round 0 meets all three conditions, so its variable is bumped, halved, removed and
        // pushed again. In later rounds the variable is often still present, and the push must
        // then not duplicate it.
        if (round % 89 == 0) h.push_heap(v);
    }
    std::vector<double> expected;
    // Taken from the heap's own stack, so variables that are removed at the end are left out.
    for (const uint32_t v : h.stack) expected.push_back(h.score[v]);
    std::sort(expected.rbegin(), expected.rend());
    std::vector<double> popped;
    while (!h.empty()) {
        popped.push_back(h.score[h.top()]);
        h.pop_top();
    }
    // Scores are compared rather than variables, since variables with equal scores may leave the
    // heap in either order.
    EXPECT_EQ(popped, expected);
    // Equal scores: the earlier occupant stays on top; pushing twice keeps one copy.
    rure::heap_t g;
    g.push_heap(1);
    g.push_heap(2);
    g.push_heap(2);
    EXPECT_EQ(g.stack.size(), 2u);
    EXPECT_EQ(g.top(), 1u);
    g.push_heap(10);
    // Pushing index 10 makes room for indices 0 to 10. The ones skipped in between, such as 5,
    // have a slot but are not in the heap.
    EXPECT_EQ(g.vars, 11u);
    EXPECT_FALSE(g.contains(5));
}

TEST_F(state, import_and_export_round_trip) {
    for (const bool tumble : {true, false}) {
        SCOPED_TRACE(tumble);
        // Set before the solver is made, so that the new solver works with this setting.
        pm().set_bool(rure::rure_param::tumble_use, tumble);
        auto s = make_solver();
        // With tumbling, variables are numbered in order of first import: 5 becomes variable 0 and
        // literal 0, then 2 becomes variable 1, and its negation is 2 * 1 + 1 = 3. Without it,
        // external v is always variable v - 1, so 5 gives literal 8 and the variable count jumps
        // to 5.
        EXPECT_EQ(s->zevodo_import_literal(5), tumble ? 0u : 8u);
        EXPECT_EQ(s->zevodo_import_literal(-2), 3u);
        EXPECT_EQ(s->vars, tumble ? 2u : 5u);
        for (const int e : {5, -5, 2, -2}) EXPECT_EQ(s->export_literal(s->zevodo_import_literal(e)), e);
        // Importing a known literal again must return the same code and not create another
        // variable.
        EXPECT_EQ(s->zevodo_import_literal(5), tumble ? 0u : 8u);
    }
}

TEST_F(state, queue_moves_bumped_variables_in_stamp_order_and_phases_follow_their_priority) {
    auto s = make_solver();
    load(*s, {{1, 2, 3, 4, 5}}, 5);
    // Queue 0..4 in activation order; bump 3 then 1 (listed in that order): moved by old stamps.
    s->analyzed_vars = {3, 1};
    s->zevodo_bump_analyzed();
    std::vector<uint32_t> order;
    for (uint32_t v = s->queue.first; v != rure::INVALID_IDX; v = s->links[v].next) order.push_back(v);
    // Variable 1 has the older stamp, so it moves to the end first and 3 follows. Moving them in
    // the listed order would have given 0, 2, 4, 3, 1.
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 2, 4, 1, 3}));
    // Nothing is assigned, so the search starts at the last variable of the queue.
    EXPECT_EQ(s->queue.search_idx, 3u);
    s->analyzed_vars.clear();
    s->zevodo_reassign_queue_stamps();
    // Renumbering starts at the front of the queue, so the last of five variables gets stamp 5.
    EXPECT_EQ(s->links[3].stamp, 5u);

    struct row {
        bool force;
        int target_mode;
        bool stable;
        bool saving;
        signed char target, saved;
        int expected;
    };
    // Forcing beats everything and gives the initial phase 1. Next comes the target phase, used
    // never in mode 0, only when stable in mode 1, and in both in mode 2. Then comes the saved
    // phase, if saving is on. A phase of 0 means none is stored, so the choice falls through to
    // the next source.
    const row rows[] = {
        {false, 1, true, true, -1, 1, -1},  {false, 1, false, true, -1, 1, 1}, {false, 2, false, true, -1, 1, -1},
        {false, 0, true, true, -1, 1, 1},   {false, 1, true, false, 0, -1, 1}, {false, 1, true, true, 0, -1, -1},
        {true, 2, true, true, -1, -1, 1},   {false, 2, true, false, 0, 0, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.force << r.target_mode << r.stable << r.saving);
        s->opt_force_phase_use = r.force;
        s->opt_target_mode = r.target_mode;
        s->stable = r.stable;
        s->opt_phase_saving_use = r.saving;
        s->target_phases[0] = r.target;
        s->saved_phases[0] = r.saved;
        EXPECT_EQ(s->decide_phase(0), r.expected);
    }
}

TEST_F(state, stable_heap_gives_the_highest_unassigned_score) {
    auto s = make_solver();
    load(*s, {{1, 2, 3, 4, 5, 6}}, 6);
    s->stable = true;
    s->zevodo_update_scores();
    // Variable 2 is listed twice and so is bumped twice, which puts it above 4; the others keep
    // their lower scores.
    s->analyzed_vars = {2, 4, 2};
    s->bump_analyzed_variable_scores();
    s->analyzed_vars.clear();
    EXPECT_EQ(s->largest_score_unassigned_variable(), 2u);
    s->zevodo_internal_assume(4);  // variable 2 true
    // Variable 2 is now assigned and has to be passed over, although its score is still the
    // highest.
    EXPECT_EQ(s->largest_score_unassigned_variable(), 4u);
    // Rescaling keeps the order and brings every score to at most 1.
    s->scinc = 2e150;
    // The increment was set to a huge value by hand, so this one call rescales without the many
    // bumps it would otherwise take.
    s->bump_score_increment();
    EXPECT_LE(s->scinc, 1.0);
    EXPECT_EQ(s->largest_score_unassigned_variable(), 4u);
}

TEST_F(state, statistics_show_types_and_overflow_checks) {
    struct row {
        const char* show;
        bool metrics;
        size_t lines;
    };
    // The type list accepts commas as well as spaces. Metric lines need both the type and the
    // metrics switch, hence 0 and then 74 lines, and all three types together give 46 + 32 + 74 =
    // 152.
    const row rows[] = {{"", false, 0}, {"counter,statistic", false, 46 + 32}, {"metric", false, 0},
                        {"metric", true, 74}, {"counter statistic metric", true, 152}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.show);
        pm().set_string(rure::rure_param::statistics_show_type, r.show);
        pm().set_bool(rure::rure_param::metrics_use, r.metrics);
        rure::rure_solver s;
        s.init();
        const std::string log = capture([&] { s.stats.print_statistics(true); });
        EXPECT_EQ(count_of(log, "[counter]") + count_of(log, "[statistic]") + count_of(log, "[metric]"), r.lines);
        if (r.lines == 152) {
            EXPECT_LT(log.find("weakened"), log.find("common "));
        }
    }
    rure::rure_solver s;
    s.init();
    s.stats.set_check_overflow(true);
    // This value is 2^64 - 11. One increment reaches 2^64 - 10, the highest value the check lets
    // through; the next is refused, leaves the counter as it was and logs the limit as the signed
    // number -10.
    s.stats.set(rure::stat_id::conflicts, 18446744073709551605ull);
    s.stats.inc(rure::stat_id::conflicts);
    EXPECT_EQ(s.stats.get(rure::stat_id::conflicts), 18446744073709551606ull);
    std::string log = capture([&] { s.stats.inc(rure::stat_id::conflicts); });
    EXPECT_EQ(s.stats.get(rure::stat_id::conflicts), 18446744073709551606ull);
    EXPECT_TRUE(contains(log, "Overflow max statistic value = <-10>: name = <conflicts>(30)"));
    log = capture([&] { s.stats.dec(rure::stat_id::units); });
    EXPECT_TRUE(contains(log, "Overflow min statistic value = <0>: name = <units>(129)"));
    EXPECT_EQ(s.stats.get(rure::stat_id::units), 0u);
    // Going down to exactly 0 is allowed; only a step below it is refused.
    s.stats.add(rure::stat_id::units, 5);
    s.stats.sub(rure::stat_id::units, 5);
    EXPECT_EQ(s.stats.get(rure::stat_id::units), 0u);
    // Outside debug mode values wrap without a line.
    s.stats.set_check_overflow(false);
    log = capture([&] { s.stats.dec(rure::stat_id::units); });
    EXPECT_EQ(s.stats.get(rure::stat_id::units), ~uint64_t(0));
    EXPECT_FALSE(contains(log, "Overflow"));
    // A figure outside the table: 5 of 20 is 25 %.
    log = capture([&] { s.stats.print_stat_param("proof_lines", 5, 20, "%", "added"); });
    EXPECT_TRUE(contains(log, "proof_lines             :          5          25 %            added [counter]"));
}

TEST_F(state, profiler_runs_only_modules_within_the_level) {
    rure::profile_system p;
    p.set_level(1);
    EXPECT_TRUE(p.start_module(rure::kis_profile_module::search));
    EXPECT_FALSE(p.start_module(rure::kis_profile_module::focused));  // level 2
    // A refused start must leave no running timer behind, or a later stop would count time for it.
    EXPECT_FALSE(p.data(rure::kis_profile_module::focused).running);
    const std::string log = capture([&] { EXPECT_FALSE(p.start_module(rure::kis_profile_module::search)); });
    EXPECT_TRUE(contains(log, "Such profiling <search>(22) is already started (active)."));
    EXPECT_TRUE(p.stop_module(rure::kis_profile_module::search));
    const std::string log2 = capture([&] { EXPECT_FALSE(p.stop_module(rure::kis_profile_module::search)); });
    EXPECT_TRUE(contains(log2, "Such profiling <search>(22) has not been started (not active)."));
    // The probe timer was never started, so there is nothing to stop and the elapsed time is 0.
    EXPECT_EQ(p.stop_simplifier_and_resume_search(rure::kis_profile_module::probe, false), 0.0);
    rure::profile_system off;
    // A profiler whose level was never set refuses even the total timer.
    EXPECT_FALSE(off.start_module(rure::kis_profile_module::total));
    EXPECT_EQ(off.stop_simplifier_and_resume_search(rure::kis_profile_module::probe, true), 0.0);
    EXPECT_FALSE(off.data(rure::kis_profile_module::none).running);
}

TEST_F(state, elimination_and_probing_time_is_profiled_apart_from_search_and_credited_to_the_mode) {
    using P = rure::rure_param;
    using M = rure::kis_profile_module;
    pm().set_int64(P::profile_level, 2);
    pm().set_bool(P::quiet_mode_use, true);
    // Zero initial intervals and short later ones make elimination and probing run early enough to
    // happen on this small formula.
    pm().set_int64(P::eliminate_init_interval, 0);
    pm().set_int64(P::eliminate_interval, 10);
    pm().set_int64(P::probe_init_interval, 0);
    pm().set_int64(P::probe_interval, 10);
    pm().set_bool(P::walk_initially_use, false);
    pm().set_bool(P::warm_up_use, false);
    const int n = 60;
    // A planted solution guarantees that the formula is satisfiable, so the expected answer 10
    // needs no brute force over 60 variables.
    std::vector<bool> planted;
    const cnf f = dade_test::planted_ksat(n, static_cast<int>(4.2 * n), 3, 17, planted);
    auto s = make_solver();
    expect_answer(*s, f, n, 10);
    // Without at least one pass of each kind, the timing checks below would have nothing to
    // measure.
    ASSERT_GT(s->stats.get(rure::stat_id::eliminations), 0u);
    ASSERT_GT(s->stats.get(rure::stat_id::probings), 0u);
    const double total = s->get_total_time();
    const auto seconds = [&](M m) { return s->profiles.data(m).total; };
    EXPECT_GT(seconds(M::eliminate), 0.0);
    EXPECT_GT(seconds(M::probe), 0.0);
    EXPECT_GT(seconds(M::search), 0.0);
    // The simplifier's timer covers both passes; search stops while it runs, so the two are apart.
    EXPECT_GE(seconds(M::simplify) + 1e-6, seconds(M::eliminate) + seconds(M::probe));
    EXPECT_LE(seconds(M::search) + seconds(M::simplify), total + 1e-6);
    EXPECT_FALSE(s->profiles.data(M::simplify).running);
    // Every pass ran inside the search mode, which is credited the simplifier's whole microseconds.
    const double credited = double(s->mode_accumulated_time) / 1e6;
    // The credit is counted in whole microseconds, so rounding can only make it smaller than the
    // measured time.
    EXPECT_LE(credited, seconds(M::simplify) + 1e-6);
    // Used to bound the rounding loss: with 10 passes the credit may fall short by at most 2 * 11
    // = 22 microseconds.
    const uint64_t passes = s->stats.get(rure::stat_id::eliminations) + s->stats.get(rure::stat_id::probings) +
                            s->stats.get(rure::stat_id::walks);
    // Each bracket drops under a microsecond at each of its two clock reads; the simplifier's own
    // bracket may add one more.
    EXPECT_GE(credited + 2e-6 * double(passes + 1), seconds(M::simplify));
    EXPECT_GE(s->get_total_time(), total);
    // With profiling off nothing is timed or credited.
    pm().set_int64(P::profile_level, 0);
    auto off = make_solver();
    expect_answer(*off, f, n, 10);
    EXPECT_EQ(off->get_total_time(), 0.0);
    EXPECT_EQ(off->mode_accumulated_time, 0u);
}

TEST_F(state, parameter_table_rows_types_clamping_and_second_registration) {
    int bools = 0, ints = 0, doubles = 0, strings = 0;
    // The ids run without gaps from 2001 to 2114, which is 114 parameters, and the four type
    // counts below add up to that: 43 + 68 + 1 + 2. A new parameter means changing the range and
    // one of the counts.
    for (zt::store::param id = 2001; id <= 2114; ++id) {
        const zt::store::param_desc& d = pm().get_param_desc(id);
        ASSERT_EQ(d.name.rfind("rure.", 0), 0u) << id;
        bools += d.type == zt::store::value_type::vt_bool;
        ints += d.type == zt::store::value_type::vt_int;
        doubles += d.type == zt::store::value_type::vt_double;
        strings += d.type == zt::store::value_type::vt_string;
    }
    EXPECT_EQ(bools, 43);
    EXPECT_EQ(ints, 68);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(strings, 2);
    EXPECT_EQ(pm().get_string(rure::rure_param::configuration), "none");
    EXPECT_EQ(pm().get_param_desc(rure::rure_param::metrics_use).description, "Usign metrics for statistics");
    EXPECT_DOUBLE_EQ(pm().get_double(rure::rure_param::search_time_limit), 86400.0);
    const std::string log = capture([&] {
        // A value out of range is clamped to the maximum 100 and still reported as set, while a
        // value of the wrong type is rejected and changes nothing.
        EXPECT_TRUE(pm().set_int64(rure::rure_param::tier1, 500));
        EXPECT_FALSE(pm().set_bool(rure::rure_param::tier1, true));
    });
    EXPECT_EQ(pm().get_int64(rure::rure_param::tier1), 100);
    EXPECT_TRUE(contains(log, "is greater than maximum <100>"));
    const std::string again = capture([&] { rure::rure_param::init_map(pm()); });
    EXPECT_EQ(count_of(again, "already exists in map"), 0u);  // the same table again is no conflict
    // Registering again must not put the default back over a value that was already set.
    EXPECT_EQ(pm().get_int64(rure::rure_param::tier1), 100);
}

} // namespace
