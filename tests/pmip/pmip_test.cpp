// Parallel MIP records, the node presolve unit, nodes and the tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "engines/lp/pmip/mip_node.h"
#include "engines/lp/pmip/mip_tree.h"
#include "engines/lp/pmip/pm_scheduler.h"
#include "engines/lp/pmip/pmip_lock.h"
#include "engines/lp/pmip/presolve_unit.h"
#include "engines/lp/pmip/root_worker.h"
#include "engines/lp/vevo_wrapper.h"
#include "pmip_test_env.h"
#include "tree_fixture.h"

namespace {

using namespace zt::keld::pmip;
const double inf = std::numeric_limits<double>::infinity();

TEST(pmip_records, limits_statuses_and_keys) {
    work_limits l;
    EXPECT_EQ(l.thread_count, 8u);
    EXPECT_EQ(l.time_limit, 600.0);
    EXPECT_EQ(l.node_limit, 10000000u);
    EXPECT_EQ(l.iteration_limit, 1000000000u);
    EXPECT_EQ(l.total_iteration_limit, 100000000000ull);
    EXPECT_STREQ(node_status_to_string(node_status::branched_running), "branched_running");
    // Casting 6 makes a value past the known statuses, so this covers the fallback text; a numeric
    // status never yields a null or a neighbour's name.
    EXPECT_STREQ(node_status_to_string(static_cast<node_status>(6)), "unknown");

    mip_node_select_waiting w;
    const set_key a{1, 10, 3, 2, 0}, b{2, 10, 3, 2, 0}, c{3, 12, 1, 1, 0};
    EXPECT_TRUE(w(a, b));  // equal counts: smaller id first
    EXPECT_TRUE(w(c, a));  // more cells first
    EXPECT_FALSE(w(a, set_key{1, 99, 9, 9, 0})); // the same id orders nothing
    mip_node_select_running r;
    // fast trails slow in the second field, 5000 to 8000, and leads in the last, 50 to 40, so an
    // order by the second field, larger first, would fail the check below.
    const set_key fast{5, 5000, 1, 1, 50}, slow{6, 8000, 1, 1, 40};
    EXPECT_TRUE(r(fast, slow));
    // A key whose last field is NaN must compare false from both sides: neither key goes before
    // the other.
    EXPECT_FALSE(r(set_key{7, 1, 1, 1, NAN}, slow));
    EXPECT_FALSE(r(slow, set_key{7, 1, 1, 1, NAN}));
}

// Each row gives a column's bounds, the value to split at and the children's facing bounds. A
// finite range is halved (0..0.4 at 0.2), but -5..3 splits at 0, not at its midpoint -1. With one
// infinite side the split lies 10000 from the finite bound (2 gives 10002, -3 gives -10003), and
// with two it is 0. An integral column split at 0.5 gives a left child ending at 0 and a right one
// starting at 1; a whole split value such as 1 stays in both children.
TEST(pmip_node, split_rules) {
    const struct {
        double lo, up;
        bool integral;
        double v, left_up, right_lo;
        bool first_pass;
    } table[] = {{0, 1, true, 0.5, 0, 1, true},      {0, 1, false, 0.5, 0.5, 0.5, true},
                 {-5, 3, true, 0, 0, 0, true},       {0, 2, true, 1, 1, 1, true},
                 {2, inf, true, 10002, 10002, 10002, false}, {-inf, -3, true, -10003, -10003, -10003, false},
                 {-inf, inf, true, 0, 0, 0, false},  {0, 0.4, false, 0.2, 0.2, 0.2, false}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.lo);
        EXPECT_EQ(mip_node::is_first_pass_candidate(row.lo, row.up), row.first_pass);
        const double v = mip_node::split_value(row.lo, row.up);
        EXPECT_EQ(v, row.v);
        double left_up, right_lo;
        mip_node::child_bounds(v, row.integral, left_up, right_lo);
        EXPECT_EQ(left_up, row.left_up);
        EXPECT_EQ(right_lo, row.right_lo);
    }
}

