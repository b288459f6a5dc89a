// The manager's life cycle through C++: init, run with the choice of the best status, stop, and the
// start-up configuration rules.
#include <gtest/gtest.h>

#include <chrono>

#include "app/core_param.h"
#include "app/engine_placeholders.h"
#include "app_test_support.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "model/cnf_storage.h"

using namespace app_test;
using zt::algorithm_type;
using zt::result_status;

namespace {

// Root and manager are dereferenced without a check, so every call here comes after a successful
// init of the application it is given. The reference belongs to that application and must not
// outlive it.
zt::store::i_param_manager& params(zt::application& app) {
    return *app.root()->param_manager();
}

} // namespace

TEST(factory, default_run_has_no_engine_and_writes_banners) {
    // The scratch folder becomes the current folder, so relative paths such as the default log
    // folder end up in it. It is declared first and therefore destroyed last, after the factory
    // has gone.
    scratch_dir dir;
    std::string console;
    {
        // The inner block destroys the factory before the log files are listed and read further
        // down, so the check sees what the application left behind, not a file still in use.
        zt::base_factory factory;
        console = capture_console([&] {
            // An ASSERT inside the lambda returns from the lambda only. After a failed init the
            // rest of the test still runs and reports the missing lines too.
            ASSERT_TRUE(factory.init(no_config()));
            // All seven engines are registered even though none is enabled by default, so the pass
            // has nothing to run and its result stays 0.
            EXPECT_EQ(factory.get_algorithms().size(), 7u);
            EXPECT_EQ(factory.run(), 0);
            factory.stop();
        });
    }
    // Each text is searched for on its own, so neither order nor repetition is checked. The trace
    // names the text that is missing.
    for (const char* line :
         {"action : Python module <talvex> is starting.", "zt version : 0.2.6.2293", "[solving started]",
          "action : Initialization of all managers was successful.", "[solving finished]",
          " Control thread : started [Thread id = ", " Control thread : finished successfully",
          "action : <talvex> finished. Pid = <", "    finish time : "}) {
        SCOPED_TRACE(line);
        EXPECT_NE(console.find(line), std::string::npos);
    }
    // Labels are right-aligned in 15 characters, then " : ".
    for (const char* label :
         {"     build time : ", "     start time : ", "            pid : ", "    current dir : ",
          "       log file : ", "  log time show : true", "     OS version : ", "      host name : ",
          "      cpu cores : ", " console output : "}) {
        SCOPED_TRACE(label);
        // The "] " in front pins the label to the start of the message, which makes the padding
        // count: "pid" needs exactly 12 spaces to fill its 15 characters. Without the prefix a
        // wider field would match as well.
        EXPECT_NE(console.find(std::string("] ") + label), std::string::npos);
    }
    // Both rulers are filled up to 100 characters: 82 dashes plus the 18 of " [solving started]",
    // and 81 dashes plus the 19 of " [solving finished]". A changed title therefore needs a
    // changed dash count.
    EXPECT_NE(console.find("[core] " + std::string(82, '-') + " [solving started]"), std::string::npos);
    EXPECT_NE(console.find("[core] " + std::string(81, '-') + " [solving finished]"), std::string::npos);
    EXPECT_NE(console.find(std::string(100, '*')), std::string::npos);
    EXPECT_NE(console.find(std::string(100, '=')), std::string::npos);
    // Python mode hides the path lines of the second banner.
    EXPECT_EQ(console.find("arg app path"), std::string::npos);

    const std::vector<std::string> logs = dir.files_ending(".log");
    // This has to be an ASSERT, because logs[0] is read next and would not exist in an empty list.
    ASSERT_EQ(logs.size(), 1u);
    const std::string file = read_file(logs[0]);
    EXPECT_NE(file.find("is starting."), std::string::npos);
    // The line of equals signs belongs to stop, so finding it in the file shows that logging to
    // the file lasts until the application has shut down.
    EXPECT_NE(file.find(std::string(100, '=')), std::string::npos);
}

