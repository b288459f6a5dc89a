// The RURE engine through the application frame: answers under every preset checked against the
// clauses, the race of several instances, verification of models, the time limit and the witness.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/base_factory.h"
#include "engines/rure/engine/rure_algorithm.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"
#include "tests/app/app_test_support.h"
#include "tests/rure/rure_test_support.h"
#include "tests/rure_engine/frame_support.h"

using app_test::scratch_dir;
using rure_test::cnf;
using rure_frame_test::model_of;
using rure_frame_test::outcome;
using rure_frame_test::run_frame;
using rure_frame_test::storage_of;
using zt::algorithm_type;

namespace {

// Writes the list as DIMACS text with a comment line in front and a header whose clause count is
// the size of the list, so a reader has no mismatch to warn about. An empty clause becomes a line
// with only its 0. vars must be at least the largest variable used, or the header would understate
// it.
std::string dimacs_text(const cnf& f, int vars) {
    std::string t = "c generated\np cnf " + std::to_string(vars) + " " + std::to_string(f.size()) + "\n";
    for (const auto& c : f) {
        for (const int l : c) t += std::to_string(l) + " ";
        t += "0\n";
    }
    return t;
}

// Each clause {-v, v + 1} says that v implies v + 1, and the closing unit {1} then forces all n
// variables to true, the only model. With equivalence the reverse implications are added without
// changing that model: chain(30, false) has 30 clauses, chain(30, true) has 59.
cnf chain(int n, bool equivalence) {
    cnf f;
    for (int v = 1; v < n; ++v) {
        f.push_back({-v, v + 1});
        if (equivalence) f.push_back({v, -(v + 1)});
    }
    f.push_back({1});
    return f;
}

} // namespace

TEST(rure_frame, answers_under_every_preset_checked_against_the_clauses) {
    struct instance {
        std::string name;
        cnf f;
        int vars;
        int expected;  // 0: brute force decides
    };
    std::vector<instance> items;
    // 86 clauses on 20 variables are 4.3 per variable, near the threshold where random 3-SAT may
    // go either way, so the answer is left to brute force.
    for (uint32_t seed = 1; seed <= 4; ++seed)
        items.push_back({"random 3-SAT " + std::to_string(seed), rure_test::random_ksat(20, 86, 3, seed), 20, 0});
    items.push_back({"pigeonhole 5->4", rure_test::pigeonhole(5), 20, 20});
    items.push_back({"implication chain", chain(30, false), 30, 10});
    items.push_back({"equivalence chain", chain(30, true), 30, 10});
    // In the storage the empty clause is a 0 directly after the 0 of {1, 2}; it makes the formula
    // unsatisfiable.
    items.push_back({"empty clause", {{1, 2}, {}}, 2, 20});
    // No literal reaches the storage, but the variable count of 4 is set. This is a satisfiable
    // formula, unlike the storage with neither, which ends with 101 in the next test.
    items.push_back({"variables without clauses", {}, 4, 10});
    for (auto& it : items) {
        if (it.expected == 0) it.expected = rure_test::brute_force_sat(it.f, it.vars) ? 10 : 20;
    }
    scratch_dir dir;
    // Each preset name with each start mode; the instances take turns (every one runs at least
    // once), since each run waits for at least one poll of the race.
    const char* presets[] = {"none", "default", "basic", "plain", "sat", "unsat", "BASIC", "Sat"};
    size_t next = 0;
    for (const char* preset : presets) {
        for (const char* stable : {"0", "2"}) {
            // 8 presets with 2 start modes make 16 runs over 9 items, so the first seven run
            // twice. As 9 is odd, the second run of an item gets the other start mode: item 0 runs
            // with "none" and 0, then with "sat" and 2. An even number of items would tie each
            // item to one mode.
            const instance& it = items[next++ % items.size()];
            SCOPED_TRACE(testing::Message() << it.name << " preset " << preset << " stable " << stable);
            const outcome o = run_frame({{"rure.configuration", preset}, {"rure.stable_mode", stable}},
                                        storage_of(it.f, it.vars));
            ASSERT_EQ(o.status, it.expected) << o.console;
            EXPECT_EQ(o.instances_left, 0u);
            // This also covers "BASIC" and "Sat": preset names must be accepted whatever their
            // case.
            EXPECT_FALSE(rure_test::contains(o.console, "Unknown configuration mode"));
            if (it.expected == 10) {
                ASSERT_TRUE(o.witness);
                EXPECT_TRUE(rure_test::satisfies(model_of(o.witness), it.f));
            } else {
                rure_frame_test::expect_record_without_model(o.witness, o.status);
            }
        }
    }
}

