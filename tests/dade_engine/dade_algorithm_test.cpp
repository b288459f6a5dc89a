// The DADE engine through the application frame: storages and files with both readers, the
// answer and its witness, the faults of odd streams, WCNF input, time-out and the life cycle.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/base_factory.h"
#include "core/dispatcher.h"
#include "engines/dade/engine/dade_algorithm.h"
#include "engines/dade/gs_solver.h"
#include "model/cnf_storage.h"
#include "model/var_mapping.h"
#include "model/witness_data.h"
#include "model/witness_interpreter.h"
#include "tests/app/app_test_support.h"
#include "tests/dade/cnf_gen.h"
#include "tests/dade_engine/dade_engine_support.h"

using namespace dade_engine_test;
using app_test::count_of;
using app_test::scratch_dir;
using zt::algorithm_type;

namespace {

// What a run leaves behind. The initial values mean that the run did not take place: status stays
// -1 and witness stays null when init fails.
struct outcome {
    int status = -1;
    std::string console;
    std::shared_ptr<zt::wit::witness_data> witness;
    bool aborted = false;
};

// Copies the witness into plain signed literals that can be compared with a vector. A null witness
// gives an empty model.
std::vector<int> model_of(const std::shared_ptr<zt::wit::witness_data>& w) {
    if (!w) return {};
    return std::vector<int>(w->get_witness().begin(), w->get_witness().end());
}

// Clauses of a literal stream: split at each 0; literals after the last 0 form one more clause.
clauses clauses_of(const std::vector<int>& stream) {
    // One clause is open from the start, and each 0 opens the next. {1, 2, 0, -1} becomes (1 2)
    // and (-1), while {1, 0, 0, 3, 0} keeps an empty clause in the middle.
    clauses f(1);
    for (const int l : stream) {
        if (l == 0) f.emplace_back();
        else f.back().push_back(l);
    }
    // Drops the clause opened by the final 0, which received no literals. For an empty stream it
    // removes the initial one, so the result has no clauses.
    if (f.back().empty()) f.pop_back();
    return f;
}

// The clause count in the header comes from f, but vars is written as given, so a text can declare
// more variables than it uses.
std::string dimacs_text(const clauses& f, int vars) {
    std::string t = "c generated\np cnf " + std::to_string(vars) + " " + std::to_string(f.size()) + "\n";
    for (const auto& c : f) {
        for (const int l : c) t += std::to_string(l) + " ";
        t += "0\n";
    }
    return t;
}

// Feeds the stream unchanged, zeros included, to let tests build malformed inputs. The clause
// count is read back from the storage and so must be set after the loop. vars is independent of
// the literals and may be too small on purpose.
std::shared_ptr<zt::sat::cnf_storage> storage_of(const std::vector<int>& stream, uint64_t vars) {
    auto st = std::make_shared<zt::sat::cnf_storage>();
    for (const int l : stream) st->add_int(l);
    st->set_variable_count(vars);
    st->set_clause_count(st->get_received_clauses_count());
    st->set_model_name("stream");
    return st;
}

// One manager run with DADE enabled; `before` runs after init, just before the run.
outcome run_frame(zt::application::string_map params, const std::shared_ptr<zt::sat::cnf_storage>& storage,
                  const std::string& cnf_file, const std::function<void(zt::base_factory&)>& before = {}) {
    outcome r;
    // emplace keeps an existing entry, so a caller that passes its own value for this key wins.
    params.emplace("dade.algorithm_enable", "true");
    zt::base_factory factory;
    if (storage) factory.set_input_cnf_storage(storage);
    if (!cnf_file.empty()) factory.set_cnf_file(cnf_file);
    r.console = app_test::capture_console([&] {
        // Leaves the lambda alone; the outcome keeps its initial values together with the console
        // text captured so far.
        if (!factory.init(app_test::no_config(params))) return;
        if (before) before(factory);
        r.status = factory.run();
        // The results are collected while the factory is alive, because it is destroyed when this
        // function returns. The shared pointer keeps the witness valid for the caller.
        r.witness = factory.get_witness_data(algorithm_type::dade);
        auto handle = std::dynamic_pointer_cast<dade::dade_algorithm>(factory.get_algorithms().at(algorithm_type::dade));
        // The solver may not exist after a failed run, so aborted is read from it just when it is
        // there.
        if (handle && handle->get_impl()->get_solver()) r.aborted = handle->get_impl()->get_solver()->is_aborted();
    });
    return r;
}

} // namespace

