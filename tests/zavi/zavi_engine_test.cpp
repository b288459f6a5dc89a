// The engine frame end to end through a test-only search that finds the optimum by brute force:
// formula building from storages and files, the set-up, the answer lines, "zavi_result.w", the
// unsatisfied-soft file, the error paths and the life cycle of the global timer.
#include <random>

#include "core/dispatcher.h"
#include "core/root.h"
#include "engines/zavi/alg_cblin.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/zavi_algorithm.h"
#include "model/witness_data.h"
#include "tests/app/app_test_support.h"
#include "tests/zavi/zavi_test_support.h"

using namespace zavi_test;

namespace {

// Searches the working formula by enumerating every assignment of its variables.
class brute_force_search : public omsat::MaxSAT {
public:
    // Tries all assignments of the working formula, keeps the cheapest that satisfies the hard
    // clauses, and leaves its results where the engine reads them: the model in the formula, the
    // cost in ubCost and the answer as the return value.
    zt::result_status search() override {
        const omsat::MaxSATFormula& f = *maxsat_formula;
        // Counts the variables the set-up added as well as those of the input, so the work doubles
        // with each one and the instances have to be tiny.
        const int n = static_cast<int>(f.var_count);
        uint64_t best = c_infeasible;
        for (uint64_t bits = 0; bits < (uint64_t{1} << n); ++bits) {
            zt::zt_vector<dade::lbool> m;
            for (int v = 0; v < n; ++v) m.push_back((bits >> v) & 1 ? dade::l_True : dade::l_False);
            bool ok = true;
            for (const auto& h : f.hard_clauses) {
                bool sat = false;
                // The exclusive or with the sign turns a variable's value into the literal's
                // value: a negated literal over a false variable is true. An empty clause stays
                // false and rules out every assignment.
                for (const auto l : h.clause) sat = sat || ((m[dade::var(l)] ^ dade::sign(l)) == dade::l_True);
                ok = ok && sat;
            }
            if (!ok) continue;
            // The set-up can move part of the cost out of the soft clauses into
            // standardize_offset. Adding it back makes ubCost the cost of the input formula, which
            // the tests compare with their own optimum.
            const uint64_t cost = computeCostModel(m, omsat::c_no_weight) + standardize_offset;
            // Strictly smaller, so among equally cheap assignments the first one stays. Tests on
            // such formulas must compare costs, not particular models.
            if (cost < best) {
                best = cost;
                maxsat_formula->model = m;
            }
        }
        // best keeps its starting value only if no assignment satisfied the hard clauses.
        if (best == c_infeasible) return zt::result_status::unsat;
        ubCost = best;
        return zt::result_status::optimum;
    }
};

class engine : public root_fixture {
protected:
    // A fresh implementation through init (the default algorithm), then the brute-force search.
    std::shared_ptr<omsat::zavi_algorithm_impl> make(bool brute_force = true) {
        auto impl = std::make_shared<omsat::zavi_algorithm_impl>();
        impl->init_memory();
        // init prints to the console, and the capture keeps that out of the output that run
        // collects.
        capture([&] { EXPECT_TRUE(impl->init()); });
        if (brute_force) {
            auto a = std::make_shared<brute_force_search>();
            // The replacement needs its own init, because the one inside impl->init() went to the
            // default algorithm that it displaces.
            a->init();
            impl->set_maxsat_algorithm(a);
        }
        return impl;
    }
    int run(omsat::zavi_algorithm_impl& impl, std::string& console) {
        // Starts as -1, which is none of the results the tests expect: 30 for an optimum, 20 for
        // unsatisfiable, 101 for an error.
        int status = -1;
        console = capture([&] { status = impl.app_main(); });
        return status;
    }
    std::vector<int> witness_of(const omsat::zavi_algorithm_impl& impl) {
        return std::vector<int>(impl.witness->get_witness().begin(), impl.witness->get_witness().end());
    }
    // Looks the timer up by name in the global dispatcher and returns null when none is
    // registered, which is how the tests see that it was deleted.
    static std::shared_ptr<zt::events::timer> global_timer() {
        return zt::global_root::s_instance.load()->dispatcher()->find_timer("global_timer");
    }
};

} // namespace