TEST(pmip_tree, build_targets_and_branch_counts) {
    // The call takes one less than the thread count. The rows up to 128 threads agree with half of
    // that, rounded down (15 gives 7, 127 gives 63), and the later ones with a quarter (128 gives
    // 32, 255 gives 63), so the target falls between 128 and 129 threads.
    const std::pair<uint32_t, uint32_t> table[] = {{4, 1}, {16, 7}, {128, 63}, {129, 32}, {256, 63}};
    for (const auto& [threads, target] : table) EXPECT_EQ(mip_tree::build_target(threads - 1), target) << threads;
    pm_scheduler s;
    s.set_var_branch_in_solved("x", 1);
    // 1 - 2 would pass below zero: the update returns false, and the count then reads 0 rather
    // than staying at 1 or wrapping round.
    EXPECT_FALSE(s.update_var_branch_in_solved("x", -2));
    EXPECT_EQ(s.get_var_branch_in_solved("x"), 0u);
    EXPECT_FALSE(s.update_var_branch_in_solved("absent", 1));
    EXPECT_EQ(s.get_var_branch_in_solved("absent"), 0u);
}

// Presolve then postsolve of the reduced optimum reproduces the pre-model's optimum.
TEST(pmip_presolve, reduced_optimum_postsolves_to_the_optimum) {
    lp_test::env env;
    std::mt19937 rng(3);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // Ten rounds give 3 to 10 columns of at most four values each, so brute_optimum walks no
        // more than 4^10, about a million, points.
        pmip_test::mip p = pmip_test::random_mip(rng, 3 + round % 8, 3);
        // Sense and costs must both change before model_of reads p; brute_optimum reads the same p
        // later, so the two optima share one sign.
        p.maximize = false;
        for (double& c : p.cost) c = -c; // minimise the negated value
        auto m = pmip_test::model_of(p);
        presolve_unit unit;
        ASSERT_TRUE(unit.init_pre_model(*m, "unit"));
        ASSERT_TRUE(unit.run_presolve());
        // Always finite: random_mip draws right sides of at least 3, so the all-zero point meets
        // every row.
        const double opt = pmip_test::brute_optimum(p);
        double obj = 0;
        if (unit.check_presolve_optimal()) {
            unit.run_postsolve_ex(obj); // a MIP postsolve reports a warning status: its model status is unknown
        } else {
            const zt::lp::lp_model& reduced = unit.get_reduced_model();
            if (reduced.is_empty()) continue; // columns without rows: solved as a pre-model elsewhere
            linhg::vevo_wrapper w;
            w.get_solver()->setOptionValue("output_flag", false);
            ASSERT_TRUE(w.do_solve(reduced));
            ASSERT_TRUE(w.is_optimal_incumbent());
            unit.run_postsolve(w.get_main_lp_solution(), obj);
        }
        EXPECT_NEAR(obj, opt, 1e-6);
        // The postsolved point has a value for each column of p, also when the reduced model has
        // fewer.
        EXPECT_EQ(unit.get_main_solution().get_x_size(), p.ub.size());
    }
    presolve_unit empty;
    const std::string out = env.lines([&] { EXPECT_FALSE(empty.init_pre_model(zt::lp::lp_model(), "x")); });
    EXPECT_NE(out.find("Input LP model for Presolving is empty!"), std::string::npos);
}

// Integer points of a model within its column limits that meet every row of its matrix.
std::set<std::vector<int>> points_of(const zt::lp::lp_model& m) {
    std::set<std::vector<int>> out;
    const auto& a = m.get_constraint_matrix();
    const size_t n = m.get_cols();
    std::vector<int> x(n);
    // Fixes column j and recurses; at j == n the rows are checked, and one broken row drops the
    // point. x is shared by all levels and needs no undo, since each level overwrites its own
    // entry before going deeper.
    std::function<void(size_t)> walk = [&](size_t j) {
        if (j == n) {
            for (uint64_t i = 0; i < m.get_rows(); ++i) {
                double lhs = 0;
                for (size_t k = 0; k < n; ++k) lhs += a.get(i, k) * x[k];
                if (lhs < m.get_left_border(i) - 1e-9 || lhs > m.get_right_border(i) + 1e-9) return;
            }
            out.insert(x);
            return;
        }
        // The limits must be finite and fit an int. The tolerance keeps a whole value that
        // rounding has moved slightly: a lower limit of 1.0000000001 still starts at 1, not 2.
        for (int v = int(std::ceil(m.get_lower_limit(j) - 1e-9)); v <= int(std::floor(m.get_upper_limit(j) + 1e-9)); ++v) {
            x[j] = v;
            walk(j + 1);
        }
    };
    walk(0);
    return out;
}