TEST(factory, debug_mode_adds_its_banner_lines) {
    scratch_dir dir;
    zt::base_factory factory;
    std::string console = capture_console([&] {
        // Two switches are at work: log_debug_info brings the extra lines, while turning
        // py_module_mode off brings back "arg app path", which the default run above must not
        // show.
        ASSERT_TRUE(factory.init(no_config({{"log_debug_info", "true"}, {"py_module_mode", "false"}})));
        factory.run();
        factory.stop();
    });
    for (const char* line : {"       compiler : ", "            sid : ", "           ppid : ", "log consl level : info",
                             " log file level : info", " log debug info : true", "  log func name : false",
                             "  log thread id : false", "           user : ", "      user info : {",
                             "   arg app path : "}) {
        SCOPED_TRACE(line);
        EXPECT_NE(console.find(line), std::string::npos);
    }
}

// A result of 0 means no answer and never wins; among the others the smallest number does. With
// error (101) from vaza and optimum (30) from keld the run returns 30, although vaza is the lower
// type.
TEST(factory, best_status_is_the_smallest_non_zero_with_the_lower_type_on_ties) {
    struct row {
        // Engines not listed here keep the status unknown, so they take part in the pass without
        // influencing the choice.
        std::vector<std::pair<algorithm_type, result_status>> statuses;
        int expected;
        const char* winner_family;  // which application the witness step attempts
    };
    // The empty row covers the case without any winner: run returns 0 and the witness step still
    // attempts SAT. In the timeout row the unknown of scip counts as 0 and is passed over, which
    // leaves 102.
    const std::vector<row> rows = {
        {{}, 0, "SAT"},
        {{{algorithm_type::dade, result_status::sat}, {algorithm_type::vevo, result_status::unsat}}, 10, "SAT"},
        {{{algorithm_type::vaza, result_status::unsat}, {algorithm_type::rure, result_status::unsat}}, 20, "SAT"},
        {{{algorithm_type::vaza, result_status::error}, {algorithm_type::keld, result_status::optimum}}, 30, "LP"},
        {{{algorithm_type::zavi, result_status::timeout}, {algorithm_type::scip, result_status::unknown}}, 102, "SAT"},
        {{{algorithm_type::vevo, result_status::unsat_core}, {algorithm_type::rure, result_status::abort}}, 21, "LP"},
    };
    const std::vector<algorithm_type> all = {algorithm_type::vaza, algorithm_type::dade, algorithm_type::rure,
                                             algorithm_type::zavi, algorithm_type::keld, algorithm_type::vevo,
                                             algorithm_type::scip};
    scratch_dir dir;
    for (const row& r : rows) {
        SCOPED_TRACE(r.expected);
        // Every row gets a factory of its own, so no status or parameter of one row can leak into
        // the next.
        scripted_factory factory(all);
        // The blanket unknown has to come before the row's own statuses, since the second loop
        // overwrites only the engines the row names.
        for (algorithm_type t : all) factory.script(t).status = result_status::unknown;
        for (const auto& [t, s] : r.statuses) factory.script(t).status = s;
        std::string console = capture_console([&] {
            // The return value tells which status won but not which engine. With the witness step
            // switched on and no interpreter given, the run names the application it would have
            // applied, and that reveals the winner's family.
            ASSERT_TRUE(factory.init(no_config({{"witness_interpreter_use", "true"}})));
            EXPECT_EQ(factory.run(), r.expected);
        });
        EXPECT_NE(console.find(std::string("Witness interpreter not specified (apply ") + r.winner_family + ")."),
                  std::string::npos);
        factory.stop();
    }
}