// Solves each random instance twice, from a storage and from a file, and compares both with an
// optimum computed on the input formula, outside the engine.
TEST_F(engine, storage_and_file_roads_give_the_brute_force_optimum) {
    std::mt19937 rng(3);
    app_test::scratch_dir dir;
    for (int round = 0; round < 24; ++round) {
        // The three kinds of weights take turns, while the number of variables runs from 3 to 7.
        const weights kind = round % 3 == 0 ? weights::unit : round % 3 == 1 ? weights::random : weights::bmo;
        instance f = random_instance(rng, 3 + round % 5, 3, 4, kind, 3);
        if (round % 4 == 0) f.soft.emplace_back(3, clause{-1});  // complementary units
        const uint64_t optimum = brute_force_optimum(f);
        for (const bool file : {false, true}) {
            auto impl = make();
            if (file) {
                app_test::write_file("r.wcnf", wcnf_text(f));
                impl->cnf_file_name = "r.wcnf";
                // Even rounds read the file with this parser switched on and odd rounds with it
                // off, so both file readers are covered.
                params().set_bool(omsat::zavi_param::univ_wcnf_parser_use, round % 2 == 0);
            } else {
                impl->cnf_storage = storage_of(f);
            }
            std::string console;
            const int status = run(*impl, console);
            // Random hard clauses can contradict each other. Then the answer is 20 with an empty
            // witness, and the checks on cost and model below do not apply.
            if (optimum == c_infeasible) {
                EXPECT_EQ(status, 20) << console;
                EXPECT_EQ(impl->witness->get_variable_count(), 0u);
                continue;
            }
            ASSERT_EQ(status, 30) << console;
            const std::vector<int> w = witness_of(*impl);
            // One value per input variable: the set-up's variables never reach the answer.
            ASSERT_EQ(w.size(), static_cast<size_t>(f.vars));
            EXPECT_TRUE(hard_ok(f, w));
            // The cost is computed again from the witness and the input formula, so a correct
            // number reported with a wrong model would fail here.
            EXPECT_EQ(cost_of(f, w), optimum);
            EXPECT_EQ(static_cast<uint64_t>(impl->witness->get_optimum_value()), optimum);
            EXPECT_TRUE(contains(console, "bound = " + std::to_string(optimum))) << console;
            EXPECT_TRUE(contains(console, "ZAVI algorithm result = 30 (OPTIMUM)")) << console;
        }
    }
}

