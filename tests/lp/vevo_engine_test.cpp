// The VEVO engine through the frame: LP storages and LP files, parameters passed to HiGHS, solution
// files, MIP optima by both reader roads, the witness interpreter; the SCIP adapter.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

#include "app/base_factory.h"
#include "core/param_manager.h"
#include "engines/lp/readers/mps_parser.h"
#include "engines/lp/vevo/vevo_algorithm.h"
#include "engines/lp/vevo/vevo_param.h"
#include "model/lp_solution.h"
#include "model/witness_interpreter.h"
#include "mpsc_test_encoder.h"
#include "reader_test_support.h"
#include "tests/app/subprocess.h"

namespace {

using zt::lp::c_infinity;
using zt::lp::var_type;
using string_map = zt::application::string_map;

// max x + y  s.t.  x + 2y <= 4,  3x + y <= 6,  x, y >= 0: optimum x = 1.6, y = 1.2, value 2.8.
std::shared_ptr<zt::lp::lp_storage> two_column_lp(bool with_objective = true) {
    auto s = lp_test::make_storage({{0, c_infinity, var_type::floating}, {0, c_infinity, var_type::floating}},
                                   {{-c_infinity, 4}, {-c_infinity, 6}}, {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 1}},
                                   with_objective ? std::vector<double>{1, 1} : std::vector<double>{}, true);
    s->set_model_name("m1");
    return s;
}

struct vevo_run {
    zt::base_factory factory;
    std::string log;
    int status = -1;

    std::shared_ptr<linhg::vevo_algorithm_impl> engine() const {
        auto h = std::dynamic_pointer_cast<linhg::vevo_algorithm>(factory.get_algorithms().at(zt::algorithm_type::vevo));
        return h ? h->get_impl() : nullptr;
    }
    std::string option(const char* name) const {
        std::string v;
        engine()->get_wrapper().get_solver()->getOptionValue(name, v);
        return v;
    }
    std::vector<double> x() const { return factory.get_lp_solution(zt::algorithm_type::vevo)->get_full_x().data; }
    // NaN when the run left no solution (a refused file).
    double objective() const {
        const auto solution = factory.get_lp_solution(zt::algorithm_type::vevo);
        return solution ? solution->get_objective_value() : std::nan("");
    }
    void run(const std::shared_ptr<zt::lp::lp_storage>& storage) {
        log += app_test::capture_console([&] {
            if (storage) factory.set_input_lp_storage(storage);
            status = factory.run();
        });
    }
    vevo_run(string_map values, const std::shared_ptr<zt::lp::lp_storage>& storage) {
        values.emplace("vevo.algorithm_enable", "true");
        log = app_test::capture_console([&] { EXPECT_TRUE(factory.init(values)); });
        run(storage);
    }
    ~vevo_run() {
        app_test::capture_console([&] { factory.stop(); });
    }
};

TEST(vevo_engine, lp_storage_solved_with_its_status_lines) {
    app_test::scratch_dir dir;
    vevo_run r({}, two_column_lp());
    EXPECT_EQ(r.status, 30) << r.log;
    for (const char* line : {"VEVO model status = Optimal (7)", " VEVO algorithm result = OPTIMUM_FOUND (30)",
                             "    Full solution size = 2;  model objective value = 2.800000000 {max}",
                             "Linear H-solver <vevo_algorithm> has started"}) {
        EXPECT_NE(r.log.find(line), std::string::npos) << line << "\n" << r.log;
    }
    const std::vector<double> x = r.x();
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0], 1.6, 1e-9);
    EXPECT_NEAR(x[1], 1.2, 1e-9);
    EXPECT_NEAR(r.objective(), 2.8, 1e-9);
}

TEST(vevo_engine, failures_and_the_zero_objective_model) {
    app_test::scratch_dir dir;
    {
        vevo_run r({}, nullptr);
        EXPECT_EQ(r.status, 101);
        const size_t empty = r.log.find("{VEVO} Input LP file name is empty!");
        EXPECT_NE(empty, std::string::npos) << r.log;
        EXPECT_NE(r.log.find("LP storage is empty or invalid.", empty), std::string::npos);
    }
    {
        reader_test::write_text("m.xyz", "x");
        vevo_run r({{"input_lp_file", "m.xyz"}}, nullptr);
        EXPECT_EQ(r.status, 101);
        EXPECT_NE(r.log.find("Parsing LP file failed: <m.xyz>"), std::string::npos) << r.log;
        EXPECT_NE(r.log.find("LP storage is empty or invalid."), std::string::npos);
    }
    {
        // A feasibility model: no objective coefficient at all.
        vevo_run r({}, two_column_lp(false));
        EXPECT_EQ(r.status, 30) << r.log;
        EXPECT_EQ(r.objective(), 0.0);
        const std::vector<double> x = r.x();
        ASSERT_EQ(x.size(), 2u);
        EXPECT_LE(x[0] + 2 * x[1], 4 + 1e-9);
        EXPECT_LE(3 * x[0] + x[1], 6 + 1e-9);
    }
}

// A storage of columns and bounds alone (a LinearModel without constraints): max x0 + 2 x1 - x2 with
// x0 in [0, 3.5], x1 integer in [-1, 2.5], x2 >= 1 has its optimum 6.5 at the bounds (3.5, 2, 1).
TEST(vevo_engine, a_storage_without_rows_is_solved) {
    app_test::scratch_dir dir;
    for (const char* pmip : {"false", "true"}) {
        SCOPED_TRACE(pmip);
        auto s = lp_test::make_storage({{0, 3.5, var_type::floating}, {-1, 2.5, var_type::integer},
                                        {1, c_infinity, var_type::floating}},
                                       {}, {}, {1, 2, -1}, true);
        vevo_run r({{"vevo.pmip_use", pmip}}, s);
        EXPECT_EQ(r.status, 30) << r.log;
        EXPECT_EQ(r.x(), (std::vector<double>{3.5, 2, 1}));
        EXPECT_EQ(r.objective(), 6.5);
        EXPECT_EQ(r.log.find("ERROR"), std::string::npos) << r.log;
    }
}

TEST(vevo_engine, parameters_reach_highs_and_are_reset_between_runs) {
    app_test::scratch_dir dir;
    {
        vevo_run r({}, two_column_lp());
        auto& params = *r.factory.root()->param_manager();
        EXPECT_TRUE(params.get_bool(linhg::vevo_param::use_zt_reader));
        EXPECT_EQ(params.get_int(5004), 8);
        EXPECT_EQ(params.get_param_desc(5008).default_value, "86400.0");
        EXPECT_EQ(params.get_param_name(5138), "vevo.simplex_permute_strategy");
        EXPECT_EQ(r.option("solver"), "choose");
    }
    {
        vevo_run r({{"vevo.solver", "ipm"}}, two_column_lp());
        EXPECT_EQ(r.status, 30);
        EXPECT_EQ(r.option("solver"), "ipm");
        // Set back to its default, the option goes back too in the next run of the same manager.
        ASSERT_TRUE(r.factory.root()->param_manager()->set_string(5126, "auto"));
        r.run(nullptr);
        EXPECT_EQ(r.status, 30);
        EXPECT_EQ(r.option("solver"), "choose");
    }
    {
        vevo_run r({{"vevo.solver", "pdlp"}}, two_column_lp());
        EXPECT_EQ(r.option("solver"), "pdlp");
        EXPECT_EQ(r.status, 30) << r.log;
        EXPECT_NEAR(r.objective(), 2.8, 1e-4);
    }
    {
        vevo_run r({{"vevo.mip_heuristic_local_mip_speed_lb", "1000"}}, two_column_lp());
        EXPECT_NE(r.log.find("Parameter <vevo.mip_heuristic_local_mip_speed_lb> = <1000> is refused by the solver"),
                  std::string::npos)
            << r.log;
        EXPECT_EQ(r.status, 30);
    }
}

} // namespace