TEST(rure_frame, inputs_that_hold_nothing_or_cannot_be_read) {
    scratch_dir dir;
    auto empty = std::make_shared<zt::sat::cnf_storage>();
    const outcome o = run_frame({}, empty);
    EXPECT_EQ(o.status, 101);
    EXPECT_TRUE(rure_test::contains(o.console, "CNF storage is empty. (101)"));
    // A storage filled without header counts is solved from its contents.
    auto headerless = std::make_shared<zt::sat::cnf_storage>();
    // The clause {2} forces 2, and {1, -2} then forces 1. The model is unique, which is why it can
    // be compared literally below.
    for (const int l : {1, -2, 0, 2, 0}) headerless->add_int(l);
    const outcome h = run_frame({}, headerless);
    EXPECT_EQ(h.status, 10) << h.console;
    EXPECT_EQ(model_of(h.witness), (std::vector<int>{1, 2}));
    // An unterminated last clause is closed.
    auto open_end = std::make_shared<zt::sat::cnf_storage>();
    for (const int l : {1, 0, -1}) open_end->add_int(l);
    // Closing the last clause gives {1} and {-1}, a contradiction. If the open clause were
    // dropped, the answer would be 10.
    EXPECT_EQ(run_frame({}, open_end).status, 20);
    const std::string file = dir.path() + "/zero.cnf";
    // A header that declares nothing is still a formula, the empty one, and so satisfiable with
    // either reader.
    app_test::write_file(file, "p cnf 0 0\n");
    for (const char* own : {"true", "false"}) {
        const outcome z = run_frame({{"rure.univ_cnf_parser_use", own}}, nullptr, file);
        EXPECT_EQ(z.status, 10) << z.console;
    }
    const outcome missing = run_frame({}, nullptr, dir.path() + "/missing.cnf");
    EXPECT_EQ(missing.status, 101);
}

TEST(rure_frame, files_through_both_readers) {
    scratch_dir dir;
    const cnf f = rure_test::random_ksat(20, 80, 3, 11);
    const std::string file = dir.path() + "/r.cnf";
    app_test::write_file(file, dimacs_text(f, 20));
    // The expected answer comes from the clause list and not from a reader, so both readers cannot
    // agree on a wrong answer unnoticed.
    const int expected = rure_test::brute_force_sat(f, 20) ? 10 : 20;
    for (const char* own : {"true", "false"}) {
        SCOPED_TRACE(own);
        const outcome o = run_frame({{"rure.univ_cnf_parser_use", own}}, nullptr, file);
        ASSERT_EQ(o.status, expected) << o.console;
        if (expected == 10) {
            EXPECT_TRUE(rure_test::satisfies(model_of(o.witness), f));
        }
    }
}

TEST(rure_frame, witness_lines_binary_format_and_witness_file) {
    scratch_dir dir;
    cnf f;
    // One unit clause per variable, negative for multiples of 3, leaves exactly one model of 250
    // literals with both signs.
    for (int v = 1; v <= 250; ++v) f.push_back({v % 3 == 0 ? -v : v});
    const outcome o = run_frame({{"rure.witness_output", "true"}, {"rure.witness_in_file", "true"}}, storage_of(f, 250));
    ASSERT_EQ(o.status, 10) << o.console;
    EXPECT_TRUE(rure_test::satisfies(model_of(o.witness), f));
    std::vector<size_t> counts;
    // The log prefix ends with "]", so this finds the value lines; the 4 skipped below is the
    // length of "] v ".
    for (size_t at = o.console.find("] v "); at != std::string::npos; at = o.console.find("] v ", at + 1)) {
        const size_t end = o.console.find('\n', at);
        const std::string line = o.console.substr(at + 4, end - at - 4);
        size_t n = 0;
        // A token is counted at its first character, one that is no blank and stands at the start
        // or after a blank, so repeated blanks do not matter.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] != ' ' && (i == 0 || line[i - 1] == ' ')) ++n;
        counts.push_back(n);
    }
    // 250 literals and the closing 0 are 251 tokens, split into lines of at most 100.
    EXPECT_EQ(counts, (std::vector<size_t>{100, 100, 51}));  // the last line ends with "0"
    EXPECT_TRUE(rure_test::contains(o.console, "s SATISFIABLE"));
    const auto files = dir.files_ending(".wd");
    ASSERT_EQ(files.size(), 1u);
    // "stream" is the model name that storage_of gives the storage.
    EXPECT_TRUE(rure_test::contains(files[0], "_(rure)_stream.wd"));
    const outcome b = run_frame({{"rure.witness_output", "true"}, {"rure.witness_binary_format", "true"}}, storage_of(f, 250));
    const size_t at = b.console.find("] v ");
    // The test has to stop here if no value line exists: npos + 4 wraps round to 3, and the checks
    // below would read the start of the console instead.
    ASSERT_NE(at, std::string::npos);
    const std::string line = b.console.substr(at + 4, b.console.find('\n', at) - at - 4);
    EXPECT_EQ(line.size(), 100u);
    EXPECT_EQ(line.find_first_not_of("01"), std::string::npos) << line;
}