TEST_F(engine, answer_lines_and_result_file) {
    app_test::scratch_dir dir;
    instance f;  // the only model: x1 true, x2 false, x3 true, cost 7
    f.vars = 3;
    // x2 must be false, so the first clause needs x1 and the third then needs x3. That falsifies
    // all three soft clauses, 2 + 4 + 1 = 7. A single possible model lets the tests compare the
    // output files character by character.
    f.hard = {{1, 2}, {-2}, {3, -1}};
    f.soft = {{2, {-1}}, {4, {2, -3}}, {1, {-3, -1}}};
    // These settings stay in force for all three runs below. Each run writes zavi_result.w again,
    // so the file shows the latest answer.
    params().set_bool(omsat::zavi_param::witness_in_result_file, true);
    params().set_bool(omsat::zavi_param::witness_output, true);
    params().set_bool(omsat::zavi_param::print_soft, true);
    params().set_string(omsat::zavi_param::print_unsat_soft_file, "unsat_soft.cnf");
    {
        auto impl = make();
        impl->cnf_storage = storage_of(f);
        std::string console;
        ASSERT_EQ(run(*impl, console), 30) << console;
        EXPECT_EQ(app_test::read_file("zavi_result.w"), "s OPTIMUM_FOUND\nv 101\n");
        EXPECT_TRUE(contains(console, "s OPTIMUM_FOUND")) << console;
        EXPECT_TRUE(contains(console, "v 101")) << console;
        EXPECT_TRUE(contains(console, "Witness result file successfully saved in binary format[0101]: <zavi_result.w>"));
        // Every soft clause of the input is falsified, in input order.
        EXPECT_EQ(app_test::read_file("unsat_soft.cnf"), "p cnf 3 3\n2 -1  0\n4 2 -3  0\n1 -3 -1  0\n");
    }
    // The same model is now written as signed indices ended by 0, in place of one digit per
    // variable: 1 -2 3 0 instead of 101.
    params().set_bool(omsat::zavi_param::witness_binary_format, false);
    {
        auto impl = make();
        impl->cnf_storage = storage_of(f);
        std::string console;
        ASSERT_EQ(run(*impl, console), 30) << console;
        EXPECT_EQ(app_test::read_file("zavi_result.w"), "s OPTIMUM_FOUND\nv 1 -2 3 0\n");
        EXPECT_TRUE(contains(console, "as indices(-1 -2 -3)")) << console;
    }
    f.hard.push_back({-1});  // with (x1 or x2) and (not x2): unsatisfiable
    {
        auto impl = make();
        impl->cnf_storage = storage_of(f);
        std::string console;
        ASSERT_EQ(run(*impl, console), 20) << console;
        // The status line alone: without a model there is no line of values.
        EXPECT_EQ(app_test::read_file("zavi_result.w"), "s UNSATISFIABLE\n");
        EXPECT_TRUE(contains(console, "Witness is empty.")) << console;
        EXPECT_TRUE(contains(console, "s UNSATISFIABLE")) << console;
    }
}

// Each bad input must end the run with 101, name its cause on the console and set the status of
// the implementation to error.
TEST_F(engine, input_errors_end_with_101) {
    app_test::scratch_dir dir;
    struct row {
        const char* what;
        std::function<void(omsat::zavi_algorithm_impl&)> setup;
        const char* line;
    };
    // The first row sets a storage that exists but holds nothing. The second sets neither storage
    // nor file name, so the engine falls through to the missing name.
    const std::vector<row> table = {
        {"empty storage", [](omsat::zavi_algorithm_impl& i) { i.cnf_storage = std::make_shared<zt::sat::wcnf_storage>(); },
         "CNF storage is empty."},
        {"no file name", [](omsat::zavi_algorithm_impl&) {}, "WCNF file name is empty"},
        {"missing file", [](omsat::zavi_algorithm_impl& i) { i.cnf_file_name = "none.wcnf"; },
         "ZAVI formula cannot get data from file: <none.wcnf>"},
        {"malformed file",
         [](omsat::zavi_algorithm_impl& i) {
             // The header has a letter where a count belongs. The file is written during the row's
             // set-up, inside the scratch directory.
             app_test::write_file("bad.wcnf", "p wcnf x\n1 1 0\n");
             i.cnf_file_name = "bad.wcnf";
         },
         "Parsing WCNF storage failed. File: <bad.wcnf>"},
    };
    for (const row& r : table) {
        auto impl = make();
        r.setup(*impl);
        std::string console;
        EXPECT_EQ(run(*impl, console), 101) << r.what;
        EXPECT_TRUE(contains(console, r.line)) << r.what << "\n" << console;
        EXPECT_EQ(impl->status, zt::result_status::error);
    }
    // Selects OPB input while the formula is handed over as a clause storage. The formula itself
    // is well formed, so the refusal comes from the combination.
    params().set_int64(omsat::zavi_param::wbo_formula_type, 1);
    auto impl = make();
    instance f;
    f.vars = 1;
    f.soft = {{1, {1}}};
    impl->cnf_storage = storage_of(f);
    std::string console;
    EXPECT_EQ(run(*impl, console), 101);
    EXPECT_TRUE(contains(console, "OPB input needs a file: a clause storage cannot be read as OPB.")) << console;
}