TEST(factory, a_pass_reports_only_the_engines_that_ran_in_it) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::vaza, algorithm_type::dade});
    factory.script(algorithm_type::dade).status = result_status::sat;
    // A disabled engine stays registered but does not run. The scripts are consulted again in each
    // pass, so changing one after init takes effect in the next run.
    factory.script(algorithm_type::vaza).enabled = false;
    ASSERT_TRUE(factory.init(no_config()));
    EXPECT_EQ(factory.run(), 10);
    factory.script(algorithm_type::dade).enabled = false;
    // The second pass runs no engine at all. A return value of 10 here would be the answer left
    // over from the first pass, so the status and the solution of dade must be cleared as well.
    EXPECT_EQ(factory.run(), 0);
    EXPECT_EQ(factory.get_algorithms().at(algorithm_type::dade)->get_result_status(), result_status::unknown);
    EXPECT_EQ(factory.get_lp_solution(algorithm_type::dade), nullptr);
}

TEST(factory, engines_that_fail_to_set_up_are_skipped) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::vaza, algorithm_type::dade, algorithm_type::rure});
    // The two set-up steps fail in different engines, and both are scripted to answer sat. If
    // either one ran or was counted, the run would return 10; the 20 can come only from rure,
    // which also shows that the pass goes on after a failure.
    factory.script(algorithm_type::vaza).init_memory_ok = false;
    factory.script(algorithm_type::vaza).status = result_status::sat;
    factory.script(algorithm_type::dade).init_ok = false;
    factory.script(algorithm_type::dade).status = result_status::sat;
    factory.script(algorithm_type::rure).status = result_status::unsat;
    std::string console = capture_console([&] {
        ASSERT_TRUE(factory.init(no_config()));
        EXPECT_EQ(factory.run(), 20);
    });
    EXPECT_EQ(factory.script(algorithm_type::vaza).runs, 0);
    EXPECT_EQ(factory.script(algorithm_type::dade).runs, 0);
    // Only a failed init is reported with this message. A failed memory set-up skips the engine
    // without it, hence the opposite check for vaza.
    EXPECT_NE(console.find("dade algorithm cannot be initialized"), std::string::npos);
    EXPECT_EQ(console.find("vaza algorithm cannot be initialized"), std::string::npos);
}

TEST(factory, an_engine_that_throws_ends_the_pass_with_error_and_the_next_run_works) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::vaza, algorithm_type::dade});
    factory.script(algorithm_type::vaza).throws = true;
    factory.script(algorithm_type::dade).status = result_status::sat;
    ASSERT_TRUE(factory.init(no_config()));
    // Here 101 is not the outcome of the usual choice, which would prefer the 10 scripted for
    // dade. The exception ends the pass before dade gets its turn, as its run count of 0 confirms
    // below.
    std::string console = capture_console([&] { EXPECT_EQ(factory.run(), 101); });
    EXPECT_NE(console.find("vaza algorithm failed with an exception: scripted failure"), std::string::npos);
    // The pass must be closed properly even after an exception: the final line is written and the
    // running flag is cleared, or the next run could not begin.
    EXPECT_NE(console.find("[solving finished]"), std::string::npos);
    EXPECT_FALSE(factory.is_running());
    EXPECT_EQ(factory.script(algorithm_type::dade).runs, 0);

    factory.script(algorithm_type::vaza).throws = false;
    // The same factory runs again with neither stop nor init in between, so the failed pass must
    // not have left anything that needs a restart.
    console = capture_console([&] { EXPECT_EQ(factory.run(), 10); });
    // The control thread of the failed pass was joined, so the new one could start.
    EXPECT_NE(console.find(" Control thread : started"), std::string::npos);
}