namespace {

// Rows from 5009 on that are the engine's own file names, not HiGHS options.
const std::set<std::string> c_engine_own = {"vevo.write_solution_file"};

TEST(vevo_engine, solution_file_with_a_sanitised_model_name) {
    app_test::scratch_dir dir;
    {
        vevo_run r({{"vevo.write_solution_file", "sol.txt"}}, two_column_lp());
        EXPECT_EQ(r.status, 30);
        EXPECT_NE(reader_test::read_text("m1_sol.txt").find("Model status"), std::string::npos);
    }
    std::filesystem::create_directory("sub");
    std::filesystem::current_path("sub");
    auto s = two_column_lp();
    s->set_model_name("../../evil");
    {
        vevo_run r({{"vevo.write_solution_file", "sol.txt"}}, s);
        EXPECT_EQ(r.status, 30);
    }
    EXPECT_TRUE(std::filesystem::exists("evil_sol.txt"));
    EXPECT_FALSE(std::filesystem::exists("../../evil_sol.txt"));
    std::filesystem::current_path("..");
}

// vevo.write_solution_file: the model name goes before the file's own name, in the folder given;
// vevo.write_model_file: only a model read from a file is written, in a format HiGHS writes.
TEST(vevo_engine, output_files_go_where_their_parameters_say) {
    app_test::scratch_dir dir;
    std::filesystem::create_directory("out");
    const std::string absolute = dir.path() + "/out/abs.txt";
    const struct {
        const char* value;
        std::string written;  // empty: no file, status 101
    } solution_files[] = {
        {"sol.txt", "m1_sol.txt"},
        {"out/sol.txt", "out/m1_sol.txt"},
        {"./out/sol.txt", "./out/m1_sol.txt"},
        {absolute.c_str(), dir.path() + "/out/m1_abs.txt"},
        {"out/", ""},
    };
    for (const auto& t : solution_files) {
        SCOPED_TRACE(t.value);
        vevo_run r({{"vevo.write_solution_file", t.value}}, two_column_lp());
        if (t.written.empty()) {
            EXPECT_EQ(r.status, 101) << r.log;
            EXPECT_NE(r.log.find(std::string("vevo.write_solution_file = <") + t.value + "> names a folder, not a file"),
                      std::string::npos)
                << r.log;
            continue;
        }
        EXPECT_EQ(r.status, 30) << r.log;
        EXPECT_NE(reader_test::read_text(t.written).find("Model status"), std::string::npos) << t.written;
        std::filesystem::remove(t.written);
    }
    // A storage's model is not written, and the warning says so; the run stands.
    {
        vevo_run r({{"vevo.write_model_file", "model.mps"}}, two_column_lp());
        EXPECT_EQ(r.status, 30) << r.log;
        EXPECT_NE(r.log.find("vevo.write_model_file = <model.mps> is not used: the model of this run comes from an "
                             "LP storage, and only a model read from a file is written."),
                  std::string::npos)
            << r.log;
        EXPECT_FALSE(std::filesystem::exists("model.mps"));
    }
    // HiGHS's file options that its library does not act on are named, and no file appears.
    for (const char* option : {"vevo.read_solution_file", "vevo.read_basis_file", "vevo.write_basis_file",
                               "vevo.write_presolved_model_file"}) {
        SCOPED_TRACE(option);
        vevo_run r({{option, "f.txt"}}, two_column_lp());
        EXPECT_EQ(r.status, 30) << r.log;
        EXPECT_NE(r.log.find(std::string("Parameter <") + option +
                             "> = <f.txt> is not used: vevo reads and writes no file by it."),
                  std::string::npos)
            << r.log;
        EXPECT_FALSE(std::filesystem::exists("f.txt"));
    }
    // A model read from a file, by either reader, is written in the formats HiGHS writes, in any case
    // (a minimisation: the EMS format holds no other sense).
    reader_test::write_text("in.lp", "Minimize\n obj: - x - y\nSubject To\n c1: x + 2 y <= 4\n c2: 3 x + y <= 6\nEnd\n");
    for (const char* reader : {"true", "false"}) {
        for (const char* file : {"w.mps", "w.LP", "w.ems", "x.ztlp", "noextension"}) {
            SCOPED_TRACE(std::string(file) + " zt reader " + reader);
            const bool highs_format = std::string(file) != "x.ztlp" && std::string(file) != "noextension";
            vevo_run r({{"input_lp_file", "in.lp"}, {"vevo.use_zt_reader", reader}, {"vevo.write_model_file", file}},
                       nullptr);
            EXPECT_EQ(r.status, highs_format ? 30 : 101) << r.log;
            EXPECT_EQ(std::filesystem::exists(file), highs_format);
            if (!highs_format) {
                EXPECT_NE(r.log.find(std::string("Model file ") + file +
                                     " not supported: vevo.write_model_file takes the extensions .mps, .lp and .ems."),
                          std::string::npos)
                    << r.log;
            }
            std::filesystem::remove(file);
        }
    }
    // A model file naming the input, by its path, another spelling or a link, is not written: the
    // input stays as the user wrote it and the run stops before solving.
    const std::string input = reader_test::read_text("in.lp");
    std::filesystem::create_symlink("in.lp", "link.lp");
    for (const char* reader : {"true", "false"}) {
        for (const char* file : {"in.lp", "./in.lp", "link.lp"}) {
            SCOPED_TRACE(std::string(file) + " zt reader " + reader);
            vevo_run r({{"input_lp_file", "in.lp"}, {"vevo.use_zt_reader", reader}, {"vevo.write_model_file", file}},
                       nullptr);
            EXPECT_EQ(r.status, 101) << r.log;
            EXPECT_NE(r.log.find(std::string("vevo.write_model_file = <") + file +
                                 "> names the input file <in.lp>; the input is not overwritten and the model is not "
                                 "solved."),
                      std::string::npos)
                << r.log;
            EXPECT_EQ(r.log.find("OPTIMUM_FOUND"), std::string::npos) << r.log;
            EXPECT_EQ(reader_test::read_text("in.lp"), input);
        }
    }
}

TEST(vevo_engine, mip_instances_give_their_optima_by_both_readers) {
    app_test::scratch_dir dir;
    const std::map<std::string, double> optima = {{"flugpl.mps", 1201500.0}, {"egout.mps", 568.1007}};
    for (const char* file : {"flugpl.mps", "egout.mps"}) {
        for (const char* zt_reader : {"true", "false"}) {
            SCOPED_TRACE(std::string(file) + " zt reader " + zt_reader);
            vevo_run r({{"input_lp_file", reader_test::instance(file)}, {"vevo.use_zt_reader", zt_reader}},
                       nullptr);
            EXPECT_EQ(r.status, 30) << r.log;
            const double want = optima.at(file);
            EXPECT_NEAR(r.objective(), want, 1e-6 * std::fabs(want));
        }
    }
}

// CPLEX LP (and MPS) files as the format means them, the same on both reading roads: type lines,
// two-sided rows, semi-integer columns, repeated terms and constants, signs apart from their
// numbers, bounds that cross, bounded binaries, misspelled sections. The optima are by hand (and
// glpsol or cbc where they read the file).
TEST(vevo_engine, lp_files_read_as_written_by_both_roads) {
    app_test::scratch_dir dir;
    const std::string si_rows = "NAME m\nROWS\n N obj\n G c1\nCOLUMNS\n";
    const struct {
        const char* file;
        std::string text;
        int status;
        double optimum;  // for status 30
    } table[] = {
        // Every name on a type line gets its type; z, declared there only, is a column of cost 0.
        {"types.lp", "Maximize\n obj: x\nSubject To\n c1: x + y <= 10.5\nBinary\n z x\nEnd\n", 30, 1},
        {"general.lp", "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 10.5\n c2: y <= 0.5\nGeneral\n q x y\nEnd\n",
         30, 10},
        // Two-sided rows are one ranged row, in both directions; crossed sides refuse the file.
        {"range.lp", "Minimize\n obj: - x\nSubject To\n c0: 1 <= 2 x <= 3\nEnd\n", 30, -1.5},
        {"range_ge.lp", "Minimize\n obj: x\nSubject To\n c0: 3 >= 2 x >= 1\nEnd\n", 30, 0.5},
        {"range_two.lp", "Maximize\n obj: x + y\nSubject To\n c0: -2 <= x - y <= 1\n c1: 0 <= x + 2 y <= 4\nEnd\n", 30,
         3},
        {"range_lines.lp", "Minimize\n obj: - x\nSubject To\n c0: 1 <=\n 2 x\n <= 3\n c1: x >= 0.5\nEnd\n", 30, -1.5},
        {"range_cross.lp", "Minimize\n obj: - x\nSubject To\n c0: 3 <= 2 x <= 1\nEnd\n", 101, 0},
        {"range_mixed.lp", "Minimize\n obj: - x\nSubject To\n c0: 1 <= 2 x >= 3\nEnd\n", 101, 0},
        // General and Semi-continuous together: semi-integer, 0 or an integer in its bounds.
        {"semi_int.lp", "Minimize\n obj: - x\nSubject To\n c1: x <= 4.5\nBounds\n 2 <= x <= 10\nGeneral\n x\n"
                        "Semi-continuous\n x\nEnd\n",
         30, -4},
        {"semi_int_rev.lp", "Minimize\n obj: - x\nSubject To\n c1: x <= 4.5\nBounds\n 2 <= x <= 10\n"
                            "Semi-continuous\n x\nGeneral\n x\nEnd\n",
         30, -4},
        {"semi_int_zero.lp", "Minimize\n obj: x\nSubject To\n c1: x >= -5\nBounds\n 2 <= x <= 10\nGeneral\n x\n"
                             "Semi-continuous\n x\nEnd\n",
         30, 0},
        {"semi_cont.lp", "Minimize\n obj: - x\nSubject To\n c1: x <= 4.5\nBounds\n 2 <= x <= 10\n"
                         "Semi-continuous\n x\nEnd\n",
         30, -4.5},
        {"si.mps", si_rows + "    x obj 1 c1 1\nRHS\n    RHS c1 -5\nBOUNDS\n LO BND x 2\n SI BND x 10\nENDATA\n", 30, 0},
        {"si_max.mps", "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n    x obj -1 c1 1\nRHS\n    RHS c1 4.5\nBOUNDS\n"
                       " LO BND x 2\n SI BND x 10\nENDATA\n",
         30, -4},
        // Repeated terms add up, in the objective and in rows; a constant moves to the other side.
        {"repeat.lp", "Maximize\n obj: x + x - y\nSubject To\n c1: x - y <= 3\nBounds\n x <= 10\nEnd\n", 30, 13},
        {"repeat_row.lp", "Maximize\n obj: x\nSubject To\n c1: x + x <= 3\nEnd\n", 30, 1.5},
        {"constant.lp", "Minimize\n obj: x\nSubject To\n c1: x + 3 >= 5\nEnd\n", 30, 2},
        {"constant_range.lp", "Maximize\n obj: x + 1\nSubject To\n c1: 1 <= x - 2 <= 4\nEnd\n", 30, 7},
        // A sign and its number may stand apart, in every section.
        {"signs.lp", "Minimize\n obj: x\nSubject To\n c1: x + y >= - 8\nBounds\n - 5 <= x <= 3\n y <= 2\nEnd\n", 30, -5},
        {"signs_lower.lp", "Minimize\n obj: x\nSubject To\n c1: x >= - 4\nBounds\n x >= - 5\nEnd\n", 30, -4},
        // "<" and ">" are "<=" and ">=", in rows and bounds; a two-sided bound goes either way, in
        // one direction.
        {"strict.lp", "Maximize\n obj: x + y\nSubject To\n c1: x + y < 10\n c2: y > 1\nBounds\n x < 3\n"
                      " 1 < y < 8\nEnd\n",
         30, 10},
        {"bound_ge.lp", "Maximize\n obj: x\nSubject To\n c1: x + y <= 10\nBounds\n 3 >= x >= 1\nEnd\n", 30, 3},
        {"bound_mixed.lp", "Maximize\n obj: x\nSubject To\n c1: x + y <= 10\nBounds\n 1 <= x >= 0\nEnd\n", 101, 0},
        // An upper bound below the default lower bound 0: the bounds cross, the model is infeasible.
        {"negative.lp", "Minimize\n obj: x\nSubject To\n c1: x + y >= -10\nBounds\n x <= -3\nEnd\n", 20, 0},
        // A binary column is read on [0, 1] whatever its bounds.
        {"binary.lp", "Maximize\n obj: x\nSubject To\n c1: x + y <= 10\nBounds\n x <= 5\nBinary\n x\nEnd\n", 30, 1},
        // A misspelled section keyword, or text before any section, refuses the file.
        {"subjct.lp", "Maximize\n obj: x + 2 y\nSubjct To\n c1: x + y <= 4\n c2: x - y >= -2\nBounds\n x <= 3\nEnd\n",
         101, 0},
        {"before.lp", "model m\nMaximize\n obj: x\nSubject To\n c1: x <= 4\nEnd\n", 101, 0},
        // A term is a sign, a number and one name: words without an operator between them refuse
        // the file (two words, a label without its colon, a misspelt keyword, the second line of
        // a block comment, a second colon).
        {"words.lp", "Maximize\n obj: x + y\nSubject To\n c1: x y <= 3\nBounds\n x <= 1\n y <= 1\nEnd\n", 101, 0},
        {"coefficients.lp", "Maximize\n obj: x + y\nSubject To\n c1: 3 x 2 y <= 12\n c2: x + y <= 10\nEnd\n", 101,
         0},
        {"no_colon.lp", "Minimize\n obj: x + y\nSubject To\n c1 x + y >= 2\nEnd\n", 101, 0},
        {"bonds.lp", "Maximize\n obj: x\nSubject To\n c1: x + y <= 10\nBonds\n x <= 3\nEnd\n", 101, 0},
        {"block.lp", "Maximize\n obj: x \\* the objective\ncomment *\\\nSubject To\n c1: x <= 3\nEnd\n", 101, 0},
        {"colons.lp", "Maximize\n obj:: x\nSubject To\n c1: x <= 3\nEnd\n", 101, 0},
        // Blanks may stand between a label and its colon.
        {"label_blank.lp", "Maximize\n obj : x + y\nSubject To\n c1 : x + y <= 3\n c2\t: x <= 1\nEnd\n", 30, 3},
        // The text after a section keyword is the section's first line (one word after the
        // objective keyword is the model name).
        {"inline.lp", "Maximize obj: x + y\nSubject To c1: x + 2 y <= 4\nBounds x <= 3\nEnd\n", 30, 3.5},
        // A section keyword ends where its letters end: a sign right after it begins the section's
        // first line (the system's reader read a column "To": 4).
        {"sign_after_keyword.lp", "Minimize\n obj: x + y\nSubject To+ y >= 7\n c2: x >= 4\nEnd\n", 30, 11},
        {"minus_after_keyword.lp", "Maximize\n obj: x\nSubject To-x >= -3\nEnd\n", 30, 3},
        {"name_after_keyword.lp", "Maximize\n obj: To2\nSubject To To2 <= 3\nEnd\n", 30, 3},
        // A row name used twice: both rows are kept.
        {"twice.lp", "Maximize\n obj: a + b\nSubject To\n cap: a <= 2\n cap: b <= 3\nEnd\n", 30, 5},
        // =< and =>, names with '/' or a bracketed part, and free and st as column names.
        {"senses.lp", "Maximize\n obj: x + y\nSubject To\n c1: x + y =< 4\n c2: x => 1\nBounds\n x =< 3\n"
                      " y => 0.5\n 1 =< x =< 2\nEnd\n",
         30, 4},
        {"names.lp", "Maximize\n obj: a/b + 2 x[1] + x[2]\nSubject To\n c/1: a/b + x[1] <= 3\n c[2]: x[2] <= 1\n"
                     "Bounds\n a/b <= 2\nGeneral\n x[1]\nEnd\n",
         30, 7},
        // One objective: a second objective keyword after its text refuses the file; keywords
        // together, and type sections one after another, are read.
        {"objective_twice.lp", "Minimize\n obj: x\n\nMinimize\n y\nSubject To\n c1: x + y >= 2\nEnd\n", 101, 0},
        {"objective_keywords_together.lp", "Minimize\nMinimize\n obj: x + y\nSubject To\n c1: x + y >= 2\nEnd\n", 30,
         2},
        {"types_together.lp", "Minimize\n obj: x + y\nSubject To\n c1: x + y >= 2.5\nGeneral\n x\nIntegers\n y\nEnd\n",
         30, 3},
        // A label holds no sign or sense (HiGHS's reader and glpsol refuse `lr+w:`).
        {"label_sign.lp", "Minimize\n obj: x + y\nSubject To\nlr+w: x + y >= 2\nEnd\n", 101, 0},
        {"label_minus.lp", "Minimize\n obj: x + y\nSubject To\n c-1: x + y >= 2\nEnd\n", 101, 0},
        {"label_equal.lp", "Minimize\n obj: x + y\nSubject To\n c=1: x + y >= 2\nEnd\n", 101, 0},
        {"label_plain.lp", "Minimize\n obj: x + y\nSubject To\n c_1.a: x + y >= 2\nEnd\n", 30, 2},
        // A name may begin with a period (or be one), in the type sections as in the rows.
        {"period_name.lp", "Minimize\n obj: x + 2 .z\nSubject To\n c1: x + .z >= 2.5\nBounds\n x <= 0.4\n"
                           "General\n .z .\nEnd\n",
         30, 6},
        {"words_as_names.lp", "Maximize\n obj: free + st\nSubject To\n c1: free + 2 st <= 4\nBounds\n free <= 3\n"
                              " st free\nEnd\n",
         30, 3.5},
        // A sign at the end of a line, its number on the next, in a row and in a bound.
        {"sign_row.lp", "Minimize\n obj: x\nSubject To\n c1: x >= -\n 3\nBounds\n x free\nEnd\n", 30, -3},
        {"sign_bound.lp", "Minimize\n obj: x\nSubject To\n c1: x + y >= -10\nBounds\n x >= -\n 3\nEnd\n", 30, -3},
        {"sign_range.lp", "Minimize\n obj: x\nSubject To\n c1: -\n 3 <= x <= -\n 1\nBounds\n x free\nEnd\n", 30, -3},
        // A sign the section ends, or a sense written apart (= <), refuses the file.
        {"sign_last.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nBounds\n x >= -\nEnd\n", 101, 0},
        {"sign_dangling.lp", "Maximize\n obj: x +\nSubject To\n c1: x <= 3\nEnd\n", 101, 0},
        {"sense_apart.lp", "Maximize\n obj: x\nSubject To\n c1: x = < 3\nEnd\n", 101, 0},
        {"less_apart.lp", "Maximize\n obj: x\nSubject To\n c1: x < = 3\nEnd\n", 101, 0},
        {"greater_apart.lp", "Minimize\n obj: x\nSubject To\n c1: x > = 3\nEnd\n", 101, 0},
        {"bound_sense_apart.lp", "Maximize\n obj: x\nSubject To\n c1: x + y <= 3\nBounds\n 0 < = x\nEnd\n", 101, 0},
        {"bound_upper_apart.lp", "Maximize\n obj: x\nSubject To\n c1: x + y <= 3\nBounds\n x < = 2\nEnd\n", 101, 0},
        {"senses_together.lp", "Maximize\n obj: x\nSubject To\n c1: x + y <= 3\nBounds\n 0 <= x\n x <=2\nEnd\n", 30, 2},
        // An empty objective is a model; a semi-continuous column with crossed bounds takes 0.
        {"no_objective.lp", "Maximize\nSubject To\n c1: x <= 3\nEnd\n", 30, 0},
        {"semi_crossed.lp", "Minimize\n obj: x\nSubject To\n c1: x + y >= -10\nBounds\n x <= -3\n"
                            "Semi-continuous\n x\nEnd\n",
         30, 0},
        // A constraint holds one sense (two when ranged) and ends at its right side: a sense, number
        // or term after it on its line, or a sense that begins a line without a label, refuses the
        // file (HiGHS's reader read another row there: 5 for the first file). The next constraint
        // begins on a new line; a constraint may run over lines, and a labelled one without terms
        // is an empty row (writers put it so): 4.
        {"stray_sense.lp", "Maximize\n obj: x + y\nSubject To\n c1: x < + 3 y <=\n 2\nBounds\n x <= 10\n y <= 10\nEnd\n",
         101, 0},
        {"stray_number.lp", "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 10 5\n x - y >= 0\nEnd\n", 101, 0},
        {"second_sense.lp", "Maximize\n obj: x + y\nSubject To\n c1: x <= 3 <= 4\n c2: y <= 2\nEnd\n", 101, 0},
        {"stray_sign_term.lp", "Minimize\n obj: x\nSubject To\n c1: x >= -\n 3 y\nEnd\n", 101, 0},
        {"two_labels.lp", "Maximize\n obj: x + y\nSubject To\n c1: x <= 3 c2: y <= 2\nEnd\n", 101, 0},
        {"blank_lines.lp", "Maximize\n\n\n obj: x + y\nSubject To\r\n\r\n c1: x <= 3 <= 4\nEnd\n", 101, 0},
        {"sense_line.lp", "Maximize\n obj: x + y\nSubject To\n c1: x <= 3\n <= 4\n c2: y <= 2\nEnd\n", 101, 0},
        {"rows_lines.lp", "Maximize\n obj: x + y\nSubject To\n x + y <= 4\n x\n - y >= -\n 2\n c3: <= 7\nEnd\n", 30,
         4},
        // inf, infinity and nan are names where no number stands (43 of 350 random files were
        // refused on HiGHS's road); inf and infinity are numbers on the sides of rows and bounds.
        // max a + 2 n + i with a + n + i <= 10, a <= 4, n <= 3, i integer: 13 at (4, 3, 3).
        {"nan_name.lp", "Minimize\n obj: x + nan\nSubject To\n c0: x + nan >= 2\nEnd\n", 30, 2},
        {"number_words.lp", "Maximize\n obj: infinity + 2 nan + inf\nSubject To\n c1: infinity + nan + inf <= 10\n"
                            " c2: - inf <= infinity - nan <= 1\n c3: 2 inf + x >= - Infinity\n c4: 1 infinity <= 4\n"
                            "Bounds\n nan <= 3\n x <= INF\n -inf <= y <= 2\nGeneral\n inf\nEnd\n",
         30, 13},
        {"inf_coefficient.lp", "Minimize\n obj: x\nSubject To\n c1: inf x >= 1\nEnd\n", 101, 0},
        {"inf_bounded.lp", "Minimize\n obj: inf\nSubject To\n c1: inf + x >= 1\nBounds\n inf <= 3\nEnd\n", 101, 0},
        // A label's colon may begin the next line, in the objective and in rows, also after a
        // keyword's word at the first column (3 x - y >= 1: 1/3; max x + y, 3 x - y <= 1, y <= 2: 3).
        {"label_colon.lp", "Minimize\n obj: x + y\nSubject To\n c1\n   : 3 x - y >= 1\nEnd\n", 30, 1.0 / 3},
        {"label_colons.lp", "Maximize\n obj\n : x + y\nSubject To\n c1\n\n : 3 x - y <= 1\nbounds\n : y <= 2\n"
                            "Bounds\n x <= 5\nEnd\n",
         30, 3},
        {"label_objective.lp", "Maximize obj\n : x + y\nSubject To\n c1: x + y <= 3\nEnd\n", 30, 3},
        // A colon with no label before it, or a second label in the objective, refuses the file
        // (the system's reader dropped the objective's terms before it).
        {"colon_alone.lp", "Maximize\n obj: x + y\n : z\nSubject To\n c1: x + y + z <= 3\nBounds\n z <= 1\nEnd\n", 101,
         0},
        {"objective_labels.lp", "Maximize\n obj: x + y\n c2: z\nSubject To\n c1: x + y + z <= 3\nBounds\n z <= 1\nEnd\n",
         101, 0},
        {"objective_label_labels.lp", "Minimize\n e:\n n: x\nSubject To\n c1: x >= 1\nEnd\n", 101, 0},
        // A bound is one name, its senses and numbers, a bound a line; a term's name begins with no
        // digit (the system's reader dropped the other words, or read a column "", "2" or "8x1").
        {"bound_words.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nBounds\n o y <= 2\nEnd\n", 101, 0},
        {"bound_trailing.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nBounds\n 1 <= x <= 3 5\nEnd\n", 101, 0},
        {"bound_no_name.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nBounds\n -1 <=  <= 6\nEnd\n", 101, 0},
        {"bound_operator.lp", "Maximize\n obj: x\nSubject To\n c1: x + y <= 10\nBounds\n 0 <= x-y <= 4\nEnd\n", 101, 0},
        {"type_operator.lp", "Maximize\n obj: x\nSubject To\n c1: x + y <= 10\nGeneral\n x*y\nEnd\n", 101, 0},
        // Text after End, on its line or later, is refused (the system's reader dropped it).
        {"after_end.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nEnd\n c2: x >= 5\n", 101, 0},
        {"after_end_line.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nEnd x\n", 101, 0},
        {"comment_after_end.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nEnd\n\\ a note\n\n", 30, 1},
        // A section of a kind holds text once: one that comes back after other sections is
        // refused; its keywords may repeat together (General over Integers).
        {"objective_twice.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nMinimize\n x\nEnd\n", 101, 0},
        {"objectives_of_both_senses.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nMaximize\n x\nEnd\n", 101, 0},
        {"rows_twice.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nBounds\n x <= 3\nSubject To\n c2: x >= 2\nEnd\n",
         101, 0},
        {"bounds_twice.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nBounds\n x <= 4\nGeneral\n x\nBounds\n x >= 0\nEnd\n",
         101, 0},
        {"integers_together.lp", "Minimize\n obj: x + y\nSubject To\n c1: x + y >= 1.5\nGeneral\n x\nIntegers\n y\nEnd\n",
         30, 2},
        {"empty_objective_again.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nMinimize\nEnd\n", 30, 1},
        // A name may begin with '/', as glpsol writes and reads it: min /x, /x >= 1: 1.
        {"slash_name.lp", "Minimize\n obj: /x\nSubject To\n c1: /x >= 1\nEnd\n", 30, 1},
        {"slash_type_name.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 1\nGenerals\n /x\nEnd\n", 30, 1},
        {"open_bracket_name.lp", "Minimize\n obj: x\nSubject To\n c1: x + a[b >= 1\nEnd\n", 101, 0},
        {"close_bracket_name.lp", "Minimize\n obj: x\nSubject To\n c1: x + a]b >= 1\nEnd\n", 101, 0},
        {"bracket_label.lp", "Minimize\n obj: x\nSubject To\n c]1: x >= 1\nEnd\n", 101, 0},
        {"star_label.lp", "Minimize\n o*bj: x\nSubject To\n c1: x >= 1\nEnd\n", 101, 0},
        {"bound_digit.lp", "Maximize\n obj: x\nSubject To\n c1: x <= 4\nBounds\n 8x1 <= 3\nEnd\n", 101, 0},
        {"number_freed.lp", "Maximize\n obj: x\nSubject To\n c1: x <= 4\nBounds\n 2 free\nEnd\n", 101, 0},
        // A second bound on a bound line, in every form (HiGHS's reader read both, a new column too);
        // a bound may still run over lines.
        {"two_bounds.lp", "Maximize\n obj: a + b\nSubject To\n c1: a + b <= 10\nBounds\n a <= 3 b <= 2\nEnd\n", 101,
         0},
        {"two_bounds_new.lp", "Maximize\n obj: a\nSubject To\n c1: a <= 10\nBounds\n a <= 3 b <= 2\nEnd\n", 101, 0},
        {"two_bounds_ranged.lp", "Maximize\n obj: a + b\nSubject To\n c1: a + b <= 10\nBounds\n 1 <= a <= 3 b <= 2\n"
                                 "End\n",
         101, 0},
        {"two_bounds_free.lp", "Minimize\n obj: b\nSubject To\n c1: a + b >= -10\nBounds\n a free b >= -2\nEnd\n", 101,
         0},
        {"two_bounds_number.lp", "Maximize\n obj: a + b\nSubject To\n c1: a + b <= 10\nBounds\n a <= 3 2 >= b\nEnd\n",
         101, 0},
        {"bound_lines.lp", "Maximize\n obj: a + b\nSubject To\n c1: a + b <= 10\nBounds\n a <=\n 3\n b <= 2\nEnd\n", 30,
         5},
        // A text without its end keyword may be cut off anywhere: refused on both roads.
        {"no_end.lp", "Maximize\n obj: a + b\nSubject To\n c1: a + b <= 10\nBounds\n a <= 3\n b <= 2\n", 101, 0},
        {"term_digit.lp", "Maximize\n obj: 3 x1 + 2 2\nSubject To\n c1: x1 + 3 <= 4\nEnd\n", 101, 0},
        // A misspelt keyword after a type list makes a column of that list (told below): w, u and
        // Genxeral binary, v integer on [0, 1]; min - w - 2 u - x, w + u + x <= 1.5: -2.5.
        {"type_only.lp", "Minimize\n obj: - w - 2 u - x\nSubject To\n c1: w + u + x <= 1.5\nBounds\n 0 <= v <= 1\n"
                         "Binary\n w\nGenxeral\n u\nGeneral\n v\nEnd\n",
         30, -2.5},
        // The section keywords of either reader on both: int (x integer: 2 + 1), subj.
        {"int_keyword.lp", "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 10\nBounds\n x <= 2.5\n y <= 1\nint\n x\nEnd\n",
         30, 3},
        {"subj_keyword.lp", "Maximize\n obj: x + y\nsubj\n c1: x + y <= 10\nBounds\n x <= 2.5\n y <= 1\nEnd\n", 30, 3.5},
        // A ';' begins a name, as any name's character: min x + ;y, x + ;y >= 2, x >= ;y: 2.
        {"semicolon_name.lp", "Minimize\n obj: x + ;y\nSubject To\n c1: x + ;y >= 2\n c2: x - ;y >= 0\nEnd\n", 30, 2},
        // A column listed twice among the semi-continuous ones, also general, is semi-integer, and a
        // binary one listed there stays binary: x >= 0.5 makes x = 1 in both.
        {"semi_twice.lp", "Minimize\n obj: x\nSubject To\n c: x >= 0.5\nBounds\n x <= 3\nSemi-continuous\n x\n x\n"
                          "General\n x\nEnd\n",
         30, 1},
        {"binary_semi.lp", "Minimize\n obj: x\nSubject To\n c: x >= 0.5\nBounds\n x <= 3\nSemi-continuous\n x\nBinary\n"
                           " x\nEnd\n",
         30, 1},
        // A label followed by another has no constraint; a label over its constraint's line is one.
        {"label_label.lp", "Minimize\n obj: x\nSubject To\n c1:\n c2: x >= 1\nEnd\n", 101, 0},
        {"label_over_row.lp", "Minimize\n obj: x\nSubject To\n c1:\n x >= 1\nEnd\n", 30, 1},
    };
    for (const auto& t : table) {
        reader_test::write_text(t.file, t.text);
        for (const char* zt_reader : {"true", "false"}) {
            SCOPED_TRACE(std::string(t.file) + " zt reader " + zt_reader);
            vevo_run r({{"input_lp_file", t.file}, {"vevo.use_zt_reader", zt_reader}}, nullptr);
            EXPECT_EQ(r.status, t.status) << r.log;
            if (t.status == 30) {
                EXPECT_NEAR(r.objective(), t.optimum, 1e-9) << r.log;
            }
        }
    }
    // What the readings keep or change is told, naming the column or the lines.
    const struct {
        const char* file;
        const char* message;
    } told[] = {
        {"binary.lp", "CPLX_LP file: binary column <x> has the bounds [0, 5]; a binary column is read on [0, 1]"},
        {"negative.lp", "CPLX_LP file: column <x> has its upper bound -3 below its lower bound 0 (0 unless the "
                        "file gives one); the bounds are kept, so the model is infeasible"},
        {"twice.lp", "CPLX_LP file: the row name <cap> of line 4 is used again in line 5; both rows are kept"},
        {"words.lp", "CPLX_LP file: line 4: the term <x y> holds words without an operator between them; a "
                     "name holds no blank (is an operator missing or a keyword misspelt?)"},
        {"semi_crossed.lp", "CPLX_LP file: semi-continuous column <x> has its upper bound -3 below its lower bound 0 "
                            "(0 unless the file gives one); the bounds are kept, so the column takes the value 0 only"},
    };
    for (const auto& t : told) {
        SCOPED_TRACE(t.file);
        vevo_run r({{"input_lp_file", t.file}}, nullptr);
        EXPECT_NE(r.log.find(t.message), std::string::npos) << r.log;
    }
    // An empty objective is no error on either road.
    for (const char* zt_reader : {"true", "false"}) {
        vevo_run r({{"input_lp_file", "no_objective.lp"}, {"vevo.use_zt_reader", zt_reader}}, nullptr);
        EXPECT_EQ(r.log.find("ERROR"), std::string::npos) << r.log;
    }
    // Both roads name the line of a constraint that goes on after its right side, and of a sense
    // that begins a line, and warn alike about each column only a type section names.
    const std::string type_only = "stands only in a type section, in no objective, row or bound: it is a binary column "
                                  "of cost 0 (is a section keyword misspelt?)";
    const struct {
        const char* file;
        const char* zt_reader;
        std::string message;
    } both[] = {
        {"stray_sense.lp", "false", "LP file: line 4: constraint <c1> goes on after its right side; a constraint holds one "
                                    "sense (two when ranged), and the next one begins on a new line"},
        {"stray_sign_term.lp", "false", "LP file: line 5: constraint <c1> goes on after its right side"},
        {"stray_sense.lp", "true", "CPLX_LP file: token <+ 3 y <=> in line 4 is not a number"},
        // Blank lines count on both roads.
        {"blank_lines.lp", "false", "LP file: line 7: constraint <c1> goes on after its right side"},
        {"blank_lines.lp", "false", "HiGHS's reader refuses <blank_lines.lp>: line 7: token <3 <= 4> is not a number"},
        {"blank_lines.lp", "true", "CPLX_LP file: token <3 <= 4> in line 7 is not a number"},
        {"sense_line.lp", "false", "LP file: line 5: a constraint begins with its sense <<=>, without a label or a term "
                                   "before it (a sense after the right side of the row before?)"},
        {"sense_line.lp", "true", "CPLX_LP file: line 5: a constraint begins with its sense <<=>, without a label or a "
                                  "term before it (a sense after the right side of the row before?)"},
        {"colon_alone.lp", "true", "CPLX_LP file: line 3: the line begins with ':', and no label stands before it"},
        {"objective_labels.lp", "true", "CPLX_LP file: line 3: a label stands inside the objective, which holds one"},
        {"bound_words.lp", "true", "CPLX_LP file: line 6: the bound <o y <= 2> holds words without an operator "
                                   "between them (a bound a line)"},
        {"term_digit.lp", "true", "CPLX_LP file: line 2: the term <2 2> holds a number where its name should stand"},
        {"label_label.lp", "false", "LP file: line 5: the label <c1> has no constraint: the label <c2> follows it"},
        {"label_label.lp", "true", "CPLX_LP file: line 5: the label <c1> has no constraint: the label <c2> follows it"},
        {"type_only.lp", "false", "LP file: column <Genxeral> " + type_only},
        {"type_only.lp", "true", "CPLX_LP file: column <Genxeral> " + type_only},
    };
    for (const auto& t : both) {
        SCOPED_TRACE(std::string(t.file) + " zt reader " + t.zt_reader);
        vevo_run r({{"input_lp_file", t.file}, {"vevo.use_zt_reader", t.zt_reader}}, nullptr);
        EXPECT_NE(r.log.find(t.message), std::string::npos) << r.log;
        // Columns an objective, row or bound names are no type-only ones.
        for (const char* named : {"<w>", "<u>", "<v>", "<x>"})
            EXPECT_EQ(r.log.find(std::string("column ") + named + " stands only"), std::string::npos) << r.log;
    }
    // Engines that do not take semi-integer columns refuse the model, naming the column.
    vevo_run pmip({{"input_lp_file", "semi_int.lp"}, {"vevo.pmip_use", "true"}}, nullptr);
    EXPECT_EQ(pmip.status, 101) << pmip.log;
    EXPECT_NE(pmip.log.find("Column <x> is semi-integer; the parallel MIP does not take semi-continuous or "
                            "semi-integer columns."),
              std::string::npos)
        << pmip.log;
    const app_test::outcome keld =
        app_test::run_program(TVX_HOST_PROGRAM, "-lp=semi_int.lp -keld.algorithm_enable=true");
    EXPECT_EQ(keld.status, 101) << keld.output;
    EXPECT_NE(keld.output.find("Column <x> is semi-integer; KELD does not take semi-integer columns. (101)"),
              std::string::npos)
        << keld.output;
}

// A file HiGHS's reader refuses: the error line names the line and the fault as the system's
// reader finds them, or says that the system's reader reads the file.
TEST(vevo_engine, highs_reader_refusals_name_the_line_or_the_other_road) {
    app_test::scratch_dir dir;
    const struct {
        const char* file;
        const char* text;
        const char* line;
    } table[] = {
        {"cut.lp", "Maximize\n obj: x + y\nSubject To\n c1: x <= 4\n c3: y <= 2\n c2: x + y\nEnd\n",
         "HiGHS's reader refuses <cut.lp>: line 6: constraint <c2> ends before its sense and right side (as the "
         "system's reader reads it)."},
        {"sign.lp", "Maximize\n obj: x\nSubject To\n c1: x == 4\nEnd\n",
         "HiGHS's reader refuses <sign.lp>: line 4: the sense <==> is none of <, <=, =<, >, >=, => and =, or makes no "
         "ranged row (as the system's reader reads it)."},
        {"named.lp", "Maximize m\n obj: x\nSubject To\n c1: x <= 4\nEnd\n",
         "HiGHS's reader refuses <named.lp>, which the system's reader reads as a model: run with "
         "-vevo.use_zt_reader=true to solve it."},
        // Files both readers read whose model both roads refuse: no road is advised.
        {"inf_cost.mps",
         "NAME M\nROWS\n N COST\n L C1\nCOLUMNS\n X COST Inf C1 1\n Y COST 1 C1 1\nRHS\n RHS C1 4\nENDATA\n",
         "HiGHS's reader refuses <inf_cost.mps>; the system's reader reads it, but the cost of column <X> is inf, "
         "not a finite number: its road refuses it too."},
        {"inf_cell.mps",
         "NAME M\nROWS\n N COST\n L C1\nCOLUMNS\n X COST 1 C1 -Inf\n Y COST 1 C1 1\nRHS\n RHS C1 4\nENDATA\n",
         "HiGHS's reader refuses <inf_cell.mps>; the system's reader reads it, but the matrix value of column <X> "
         "in row <C1> is -inf, not a finite number: its road refuses it too."},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.file);
        reader_test::write_text(t.file, t.text);
        vevo_run r({{"input_lp_file", t.file}, {"vevo.use_zt_reader", "false"}}, nullptr);
        EXPECT_EQ(r.status, 101) << r.log;
        EXPECT_NE(r.log.find(t.line), std::string::npos) << r.log;
        // The road advised reads the file and solves it.
        if (std::string(t.line).find("-vevo.use_zt_reader=true") == std::string::npos) {
            EXPECT_EQ(r.log.find("-vevo.use_zt_reader=true"), std::string::npos) << r.log;
            continue;
        }
        vevo_run advised({{"input_lp_file", t.file}, {"vevo.use_zt_reader", "true"}}, nullptr);
        EXPECT_EQ(advised.status, 30) << advised.log;
    }
}

