// The host program solving WCNF files with the MaxSAT engine on the DADE unit, as a subprocess.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/app_test_support.h"
#include "tests/app/subprocess.h"

namespace {

app_test::outcome run_tvx(const std::string& arguments) { return app_test::run_program(TVX_HOST_PROGRAM, arguments); }

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

} // namespace

TEST(zavi_host, wcnf_file_optimum_witness_and_result_file) {
    app_test::scratch_dir dir;
    // Hard (x1 or x2) with softs not x1 (3) and not x2 (5): x1 true, x2 false, cost 3.
    app_test::write_file("f.wcnf", "p wcnf 2 3 10\n10 1 2 0\n3 -1 0\n5 -2 0\n");
    for (const char* reader : {"true", "false"}) {
        const app_test::outcome o =
            run_tvx(std::string("-cnf=f.wcnf -zavi.algorithm_enable=true -zavi.use_c_solver=false -zavi.witness_output=true "
                                "-zavi.witness_in_result_file=true -zavi.univ_wcnf_parser_use=") +
                    reader);
        EXPECT_EQ(o.status, 30) << o.output;
        EXPECT_TRUE(contains(o.output, "ZAVI algorithm result = 30 (OPTIMUM)")) << o.output;
        EXPECT_TRUE(contains(o.output, "bound = 3")) << o.output;
        EXPECT_TRUE(contains(o.output, "s OPTIMUM_FOUND")) << o.output;
        EXPECT_EQ(app_test::read_file("zavi_result.w"), "s OPTIMUM_FOUND\nv 10");
    }
}

TEST(zavi_host, bad_input_and_the_default_vaza_unit) {
    app_test::scratch_dir dir;
    app_test::write_file("bad.wcnf", "p wcnf 2 x\n1 1 0\n");
    app_test::outcome o = run_tvx("-cnf=bad.wcnf -zavi.algorithm_enable=true -zavi.use_c_solver=false -zavi.univ_wcnf_parser_use=false");
    EXPECT_EQ(o.status, 101) << o.output;
    EXPECT_TRUE(contains(o.output, "ZAVI formula cannot get data from file: <bad.wcnf>")) << o.output;
    app_test::write_file("f.wcnf", "p wcnf 2 3 10\n10 1 2 0\n3 -1 0\n5 -2 0\n");
    o = run_tvx("-cnf=f.wcnf -zavi.algorithm_enable=true");
    EXPECT_EQ(o.status, 30) << o.output;
    EXPECT_TRUE(contains(o.output, "Unsat search (solver = vaza) finished: result = SAT (10)")) << o.output;
    EXPECT_TRUE(contains(o.output, "ZAVI algorithm result = 30 (OPTIMUM)")) << o.output;
}