TEST(dade_frame, storage_road_answers_checked_against_the_clauses) {
    std::vector<bool> planted;
    const clauses sat3 = dade_test::planted_ksat(40, 170, 3, 7, planted);
    std::vector<int> sat3_stream;
    for (const auto& c : sat3) {
        // Flattens the clauses into one stream with a 0 after each, the form that storage_of
        // expects.
        sat3_stream.insert(sat3_stream.end(), c.begin(), c.end());
        sat3_stream.push_back(0);
    }
    std::vector<int> php_stream;
    for (const auto& c : dade_test::pigeonhole(5)) {
        php_stream.insert(php_stream.end(), c.begin(), c.end());
        php_stream.push_back(0);
    }
    struct row {
        const char* name;
        std::vector<int> stream;
        uint64_t vars;
        int status;
        const char* line;  // nullptr: nothing particular
        uint64_t witness_vars;
    };
    // Status 10 means satisfiable, 20 unsatisfiable and 101 a failure. An empty clause makes the
    // answer 20 wherever it stands. Literals left open after the last zero count as a clause: {1,
    // 0, -1} is contradictory, {1, 2, 0, -1} is not. A literal beyond the declared count widens
    // the witness, so -3 with 2 declared variables gives 3.
    const std::vector<row> rows = {
        {"planted 3-SAT", sat3_stream, 40, 10, nullptr, 40},
        {"pigeonhole 5 into 4", php_stream, 20, 20, nullptr, 0},
        {"empty clause inside", {1, -2, 0, 0, 3, 0}, 3, 20, "Input CNF storage contents two zeros!", 0},
        {"lone zero first", {0, 1, 0}, 1, 20, "Input CNF storage contents two zeros!", 0},
        {"literals after the last zero, contradicting", {1, 0, -1}, 1, 20, "the literals after the last zero form a clause", 0},
        {"literals after the last zero", {1, 2, 0, -1}, 2, 10, "the literals after the last zero form a clause", 2},
        {"variables without clauses", {}, 3, 10, "Input CNF storage is empty: ", 3},
        {"literal beyond the declared count", {1, 0, -3, 0}, 2, 10, nullptr, 3},
        {"nothing at all", {}, 0, 101, "Failed to parse input CNF file <", 0},
    };
    scratch_dir dir;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const outcome o = run_frame({}, storage_of(r.stream, r.vars), "");
        EXPECT_EQ(o.status, r.status) << o.console;
        if (r.line != nullptr) {
            EXPECT_TRUE(contains(o.console, r.line)) << o.console;
        }
        if (r.status == 10) {
            ASSERT_NE(o.witness, nullptr);
            EXPECT_EQ(o.witness->get_variable_count(), r.witness_vars);
            // The clauses are split again from the raw stream, so the check does not depend on how
            // the storage read it.
            EXPECT_TRUE(satisfies(model_of(o.witness), clauses_of(r.stream)));
            EXPECT_EQ(o.witness->get_res_status(), zt::result_status::sat);
        }
        // A failed run has no answer to report, so the result section is expected for the other
        // statuses alone.
        if (r.status != 101) {
            EXPECT_TRUE(contains(o.console, "[SECTION = result]")) << o.console;
            EXPECT_TRUE(contains(o.console, std::string("DADE algorithm result = ") + std::to_string(r.status)));
        }
    }
}