namespace {

// A small random CPLEX LP file: integer, semi-integer and binary columns (semi-continuous and
// continuous ones too when enumerate is false) with names of several forms (a/0, v[1], free, st,
// nan, inf, Infinity), bounds in several forms with signs apart from their numbers (also at a
// line's end), one- and two-sided rows (some over two lines, some sharing a name, some with the
// label's colon on the next line) with repeated terms and constants, senses in both spellings
// (<= and =<), type lines that may name a column of no row. With
// enumerate set, its optimum by enumeration of every integer point: optimum is NaN when no point
// is feasible.
struct random_lp {
    std::string text;
    bool enumerate = false;
    double optimum = 0;
};

random_lp make_random_lp(uint32_t seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1)); };
    const auto side = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return std::string(text);
    };
    const auto num = [&side](double v) { return side(std::fabs(v)); };
    // Column names: x0, or with '/' or a bracketed part, or the words free and st.
    std::vector<std::string> names;
    // The senses in either spelling (<= or =<, >= or =>).
    const auto le = [&] { return rng() % 3 == 0 ? " =< " : " <= "; };
    const auto ge = [&] { return rng() % 3 == 0 ? " => " : " >= "; };
    // A right side; a negative one may have its sign at the end of the line, its number on the next.
    const auto right = [&](double v) { return v < 0 && rng() % 3 == 0 ? "-\n   " + num(v) : side(v); };
    // A term list "+ 1.5 x0 - x1 + 2" of (coefficient, column) pairs, a column -1 standing for
    // a constant.
    const auto terms_text = [&](const std::vector<std::pair<double, int>>& terms) {
        std::string s;
        for (size_t k = 0; k < terms.size(); ++k) {
            const double a = terms[k].first;
            s += k == 0 ? (a < 0 ? "- " : "") : (a < 0 ? " - " : " + ");
            if (terms[k].second < 0) {
                s += num(a);
            } else {
                // inf alone at a row's start, before its sense, is a number (the side of a ranged
                // row): there it takes its coefficient.
                const std::string& name = names[static_cast<size_t>(terms[k].second)];
                const bool inf_word = name == "inf" || name == "Infinity" || name == "INF";
                if (std::fabs(a) != 1 || (k == 0 && inf_word)) s += num(a) + " ";
                s += name;
            }
        }
        return s;
    };
    enum kind { integer, semi_integer, binary, semi_cont, continuous };
    random_lp out;
    out.enumerate = rng() % 4 != 0;
    const int n = pick(2, 3);
    std::vector<kind> kinds(static_cast<size_t>(n));
    std::vector<int> lower(static_cast<size_t>(n)), upper(static_cast<size_t>(n));
    std::string bounds, generals, semis, binaries;
    for (int j = 0; j < n; ++j) {
        const std::string index = std::to_string(j);
        const int form = pick(0, 7);
        const kind k = static_cast<kind>(pick(0, out.enumerate ? 2 : 4));
        // The words nan (any column) and inf or infinity (a binary one, which has no bounds line:
        // in a bound they are numbers) are names in terms and type lines.
        const char* const nan_words[] = {"nan", "NaN", "Nan"};
        const char* const inf_words[] = {"inf", "Infinity", "INF"};
        names.push_back(form == 1   ? "a/" + index
                        : form == 2 ? "v[" + index + "]"
                        : form == 3 && j == 0 ? "free"
                        : form == 4 && j == 1 ? "st"
                        : form == 5 ? nan_words[j]
                        : form == 6 && k == binary ? inf_words[j]
                                                   : "x" + index);
        const std::string& name = names.back();
        kinds[static_cast<size_t>(j)] = k;
        int l = 0, u = 1;
        if (k == semi_integer || k == semi_cont) {
            l = pick(1, 2);
            u = l + pick(0, 3);
        } else if (k != binary) {
            l = pick(-3, 1);
            u = l + pick(0, 4);
        }
        lower[static_cast<size_t>(j)] = l;
        upper[static_cast<size_t>(j)] = u;
        const std::string ls = l < 0 ? "- " + std::to_string(-l) : std::to_string(l);
        // A lower bound after its sense may have its sign at the line's end.
        const std::string lower_after = l < 0 && rng() % 2 == 0 ? "-\n   " + std::to_string(-l) : ls;
        switch (k == binary ? 4 : pick(0, 3)) {
        case 0: bounds += " " + ls + le() + name + le() + std::to_string(u) + "\n"; break;
        case 1: bounds += " " + name + ge() + lower_after + "\n " + name + le() + std::to_string(u) + "\n"; break;
        case 2: bounds += " " + name + le() + std::to_string(u) + "\n " + ls + le() + name + "\n"; break;
        case 3: bounds += " " + std::to_string(u) + ge() + name + ge() + lower_after + "\n"; break;
        default: break;
        }
        if (k == integer || k == semi_integer) generals += " " + name;
        if (k == semi_integer || k == semi_cont) semis += " " + name;
        if (k == binary) binaries += " " + name;
    }
    // A column the file declares on a type line only.
    if (rng() % 3 == 0) generals += " z";
    const double values[] = {-3, -2, -1.5, -1, -0.5, 0.5, 1, 1.5, 2, 3};
    struct row_t {
        std::vector<double> a;
        double constant = 0, lo = -c_infinity, hi = c_infinity;
    };
    std::vector<row_t> rows;
    std::string constraints;
    const int m = pick(1, 3);
    for (int i = 0; i < m; ++i) {
        row_t r;
        r.a.assign(static_cast<size_t>(n), 0.0);
        std::vector<std::pair<double, int>> terms;
        for (int j = 0; j < n; ++j) {
            if (rng() % 3 == 0) continue;
            const double a = values[rng() % 10];
            r.a[static_cast<size_t>(j)] += a;
            if (rng() % 4 == 0) {
                // The term written twice, its halves adding up.
                terms.emplace_back(a / 2, j);
                terms.emplace_back(a / 2, j);
            } else {
                terms.emplace_back(a, j);
            }
        }
        if (terms.empty()) {
            terms.emplace_back(1.0, 0);
            r.a[0] = 1.0;
        }
        if (rng() % 4 == 0) {
            r.constant = pick(-2, 2);
            if (r.constant != 0) terms.emplace_back(r.constant, -1);
        }
        std::shuffle(terms.begin(), terms.end(), rng);
        const std::string body = terms_text(terms);
        const int v = pick(-4, 6);
        const double rhs = v / 2.0;
        const double rhs2 = rhs + pick(0, 6) / 2.0;
        // Now and then a row takes the name of the row before it: both rows stand.
        const int label = i > 0 && rng() % 4 == 0 ? i - 1 : i;
        // Now and then the label's colon begins the next line.
        std::string line = " c" + std::to_string(label) + (rng() % 5 == 0 ? "\n   : " : ": ");
        switch (pick(0, 4)) {
        case 0: line += body + le() + right(rhs); r.hi = rhs; break;
        case 1: line += body + ge() + right(rhs); r.lo = rhs; break;
        case 2: line += body + " = " + right(rhs); r.lo = r.hi = rhs; break;
        case 3: line += side(rhs) + le() + body + (rng() % 2 ? "\n  " : "") + le() + right(rhs2);
                r.lo = rhs; r.hi = rhs2; break;
        default: line += side(rhs2) + ge() + body + ge() + right(rhs); r.lo = rhs; r.hi = rhs2; break;
        }
        constraints += line + "\n";
        rows.push_back(r);
    }
    const bool maximize = rng() % 2 == 0;
    std::vector<double> cost(static_cast<size_t>(n), 0.0);
    std::vector<std::pair<double, int>> objective;
    for (int j = 0; j < n; ++j) {
        const double c = values[rng() % 10];
        cost[static_cast<size_t>(j)] = c;
        if (rng() % 4 == 0) {
            objective.emplace_back(c / 2, j);
            objective.emplace_back(c / 2, j);
        } else {
            objective.emplace_back(c, j);
        }
    }
    double offset = 0;
    if (rng() % 3 == 0) {
        offset = pick(1, 5);
        objective.emplace_back(offset, -1);
    }
    out.text = std::string(maximize ? "Maximize\n" : "Minimize\n") + (rng() % 5 == 0 ? " obj\n : " : " obj: ") +
               terms_text(objective) +
               "\nSubject To\n" + constraints + "Bounds\n" + bounds;
    const std::string types[] = {generals.empty() ? "" : "General\n" + generals + "\n",
                                 semis.empty() ? "" : "Semi-continuous\n" + semis + "\n",
                                 binaries.empty() ? "" : "Binary\n" + binaries + "\n"};
    const int first = pick(0, 2);
    for (int k = 0; k < 3; ++k) out.text += types[(first + k) % 3];
    out.text += "End\n";
    if (!out.enumerate) return out;
    // Every integer point of the columns' domains: a semi-integer column also takes 0.
    out.optimum = std::nan("");
    std::vector<int> x(static_cast<size_t>(n));
    const std::function<void(int)> visit = [&](int j) {
        if (j == n) {
            for (const row_t& r : rows) {
                double act = r.constant;
                for (int k = 0; k < n; ++k) act += r.a[static_cast<size_t>(k)] * x[static_cast<size_t>(k)];
                if (act < r.lo - 1e-9 || act > r.hi + 1e-9) return;
            }
            double value = offset;
            for (int k = 0; k < n; ++k) value += cost[static_cast<size_t>(k)] * x[static_cast<size_t>(k)];
            if (std::isnan(out.optimum) || (maximize ? value > out.optimum : value < out.optimum)) out.optimum = value;
            return;
        }
        const size_t s = static_cast<size_t>(j);
        if (kinds[s] == semi_integer) {
            x[s] = 0;
            visit(j + 1);
        }
        for (int v = lower[s]; v <= upper[s]; ++v) {
            x[s] = v;
            visit(j + 1);
        }
    };
    visit(0);
    return out;
}

} // namespace

