// The partitioned MSU3 through the manager on the DADE unit: every graph kind and partition
// strategy against brute force on unweighted instances (also with independent blocks, a single
// partition, no soft clause or one), UNSAT hard parts, repeated runs and configuration errors.
#include <random>

#include "engines/zavi/alg_partmsu3.h"
#include "tests/zavi/zavi_run_support.h"

using namespace zavi_test;

namespace {

// Callers that add further settings use emplace, which leaves an existing key alone, so the three
// keys set here cannot be overridden that way.
zt::application::string_map part_params(int graph, int strategy) {
    return {{"zavi.zavi_algorithm_type", "4"},
            {"zavi.graph_type", std::to_string(graph)},
            {"zavi.partition_strategy", std::to_string(strategy)}};
}

// Independent random blocks over disjoint variables (the graphs fall apart into them), plus
// variables that only soft units mention.
instance blocks(std::mt19937& rng, int count, int vars_per_block, int isolated) {
    instance f;
    for (int b = 0; b < count; ++b) {
        instance part;
        // Redraws until the block's hard part is satisfiable. The blocks share no variables, so
        // one infeasible block would make the whole union infeasible.
        do part = random_instance(rng, vars_per_block, vars_per_block, 3, weights::unit, 3);
        while (brute_force_optimum(part) == c_infeasible);
        // The number of variables taken so far, read before f.vars grows below. For the second
        // block of four the shift is 4, so literal 3 becomes 7 and -2 becomes -6: the sign stays
        // and the ranges never overlap.
        const int shift = f.vars;
        const auto moved = [shift](clause c) {
            for (int& l : c) l += l > 0 ? shift : -shift;
            return c;
        };
        for (const auto& c : part.hard) f.hard.push_back(moved(c));
        for (const auto& [w, c] : part.soft) f.soft.emplace_back(w, moved(c));
        f.vars += vars_per_block;
    }
    // The comma operator keeps the increment inside the loop body, so each pass uses a fresh
    // variable. With 8 variables in use and isolated = 3, the units are -9, 10 and -11. Each can
    // be satisfied on its own, so they add nothing to the optimum.
    for (int i = 0; i < isolated; ++i) f.soft.emplace_back(1, clause{i % 2 ? f.vars + 1 : -(f.vars + 1)}), ++f.vars;
    return f;
}

// The name labels failures. The generator is passed by reference, so each draw advances it and
// reordering the shapes changes the instances of all later ones.
struct shape {
    const char* name;
    std::function<instance(std::mt19937&)> make;
};

const std::vector<shape>& shapes() {
    static const std::vector<shape> t = {
        {"random", [](std::mt19937& r) { return random_instance(r, 10, 12, 10, weights::unit, 3); }},
        {"empty hard set", [](std::mt19937& r) { return random_instance(r, 9, 0, 8, weights::unit, 3); }},
        {"dense hard part", [](std::mt19937& r) { return random_instance(r, 8, 26, 8, weights::unit, 3); }},
        {"long soft clauses", [](std::mt19937& r) { return random_instance(r, 12, 10, 6, weights::unit, 6); }},
        {"independent blocks", [](std::mt19937& r) { return blocks(r, 3, 4, 0); }},
        {"blocks and isolated variables", [](std::mt19937& r) { return blocks(r, 2, 4, 3); }},
        {"one soft clause", [](std::mt19937& r) {
             instance f = random_instance(r, 6, 8, 0, weights::unit, 3);
             // Mentions all six variables, whichever of them the random clauses happen to use.
             f.hard.push_back({1, 2, 3, 4, 5, 6});
             f.soft = {{1, clause{1, -2}}};
             return f;
         }},
        {"repeated and conflicting units", [](std::mt19937& r) {
             instance f = random_instance(r, 7, 6, 6, weights::unit, 2);
             // Variable 3 now costs at least 1 whatever its value: true violates the one negative
             // unit, false violates both positive ones.
             f.soft.emplace_back(1, clause{3});
             f.soft.emplace_back(1, clause{3});
             f.soft.emplace_back(1, clause{-3});
             return f;
         }},
    };
    return t;
}

// The search's log lines without their times, durations and memory figures.
std::string search_lines(const std::string& console) {
    std::string out;
    size_t at = 0;
    while (at < console.size()) {
        size_t end = console.find('\n', at);
        // A last line without a newline runs to the end of the text; the next start is then past
        // the end and the loop stops.
        if (end == std::string::npos) end = console.size();
        const std::string line = console.substr(at, end - at);
        at = end + 1;
        const size_t body = line.find("}|[zavi]");
        if (body == std::string::npos) continue;
        if (contains(line, "time") || contains(line, "duration") || contains(line, "RAM")) continue;
        // Keeps the text from the marker on, so a prefix that differs between runs cannot break
        // the comparison.
        out += line.substr(body) + "\n";
    }
    return out;
}

} // namespace

