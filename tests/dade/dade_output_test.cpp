// Parameter table and init(), the integer-literal wrapper and the solver outputs, with a service
// root for parameters and logging.
#include "app/core_param.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "engines/dade/dade_param.h"
#include "engines/dade/gs_solver.h"
#include "engines/dade/solver_wrapper.h"
#include "model/cnf_parser.h"
#include "model/witness_data.h"
#include "tests/dade/cnf_gen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using namespace dade;
using zt::result_status;

// Fixture that gives each test a fresh service root with both parameter tables registered, console
// logging at info level and a temporary directory. Solvers are not handed the root, yet their
// parameters and log lines go through it, so it has to stand before a test initialises one.
class dade_env : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<zt::global_root>(nullptr);
        root_->init();
        zt::core_param::init_map(*pm());
        dade_param::init_map(*pm());
        auto* log = root_->log_manager();
        log->enable_console_output(true);
        log->enable_file_output(false);
        log->set_console_output_level(zt::logs::info);
        // The process id keeps test processes that run side by side out of each other's directory.
        dir_ = std::filesystem::temp_directory_path() / ("tvx_dade_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        root_.reset();
        std::filesystem::remove_all(dir_);
    }
    zt::store::i_param_manager* pm() { return root_->param_manager(); }
    // Returns what fn wrote to standard output. GoogleTest allows one such capture at a time, so
    // calls must not be nested.
    std::string capture(const std::function<void()>& fn) {
        ::testing::internal::CaptureStdout();
        fn();
        return ::testing::internal::GetCapturedStdout();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::unique_ptr<zt::global_root> root_;
    std::filesystem::path dir_;
};

TEST_F(dade_env, parameter_table_ids_names_defaults_and_bounds) {
    using zt::store::value_type;
    struct row {
        zt::store::param id;
        const char* name;
        const char* def;
        const char* min;
        const char* max;
        value_type type;
    };
    // A sample from the id range, compared as text: a default of "3600" would not match "3600.0".
    // The loop further down covers the remaining ids more loosely, by name prefix and a non-empty
    // description.
    const row rows[] = {
        {3001, "dade.algorithm_enable", "false", "false", "true", value_type::vt_bool},
        {3004, "dade.verbose_level", "0", "0", "2", value_type::vt_int},
        {3010, "dade.lcm", "true", "false", "true", value_type::vt_bool},
        {3025, "dade.ccmin_mode", "2", "0", "2", value_type::vt_int},
        {3027, "dade.clause_lim", "20", "-1", "2000000000", value_type::vt_int},
        {3039, "dade.rand_seed", "91648253", "0", "2000000000", value_type::vt_int},
        {3049, "dade.garbage_frac", "0.2", "0.0", "2000000000.0", value_type::vt_double},
        {3054, "dade.search_time_limit", "3600.0", "1.0", "864000.0", value_type::vt_double},
        {3056, "dade.var_decay", "0.8", "0.0", "1.0", value_type::vt_double},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto& d = pm()->get_param_desc(r.id);
        EXPECT_EQ(d.name, r.name);
        EXPECT_EQ(d.default_value, r.def);
        EXPECT_EQ(d.min_value, r.min);
        EXPECT_EQ(d.max_value, r.max);
        EXPECT_EQ(d.type, r.type);
        EXPECT_FALSE(d.read_only);
    }
    for (zt::store::param id = 3001; id <= 3056; ++id) {
        SCOPED_TRACE(id);
        // rfind with position 0 can match only at the start, so a result of 0 means that the name
        // begins with the prefix.
        EXPECT_EQ(pm()->get_param_name(id).rfind("dade.", 0), 0u);
        EXPECT_FALSE(pm()->get_param_desc(id).description.empty());
    }
    EXPECT_EQ(pm()->get_param_desc(3005).description,
              "Adapt dynamically stategies after conflicts_threshold (1000.000) conflicts");
    EXPECT_FALSE(pm()->get_bool(3001));
    EXPECT_EQ(pm()->get_int(3039), 91648253);
    EXPECT_EQ(pm()->get_int(3025), 2);
    EXPECT_EQ(pm()->get_double(3054), 3600.0);
    // A second registration keeps every descriptor.
    dade_param::init_map(*pm());
    EXPECT_EQ(pm()->get_param_desc(3010).default_value, "true");
}