// Seeded random LP files read by both roads: the same status and optimum on both, and on integer
// models the optimum of the enumeration (infeasible when no point is feasible).
TEST(vevo_engine, random_lp_files_agree_on_both_roads_and_with_enumeration) {
    app_test::scratch_dir dir;
    int enumerated = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        const random_lp t = make_random_lp(seed);
        SCOPED_TRACE(std::to_string(seed) + "\n" + t.text);
        reader_test::write_text("r.lp", t.text);
        int status[2] = {0, 0};
        double value[2] = {0, 0};
        for (int road = 0; road < 2; ++road) {
            vevo_run r({{"input_lp_file", "r.lp"}, {"vevo.use_zt_reader", road == 0 ? "true" : "false"}}, nullptr);
            status[road] = r.status;
            value[road] = r.objective();
            ASSERT_TRUE(r.status == 30 || r.status == 20) << r.log;
        }
        EXPECT_EQ(status[0], status[1]);
        if (status[0] == 30 && status[1] == 30) {
            EXPECT_NEAR(value[0], value[1], 1e-6);
        }
        if (!t.enumerate) continue;
        ++enumerated;
        if (std::isnan(t.optimum)) {
            EXPECT_EQ(status[0], 20);
        } else {
            EXPECT_EQ(status[0], 30);
            EXPECT_NEAR(value[0], t.optimum, 1e-6);
        }
    }
    EXPECT_GT(enumerated, 150);
}