TEST(factory, engines_get_the_input_given_last_else_the_parameter) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::dade});
    ASSERT_TRUE(factory.init(no_config({{"input_cnf_file", "param.cnf"}, {"input_lp_file", "param.lp"}})));
    // The reference stays bound to the script inside the factory, and each run records there what
    // the engine was handed. The checks below therefore always see the latest run.
    engine_script& s = factory.script(algorithm_type::dade);

    // No setter has been called yet, so the two parameters serve as the fallback.
    factory.run();
    EXPECT_EQ(s.cnf_file_name, "param.cnf");
    EXPECT_EQ(s.lp_file_name, "param.lp");

    // The parameters still hold param.cnf and param.lp; the names given through the setters simply
    // take precedence over them.
    factory.set_cnf_file("app.cnf");
    factory.set_lp_file("app.lp");
    factory.run();
    EXPECT_EQ(s.cnf_file_name, "app.cnf");
    EXPECT_EQ(s.lp_file_name, "app.lp");
    EXPECT_FALSE(s.had_cnf_storage);

    // A storage after the file replaces it, and a file after the storage replaces that.
    factory.set_input_cnf_storage(std::make_shared<zt::sat::cnf_storage>());
    factory.run();
    EXPECT_TRUE(s.had_cnf_storage);
    factory.set_cnf_file("again.cnf");
    factory.run();
    EXPECT_FALSE(s.had_cnf_storage);
    EXPECT_EQ(s.cnf_file_name, "again.cnf");
    // The getter must agree with what the engine saw: naming a file drops the stored formula from
    // the application too, not just from the hand-over to the engine.
    EXPECT_EQ(factory.get_input_cnf_storage(), nullptr);
}

TEST(factory, init_is_once_until_stop_and_the_banner_is_written_once) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::dade});
    std::string console = capture_console([&] {
        ASSERT_TRUE(factory.init(no_config()));
        const auto first = factory.get_algorithms().at(algorithm_type::dade);
        // A repeated init succeeds but changes nothing, which is why the engine object must still
        // be the same one afterwards.
        ASSERT_TRUE(factory.init(no_config()));
        EXPECT_EQ(factory.get_algorithms().at(algorithm_type::dade), first);
        factory.stop();
        // After stop the engine is still listed but has lost its implementation. The next init
        // does not refill that object; it puts a new one in its place.
        EXPECT_FALSE(factory.get_algorithms().at(algorithm_type::dade)->has_implementation());
        factory.stop();
        ASSERT_TRUE(factory.init(no_config()));
        EXPECT_NE(factory.get_algorithms().at(algorithm_type::dade), first);
        EXPECT_TRUE(factory.get_algorithms().at(algorithm_type::dade)->has_implementation());
        factory.script(algorithm_type::dade).status = result_status::unsat;
        EXPECT_EQ(factory.run(), 20);
        factory.stop();
    });
    // Three init calls, two of which really set things up, still give a single banner of
    // asterisks. The closing banner, by contrast, belongs to each stop that had something to stop.
    EXPECT_EQ(count_of(console, std::string(100, '*')), 1u);
    // Two stops that did work, one that found the application stopped already.
    EXPECT_EQ(count_of(console, std::string(100, '=')), 2u);
}

TEST(factory, start_while_running_and_stop_running_when_idle_write_nothing) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::dade});
    ASSERT_TRUE(factory.init(no_config()));
    std::string console = capture_console([&] {
        // Nothing has been started yet, so this call must neither block nor write a closing line.
        // The second start likewise returns true without opening a second pass.
        factory.stop_running();
        EXPECT_TRUE(factory.start());
        EXPECT_TRUE(factory.start());
        factory.stop_running();
        factory.stop_running();
    });
    EXPECT_EQ(count_of(console, "[solving started]"), 1u);
    EXPECT_EQ(count_of(console, "[solving finished]"), 1u);
}