TEST_F(dade_env, init_applies_the_parameters) {
    // Without init() a solver has a time limit of 0.0 and lcm off, while the table defaults are
    // 3600.0 and true. The contrast shows that init() is what brings the parameters in.
    gs_solver fresh("t");
    EXPECT_EQ(fresh.get_search_time_limit(), 0.0);
    EXPECT_FALSE(fresh.options().lcm);
    ASSERT_TRUE(pm()->set_bool(dade_param::chanseok_use, true));
    ASSERT_TRUE(pm()->set_int64(dade_param::ccmin_mode, 1));
    // An integer parameter that ends up as a flag: 3 must arrive as true.
    ASSERT_TRUE(pm()->set_int64(dade_param::rand_phase_restart, 3));
    ASSERT_TRUE(pm()->set_double(dade_param::search_time_limit, 12.5));
    ASSERT_TRUE(pm()->set_double(dade_param::k_restart, 0.5));
    gs_solver s("t");
    ASSERT_TRUE(s.init());
    EXPECT_TRUE(s.options().lcm);
    EXPECT_TRUE(s.options().chanseok_use);
    // The test sets neither increment; both are expected to be 0 when chanseok_use is on.
    EXPECT_EQ(s.options().inc_reduce_db, 0);
    EXPECT_EQ(s.options().spec_inc_reduce_db, 0);
    EXPECT_EQ(s.options().ccmin_mode, 1);
    EXPECT_TRUE(s.options().rand_phase_restart);
    EXPECT_EQ(s.options().k_restart, 0.5);
    EXPECT_EQ(s.get_search_time_limit(), 12.5);
    EXPECT_EQ(s.options().first_reduce_db, 2000);
}

TEST_F(dade_env, wrapper_creates_variables_and_solves_incrementally) {
    solver_wrapper w("w");
    ASSERT_TRUE(w.init());
    // The wrapper codes variable v, counted from 0, as 2 * v and its negation as 2 * v + 1, so 19
    // is 2 * 9 + 1. Adding the clause creates all variables up to 9, which makes 10.
    w.addClause1(19);   // negative literal of variable 9
    EXPECT_EQ(w.highest_variable(), 9);
    EXPECT_EQ(w.solver()->nVars(), 10);
    // (x0 | x1), (~x0 | x2), (~x1 | x2), (~x2 | x3 | x4 | x5)
    w.addClause2(0, 2);
    w.addClause2(1, 4);
    w.addClause2(3, 4);
    w.addClause({5, 6, 8, 10});
    zt::zt_vector<int> implied;
    EXPECT_TRUE(w.propagate({1}, implied, 0));   // ~x0 implies x1, x2
    // The list starts with the assumption itself, followed by what it forces in order. The
    // four-literal clause adds nothing, because three of its literals are still open.
    EXPECT_EQ(implied, (zt::zt_vector<int>{1, 2, 4}));
    EXPECT_EQ(w.solve({7, 9, 11}), result_status::unsat);   // x2 forced, but ~x3 ~x4 ~x5 assumed
    zt::zt_vector<int> core;
    w.getCore(core);
    ASSERT_FALSE(core.empty());
    // The core is given as a clause, with the failed assumptions negated: 7, 9 and 11 can come
    // back as 6, 8 and 10.
    for (const int c : core) EXPECT_TRUE(c == 6 || c == 8 || c == 10) << c;
    // Without the assumption 11, x5 is free to satisfy the last clause, and it is the only literal
    // left that can. That is why the model must have x5 true.
    EXPECT_EQ(w.solve({7, 9}), result_status::sat);
    zt::zt_vector<bool> model;
    w.getModel(model);
    ASSERT_EQ(model.size(), 10u);
    EXPECT_TRUE(model[2] && model[5] && !model[3] && !model[4] && !model[9]);
    EXPECT_FALSE(w.propagate({18}, implied, 0));   // x9 is false at level 0
    // implied still held three literals from the earlier call, so a failing call has to clear it.
    EXPECT_TRUE(implied.empty());
    // 5 is ~x2, which forces ~x0 and ~x1 and so breaks (x0 | x1). The expected false thus stands
    // for a conflict that was found, just as with propagate().
    EXPECT_FALSE(w.testUPConflict({5, 7, 9, 11}, 0));
    EXPECT_EQ(w.solve(), result_status::sat);
    w.addClause1(-3);   // no literal: refused with an error line
    EXPECT_EQ(w.solver()->nVars(), 10);
    // An empty clause makes the formula unsatisfiable for good, so this has to be the last step on
    // this wrapper.
    w.addClause({});
    EXPECT_FALSE(w.solver()->okay());
}