TEST(vevo_engine, witness_interpreter_receives_the_solution) {
    app_test::scratch_dir dir;
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name("w");
    const uint32_t block = s->create_variable_block("x", zt::zt_vector<int>{2}, var_type::integer, 0, 10);
    ASSERT_NE(block, UINT32_MAX);
    s->get_row_infos().emplace_back(zt::lp::name_t("c"), zt::lp::ineq_type::less_equal, -c_infinity, 5.0);
    s->add_cell(0, 0, 1);
    s->add_cell(0, 1, 1);
    s->add_objective_item(0, 1);
    s->add_objective_item(1, 2);
    s->set_maximization(true);
    zt::base_factory factory;
    app_test::capture_console([&] { ASSERT_TRUE(factory.init(string_map{{"vevo.algorithm_enable", "true"}, {"witness_interpreter_use", "true"}})); });
    factory.set_witness_interpreter(std::make_shared<zt::wit::witness_interpreter>());
    factory.set_input_lp_storage(s);
    int status = 0;
    const std::string log = app_test::capture_console([&] { status = factory.run(); });
    EXPECT_EQ(status, 30);
    EXPECT_NE(log.find("uses LP solution data (vars = 2; obj_value = 10.000000; result = 30) from algorithm <vevo>(5) ---> OK"),
              std::string::npos)
        << log;
    app_test::capture_console([&] { factory.stop(); });
}

