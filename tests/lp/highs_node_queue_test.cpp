// HiGHS's MIP node queue at any bound and estimate: every node put in is taken out once, by either
// order, whatever its lower bound and estimate (-inf, huge, +inf, NaN), and the queue's bounding
// prunes without corrupting its trees. An estimate of +inf, the queue's mark of a node linked as
// suboptimal, was linked as an open node and unlinked from the wrong tree, and the hybrid estimate
// tree then held a cycle its descent never left: a MIP of costs of -1e20 beside bounds of 2^53 ran
// past its time limit and a first stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "lp_data/HConst.h"
#include "mip/HighsNodeQueue.h"

namespace {

const double c_nan = std::numeric_limits<double>::quiet_NaN();
const double c_values[] = {-kHighsInf, -2e29, -1.0, 0.0, 5.0, 1e300, kHighsInf, c_nan};

// Puts in one node of every pair of a lower bound and an estimate of c_values, some twice, at depths
// 1 to 8, and returns how many went in.
int64_t fill(HighsNodeQueue& queue) {
    int64_t count = 0;
    for (int round = 0; round < 2; ++round)
        for (double lower : c_values)
            for (double estimate : c_values) {
                queue.emplaceNode({}, {}, lower, estimate, 1 + static_cast<int>(count % 8));
                ++count;
            }
    return count;
}

// Takes the nodes out until the queue is empty, by the hybrid estimate (order 0), by the best bound
// (1) or alternating (2), and returns how many came out; at most limit + 1, so a queue that keeps
// giving nodes ends the loop.
int64_t take_all(HighsNodeQueue& queue, int order, int64_t limit) {
    int64_t taken = 0;
    while (!queue.empty() && taken <= limit) {
        const bool best_bound = order == 1 || (order == 2 && taken % 2 == 1);
        if (best_bound)
            queue.popBestBoundNode();
        else
            queue.popBestNode();
        ++taken;
    }
    return taken;
}

}  // namespace

TEST(highs_node_queue, takes_every_node_out_once_at_any_bound_and_estimate) {
    // Each way of taking the nodes out: by the hybrid estimate, by the best bound, alternating.
    for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        HighsNodeQueue queue;
        queue.setNumCol(1);
        queue.setOptimalityLimit(kHighsInf);
        const int64_t count = fill(queue);
        EXPECT_EQ(queue.numNodes(), count);
        EXPECT_EQ(take_all(queue, order, count), count);
        EXPECT_EQ(queue.numNodes(), 0);
    }
}

TEST(highs_node_queue, bounds_nodes_of_any_estimate_and_takes_the_rest_out) {
    // An optimality limit below some bounds marks nodes suboptimal as they come in, and bounding at a
    // limit prunes those at or beyond it; the queue keeps count and gives every other node out.
    for (double limit : {-1.0, 0.0, 5.0, 1e300}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        HighsNodeQueue queue;
        queue.setNumCol(1);
        queue.setOptimalityLimit(limit);
        const int64_t count = fill(queue);
        queue.performBounding(limit);
        const int64_t left = queue.numActiveNodes();
        EXPECT_LE(left, count);
        EXPECT_EQ(take_all(queue, 2, count), left);
        EXPECT_EQ(queue.numActiveNodes(), 0);
    }
}