TEST(dade_frame, file_road_with_both_readers) {
    std::vector<bool> planted;
    const clauses sat3 = dade_test::planted_ksat(30, 120, 3, 11, planted);
    struct row {
        const char* name;
        std::string text;  // empty: the file does not exist
        int status;
        clauses check;
        uint64_t witness_vars;
    };
    // The formula "p cnf 0 0" is a valid input and satisfiable, unlike the empty storage in the
    // test above, which fails with 101. The NUL row passes its length of 21 explicitly, because a
    // string built from the bare literal would end at the NUL. A witness_vars of 0 skips the
    // witness check.
    const std::vector<row> rows = {
        {"planted 3-SAT", dimacs_text(sat3, 30), 10, sat3, 30},
        {"pigeonhole", dimacs_text(dade_test::pigeonhole(5), 20), 20, {}, 0},
        {"empty formula", "p cnf 0 0\n", 10, {}, 0},
        {"more variables than used", "p cnf 5 1\n-4 0\n", 10, {{-4}}, 5},
        {"letter in a clause", "p cnf 2 1\n1 x 0\n", 101, {}, 0},
        {"byte 0xFF before a clause", "p cnf 1 2\n1 0\n\xff\n-1 0\n", 101, {}, 0},
        {"NUL byte in a clause", std::string("p cnf 1 2\n1 0\n-1 \0 0\n", 21), 101, {}, 0},
        {"number out of range", "p cnf 1 1\n99999999999 0\n", 101, {}, 0},
        {"missing file", "", 101, {}, 0},
    };
    scratch_dir dir;
    for (const char* universal : {"true", "false"}) {
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + " universal reader " + universal);
            const std::string file = dir.path() + "/" + std::string(r.name).substr(0, 5) + ".cnf";
            // Each row is run once per reader under the same file name, which is the first five
            // characters of its name. Removing the old file keeps the "missing file" row truly
            // missing. A new row needs a different five-character start or must accept sharing the
            // file.
            std::filesystem::remove(file);
            if (!r.text.empty()) app_test::write_file(file, r.text);
            const outcome o = run_frame({{"dade.univ_cnf_parser_use", universal}}, nullptr, file);
            EXPECT_EQ(o.status, r.status) << o.console;
            EXPECT_TRUE(contains(o.console, "[SECTION = parsing]"));
            EXPECT_TRUE(contains(o.console, "Parsing is finished. Parsing duration = "));
            if (r.status == 101) {
                EXPECT_TRUE(contains(o.console, "Parsing DIMACS file failed: <" + file + ">")) << o.console;
                // A missing file, and one whose NUL byte refuses the text as it is read, leave no storage.
                const bool unread = r.text.empty() || r.text.find('\0') != std::string::npos;
                const std::string last = unread ? "CNF storage is empty. (101)" : "Failed to parse input CNF file <" + file + ">. (101)";
                EXPECT_TRUE(contains(o.console, last)) << o.console;
                continue;
            }
            EXPECT_TRUE(contains(o.console, r.status == 10 ? "DADE algorithm result = 10 (SAT)" : "DADE algorithm result = 20 (UNSAT)"));
            EXPECT_TRUE(contains(o.console, "DADE solving total time = "));
            // The empty formula has no variables to look at, so its witness is left unchecked.
            if (r.status == 10 && r.witness_vars > 0) {
                ASSERT_NE(o.witness, nullptr);
                EXPECT_EQ(o.witness->get_variable_count(), r.witness_vars);
                EXPECT_TRUE(satisfies(model_of(o.witness), r.check));
            }
        }
    }
}

TEST(dade_frame, witness_lines_and_witness_file) {
    scratch_dir dir;
    const std::string file = dir.path() + "/small.cnf";
    // The units fix 1 and -2, and the last clause then forces 3. With a single model, the exact
    // witness lines can be compared.
    app_test::write_file(file, "p cnf 3 3\n1 0\n-2 0\n2 3 -1 0\n");
    const outcome o = run_frame({{"dade.witness_output", "true"}, {"dade.witness_in_file", "true"}}, nullptr, file);
    ASSERT_EQ(o.status, 10) << o.console;
    EXPECT_EQ(model_of(o.witness), (std::vector<int>{1, -2, 3}));
    EXPECT_TRUE(contains(o.console, "s SATISFIABLE")) << o.console;
    EXPECT_TRUE(contains(o.console, "v 1 -2 3")) << o.console;
    const auto files = dir.files_ending(".wd");
    // The witness goes into one file in the scratch directory, next to the CNF file.
    ASSERT_EQ(files.size(), 1u);
    const std::string text = app_test::read_file(files[0]);
    EXPECT_TRUE(contains(text, "s SATISFIABLE")) << text;
    EXPECT_TRUE(contains(text, "v 1 -2 3")) << text;

    // The same input without the two witness options must not print the answer line, which shows
    // that they control it.
    const outcome quiet = run_frame({}, nullptr, file);
    EXPECT_FALSE(contains(quiet.console, "s SATISFIABLE"));
}