// HiGHS takes NaN and infinite numbers and solves with them; the engine refuses the file or storage.
TEST(vevo_engine, numbers_that_are_not_finite_are_refused_before_highs_solves) {
    app_test::scratch_dir dir;
    // min x + y  s.t.  c1: x + y >= 4, with one number replaced; the control file solves to 4.
    const auto mps = [](const char* cost, const char* cell, const char* quadratic) {
        std::string text = std::string("NAME n\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj ") + cost + " c1 " + cell +
                           "\n    y obj 1 c1 1\nRHS\n    rhs c1 4\n";
        if (quadratic != nullptr) text += std::string("QUADOBJ\n    x x ") + quadratic + "\n";
        return text + "ENDATA\n";
    };
    const struct {
        const char* file;
        std::string text;
        const char* line;  // null: solved
    } table[] = {
        {"control.mps", mps("1", "1", nullptr), nullptr},
        {"cost_nan.mps", mps("nan", "1", nullptr), "Model <cost_nan.mps>: the cost of column <x> is nan"},
        {"cost_low.mps", mps("-1e309", "1", nullptr), "Model <cost_low.mps>: the cost of column <x> is -inf"},
        {"cost_high.mps", mps("1e309", "1", nullptr), "Model <cost_high.mps>: the cost of column <x> is inf"},
        {"cell_nan.mps", mps("1", "nan", nullptr), "the matrix value of column <x> in row <c1> is nan"},
        {"hessian_nan.mps", mps("1", "1", "nan"), "the quadratic objective value of columns <x> and <x> is nan"},
        {"cost_nan.lp", "Minimize\n obj: nan x + y\nSubject To\n c1: x + y >= 4\nEnd\n",
         "Model <cost_nan.lp>: the cost of column <x> is nan"},
        {"cell_nan.lp", "Minimize\n obj: x + y\nSubject To\n c1: nan x + y >= 4\nEnd\n",
         "the matrix value of column <x> in row <c1> is nan"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.file);
        reader_test::write_text(t.file, t.text);
        vevo_run r({{"input_lp_file", t.file}, {"vevo.use_zt_reader", "false"}}, nullptr);
        if (t.line == nullptr) {
            EXPECT_EQ(r.status, 30) << r.log;
            EXPECT_TRUE(std::isfinite(r.objective()));
            continue;
        }
        EXPECT_EQ(r.status, 101) << r.log;
        EXPECT_NE(r.log.find(t.line), std::string::npos) << r.log;
        EXPECT_NE(r.log.find("not a finite number: the model is refused."), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("OPTIMUM_FOUND"), std::string::npos) << r.log;
    }
    // A storage (from Python, say) reaches HiGHS the same way.
    const double nan = std::nan("");
    const struct {
        const char* name;
        std::vector<double> objective;
        double cell;
        const char* line;
    } storages[] = {
        {"cost", {nan, 1}, 1, "Model <m1>: the cost of column <x0> is nan"},
        {"cell", {1, 1}, nan, "Model <m1>: the matrix value of column <x0> in row <r0> is nan"},
    };
    for (const auto& t : storages) {
        SCOPED_TRACE(t.name);
        auto st = lp_test::make_storage({{0, c_infinity, var_type::floating}, {0, c_infinity, var_type::floating}},
                                        {{-c_infinity, 4}}, {{0, 0, t.cell}, {0, 1, 1}}, t.objective, true);
        st->set_model_name("m1");
        vevo_run r({}, st);
        EXPECT_EQ(r.status, 101) << r.log;
        EXPECT_NE(r.log.find(t.line), std::string::npos) << r.log;
    }
}

