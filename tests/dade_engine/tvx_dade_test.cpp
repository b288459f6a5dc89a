// The host program solving with DADE, run as a subprocess in a scratch folder.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_test_support.h"
#include "tests/app/subprocess.h"
#include "tests/dade/cnf_gen.h"
#include "tests/dade_engine/dade_engine_support.h"

using namespace dade_engine_test;
using app_test::scratch_dir;

namespace {

using app_test::outcome;

// Runs the host program as a child process on small CNF files and judges it by exit status and
// printed text: 10 for satisfiable, 20 for unsatisfiable, 101 for a failed load. For the sample,
// the printed model is read back by v_lines and checked against the clauses from read_clauses, so
// neither side of that comparison relies on the engine's own reader. Generated inputs are written
// to a scratch folder first.
outcome run_tvx(const std::string& arguments) { return app_test::run_program(TVX_HOST_PROGRAM, arguments); }

// Clauses of a DIMACS text, read independently of the product (comments and header skipped).
clauses read_clauses(const std::string& text) {
    clauses f;
    std::istringstream in(text);
    std::string line;
    // Lives outside the line loop so that a clause may continue on the next line. Literals after
    // the last 0 are dropped.
    std::vector<int> c;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == 'c' || line[0] == 'p') continue;
        std::istringstream ls(line);
        int l = 0;
        while (ls >> l) {
            if (l == 0) {
                f.push_back(c);
                c.clear();
            } else {
                c.push_back(l);
            }
        }
    }
    return f;
}

// The literals of every "v" line of the output, in order (the trailing 0 left out).
std::vector<int> v_lines(const std::string& output) {
    std::vector<int> model;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // Searches the whole line, so a prefix before the "v " does no harm. Ordinary text can
        // match too, and is weeded out by the number check below.
        const size_t at = line.find("v ");
        if (at == std::string::npos || line.find("s SATISFIABLE") != std::string::npos) continue;
        std::istringstream ls(line.substr(at + 2));
        int l = 0;
        bool all = true;
        std::vector<int> part;
        std::string tok;
        while (ls >> tok) {
            // stoi throws on a word or a value beyond int, and one such token discards the whole
            // line, including numbers already collected in part.
            try {
                l = std::stoi(tok);
            } catch (...) {
                all = false;
                break;
            }
            if (l != 0) part.push_back(l);
        }
        // Order matters: satisfies takes entry i as the literal of variable i + 1.
        if (all) model.insert(model.end(), part.begin(), part.end());
    }
    return model;
}

const std::string c_sample = std::string(TVX_SAMPLES_DIR) + "/queens4.cnf";

} // namespace

TEST(tvx_dade, sample_is_solved_and_the_printed_model_satisfies_it) {
    scratch_dir dir;
    const clauses f = read_clauses(app_test::read_file(c_sample));
    // satisfies returns true for an empty clause list, so an unreadable sample would otherwise
    // pass unnoticed.
    ASSERT_FALSE(f.empty());
    // Both settings of the reader switch must give the same answer and a full model.
    for (const char* universal : {"true", "false"}) {
        SCOPED_TRACE(universal);
        const outcome r = run_tvx("-cnf=" + c_sample + " -dade.algorithm_enable=true -dade.witness_output=true " +
                                  "-dade.univ_cnf_parser_use=" + universal);
        EXPECT_EQ(r.status, 10) << r.output;
        EXPECT_TRUE(contains(r.output, "DADE algorithm result = 10 (SAT)")) << r.output;
        EXPECT_TRUE(contains(r.output, "s SATISFIABLE"));
        const std::vector<int> model = v_lines(r.output);
        // One literal for each of the sample's 16 variables.
        EXPECT_EQ(model.size(), 16u);
        EXPECT_TRUE(satisfies(model, f));
    }
}

