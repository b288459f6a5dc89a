// The MaxSAT engine under a small address-space limit: a variable the VAZA unit cannot hold is
// refused, and runs of the host program that need more memory than the limit leaves end with 101
// and a memory line, at once when the variable tables (or an encoding's registers) do not fit,
// never with an abort, and with the one answer line "s ERROR".
// The limits do not work under AddressSanitizer (label nosan).
#include <sys/resource.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engines/vaza/vaza_param.h"
#include "engines/zavi/maxsat.h"
#include "tests/app/app_test_support.h"
#include "tests/app/limited_run.h"
#include "tests/zavi/zavi_test_support.h"

using namespace zavi_test;

namespace {

// Address space the process has mapped, in bytes.
uint64_t mapped_bytes() {
    unsigned long long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * 4096u;
}

class zavi_memory_limit : public root_fixture {
protected:
    void SetUp() override {
        root_fixture::SetUp();
        vaza::vaza_param::init_map(params());
    }
};

} // namespace

TEST_F(zavi_memory_limit, vaza_unit_refuses_a_variable_beyond_the_address_space) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    omsat::MaxSAT m;
    m.init();
    m.create_new_sat_solver(omsat::solver_unit_type::vaza);
    ASSERT_TRUE(m.reserve_sat_variables(2, 1, omsat::solver_unit_type::vaza));
    rlimit small = before;
    small.rlim_cur = mapped_bytes() + (uint64_t{256} << 20);
    if (before.rlim_max != RLIM_INFINITY && small.rlim_cur > before.rlim_max) small.rlim_cur = before.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &small), 0);
    bool added = true;
    // Variable 2^28 + 1 needs tens of gigabytes of tables.
    const std::string log = capture([&] {
        added = m.add_new_solver_clause({dade::mkLit(0, false), dade::mkLit(1 << 28, true)}, omsat::solver_unit_type::vaza);
    });
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_FALSE(added);
    EXPECT_TRUE(contains(log, "Variable of literal <-268435457> needs more memory than the machine has available.")) << log;
    EXPECT_TRUE(contains(log, "SAT solver [vaza] refused a clause (size = 2): the search stops.")) << log;
    EXPECT_TRUE(m.solver_refused);
    EXPECT_EQ(m.search_sat_solver(omsat::solver_unit_type::vaza, {}), zt::result_status::error);
}

TEST(zavi_memory, runs_beyond_the_address_space_end_with_a_memory_error) {
    app_test::scratch_dir dir;
    app_test::write_file("far.wcnf", "h 1 100000000 0\n1 -100000000 0\n");
    app_test::write_file("literal.wcnf", "p wcnf 30000000 2\nh 1 2 0\n1 -30000000 0\n");
    app_test::write_file("header.wcnf", "p wcnf 2000000000 2\nh 1 2 0\n1 -1 0\n");
    // Few variables and many clauses: the tables fit, the clauses do not.
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> var(1, 1000), weight(1, 9), sign(0, 1);
    std::string many = "p wcnf 1000 600000\n";
    for (int i = 0; i < 600000; ++i) {
        many += std::to_string(weight(rng));
        for (int k = 0; k < 3; ++k) many += ' ' + std::to_string(sign(rng) ? var(rng) : -var(rng));
        many += " 0\n";
    }
    app_test::write_file("many.wcnf", many);
    // x1 and x2 hard, three softs of 1000000000: the first bound, 1999999999, asks the weight
    // counter for 6 * 10^9 registers.
    app_test::write_file("counter.wcnf", "p wcnf 3 6 100000000000\n100000000000 1 2 3 0\n100000000000 1 0\n"
                                         "100000000000 2 0\n1000000000 -1 0\n1000000000 -2 0\n1000000000 -3 -1 0\n");
    struct row {
        const char* file;
        const char* arguments;
        const char* line;
    };
    const std::vector<row> table = {
        {"far.wcnf", "-zavi.use_c_solver=true", "Memory allocation error: the tables of 100000000 variables need"},
        {"far.wcnf", "-zavi.use_c_solver=false", "Memory allocation error: the tables of 100000000 variables need"},
        {"literal.wcnf", "-zavi.univ_wcnf_parser_use=false", "Memory allocation error: the tables of 30000000 variables need"},
        {"header.wcnf", "-zavi.zavi_algorithm_type=0", "Memory allocation error: the tables of 2000000000 variables need"},
        {"many.wcnf", "-zavi.use_c_solver=true", "Memory allocation error: the solver stops."},
        {"many.wcnf", "-zavi.use_c_solver=false", "Memory allocation error: the solver stops."},
        {"counter.wcnf", "-zavi.zavi_algorithm_type=2 -zavi.pb_encoding=0 -zavi.linear_search_bmo=false",
         "Memory allocation error: the weight counter's 5999999997 registers need"},
    };
    for (const row& r : table) {
        SCOPED_TRACE(std::string(r.file) + " " + r.arguments);
        const app_test::limited_outcome o = app_test::run_limited(
            dir, TVX_HOST_PROGRAM,
            std::string("-cnf=") + r.file + " -zavi.algorithm_enable=true " + r.arguments, 400000);
        EXPECT_EQ(o.status, 101) << o.output;
        EXPECT_TRUE(contains(o.output, r.line)) << o.output;
        EXPECT_FALSE(contains(o.output, "algorithm result = 30")) << o.output;
        EXPECT_EQ(answer_lines(o.output), std::vector<std::string>{"s ERROR"}) << o.output;
    }
}
