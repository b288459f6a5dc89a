// Files that cannot be written: a full device (a link to /dev/full) and a path that cannot be
// opened. The model file writers return false; a VEVO run whose parameters name such a file keeps
// its answer in the log and ends with status 101. Also the warning for an LP method on a MIP.
#include <filesystem>
#include <string>
#include <vector>

#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/mps_parser.h"
#include "engines/lp/readers/other_parsers.h"
#include "reader_test_support.h"
#include "tests/app/subprocess.h"

namespace {

using zt::lp::c_infinity;
using zt::lp::var_type;

bool has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// tvx on the sample MIP (optimum 13 at integer points) with the extra arguments.
app_test::outcome run_sample(const std::string& extra) {
    return app_test::run_program(TVX_HOST_PROGRAM, std::string("-input_lp_file=") + TVX_SAMPLES_DIR +
                                                       "/production.lp -vevo.algorithm_enable=true " + extra);
}

// The answer of the sample stays in the log of a run whose file was not written.
void expect_answer_and_error(const app_test::outcome& o, const std::string& error_line) {
    EXPECT_EQ(o.status, 101) << o.output;
    EXPECT_TRUE(has(o.output, " VEVO algorithm result = OPTIMUM_FOUND (30)")) << o.output;
    EXPECT_TRUE(has(o.output, "model objective value = 13.000000000 {max}")) << o.output;
    EXPECT_TRUE(has(o.output, error_line)) << error_line << "\n" << o.output;
    EXPECT_TRUE(has(o.output, "A file named by the parameters was not written: the result status is ERROR (101) "
                              "instead of OPTIMUM_FOUND (30)."))
        << o.output;
}

TEST(file_write_failure, system_writers_return_false_on_a_full_device_and_an_unopenable_path) {
    app_test::scratch_dir dir;
    lp_test::env env;
    auto s = lp_test::make_storage({{0, 4, var_type::integer}, {0, c_infinity, var_type::floating}},
                                   {{-c_infinity, 4}}, {{0, 0, 1}, {0, 1, 2}}, {1, 1}, true);
    zt::keld::mps_parser mps;
    zt::keld::ibm_lp_parser lp;
    zt::keld::ztlp_parser ztlp;
    // The MPS writer writes to the path itself, the others to the name decorated with the model name.
    struct format_case {
        zt::keld::lp_parser_base* writer;
        const char* path;
        const char* written_as;
    };
    const format_case cases[] = {{&mps, "out.mps", "out.mps"},
                                 {&lp, "out", "out_(m)_out.lp"},
                                 {&ztlp, "out", "out_(m)_out.ztlp"}};
    for (const format_case& c : cases) {
        SCOPED_TRACE(c.written_as);
        bool saved = false;
        c.writer->set_storage(s);
        env.lines([&] { saved = c.writer->save_data_to_file(c.path); });
        ASSERT_TRUE(saved);
        ASSERT_FALSE(reader_test::read_text(c.written_as).empty());
        std::filesystem::remove(c.written_as);
        std::filesystem::create_symlink("/dev/full", c.written_as);
        std::string log = env.lines([&] { saved = c.writer->save_data_to_file(c.path); });
        EXPECT_FALSE(saved);
        EXPECT_TRUE(has(log, std::string("<") + c.written_as + ">")) << log;
        const std::string unopenable = std::string("/proc/x_") + c.path;
        log = env.lines([&] { saved = c.writer->save_data_to_file(unopenable); });
        EXPECT_FALSE(saved);
        EXPECT_TRUE(has(log, "Cannot open for writing to file  </proc/x_")) << log;
    }
}

TEST(file_write_failure, a_model_file_not_written_makes_the_run_an_error) {
    app_test::scratch_dir dir;
    for (const char* link : {"full.mps", "full.lp"}) std::filesystem::create_symlink("/dev/full", link);
    struct model_case {
        const char* file;
        bool written;
    };
    const model_case cases[] = {{"model.mps", true},     {"model.lp", true},     {"full.mps", false},
                                {"full.lp", false},      {"/proc/y.mps", false}, {"/proc/y.lp", false},
                                {"model.unknown", false}};
    for (const char* zt_reader : {"true", "false"}) {
        for (const model_case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " zt reader " + zt_reader);
            const app_test::outcome o = run_sample(std::string("-vevo.use_zt_reader=") + zt_reader +
                                                   " -vevo.write_model_file=" + c.file);
            if (c.written) {
                EXPECT_EQ(o.status, 30) << o.output;
                EXPECT_FALSE(has(o.output, "was not written")) << o.output;
                EXPECT_FALSE(reader_test::read_text(c.file).empty());
            } else {
                expect_answer_and_error(o, std::string("Model file <") + c.file + "> was not written.");
            }
        }
    }
}

TEST(file_write_failure, a_solution_file_not_written_makes_the_run_an_error) {
    // The single HiGHS run writes through the engine's solver, the parallel MIP through its own.
    for (const std::string road : {"", "-vevo.pmip_use=true "}) {
        SCOPED_TRACE(road);
        app_test::scratch_dir dir;
        app_test::outcome o = run_sample(road + "-vevo.write_solution_file=sol.txt");
        ASSERT_EQ(o.status, 30) << o.output;
        // The file name starts with the model name: the file written first becomes the link.
        const std::vector<std::string> files = dir.files_ending("_sol.txt");
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(has(reader_test::read_text(files[0]), "Model status"));
        std::filesystem::remove(files[0]);
        std::filesystem::create_symlink("/dev/full", files[0]);
        const std::string name = std::filesystem::path(files[0]).filename().string();
        expect_answer_and_error(run_sample(road + "-vevo.write_solution_file=sol.txt"),
                                "Solution file <" + name + "> was not written.");
        o = run_sample(road + "-vevo.write_solution_file=/proc/x");
        expect_answer_and_error(o, "Solution file </proc/production_x> was not written.");
    }
}

TEST(file_write_failure, an_lp_method_on_a_mip_is_warned_about) {
    app_test::scratch_dir dir;
    for (const std::string solver : {"simplex", "ipm", "pdlp", "choose", ""}) {
        SCOPED_TRACE(solver);
        const bool lp_method = solver != "choose" && !solver.empty();
        const app_test::outcome o = run_sample(solver.empty() ? std::string() : "-vevo.solver=" + solver);
        EXPECT_EQ(o.status, 30) << o.output;
        const std::string line = "The model has 3 integer columns, but vevo.solver = <" + solver +
                                 "> is an LP method: integrality is ignored and only the LP relaxation is solved.";
        EXPECT_EQ(has(o.output, line), lp_method) << o.output;
        EXPECT_EQ(has(o.output, "integrality is ignored"), lp_method) << o.output;
    }
}

} // namespace