TEST(tvx_dade, unsatisfiable_and_faulty_files) {
    scratch_dir dir;
    std::string php = "p cnf 12 22\n";
    const auto clauses_php = dade_test::pigeonhole(4);
    // The declared 12 variables must cover each literal pigeonhole(4) yields, because a literal
    // above the header's count makes the read fail; the clause count is taken from the generated
    // list.
    php = "p cnf 12 " + std::to_string(clauses_php.size()) + "\n";
    for (const auto& c : clauses_php) {
        for (const int l : c) php += std::to_string(l) + " ";
        php += "0\n";
    }
    app_test::write_file(dir.path() + "/php.cnf", php);
    app_test::write_file(dir.path() + "/bad.cnf", "p cnf 2 1\n1 x 0\n");
    struct row {
        const char* file;
        int status;
        const char* line;
    };
    // bad.cnf has a letter inside a clause, and absent.cnf is never written. Both end with 101, so
    // the message is what tells a parse failure from a missing file.
    const row rows[] = {
        {"php.cnf", 20, "DADE algorithm result = 20 (UNSAT)"},
        {"bad.cnf", 101, "Failed to parse input CNF file <"},
        {"absent.cnf", 101, "Parsing DIMACS file failed: <"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        const outcome o = run_tvx(std::string("-cnf=") + dir.path() + "/" + r.file + " -dade.algorithm_enable=true");
        EXPECT_EQ(o.status, r.status) << o.output;
        EXPECT_TRUE(contains(o.output, r.line)) << o.output;
    }
}

// Only the variables the clauses use take memory (a header declaring 10^8 variables took 14.7 GB);
// the witness keeps the declared length with the unused variables false, and dade.max_memory
// refuses a load it cannot hold with the memory error and 101.
TEST(tvx_dade, memory_follows_the_used_variables_and_the_memory_limit) {
    scratch_dir dir;
    app_test::write_file(dir.path() + "/big.cnf", "p cnf 100000000 1\n1 -2 0\n");
    for (const char* reader : {"true", "false"}) {
        SCOPED_TRACE(reader);
        const outcome o = run_tvx("-cnf=" + dir.path() + "/big.cnf -dade.algorithm_enable=true -dade.univ_cnf_parser_use=" +
                                  reader);
        EXPECT_EQ(o.status, 10) << o.output;
    }
    rusage usage{};
    // RUSAGE_CHILDREN gives the peak of the largest child waited for so far, not of the last one.
    // The call therefore has to come before the wide.cnf run below, and children of earlier tests
    // in the same process count as well.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(usage.ru_maxrss, 600 * 1024);   // kilobytes; shadow memory and quarantine under ASan
#else
    EXPECT_LT(usage.ru_maxrss, 200 * 1024);   // kilobytes
#endif

    app_test::write_file(dir.path() + "/five.cnf", "p cnf 5 1\n1 -2 0\n");
    const outcome five = run_tvx("-cnf=" + dir.path() + "/five.cnf -dade.algorithm_enable=true -dade.witness_output=true");
    EXPECT_EQ(five.status, 10);
    EXPECT_TRUE(contains(five.output, "variable count = 5")) << five.output;
    const std::vector<int> model = v_lines(five.output);
    ASSERT_EQ(model.size(), 5u) << five.output;
    // The clause 1 -2 holds if variable 1 is true or variable 2 is false; the solver may choose
    // either.
    EXPECT_TRUE(model[0] == 1 || model[1] == -2);
    // Variables 3 to 5 occur in no clause, so entry 2 must be -3, entry 3 must be -4 and entry 4
    // must be -5.
    for (int v = 3; v <= 5; ++v) EXPECT_EQ(model[static_cast<size_t>(v - 1)], -v);

    // Unlike big.cnf, whose only clause uses variables 1 and 2, this clause really uses variable
    // 5000000, so the load needs more than the limit allows.
    app_test::write_file(dir.path() + "/wide.cnf", "p cnf 6000000 1\n5000000 -2 0\n");
    const outcome wide = run_tvx("-cnf=" + dir.path() + "/wide.cnf -dade.algorithm_enable=true -dade.max_memory=100");
    EXPECT_EQ(wide.status, 101) << wide.output;
    EXPECT_TRUE(contains(wide.output, "Memory allocation error while loading the CNF storage")) << wide.output;
}