TEST(rure_frame, a_model_that_violates_a_clause_fails_the_check) {
    scratch_dir dir;
    // The factory is only initialised and never run; the solver below is made and driven directly,
    // so its values can be changed between solving and publishing.
    zt::base_factory factory;
    ASSERT_TRUE(factory.init(app_test::no_config({})));
    auto parser = std::make_shared<zt::sat::cnf_parser>();
    // The formula has two models, 1 and 3 true with 2 false, or the reverse. Flipping variable 1
    // breaks either one: the first then violates {1, 2}, the second {-1, 3}. The test thus does
    // not depend on which model is found.
    const cnf f = {{1, 2}, {-1, 3}, {-2, -3}};
    parser->set_storage(storage_of(f, 3));
    rure::rure_solver s;
    s.set_cnf_parser(parser);
    s.init();
    ASSERT_TRUE(s.init_input());
    ASSERT_EQ(s.zevodo_solve(), 10);
    EXPECT_TRUE(s.zevodo_check_satisfying_assignment());
    // Flip one value: some clause is now violated and named.
    const uint32_t lit = s.zevodo_import_literal(1);
    // Both literals of the variable are swapped, so they keep opposite values and only the model
    // is wrong.
    std::swap(s.values[lit], s.values[lit ^ 1u]);
    const std::string log = app_test::capture_console([&] { EXPECT_FALSE(s.zevodo_check_satisfying_assignment()); });
    EXPECT_TRUE(rure_test::contains(log, "Error: unsatisfied clause (index = <")) << log;
    // The run's end never publishes such a model: the instance's status becomes 101.
    const std::string end = app_test::capture_console([&] { s.publish_result(10); });
    // The call asked for 10, so the status shows that publishing checks the model again and
    // overrides the answer.
    EXPECT_EQ(s.status.load(), 101);
    EXPECT_TRUE(rure_test::contains(end, "Error: unsatisfied clause (index = <")) << end;
    EXPECT_TRUE(rure_test::contains(end, "exit code = 101 (ERROR)")) << end;
    // Restored, the same model is published as it stands.
    std::swap(s.values[lit], s.values[lit ^ 1u]);
    s.publish_result(10);
    EXPECT_EQ(s.status.load(), 10);
}

TEST(rure_frame, state_dump_only_after_an_unanswered_debug_run_at_debug_level) {
    scratch_dir dir;
    // 11 pigeons in 10 holes give 110 variables, the number looked for in the dump. Pigeonhole
    // formulas are known to be very hard for clause learning, so the run is expected to reach its
    // limit of one second.
    const cnf hard = rure_test::pigeonhole(11);
    const cnf sat = chain(30, false);
    const cnf unsat = rure_test::pigeonhole(5);
    struct row {
        const char* name;
        const cnf* f;
        bool debug;
        const char* level;
        int status;
        bool dump;
    };
    // The first row meets all three conditions for a dump: no answer, debug mode, and the debug
    // level on the console. Each other row drops just one of them.
    const row rows[] = {
        {"timed out, debug mode, debug lines", &hard, true, "debug", 102, true},
        {"timed out, no debug mode", &hard, false, "debug", 102, false},
        {"timed out, debug lines filtered", &hard, true, "info", 102, false},
        {"satisfiable", &sat, true, "debug", 10, false},
        {"unsatisfiable", &unsat, true, "debug", 20, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const outcome o = run_frame({{"rure.debug_mode_use", r.debug ? "true" : "false"},
                                     {"log_console_output_level", r.level},
                                     {"rure.search_time_limit", "1.0"}},
                                    storage_of(*r.f, static_cast<uint64_t>(rure_test::max_var(*r.f))));
        // Debug output can be long, so a failure shows only its first 3000 characters.
        ASSERT_EQ(o.status, r.status) << o.console.substr(0, 3000);
        EXPECT_EQ(rure_test::contains(o.console, "[section = dump]"), r.dump);
        EXPECT_EQ(rure_test::contains(o.console, "vars = 110, size = "), r.dump);
        if (!r.dump) continue;
        // The sections in their order: summary, imports, trail frames, values, and the dump comes
        // after the statistics and before the instance's end is seen by the poll.
        const size_t summary = o.console.find("vars = 110, size = ");
        const size_t import = o.console.find("     import[1] = ");
        const size_t frame = o.console.find("frame[0] ");
        const size_t value = o.console.find("     val[0] = ");
        const size_t exit_line = o.console.find("exit code = 102 (TIMEOUT)");
        const size_t end = o.console.find("finished (after abort) with result = 102");
        ASSERT_NE(summary, std::string::npos);
        // A missing exit line, import, frame or value is npos, the largest size_t, and fails the
        // comparison where it should be the smaller side.
        EXPECT_LT(exit_line, summary);
        EXPECT_LT(summary, import);
        EXPECT_LT(import, frame);
        EXPECT_LT(frame, value);
        EXPECT_LT(value, end);
        // One value line and one import line for each of the 110 variables, so a dump cut short is
        // noticed.
        EXPECT_EQ(rure_test::count_of(o.console, "     val["), 110u);
        EXPECT_EQ(rure_test::count_of(o.console, "     import["), 110u);
    }
}