TEST_F(dade_env, wrapper_budgets_and_conversions) {
    solver_wrapper w("w");
    w.init();
    for (const auto& c : dade_test::pigeonhole(9)) {
        zt::zt_vector<int> codes;
        // Turns a signed literal counted from 1 into the wrapper's code: 5 becomes 8 and -5
        // becomes 9.
        for (const int d : c) codes.push_back(2 * (std::abs(d) - 1) + (d < 0 ? 1 : 0));
        w.addClause(codes);
    }
    // With both budgets at 0 the answer must be unknown, not unsat. The formula has no unit
    // clauses, so loading it does not already settle it.
    EXPECT_EQ(w.solve_limited({}, 0, 0), result_status::unknown);
    zt::zt_vector<lbool> lb;
    solver_wrapper::bools_to_lbools({true, false}, lb);
    EXPECT_EQ(lb, (zt::zt_vector<lbool>{l_True, l_False}));
    zt::zt_vector<bool> b;
    // Two truth values cannot express l_Undef, so an open variable turns into false.
    w.lboolsToBools({l_True, l_False, l_Undef}, b);
    EXPECT_EQ(b, (zt::zt_vector<bool>{true, false, false}));
    EXPECT_EQ(solver_wrapper::create_solver("")->get_sat_name(), "glu_solver");
}

TEST_F(dade_env, dimacs_dump_numbers_variables_by_appearance) {
    gs_solver s("t");
    s.init();
    for (int v = 0; v < 10; ++v) s.newVar();
    s.addClause2(mkLit(3), mkLit(7, true));
    s.addClause2(mkLit(7), mkLit(9));
    ASSERT_TRUE(s.toDimacs(path("a.cnf").c_str(), {}));
    std::ifstream in(path("a.cnf"));
    std::stringstream text;
    text << in.rdbuf();
    // x3, x7 and x9 become 1, 2 and 3, and the header counts those three instead of the solver's
    // ten. Numbers in a dump therefore do not lead straight back to solver variables.
    EXPECT_EQ(text.str(), "p cnf 3 2\n1 -2 0\n2 3 0\n");

    s.addClause1(mkLit(9, true));   // x9 false, so x7 is true and the first clause satisfied
    // With x7 true the first clause forces x3, so no clause is left open, and toDimacs() reports
    // that with false.
    EXPECT_FALSE(s.toDimacs(path("b.cnf").c_str(), {}));

    gs_solver u("u");
    u.newVar();
    u.addEmptyClause();
    ASSERT_TRUE(u.toDimacs(path("c.cnf").c_str(), {}));
    std::ifstream in2(path("c.cnf"));
    std::stringstream text2;
    text2 << in2.rdbuf();
    // A formula already known to be unsatisfiable is written as the contradicting units 1 and -1,
    // so a reader reaches the same verdict.
    EXPECT_EQ(text2.str(), "p cnf 1 2\n1 0\n-1 0\n");

    // The directory "none" does not exist, so the file cannot be opened. s returns false for its
    // settled formula anyway, which is why the message is checked too.
    const std::string out = capture([&] { EXPECT_FALSE(s.toDimacs((dir_ / "none" / "x.cnf").c_str(), {})); });
    EXPECT_NE(out.find("could not open file"), std::string::npos);
}