TEST(dade_frame, the_answer_reaches_the_witness_interpreter) {
    scratch_dir dir;
    auto mapping = std::make_shared<zt::var_mapping>();
    mapping->add_var("x[0]", 1);
    mapping->add_var("x[1]", 2);
    auto interpreter = std::make_shared<zt::wit::witness_interpreter>();
    interpreter->set_var_mapping(mapping);
    // The tables are built from the mapping, so it has to be set first.
    interpreter->build_mapping_tables(true);
    // The interpreter is handed over through the hook, after init and before the run. The two
    // units fix x[0] to true and x[1] to false.
    const outcome o = run_frame({{"witness_interpreter_use", "true"}}, storage_of({1, 0, -2, 0}, 2), "",
                                [&](zt::base_factory& f) { f.set_witness_interpreter(interpreter); });
    EXPECT_EQ(o.status, 10);
    EXPECT_TRUE(contains(o.console, "Global witness interpreter uses SAT witness data (vars = 2; result = 10) from "
                                    "<dade>(1) algorithm (OK).")) << o.console;
    EXPECT_NE(interpreter->get_sat_var_values("x"), nullptr);
}

TEST(dade_frame, soft_clauses_are_ignored_with_one_warning) {
    scratch_dir dir;
    auto st = std::make_shared<zt::sat::wcnf_storage>();
    st->add_hard_clause({1});
    st->add_hard_clause({-1, 2});
    // The hard clauses force 1 and 2, so both soft clauses are violated by the one possible model.
    // If either were treated as hard, the answer would be 20 and not 10.
    st->add_soft_clause({-2}, 1.0);
    st->add_soft_clause({-1}, 2.0);
    st->set_variable_count(2);
    st->set_clause_count(4);
    const outcome o = run_frame({}, st, "");
    EXPECT_EQ(o.status, 10) << o.console;
    // One line for two soft clauses: the warning is given per input, not per clause.
    EXPECT_EQ(count_of(o.console, "DADE solver only solves CNF files! But input WCNF file: <"), 1u) << o.console;
    EXPECT_TRUE(satisfies(model_of(o.witness), {{1}, {-1, 2}}));

    const std::string file = dir.path() + "/w.wcnf";
    // The last header number is the top weight. The two clauses with weight 10 are hard, and the
    // one with weight 1 is soft, which repeats the case above through a file.
    app_test::write_file(file, "p wcnf 2 3 10\n10 1 0\n10 -1 2 0\n1 -2 0\n");
    const outcome f = run_frame({}, nullptr, file);
    EXPECT_EQ(f.status, 10) << f.console;
    EXPECT_TRUE(contains(f.console, "DADE solver only solves CNF files! But input WCNF file: <")) << f.console;
    EXPECT_TRUE(satisfies(model_of(f.witness), {{1}, {-1, 2}}));
}