TEST(pmip_presolve, a_rowless_reduced_model_is_solved_from_the_pre_model) {
    lp_test::env env;
    pmip_test::mip p = pmip_test::random_mip(*std::make_unique<std::mt19937>(4), 4, 2);
    auto m = pmip_test::model_of(p);
    presolve_unit unit;
    ASSERT_TRUE(unit.init_pre_model(*m, "unit"));
    unit.use_pre_model_as_reduced();
    // Compares addresses: the reduced model has to be the pre-model itself, not an equal copy.
    EXPECT_EQ(&unit.get_reduced_model(), &unit.get_pre_model());
    zt::lp::lp_solution s;
    // All ones lies within the column bounds, as random_mip draws them from 1 to 3, but it may
    // break a row; only the objective and the size are checked here.
    s.set_full_x(zt::math::vec_t<double>(p.ub.size(), 1.0));
    double obj = 0;
    EXPECT_TRUE(unit.run_postsolve(s, obj));
    double want = 0;
    for (double c : p.cost) want += c; // the objective of the all-ones point, in the model's own terms
    EXPECT_NEAR(obj, want, 1e-9);
    EXPECT_EQ(unit.get_main_solution().get_x_size(), p.ub.size());
}

#ifndef NDEBUG
TEST(pmip_lock_order_death, taking_a_lower_ranked_lock_inside_a_higher_one_aborts) {
    // This style runs the death statement in a freshly started process instead of going on from a
    // bare fork, which matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::mutex tree_m, scheduler_m;
    // The statement runs in the child process, so the parent's two mutexes are still free for the
    // locks taken below.
    EXPECT_DEATH(
        {
            ranked_lock inner(tree_m, lock_rank::tree);
            ranked_lock outer(scheduler_m, lock_rank::scheduler);
        },
        "lock order");
    ranked_lock first(scheduler_m, lock_rank::scheduler);
    ranked_lock second(tree_m, lock_rank::tree); // the right order passes
}
#endif

using pmip_test::tree_fixture;