TEST(zavi_partmsu3, every_graph_and_strategy_against_brute_force) {
    app_test::scratch_dir dir;
    std::mt19937 rng(2024);
    for (const shape& s : shapes()) {
        for (int round = 0; round < 3; ++round) {
            // Drawn before the two inner loops, so all nine combinations of graph and strategy
            // solve the same formula.
            const instance f = s.make(rng);
            for (int graph = 0; graph <= 2; ++graph) {
                for (int strategy = 0; strategy <= 2; ++strategy) {
                    const std::string what = std::string(s.name) + " round " + std::to_string(round) + " graph " +
                                             std::to_string(graph) + " strategy " + std::to_string(strategy);
                    const outcome o = run_manager(part_params(graph, strategy), storage_of(f));
                    expect_optimum(f, o, what, false);
                    expect_dade_only(o, what);
                }
            }
        }
    }
}

TEST(zavi_partmsu3, unsat_hard_parts_and_repeated_runs) {
    app_test::scratch_dir dir;
    std::mt19937 rng(77);
    instance unsat = random_instance(rng, 6, 5, 5, weights::unit, 3);
    // These four clauses exclude all four assignments of variables 2 and 3, so the hard part is
    // unsatisfiable whatever the random clauses are.
    unsat.hard.push_back({2, 3});
    unsat.hard.push_back({2, -3});
    unsat.hard.push_back({-2, 3});
    unsat.hard.push_back({-2, -3});
    const instance f = blocks(rng, 3, 4, 2);
    for (int graph = 0; graph <= 2; ++graph) {
        for (int strategy = 0; strategy <= 2; ++strategy) {
            const std::string what = "graph " + std::to_string(graph) + " strategy " + std::to_string(strategy);
            const outcome u = run_manager(part_params(graph, strategy), storage_of(unsat));
            EXPECT_EQ(u.status, 20) << what << "\n" << u.console;
            const outcome a = run_manager(part_params(graph, strategy), storage_of(f));
            const outcome b = run_manager(part_params(graph, strategy), storage_of(f));
            expect_optimum(f, a, what, false);
            // Without this check, two empty extracts would pass the equality below.
            EXPECT_NE(search_lines(a.console).find("bound = "), std::string::npos) << what;
            EXPECT_EQ(search_lines(a.console), search_lines(b.console)) << what;
        }
    }
}

TEST(zavi_partmsu3, configuration_errors) {
    app_test::scratch_dir dir;
    std::mt19937 rng(5);
    instance weighted = random_instance(rng, 5, 3, 4, weights::random);
    // Guarantees a weight other than 1, even if every random weight came out as 1.
    weighted.soft.emplace_back(7, clause{1});
    outcome o = run_manager(part_params(2, 2), storage_of(weighted));
    EXPECT_EQ(o.status, 101);
    EXPECT_TRUE(contains(o.console, "Error: Currently algorithm MSU3 does not support weighted Max SAT instances."));
    EXPECT_EQ(answer_lines(o.console), std::vector<std::string>{"s ERROR"}) << o.console;
    // Without soft clauses the formula is unweighted: the hard part decides (cost 0 or UNSAT).
    instance no_soft = random_instance(rng, 5, 3, 0, weights::unit);
    no_soft.soft.clear();
    const auto declared = storage_of(no_soft);
    // The few hard clauses may not mention all five variables, so the count is set explicitly
    // before the run.
    declared->set_variable_count(5);
    o = run_manager(part_params(0, 1), declared);
    expect_optimum(no_soft, o, "no soft clauses", false);
    // Unit weights keep this run clear of the weighted-instance error checked above.
    const instance unweighted = random_instance(rng, 5, 3, 4, weights::unit);
    auto params = part_params(1, 0);
    params.emplace("zavi.cardinality_encoding", "2");
    o = run_manager(params, storage_of(unweighted));
    EXPECT_EQ(o.status, 101);
    EXPECT_TRUE(contains(o.console, "Error: Currently iterative encoding in PartMSU3 only supports the Totalizer encoding (2)"))
        << o.console;
    EXPECT_EQ(answer_lines(o.console), std::vector<std::string>{"s ERROR"}) << o.console;
}