// HiGHS's MPS reader makes an integer column without bounds binary and refuses an upper bound below
// 0 without a lower one: one warning per read names how many columns it read so.
TEST(vevo_engine, highs_mps_reader_bound_readings_are_warned_about_once_per_read) {
    app_test::scratch_dir dir;
    // min -x - y - z  s.t.  c1: x + y + z <= 20, with x, y, z integer.
    const auto mps = [](const char* bounds) {
        return std::string("NAME b\nROWS\n N obj\n L c1\nCOLUMNS\n    M1 'MARKER' 'INTORG'\n    x obj -1 c1 1\n"
                           "    y obj -1 c1 1\n    z obj -1 c1 1\n    M2 'MARKER' 'INTEND'\nRHS\n    rhs c1 20\nBOUNDS\n") +
               bounds + "ENDATA\n";
    };
    const char* binary = "without bounds are read by HiGHS's reader as binary, with bounds [0, 1].";
    const char* crossing = "has an upper bound below 0 and no lower bound";
    const struct {
        const char* name;
        std::string text;
        const char* warning;
        int count;
        int status;
        double objective;
    } table[] = {
        // x and y binary, z in [0, 5]: -7.
        {"two_unbounded", mps(" UP bnd z 5\n"), binary, 2, 30, -7},
        // The same without the bound set's name; a comment line between.
        {"no_set_name", mps("* z only\n UP z 5\n"), binary, 2, 30, -7},
        // Every column bounded, BV included: nothing to warn about; -1 - 4 - 3.
        {"all_bounded", mps(" BV bnd x\n UP bnd y 4\n LO bnd z 1\n UP bnd z 3\n"), nullptr, 0, 30, -8},
        // z's upper bound -1 crosses its lower bound 0: HiGHS warns and finds the model infeasible.
        {"crossing", mps(" UP bnd x 1\n UP bnd y 1\n UP bnd z -1\n"), crossing, 1, 20, 0},
        // A lower bound given with it: [-3, -1], -1 - 1 - (-1).
        {"negative_box", mps(" UP bnd x 1\n UP bnd y 1\n LO bnd z -3\n UP bnd z -1\n"), nullptr, 0, 30, -1},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.name);
        const std::string file = std::string(t.name) + ".mps";
        reader_test::write_text(file, t.text);
        vevo_run r({{"input_lp_file", file}, {"vevo.use_zt_reader", "false"}}, nullptr);
        EXPECT_EQ(r.status, t.status) << r.log;
        if (t.status == 30) {
            EXPECT_NEAR(r.objective(), t.objective, 1e-9) << r.log;
        }
        EXPECT_EQ(app_test::count_of(r.log, binary), t.warning == binary ? 1u : 0u) << r.log;
        EXPECT_EQ(app_test::count_of(r.log, crossing), t.warning == crossing ? 1u : 0u) << r.log;
        if (t.warning != nullptr) {
            const std::string counted = "Model file <" + file + ">: " + std::to_string(t.count) + " ";
            EXPECT_NE(r.log.find(counted), std::string::npos) << r.log;
        }
        // The system's reader is not HiGHS's: no such warning on its road.
        vevo_run own({{"input_lp_file", file}}, nullptr);
        EXPECT_EQ(own.log.find("HiGHS's reader"), std::string::npos) << own.log;
    }
}

TEST(vevo_engine, every_option_parameter_names_a_highs_option) {
    lp_test::env env;
    zt::store::i_param_manager& params = *zt::global_root::s_instance.load()->param_manager();
    env.lines([&] { linhg::vevo_param::init_map(params); });
    Highs h;
    for (zt::store::param id = linhg::vevo_param::first_option; id <= linhg::vevo_param::last_option; ++id) {
        const std::string name = params.get_param_name(id);
        SCOPED_TRACE(name);
        ASSERT_EQ(name.rfind("vevo.", 0), 0u);
        HighsOptionType type;
        const bool highs_option = h.getOptionType(name.substr(5), type) == HighsStatus::kOk;
        EXPECT_TRUE(highs_option || c_engine_own.count(name) != 0);
    }
}

TEST(scip_adapter, reports_its_loading_error_once_per_run) {
    app_test::scratch_dir dir;
    for (const char* path : {"libscip.dll", ""}) {
        SCOPED_TRACE(path);
        zt::base_factory factory;
        std::string log = app_test::capture_console([&] {
            ASSERT_TRUE(factory.init(string_map{{"scip.algorithm_enable", "true"}, {"scip.lib_scip_path", path}}));
        });
        int status = -1;
        log += app_test::capture_console([&] { status = factory.run(); });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(app_test::count_of(log, std::string("Dynamic library <") + path + "> loading error."), 1u) << log;
        if (std::string(path).empty()) {
            EXPECT_NE(log.find("Dynamic library path for loading is empty."), std::string::npos);
        }
        app_test::capture_console([&] { factory.stop(); });
    }
}

TEST(vevo_host, tvx_solves_the_sample_mip_by_both_readers) {
    app_test::scratch_dir dir;
    // The sample's optimum by enumeration of its integer points.
    double best = -1;
    for (int a = 0; a <= 10; ++a)
        for (int b = 0; b <= 10; ++b)
            for (int c = 0; c <= 10; ++c)
                if (2 * a + 3 * b + c <= 5 && 4 * a + b + 2 * c <= 11 && 3 * a + 4 * b + 2 * c <= 8)
                    best = std::max(best, 5.0 * a + 4 * b + 3 * c);
    ASSERT_EQ(best, 13.0);
    for (const char* zt_reader : {"true", "false"}) {
        const app_test::outcome o =
            app_test::run_program(TVX_HOST_PROGRAM, std::string("-input_lp_file=") + TVX_SAMPLES_DIR +
                                                        "/production.lp -vevo.algorithm_enable=true -vevo.use_zt_reader=" +
                                                        zt_reader);
        EXPECT_EQ(o.status, 30) << o.output;
        EXPECT_NE(o.output.find("model objective value = 13.000000000 {max}"), std::string::npos) << o.output;
    }
}

// tvx on an LP file with one of the LP engines; its exit status and output.
app_test::outcome run_lp_engine(const std::string& file, bool vevo) {
    const char* engine = vevo ? "-vevo.algorithm_enable=true" : "-keld.algorithm_enable=true";
    return app_test::run_program(TVX_HOST_PROGRAM, "-lp=" + file + " " + engine);
}

TEST(vevo_host, cut_off_model_files_end_with_101_by_both_engines) {
    app_test::scratch_dir dir;
    const std::string mps = reader_test::read_text(reader_test::instance("afiro.mps"));
    zt::keld::mps_parser plain;
    pb_log_capture::scope env;
    env.lines([&] { ASSERT_TRUE(plain.parse_file_data(reader_test::instance("afiro.mps"))); });
    const std::string mpsc = mpsc_test::from_storage(*plain.get_storage(), "afiro").compressed();
    const std::string lp = "Maximize\n obj: x + 2 y\nSubject To\n c1: x + y <= 4\n c2: y <= 3\nEnd\n";
    const struct {
        const char* file;
        std::string text;
        int status;
    } table[] = {
        {"whole.mps", mps, 30},
        {"cut.mps", mps.substr(0, mps.size() / 2), 101},
        {"nul.mps", mps.substr(0, mps.size() / 2) + '\0' + mps.substr(mps.size() / 2), 101},
        {"whole.mpsc", mpsc, 30},
        {"cut.mpsc", mpsc.substr(0, mpsc.size() / 2), 101},
        {"whole.lp", lp, 30},
        {"nul.lp", lp.substr(0, 30) + '\0' + lp.substr(30), 101},
    };
    for (const auto& t : table) {
        reader_test::write_text(t.file, t.text);
        for (const bool vevo : {true, false}) {
            SCOPED_TRACE(std::string(t.file) + (vevo ? " vevo" : " keld"));
            const app_test::outcome o = run_lp_engine(t.file, vevo);
            // A whole file is solved (KELD's own verdict aside); a cut-off one is an error.
            if (vevo || t.status == 101) {
                EXPECT_EQ(o.status, t.status) << o.output;
            } else {
                EXPECT_NE(o.status, 101) << o.output;
            }
        }
    }
}

} // namespace