TEST(dade_frame, global_timer_cut_off_gives_time_out) {
    scratch_dir dir;
    // The formula is trivial, so a time-out can come just from the timer. The hook runs after
    // init, and the sleep makes sure that the limit has passed before the run begins.
    const outcome o = run_frame({}, storage_of({1, 2, 0, -1, 0}, 2), "", [](zt::base_factory&) {
        auto timer = zt::global_root::s_instance.load()->dispatcher()->create_timer("global_timer");
        timer->start();
        timer->limit = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    EXPECT_EQ(o.status, 102) << o.console;
    EXPECT_TRUE(o.aborted);
    EXPECT_TRUE(contains(o.console, "DADE algorithm result = 102 (TIMEOUT)")) << o.console;
    // After a time-out a witness object still exists, but it covers no variables.
    EXPECT_EQ(o.witness->get_variable_count(), 0u);
}

TEST(dade_frame, disabled_engine_runs_nothing) {
    scratch_dir dir;
    zt::base_factory factory;
    factory.set_input_cnf_storage(storage_of({1, 0}, 1));
    std::string console = app_test::capture_console([&] {
        // Without the enabling parameter init still succeeds, and the run returns 0, which is none
        // of the answer codes.
        ASSERT_TRUE(factory.init(app_test::no_config()));
        EXPECT_FALSE(dade::dade_algorithm::is_enable());
        EXPECT_EQ(factory.run(), 0);
    });
    EXPECT_FALSE(contains(console, "DADE algorithm result"));
}

// The fixture lets these tests drive the implementation object directly, without a factory around
// it.
class dade_impl : public root_fixture {};

TEST_F(dade_impl, life_cycle_lines_and_cleaning) {
    scratch_dir dir;
    dade::dade_algorithm_impl impl;
    EXPECT_STREQ(impl.get_full_name(), "Dade - simple CDCL SAT Solver");
    EXPECT_STREQ(impl.get_lib_version(), "4.2.1");
    // init() needs the solver that init_memory() creates. Called first, it reports this and
    // returns false, and app_main() then ends with 101.
    std::string out = capture([&] { EXPECT_FALSE(impl.init()); });
    EXPECT_TRUE(contains(out, "gs_solver is not initialized"));
    EXPECT_EQ(impl.app_main(), 101);

    // The second call replaces the solver made by the first. The notice is expected once, since
    // the first call had nothing to destroy.
    out = capture([&] {
        EXPECT_TRUE(impl.init_memory());
        EXPECT_TRUE(impl.init_memory());
    });
    EXPECT_EQ(count_of(out, "Previous <gs_solver> will be destroyed."), 1u);
    EXPECT_EQ(impl.get_solver()->get_sat_name(), "DADE_algorithm");
    // The implementation and its solver must share one parser object.
    EXPECT_EQ(impl.get_solver()->get_cnf_parser(), impl.cnf_parser);

    out = capture([&] {
        EXPECT_TRUE(impl.init());
        // Initialisation succeeds without any input; the missing file name and storage are noticed
        // when the run starts.
        EXPECT_EQ(impl.app_main(), 101);
    });
    EXPECT_TRUE(contains(out, "CNF file name is empty"));
    EXPECT_TRUE(contains(out, "CNF storage is empty. (101)"));

    // The unit 2 makes -2 false, so the first clause forces 1 and the model is exactly 1, 2.
    auto st = storage_of({1, -2, 0, 2, 0}, 2);
    st->set_cleaning_clauses(true);
    impl.cnf_storage = st;
    // A new solver is created for this input, so nothing from the failed run above is carried
    // over.
    ASSERT_TRUE(impl.init_memory() && impl.init());
    EXPECT_EQ(impl.app_main(), 10);
    // With a storage as input, its model name takes the place of the file name.
    EXPECT_EQ(impl.cnf_file_name, "stream");
    // With cleaning switched on, the storage gives up its literals during the run, so they cannot
    // be read from it afterwards.
    EXPECT_TRUE(st->get_input_lits().empty());
    EXPECT_EQ(model_of(impl.witness), (std::vector<int>{1, 2}));
    impl.destroy();
    EXPECT_EQ(impl.get_solver(), nullptr);
    EXPECT_FALSE(impl.is_initialised());
    // destroy() drops the solver and the initialised state but keeps the witness, so the answer
    // can still be read.
    EXPECT_NE(impl.witness, nullptr);
}

TEST(dade_duration, units) {
    // The input is in microseconds. A unit is kept up to and including its limit: 1000 stays in
    // mks while 1500 becomes 1.500 ms, and 180 seconds stay in seconds while 181 become 181 / 60 =
    // 3.017 minutes.
    const std::pair<int64_t, const char*> rows[] = {
        {1000, "1000.000 (mks)"},
        {1000000, "1000.000 (ms)"},
        {180000000, "180.000 (sec)"},
        {181000000, "3.017 (min)"},
        {1500, "1.500 (ms)"},
    };
    for (const auto& [us, text] : rows) {
        SCOPED_TRACE(us);
        EXPECT_EQ(dade::duration_text(us), text);
    }
}