TEST(factory, map_overrides_configuration_file_and_earlier_file_names_win) {
    scratch_dir dir;
    // No "c" key appears in the first map below, so this file is picked up from the current folder
    // by its name.
    write_file("talvex.cfg", "log_file_folder = from_cfg\ninput_lp_file = cfg.lp\nwitness_interpreter_use = true\n");
    {
        zt::base_factory factory;
        factory.set_cnf_file("early.cnf");
        // The "lp" key and the input_lp_file parameter are kept apart: one ends up in get_lp_file
        // as given.lp, the other stays in the parameter manager as map.lp. For "cnf" a name set
        // before init exists, so late.cnf loses to early.cnf.
        ASSERT_TRUE(factory.init({{"input_lp_file", "map.lp"}, {"cnf", "late.cnf"}, {"lp", "given.lp"}}));
        EXPECT_EQ(params(factory).get_string(zt::core_param::input_lp_file), "map.lp");
        EXPECT_TRUE(params(factory).get_bool(zt::core_param::witness_interpreter_use));
        EXPECT_EQ(params(factory).get_string(zt::core_param::log_file_folder), "from_cfg");
        EXPECT_EQ(factory.get_cnf_file(), "early.cnf");
        EXPECT_EQ(factory.get_lp_file(), "given.lp");
        // Python mode is set before the configuration file, so the file may clear it.
        EXPECT_TRUE(params(factory).get_bool(zt::core_param::py_module_mode));
    }
    {
        zt::base_factory factory;
        // The value (no) turns the configuration file off. talvex.cfg is still in the folder, so a
        // witness switch that came out true would mean it had been read after all.
        ASSERT_TRUE(factory.init({{"c", "(no)"}, {"input_cnf_file", "map.cnf"}}));
        EXPECT_FALSE(params(factory).get_bool(zt::core_param::witness_interpreter_use));
        EXPECT_EQ(params(factory).get_string(zt::core_param::input_cnf_file), "map.cnf");
    }
    write_file("other.cfg", "py_module_mode = false\n");
    {
        zt::base_factory factory;
        // Naming a file with "c" makes init read it, and the false in it survives because the map
        // itself says nothing about Python mode.
        ASSERT_TRUE(factory.init({{"c", "other.cfg"}}));
        EXPECT_FALSE(params(factory).get_bool(zt::core_param::py_module_mode));
    }
}

TEST(factory, log_file_switch_and_folder) {
    // One logging set-up and the folder, relative to the scratch folder, in which its single log
    // file must appear.
    struct row {
        zt::application::string_map values;
        zt::application::string_map before_run; // set between init and run
        std::string folder;  // "" when no log file may be written
    };
    const std::vector<row> rows = {
        {{{"log_file_enable", "false"}}, {}, ""},
        {{{"log_file_enable", "false"}, {"log_file_folder", "out"}}, {}, ""},
        {{{"log_os_ext_folder", "true"}}, {}, "logs/linux"},
        {{{"log_file_folder", "out"}}, {}, "out"},
        // Switched on only for the run: the file is named when the run starts.
        {{{"log_file_enable", "false"}}, {{"log_file_enable", "true"}}, "logs"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.folder);
        // A new scratch folder per row is what allows the checks for exactly one log file and for
        // an entirely empty folder.
        scratch_dir dir;
        {
            zt::base_factory factory;
            capture_console([&] {
                ASSERT_TRUE(factory.init(no_config(r.values)));
                // These values arrive after init, when logging to a file has already been decided
                // once. The last row depends on the run looking at the switch again.
                if (!r.before_run.empty()) factory.set_params(r.before_run);
                factory.run();
                factory.stop();
            });
        }
        const std::vector<std::string> logs = dir.files_ending(".log");
        if (r.folder.empty()) {
            EXPECT_TRUE(logs.empty());
            // No folder for a file that is never written.
            EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
        } else {
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_EQ(std::filesystem::path(logs[0]).parent_path(), std::filesystem::path(dir.path()) / r.folder);
            // The file name carries the application name between underscores, followed by a
            // bracketed part whose content is not checked.
            EXPECT_NE(logs[0].find("_talvex_["), std::string::npos);
        }
    }
}