// Model files read as the format means them or refused: the user's road through tvx, both engines.
// The optima are the peers' (cbc: sctest 5.75; glpsol: star 4, the = < row 1.5; cbc: the RHS line
// pairing the objective with c1 keeps c1 and makes 10 the objective's constant, optimum 14).
TEST(vevo_host, model_files_read_as_written_or_refused_by_both_engines) {
    app_test::scratch_dir dir;
    const std::string rows = "NAME m\nROWS\n N obj\n G c1\nCOLUMNS\n";
    const std::string min_x_2y = rows + "    x obj 1 c1 1\n    y obj 2 c1 1\nRHS\n";
    const auto ztlp_head = [](int cells, const char* c0) {
        return "p name=d \np rows=1  columns=2  cells=" + std::to_string(cells) +
               "  objectives=2  lhs=1  rhs=0  bounds=0  c0=" + c0 +
               "  sense=min \nt 0 1\nt 1 2\nr 0 [4 G +inf] \t\"c1\"\nc 0  \t\"x\"\nc 1  \t\"y\"\n";
    };
    const std::string afiro = reader_test::read_text(reader_test::instance("afiro.mps"));
    zt::keld::mps_parser plain;
    pb_log_capture::scope env;
    env.lines([&] { ASSERT_TRUE(plain.parse_file_data(reader_test::instance("afiro.mps"))); });
    std::string mpsc = mpsc_test::from_storage(*plain.get_storage(), "afiro").compressed();
    const size_t name = mpsc.find(mpsc_test::index_code(0) + "X02\n");
    ASSERT_NE(name, std::string::npos);
    mpsc[name + 3] = '9';
    // Two column names sharing their first 8 characters: two columns (x = 3, y = 1, optimum 5).
    zt::keld::mps_parser long_names;
    const std::string long_mps = reader_test::write_text(
        "long.mps", rows + "    COLUMN_A_1 obj 1 c1 1\n    COLUMN_A_2 obj 2 c1 1\nRHS\n    RHS c1 4\nBOUNDS\n"
                           " UP BND COLUMN_A_1 3\nENDATA\n");
    env.lines([&] { ASSERT_TRUE(long_names.parse_file_data(long_mps)); });
    const std::string long_mpsc = mpsc_test::from_storage(*long_names.get_storage(), "long").compressed();
    const struct {
        const char* file;
        std::string text;
        int status;           // vevo's; KELD gives 0 (it reads and never solves) or 101 alike
        const char* optimum;  // vevo's objective line
    } table[] = {
        {"sctest.mps", reader_test::read_text(reader_test::instance("sctest.mps")), 30, "model objective value = 5.750000000"},
        {"comment.mps", reader_test::read_text(reader_test::instance("comment.mps")), 30,
         "model objective value = -4.000000000"},
        // A quadratic section (QUADOBJ) is no section of this reader: the model is refused rather
        // than solved without its quadratic part; so is a bound type the format does not have, and
        // a data line that is not indented.
        {"primal1.mps", reader_test::read_text(reader_test::instance("primal1.mps")), 101, nullptr},
        {"xx.mps", min_x_2y + "    RHS c1 4\nBOUNDS\n XX BND x 7\nENDATA\n", 101, nullptr},
        {"indent.mps", rows + "x obj 1 c1 1\n    y obj 2 c1 1\nRHS\n    RHS c1 4\nENDATA\n", 101, nullptr},
        {"long.mpsc", long_mpsc, 30, "model objective value = 5.000000000"},
        {"star.mps", rows + "    x obj 1 c1 1\nRHS\n    *RHS* c1 4\nENDATA\n", 30, "model objective value = 4.000000000"},
        {"pair.mps", min_x_2y + "    RHS obj -10 c1 4\nENDATA\n", 30, "model objective value = 14.000000000"},
        {"op.lp", "Maximize\n obj: x + y\nSubject To\n c0: x <= 5\n c1: x + y =< 1.5\nBounds\n x <= 10\n y <= 10\nEnd\n",
         30, "model objective value = 1.500000000 {max}"},
        {"abc.mps", rows + "    x obj 1 c1 abc\n    y obj 2 c1 1\nRHS\n    RHS c1 4\nENDATA\n", 101, nullptr},
        {"range.mps", rows + "    x obj -1e309 c1 1\n    y obj 2 c1 1\nRHS\n    RHS c1 4\nENDATA\n", 101, nullptr},
        {"range.lp", "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 4\nBounds\n x >= -1e309\nEnd\n", 101, nullptr},
        {"abc.ztlp", ztlp_head(2, "abc") + "a 0 0 1\na 0 1 1\n", 101, nullptr},
        {"c9.mps", min_x_2y.substr(0, min_x_2y.size() - 4) + "    y c9 1\nRHS\n    RHS c1 4\nENDATA\n", 101, nullptr},
        {"check.mpsc", mpsc, 101, nullptr},
        {"cell.mps", rows + "    x obj 1 c1 1\n    x c1 2\n    y obj 2 c1 1\nRHS\n    RHS c1 4\nENDATA\n", 101, nullptr},
        {"cell.ztlp", ztlp_head(3, "0") + "a 0 0 1\na 0 0 2\na 0 1 1\n", 101, nullptr},
        // Entries and bounds without their value or column, reversed bounds, indexes outside the model.
        {"value.mps", rows + "    x obj 1 c1\n    y obj 2 c1 1\nRHS\n    RHS c1 4\nENDATA\n", 101, nullptr},
        {"lo.mps", min_x_2y + "    RHS c1 4\nBOUNDS\n LO BND x\nENDATA\n", 101, nullptr},
        {"fr.mps", min_x_2y + "    RHS c1 4\nBOUNDS\n FR BND x\nENDATA\n", 30, "model objective value = 4.000000000"},
        {"undef.mps", min_x_2y + "    RHS c1 4\nBOUNDS\n UP BND z 3\nENDATA\n", 101, nullptr},
        {"rev.lp", "Minimize\n obj: x + 2 y\nSubject To\n c1: x + y >= 1\nBounds\n 4 = x\nEnd\n", 30,
         "model objective value = 4.000000000"},
        {"negative.ztlp", ztlp_head(2, "0") + "a 0 0 1\na 0 1 1\nt -1 5\n", 101, nullptr},
        {"beyond.ztlp", ztlp_head(2, "0") + "a 0 0 1\na 0 1 1\na 0 2 1\n", 101, nullptr},
        {"t.ztlp", ztlp_head(2, "0") + "a 0 0 1\na 0 1 1\nt 1\n", 101, nullptr},
        {"r.ztlp", ztlp_head(2, "0") + "a 0 0 1\na 0 1 1\nr 0 [4 G\n", 101, nullptr},
        {"c.ztlp", ztlp_head(2, "0") + "a 0 0 1\na 0 1 1\nc 1\n", 101, nullptr},
        // The objective sense on the OBJSENSE line itself, or in lower case on the next (max x,
        // x <= 4: 4, as HiGHS's reader reads both).
        {"sense.mps", "NAME m\nOBJSENSE MAX\nROWS\n N obj\n L c1\nCOLUMNS\n    x obj 1 c1 1\nRHS\n    RHS c1 4\nENDATA\n",
         30, "model objective value = 4.000000000 {max}"},
        {"lower.mps", "NAME m\nOBJSENSE\n    max\nROWS\n N obj\n L c1\nCOLUMNS\n    x obj 1 c1 1\nRHS\n    RHS c1 4\n"
                      "ENDATA\n",
         30, "model objective value = 4.000000000 {max}"},
        // Special ordered sets and quadratic parts, which the storage cannot hold, refuse the model
        // (solved without them: -10 against cbc's -4 for the sets, another model for the square).
        {"sos.mps", "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n    x obj -1 c1 1\n    y obj -1 c1 1\nRHS\n    RHS c1 10\n"
                    "BOUNDS\n UP BND x 4\n UP BND y 4\nSOS\n S1 SOS s1 1\n    s1 x 1\n    s1 y 2\nENDATA\n",
         101, nullptr},
        {"sos.lp", "Minimize\n obj: - x - y\nSubject To\n c1: x + y <= 10\nBounds\n x <= 4\n y <= 4\nSOS\n"
                   " s1: S1:: x:1 y:2\nEnd\n",
         101, nullptr},
        {"quad.lp", "Minimize\n obj: - x + [ x ^ 2 ] / 2\nSubject To\n c1: x <= 4\nEnd\n", 101, nullptr},
        {"a.ztlp", ztlp_head(2, "0") + "a 0 0 1\na 0 1 1\na 0 1\n", 101, nullptr},
    };
    for (const auto& t : table) {
        reader_test::write_text(t.file, t.text);
        for (const bool vevo : {true, false}) {
            SCOPED_TRACE(std::string(t.file) + (vevo ? " vevo" : " keld"));
            const app_test::outcome o = run_lp_engine(t.file, vevo);
            EXPECT_EQ(o.status, vevo || t.status == 101 ? t.status : 0) << o.output;
            if (vevo && t.optimum) {
                EXPECT_NE(o.output.find(t.optimum), std::string::npos) << o.output;
            }
        }
    }
}

namespace {

// The objective of vevo's "model objective value = " line; NaN without one.
double logged_objective(const std::string& output) {
    const std::string key = "model objective value = ";
    const size_t at = output.find(key);
    return at == std::string::npos ? std::nan("") : std::strtod(output.c_str() + at + key.size(), nullptr);
}

} // namespace

// Models of columns and bounds alone, and models HiGHS takes with a warning, are solved by both
// readers (where the reader reads the file) and loaded by KELD. The answers: cbc (fixed-binary 0,
// bounds.lp 6.5), glpsol --exact (tiny.mps -7, the 1e-10 that HiGHS drops aside), by hand (dD2e: both
// columns at their upper bound 1000, -3000; qjh_uncon: the stationary point (1, 5, 2), -5.5;
// qpunbounded: x2 grows without bound). gas11 reads its MI bounds as [-inf, 0] on the system's reader
// (cbc on that model: 22636785) and as [-inf, +inf) on HiGHS's (glpsol: no dual feasible solution).
TEST(vevo_host, models_without_rows_and_models_highs_warns_about_are_solved) {
    app_test::scratch_dir dir;
    reader_test::write_text("bounds.lp", "Maximize\n obj: x + 2 y - z\nSubject To\nBounds\n 0 <= x <= 3.5\n"
                                         " -1 <= y <= 2.5\n z >= 1\nGeneral\n y\nEnd\n");
    reader_test::write_text("tiny.mps", "NAME tiny\nROWS\n N obj\n L c1\n L c2\nCOLUMNS\n    x obj -1 c1 1\n"
                                        "    y obj -1 c1 1e-10\n    y c2 1\nRHS\n    RHS c1 4 c2 3\nENDATA\n");
    const std::string warning = "LP matrix packed vector contains 1 |values| in [1e-10, 1e-10]";
    const struct {
        std::string file;
        int zt_status;  // -1: the system's reader refuses the file (another number form, a quadratic part)
        int highs_status;
        double optimum;  // of both roads that answer 30
        bool warned;
    } table[] = {
        {reader_test::instance("fixed-binary.lp"), 30, 30, 0.0, false},
        {"bounds.lp", 30, 30, 6.5, false},
        {"tiny.mps", 30, 30, -7.0, true},
        {reader_test::instance("dD2e.mps"), -1, 30, -3000.0, false},
        {reader_test::instance("qjh_uncon.lp"), -1, 30, -5.5, false},
        {reader_test::instance("qjh_uncon.mps"), -1, 30, -5.5, false},
        {reader_test::instance("qpunbounded.lp"), -1, 20, 0.0, false},
        {reader_test::instance("gas11.mps"), 30, 20, 22636785.08, false},
    };
    for (const auto& t : table) {
        for (const bool zt_reader : {true, false}) {
            const int expected = zt_reader ? t.zt_status : t.highs_status;
            if (expected < 0) continue;
            SCOPED_TRACE(t.file + (zt_reader ? " system reader" : " HiGHS reader"));
            const app_test::outcome o = app_test::run_program(
                TVX_HOST_PROGRAM, "-lp=" + t.file + " -vevo.algorithm_enable=true -vevo.use_zt_reader=" +
                                      (zt_reader ? "true" : "false"));
            EXPECT_EQ(o.status, expected) << o.output;
            if (expected == 30) {
                EXPECT_NEAR(logged_objective(o.output), t.optimum, 1e-6 * (1 + std::fabs(t.optimum)));
            }
            EXPECT_EQ(o.output.find(warning) != std::string::npos, t.warned) << o.output;
        }
        if (t.zt_status < 0) continue;
        SCOPED_TRACE(t.file + " keld");
        const app_test::outcome keld = run_lp_engine(t.file, false);
        EXPECT_EQ(keld.status, 0) << keld.output;
        EXPECT_EQ(keld.output.find("Input storage is empty."), std::string::npos) << keld.output;
    }
    // The parallel MIP's node models hold rows: a model without any is solved by one HiGHS run.
    const app_test::outcome pmip = app_test::run_program(
        TVX_HOST_PROGRAM, "-lp=bounds.lp -vevo.algorithm_enable=true -vevo.pmip_use=true");
    EXPECT_EQ(pmip.status, 30) << pmip.output;
    EXPECT_NEAR(logged_objective(pmip.output), 6.5, 1e-9);
    EXPECT_NE(pmip.output.find("The model has no rows: it is solved by one HiGHS run, not by the parallel MIP."),
              std::string::npos)
        << pmip.output;
    EXPECT_EQ(pmip.output.find("ERROR"), std::string::npos) << pmip.output;
}