TEST_F(engine, algorithm_types) {
    params().set_int64(omsat::zavi_param::zavi_algorithm_type, 7);
    // Built by hand and not through make, because make expects init to succeed. The same object is
    // initialised again below, which shows that a failed init can be followed by a good one.
    omsat::zavi_algorithm_impl impl;
    impl.init_memory();
    bool ok = true;
    std::string out = capture([&] { ok = impl.init(); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(impl.is_initialised());
    EXPECT_TRUE(contains(out, "Error: Invalid algorithm type (7)")) << out;
    EXPECT_TRUE(contains(out, "ZAVI algorithm is not initialized")) << out;
    // The engine does not run: the refusal gives the one answer line.
    EXPECT_EQ(answer_lines(out), std::vector<std::string>{"s ERROR"}) << out;
    // -1 is stored as the minimum 0: the core-guided WBO search.
    params().set_int64(omsat::zavi_param::zavi_algorithm_type, -1);
    EXPECT_EQ(params().get_int64(omsat::zavi_param::zavi_algorithm_type), 0);
    capture([&] { ok = impl.init(); });
    EXPECT_TRUE(ok);
    EXPECT_NE(std::dynamic_pointer_cast<omsat::WBO>(impl.get_maxsat_algorithm()), nullptr);
    instance f;
    f.vars = 1;
    f.soft = {{1, {1}}};
    impl.cnf_storage = storage_of(f);
    std::string console;
    EXPECT_EQ(run(impl, console), 30) << console;
    // The object is initialised again with another type after a finished run. The storage set
    // above is kept and must be readable a second time.
    params().set_int64(omsat::zavi_param::zavi_algorithm_type, 4);
    capture([&] { ok = impl.init(); });
    EXPECT_NE(std::dynamic_pointer_cast<omsat::PartMSU3>(impl.get_maxsat_algorithm()), nullptr);
    EXPECT_EQ(run(impl, console), 30) << console;
    params().set_int64(omsat::zavi_param::zavi_algorithm_type, 1);
    capture([&] { ok = impl.init(); });
    // The cast gives null for any other class, so this checks which search the type selects. This
    // type is initialised but not run.
    EXPECT_NE(std::dynamic_pointer_cast<omsat::CBLIN>(impl.get_maxsat_algorithm()), nullptr);
}

// The timer belongs to the global root and not to one engine, so a leftover would be visible to
// the next run. Both ways out are checked: a completed run, and destroy without a run.
TEST_F(engine, global_timer_is_deleted_after_the_run_and_by_destroy) {
    instance f;
    f.vars = 2;
    f.hard = {{1, 2}};
    f.soft = {{3, {-1}}, {5, {-2}}};
    params().set_bool(omsat::zavi_param::use_c_solver, false);
    {
        // Keeps the real default algorithm, since the brute-force search would replace the one
        // whose init made the timer.
        auto impl = make(false);
        ASSERT_NE(global_timer(), nullptr);  // made by the default algorithm's init
        impl->cnf_storage = storage_of(f);
        std::string console;
        EXPECT_EQ(run(*impl, console), 30) << console;
        EXPECT_EQ(global_timer(), nullptr);
        // The algorithm must drop its own pointer too, or it would keep the deleted timer alive.
        EXPECT_EQ(impl->get_maxsat_algorithm()->global_timer, nullptr);
    }
    {
        // No formula is set and nothing runs, so here destroy alone has to remove the timer. The
        // check before it shows that there was one to remove.
        auto impl = make(false);
        ASSERT_NE(global_timer(), nullptr);
        impl->destroy();
        EXPECT_EQ(global_timer(), nullptr);
    }
}