TEST(factory, enabled_engine_without_input_reports_an_error_never_an_answer) {
    scratch_dir dir;
    zt::base_factory factory;
    std::string console = capture_console([&] {
        ASSERT_TRUE(factory.init(no_config({{"keld.algorithm_enable", "true"}})));
        // An enabled engine that has nothing to solve must show up as 101. A return value of 0
        // would look the same as the default run, in which no engine is enabled.
        EXPECT_EQ(factory.run(), 101);
    });
    EXPECT_NE(console.find("Error parsing input data from LP storage. Returned (101)"), std::string::npos);
    // The numeric ids are pinned to their names: 301 must belong to "keld.algorithm_enable", 10001
    // to "scip.algorithm_enable". The name is built from the engine's tag, so tag and parameter
    // prefix have to stay equal.
    const std::vector<std::pair<algorithm_type, zt::store::param>> ids = {
        {algorithm_type::vaza, 1001}, {algorithm_type::dade, 3001}, {algorithm_type::rure, 2001},
        {algorithm_type::zavi, 4001}, {algorithm_type::keld, 301},  {algorithm_type::vevo, 5001},
        {algorithm_type::scip, 10001}};
    for (const auto& [type, id] : ids) {
        SCOPED_TRACE(id);
        // Switching on keld must not switch on any other engine, so exactly one of the seven is
        // expected to be enabled.
        EXPECT_EQ(factory.get_algorithms().at(type)->is_enabled(), type == algorithm_type::keld);
        EXPECT_EQ(params(factory).get_param_name(id),
                  std::string(zt::algorithm_type_tag(type)) + ".algorithm_enable");
    }
}

TEST(factory, change_configuration_reports_empty_and_unknown_json) {
    scratch_dir dir;
    zt::base_factory factory;
    ASSERT_TRUE(factory.init(no_config()));
    std::string console = capture_console([&] {
        // Three outcomes in turn: no text at all, valid JSON in which no name is known, and one
        // known name. Only the last returns true, and the <1> in its message is the number of
        // parameters set.
        EXPECT_FALSE(factory.change_configuration(""));
        EXPECT_FALSE(factory.change_configuration(R"({"no_such_parameter": 1})"));
        EXPECT_TRUE(factory.change_configuration(R"({"input_cnf_file": "j.cnf"})"));
    });
    EXPECT_NE(console.find("JSON message for <change configuration> is empty."), std::string::npos);
    EXPECT_NE(console.find("Cannot set values for parameter manager from received JSON message"), std::string::npos);
    EXPECT_NE(console.find("<1> configuration parameters from the JSON message were successfully set."),
              std::string::npos);
    EXPECT_EQ(params(factory).get_string(zt::core_param::input_cnf_file), "j.cnf");
}

TEST(factory, uuid_check_refuses_the_nil_uuid) {
    scratch_dir dir;
    zt::base_factory factory;
    ASSERT_TRUE(factory.init(no_config()));
    std::string console = capture_console([&] {
        // The nil UUID has the right shape, yet it is refused with the same message as a malformed
        // one.
        EXPECT_FALSE(factory.init_uuid("00000000-0000-0000-0000-000000000000", true));
        EXPECT_TRUE(factory.init_uuid("1b4e28ba-2fa1-11d2-883f-0016d3cca427", true));
    });
    EXPECT_NE(console.find("has invalid format: <00000000-0000-0000-0000-000000000000>"), std::string::npos);
    // An accepted UUID becomes the name of the incoming queue, unchanged. The refused one before
    // it must leave no trace there.
    EXPECT_EQ(factory.get_incoming_queue_name(), "1b4e28ba-2fa1-11d2-883f-0016d3cca427");
}

// The control thread's periodic wait ends when the run stops, so short runs do not each wait out
// the 100 ms period (ten runs of 10 ms took about a second when they did).
TEST(factory, the_control_thread_ends_with_the_run_not_with_its_period) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::dade});
    factory.script(algorithm_type::dade).status = result_status::sat;
    // At 10 ms a run is far shorter than the control thread's period, so the thread is still
    // waiting when the run ends and has to be woken.
    factory.script(algorithm_type::dade).run_ms = 10;
    ASSERT_TRUE(factory.init(no_config()));
    // How long the runs take is measured by bench/timing/suite_times.py (small_runs).
    for (int i = 0; i < 10; ++i) ASSERT_EQ(factory.run(), 10);
    factory.stop();
}