TEST_F(dade_env, global_timer_ends_solves_and_marks_intake) {
    auto load = [](gs_solver& s, int p) {
        s.init();
        // pigeonhole(p) numbers p * (p - 1) variables, 90 for p = 10. They must exist before the
        // clauses arrive, since literals of unknown variables are refused.
        for (int v = 0; v < p * (p - 1); ++v) s.newVar();
        for (const auto& c : dade_test::pigeonhole(p)) {
            zt::zt_vector<Lit> ls;
            for (const int d : c) ls.push_back(mkLit(std::abs(d) - 1, d < 0));
            s.addClause(ls);
        }
    };
    // Nothing hands this timer to the solvers; they find it by its name, and deleting it under
    // that name at the end lifts the limit.
    auto timer = root_->dispatcher()->create_timer("global_timer");
    timer->limit = 1;   // one microsecond
    timer->start();
    gs_solver s("t");
    load(s, 10);
    std::string out = capture([&] { EXPECT_EQ(s.solveLimited({}, true, false), result_status::timeout); });
    EXPECT_NE(out.find("<global> timeout"), std::string::npos);
    EXPECT_TRUE(s.is_aborted());
    // Intake after the limit: warned and aborted, but the clause is stored and no conflict is claimed.
    gs_solver t("t");
    load(t, 5);
    ASSERT_EQ(t.solveLimited({}, true, false), result_status::timeout);
    const uint32_t before = t.clauses();
    out = capture([&] { EXPECT_TRUE(t.addClause2(mkLit(0), mkLit(1))); });
    EXPECT_NE(out.find("Adding clauses aborted after <global> timeout"), std::string::npos);
    EXPECT_EQ(t.clauses(), before + 1);
    // A timer that exists but is stopped ends every later solve at once.
    timer->stop();
    gs_solver u("u");
    load(u, 4);
    out = capture([&] { EXPECT_EQ(u.solveLimited({}, true, false), result_status::timeout); });
    EXPECT_NE(out.find("DADE solution aborted after global timeout"), std::string::npos);
    // The solve was turned away before it was counted.
    EXPECT_EQ(u.get_solves(), 0u);
    root_->dispatcher()->delete_timer("global_timer");
    // Once the timer is gone, the same solver object reaches the real verdict, so the earlier
    // timeout has done it no lasting harm.
    EXPECT_EQ(u.solveLimited({}, true, false), result_status::unsat);
}

TEST_F(dade_env, dimacs_dump_reads_back_through_the_framework_reader) {
    // Level-0 facts leave their clauses shortened or out; what is read back is equisatisfiable
    // and has exactly the dumped clauses.
    const dade_test::cnf f = dade_test::random_ksat(30, 120, 3, 11);
    gs_solver s("t");
    s.init();
    for (int v = 0; v < 30; ++v) s.newVar();
    for (const auto& c : f) {
        zt::zt_vector<Lit> ls;
        for (const int d : c) ls.push_back(mkLit(std::abs(d) - 1, d < 0));
        s.addClause(ls);
    }
    s.addClause1(mkLit(0));
    // The assumption ~x5 goes into the dump and into the solver's own call at the end, so both
    // sides decide the same problem.
    zt::zt_vector<Lit> assumps{mkLit(5, true)};
    s.toDimacs(path("r.cnf").c_str(), assumps);

    zt::sat::cnf_parser parser;
    parser.get_input_data().cnf_file_name = path("r.cnf");
    ASSERT_TRUE(parser.parse_cnf_data());
    const auto& st = parser.get_storage();
    ASSERT_TRUE(st);
    const auto& lits = st->get_input_lits();
    gs_solver back("b");
    back.init();
    for (uint64_t v = 0; v < st->get_variable_count(); ++v) back.newVar();
    zt::zt_vector<Lit> cl;
    uint64_t clauses = 0;
    for (const int d : lits) {
        // The reader's flat list closes each clause with a 0. At that point the collected literals
        // are added and the buffer is emptied for the next clause.
        if (d == 0) {
            back.addClause(cl);
            cl.clear();
            ++clauses;
        } else {
            cl.push_back(mkLit(std::abs(d) - 1, d < 0));
        }
    }
    EXPECT_EQ(clauses, st->get_clause_count());
    // Only the verdicts are compared: the dump renumbers variables, so the two models would not
    // line up.
    EXPECT_EQ(back.solveLimited({}, true, false), s.solveLimited(assumps, true, false));
}