TEST(pmip_tree, children_cover_the_parent_points) {
    lp_test::env env;
    std::mt19937 rng(5);
    // Counts the rounds that reached the checks; without it the test would pass even if presolve
    // settled every root.
    int split_rounds = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        pmip_test::mip p = pmip_test::random_mip(rng, 4 + round % 5, 4);
        tree_fixture f(p, 4);
        f.s.tree.build_init_nodes(f.s.run_timer);
        if (f.s.tree.get_build_state() != build_state::built) continue; // presolve settled the root
        std::shared_ptr<mip_node> root = f.s.get_node(0);
        ASSERT_TRUE(root);
        std::shared_ptr<mip_node> l = f.s.get_node(root->left_id), r = f.s.get_node(root->right_id);
        ASSERT_TRUE(l && r);
        ++split_rounds;
        // Each child's pre-model narrows one column of the root's model; their points together
        // are the root's points (its model is the root's reduced model).
        const zt::lp::lp_model& lm = l->get_presolve().get_pre_model();
        const zt::lp::lp_model& rm = r->get_presolve().get_pre_model();
        const zt::lp::lp_model& pm = root->get_presolve().get_reduced_model();
        ASSERT_EQ(lm.get_cols(), pm.get_cols());
        size_t narrowed = 0;
        for (uint64_t j = 0; j < pm.get_cols(); ++j) {
            const bool l_diff = lm.get_lower_limit(j) != pm.get_lower_limit(j) || lm.get_upper_limit(j) != pm.get_upper_limit(j);
            const bool r_diff = rm.get_lower_limit(j) != pm.get_lower_limit(j) || rm.get_upper_limit(j) != pm.get_upper_limit(j);
            if (l_diff || r_diff) {
                ++narrowed;
                EXPECT_EQ(lm.get_lower_limit(j), pm.get_lower_limit(j));
                EXPECT_EQ(rm.get_upper_limit(j), pm.get_upper_limit(j));
                // With the next line this holds the right child's lower limit between 0 and 1
                // above the left's upper: 1 for a split of 0..1 into 0 and 1, 0 when 0..2 splits
                // at 1 and both children keep that value.
                EXPECT_LE(lm.get_upper_limit(j) + 1, rm.get_lower_limit(j) + 1 + 1e-9); // integral split: no gap
                EXPECT_GE(lm.get_upper_limit(j) + 1, rm.get_lower_limit(j) - 1e-9);
            }
        }
        EXPECT_EQ(narrowed, 1u);
        // A set, so a point that lies in both children counts once.
        std::set<std::vector<int>> both = points_of(lm);
        const std::set<std::vector<int>> right_points = points_of(rm);
        both.insert(right_points.begin(), right_points.end());
        EXPECT_EQ(both, points_of(pm));
        // Hand-out: with 3 node workers the tree offers its waiting nodes.
        zt::zt_vector<unsigned long> ids;
        if (f.s.tree.waiting_count() > 0) {
            ASSERT_TRUE(f.s.tree.get_init_nodes_to_run(ids));
            EXPECT_LE(ids.size(), 3u);
            // Handing a node out also moves it to running, before any worker has reported on it.
            for (unsigned long id : ids) EXPECT_EQ(f.s.get_node(id)->status, node_status::running);
        }
    }
    EXPECT_GT(split_rounds, 0);
}

TEST(pmip_tree, an_infeasible_root_ends_the_build_failed) {
    lp_test::env env;
    pmip_test::mip p;
    p.ub = {1, 1};
    p.rows = {{-1, -1}};
    // The row is stored as -x - y <= -3, while the smallest left side is -2, so no point meets it.
    p.rhs = {-3}; // x + y >= 3 over binaries
    p.cost = {1, 1};
    tree_fixture f(p, 4);
    const std::string out = env.lines([&] { f.s.tree.build_init_nodes(f.s.run_timer); });
    EXPECT_EQ(f.s.tree.get_build_state(), build_state::failed);
    EXPECT_NE(out.find("Unable to build root node"), std::string::npos);
    // A failed build must still end the tree with a result, or a caller waiting for the end would
    // wait on.
    EXPECT_TRUE(f.s.tree.is_end());
    EXPECT_TRUE(f.s.tree.is_infeasible());
}

TEST(pmip_tree, status_moves) {
    lp_test::env env;
    std::mt19937 rng(9);
    tree_fixture f(pmip_test::random_mip(rng, 6, 3), 4);
    size_t id = 0;
    std::shared_ptr<mip_node> n = f.s.create_new_mip_node(id);
    n->init(no_index, inf);
    std::string out = env.lines([&] { f.s.tree.change_node_status(id, node_status::new_node); });
    EXPECT_EQ(out, ""); // same status: nothing
    f.s.tree.change_node_status(id, node_status::end);
    // Leaving end is reported but not refused: the message appears and the new status is still
    // set.
    out = env.lines([&] { f.s.tree.change_node_status(id, node_status::branched_waiting); });
    EXPECT_NE(out.find("status update previous status is <end>!"), std::string::npos);
    EXPECT_EQ(n->status, node_status::branched_waiting);
    EXPECT_TRUE(f.s.tree.update_best_node(5.0, id));
    // A tie does not replace the best node, and neither does NaN, so the id recorded with the
    // first 5.0 stays.
    EXPECT_FALSE(f.s.tree.update_best_node(5.0, id + 1));
    EXPECT_FALSE(f.s.tree.update_best_node(NAN, id + 1));
    EXPECT_EQ(f.s.tree.get_best_node_id(), id);
}

} // namespace