TEST_F(dade_env, witness_from_the_model_and_answer_lines) {
    gs_solver s("t");
    s.init();
    // Plants a model directly, without a solve. Index 0 becomes variable 1, and the open third
    // variable is written as negative, which gives 1 -2 -3.
    s.get_model() = zt::zt_vector<lbool>{l_True, l_False, l_Undef};
    // With witness output off nothing is printed and the result is false, but the witness data is
    // filled in all the same.
    std::string out = capture([&] { EXPECT_FALSE(s.print_model(result_status::sat)); });
    const auto& w = *s.get_witness_data();
    EXPECT_EQ(w.get_witness(), (zt::zt_vector<int>{1, -2, -3}));
    EXPECT_EQ(w.variable_count, 3u);
    EXPECT_EQ(w.algorithm_name, "dade");
    EXPECT_EQ(w.get_res_status(), result_status::sat);
    EXPECT_EQ(out.find("s SATISFIABLE"), std::string::npos);

    // Changed after init() and still effective in the next call, with no second init() needed.
    ASSERT_TRUE(pm()->set_bool(dade_param::witness_output, true));
    out = capture([&] { s.print_model(result_status::sat); });
    EXPECT_NE(out.find("s SATISFIABLE"), std::string::npos);
    EXPECT_NE(out.find("v 1 -2 -3"), std::string::npos);

    gs_solver e("e");
    e.init();
    EXPECT_FALSE(e.print_model(result_status::sat));   // empty model: nothing to print
    EXPECT_TRUE(e.get_witness_data()->is_empty());
}

TEST_F(dade_env, literals_of_unknown_variables_are_refused) {
    gs_solver s("t");
    s.init();
    s.newVar();
    // mkLit(4) has the code 2 * 4 = 8, while only variable 0 exists. One bad literal rejects the
    // whole clause, and the solver stays usable.
    std::string out = capture([&] { EXPECT_FALSE(s.addClause2(mkLit(0), mkLit(4))); });
    EXPECT_NE(out.find("Invalid literal (8) for 1 variables."), std::string::npos);
    EXPECT_TRUE(s.okay());
    EXPECT_EQ(s.clauses(), 0u);
    // Assumptions are checked as well, and a bad one gives error, so that it cannot be mistaken
    // for unsat.
    capture([&] { EXPECT_EQ(s.solveLimited({mkLit(2)}, true, false), result_status::error); });
    zt::zt_vector<Lit> implied;
    capture([&] { EXPECT_FALSE(s.prop_check({lit_undef}, implied, 0)); });
    // Shows that the refused clause left nothing behind: had its valid literal x0 been kept as a
    // unit, assuming ~x0 would give unsat.
    EXPECT_EQ(s.solveLimited({mkLit(0, true)}, true, false), result_status::sat);
}

TEST_F(dade_env, statistics_and_binary_literal_form) {
    std::string bytes;
    gs_solver::write_lit_to_string(300, bytes);
    // Seven bits per byte, lowest first, with the top bit set while more follow: 300 is 2 * 128 +
    // 44, so the bytes are 44 + 128 = 0xAC and then 2.
    EXPECT_EQ(bytes, std::string("\xAC\x02"));
    gs_solver s("t");
    std::string out = capture([&] { EXPECT_EQ(s.get_stat(27), 0u); });
    EXPECT_NE(out.find("Invalid solver statistics index (27)."), std::string::npos);
    // No solve has run, so the model is empty and even index 0 is out of range; the call logs that
    // and returns l_Undef.
    out = capture([&] { EXPECT_EQ(s.get_model_item(0), l_Undef); });
    EXPECT_NE(out.find("Invalid solver model index (0)."), std::string::npos);
    // Nothing has set show_statistics yet, so this first call relies on its default being on.
    out = capture([&] { s.printStats(); });
    EXPECT_NE(out.find("Memory used"), std::string::npos);
    EXPECT_NE(out.find("CPU time"), std::string::npos);
    ASSERT_TRUE(pm()->set_bool(dade_param::show_statistics, false));
    out = capture([&] { s.printStats(); });
    EXPECT_EQ(out.find("CPU time"), std::string::npos);
}

} // namespace
