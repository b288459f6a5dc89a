/*
 * Pins the wording, and in places the level, of the console lines written by the constraint
 * printers, the statistics, the formula code, the dispatcher and the OPB reader. Each test opens a
 * log scope first, runs calls inside lines() and searches the captured text for fragments, so
 * other output around them does no harm. Changing a matched text, its level tag or its line end
 * makes a test fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "log_capture.h"
#include "pbl/amo_encoders.h"
#include "pbl/opb_parser.h"
#include "pbl/pb2cnf.h"

using PBL::PBConstraint;
using PBL::WeightedLit;

namespace {

bool has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

// The shared sample has one negative literal and one conditional, so a printer that drops either
// sign or prefix is noticed.
PBConstraint example(PBL::Comparator c) {
    PBConstraint p(std::vector<WeightedLit>{{1, 3}, {-2, 2}}, c, 4);
    p.addConditional(5);
    return p;
}

}  // namespace

TEST(pbl_log_texts, constraint_lines) {
    pb_log_capture::scope log;
    // The flag of print selects the level, INFOR for false and ERROR for true, and leaves the text
    // alone.
    EXPECT_TRUE(has(log.lines([] { example(PBL::GEQ).print(false); }), "{INFOR}|[pbct] [5,] => 3 x1 +2 -x2 >= 4\n"));
    EXPECT_TRUE(has(log.lines([] { example(PBL::GEQ).print(true); }), "{ERROR}|[pbct] [5,] => 3 x1 +2 -x2 >= 4\n"));
    // The bracket directly before the first weight shows that no conditional prefix was printed;
    // the space before the line end belongs to the expected text.
    EXPECT_TRUE(has(log.lines([] { example(PBL::GEQ).printNoNL(false); }), "] 3 x1 +2 -x2 >= 4 \n"));
    // An upper bound is shown as a lower one by negating both sides: 3 x1 + 2 ~x2 <= 4 becomes -3
    // x1 - 2 ~x2 >= -4.
    EXPECT_TRUE(has(log.lines([] { example(PBL::LEQ).printGeq(false); }), "] -3 x1 -2 ~x2 >= -4 ;\n"));
    // Here the flag does not raise the level: the line stays at INFOR and carries the conditional
    // prefix.
    EXPECT_TRUE(has(log.lines([] { example(PBL::GEQ).printGeq(true); }), "{INFOR}|[pbct] [5,] => 3 x1"));
    EXPECT_TRUE(has(log.lines([] { PBConstraint().print(false); }), "] TRUE\n"));
    EXPECT_TRUE(has(log.lines([] { SimplePBConstraint().print(false); }), "] DONTCARE\n"));

    statistic s;
    s.amo = 2;
    const std::string plain = log.lines([&] { s.printStatistic(); });
    EXPECT_TRUE(has(plain, "] c PBL statistic: \n"));
    EXPECT_TRUE(has(plain, "] c amo: 2 amk: 0 pb: 0 clause: 0 trivial: 0\n"));
    // With one amo and three pb out of four, the relative shares are 25 and 75 percent.
    s.amo = 1;
    s.pb = 3;
    const std::string relative = log.lines([&] { s.printStatisticRelative(); });
    EXPECT_TRUE(has(relative, "] c PBL statistic\n"));
    EXPECT_TRUE(has(relative, "] c amo: 25.000000 amk: 0.000000 pb: 75.000000 clause: 0.000000 trivial: 0.000000\n"));
}

TEST(pbl_log_texts, formula_lines) {
    pb_log_capture::scope log;
    const std::string made =
        log.lines([] { AND(FormulaClass::newLit(1), FormulaClass::newLit(2)); });
    EXPECT_FALSE(has(made, "flags:"));  // gate creation is a debug line
    const std::string bits = log.lines([] { printFormulaBits(FormulaClass::newLit(-1)); });
    EXPECT_TRUE(has(bits, "c flags\nc 01000000000000000000000000000000\nc data\nc 11100000000000000000000000000000\n"));
    const std::string bad = log.lines([] {
        VectorClauseDatabase db;
        AuxVarManager aux(4);
        // addFormula cannot encode this node as a top-level formula, so it must log an error
        // together with the flags of the node.
        db.addFormula(FAc(FormulaClass::newLit(1), FormulaClass::newLit(2), FormulaClass::newLit(3)), aux);
    });
    EXPECT_TRUE(has(bad, "{ERROR}|[pbct] Error cannot encode Formula: \n"));
    EXPECT_TRUE(has(bad, "c flags\nc 00010000"));
}

TEST(pbl_log_texts, dispatcher_lines) {
    pb_log_capture::scope log;
    auto cfg = std::make_shared<PBConfigClass>();
    // With a limit of zero clauses no encoding is acceptable, which drives the dispatcher into its
    // failure report.
    cfg->max_clauses_per_constraint = 0;
    PB2CNF pb2cnf(cfg);
    VectorClauseDatabase db(cfg);
    AuxVarManager aux(5);
    const std::string failed = log.lines([&] {
        pb2cnf.encode2(PBConstraint(std::vector<WeightedLit>{{1, 2}, {2, 3}, {3, 1}, {4, 2}}, PBL::BOTH, 5, 3), db, aux);
    });
    EXPECT_TRUE(has(failed, "{ERROR}|[pbct] c [PBL] error: could not encode a constraint\n"));
    EXPECT_TRUE(has(failed, "{ERROR}|[pbct] c [PBL] current constraint: \n"));
    // The reported terms are ordered by falling weight. x1 and x4 both weigh 2, so the fragment
    // stops before the index and holds for either order.
    EXPECT_TRUE(has(failed, "{ERROR}|[pbct] 3 x2 +2 x"));

    std::vector<std::vector<int32_t>> formula;
    // One weight against two literals triggers the size check.
    const std::string sizes = log.lines([&] { pb2cnf.encodeLeq({1}, {1, 2}, 1, formula, 3); });
    EXPECT_TRUE(has(sizes, "c [PBL] error: size of weights differ from size of literals, can not encode constraint\n"));

    cfg->commander_encoding_k = 1;
    // The constructor itself checks the setting, so creating the encoder is enough to get the
    // message.
    const std::string clamped = log.lines([&] { commander_encoding c(cfg); });
    EXPECT_TRUE(has(clamped, "{ERROR}|[pbct] c [PBL] error: commander_encoding_k = 1 is below its minimum 2"));
}

TEST(pbl_log_texts, opb_lines) {
    pb_log_capture::scope log;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("pbl_opb_log_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    PBParser parser;
    auto parse = [&](const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the parser opens the file.
        std::ofstream(dir / "f.opb") << text;
        return log.lines([&] { parser.parseFile((dir / "f.opb").string()); });
    };
    const std::string big = parse("* #variable= 1 #constraint= 1\n+123456789012345678901 x1 >= 1 ;\n");
    EXPECT_TRUE(has(big, "] c error in line 2: the coefficient <+123456789012345678901> is beyond the 64-bit range\n"));
    EXPECT_TRUE(has(big, "] c error during parsing .. stoped\n"));
    // The long-standing texts beside the refusals of a value beyond 64 bits and of a constraint
    // without a sign; the header's counts and the valid neighbours log neither.
    const char* wide = "error after reading 64bit value. Bigger coefficients cannot be handled yet.\n";
    const char* unsigned_line = "Error: end of constraint line without sign (59)\n";
    EXPECT_TRUE(has(big, wide));
    // This bound is one below the smallest 64-bit value, so it must be refused like the oversized
    // coefficient above.
    EXPECT_TRUE(has(parse("* #variable= 1 #constraint= 1\n+1 x1 >= -9223372036854775809 ;\n"), wide));
    const std::string header = parse("* #variable= 99999999999999999999 #constraint= 1\n+1 x1 >= 1 ;\n");
    EXPECT_TRUE(has(header, "the header's variable count <99999999999999999999> is beyond the 64-bit range"));
    EXPECT_FALSE(has(header, wide));
    const std::string no_sign = parse("* #variable= 2 #constraint= 1\n+1 x1 +1 x2 ;\n");
    EXPECT_TRUE(has(no_sign, "c error in line 2: the constraint ends at its \";\" without a sign (>=, =) and a bound\n"));
    EXPECT_TRUE(has(no_sign, unsigned_line));
    // Both 64-bit limits are used as valid values, so a range check that is too strict by one
    // would fail here.
    const std::string fine = parse("* #variable= 2 #constraint= 1\n-9223372036854775808 x1 +1 x2 >= 9223372036854775807 ;\n");
    EXPECT_TRUE(parser.isOk()) << fine;
    EXPECT_FALSE(has(fine, wide));
    EXPECT_FALSE(has(fine, "without sign"));
    const std::string op = parse("* #variable= 1 #constraint= 1\n\n+1 x1 <= 1 ;\n");
    EXPECT_TRUE(has(op, "c error in line 3: the sign <<=> is none of >=, = and B\n"));
    // A product in the objective would be dropped from it: the file is refused.
    const std::string product = parse("* #variable= 5 #constraint= 1\nmin: +1 x1 x2 ;\n+1 x1 >= 1 ;\n");
    EXPECT_TRUE(has(product, "] c error in line 2: c cannot handle objective products"));
    EXPECT_FALSE(parser.isOk());
    // The header is wrong twice: x7 exceeds the 5 announced variables, and one constraint follows
    // where 2 are announced. Each mismatch has its own line.
    const std::string warn = parse("* #variable= 5 #constraint= 2\nmin: +1 x1 ;\n+1 x7 >= 1 ;\n");
    EXPECT_TRUE(has(warn, "{ERROR}|[pbct] 7\n"));
    EXPECT_TRUE(has(warn, "] c warning: number of constraints header dismatch\n"));
    const std::string missing = log.lines([&] { parser.parseFile((dir / "none.opb").string()); });
    EXPECT_TRUE(has(missing, "] error opening input file " + (dir / "none.opb").string() + "\n"));
    std::filesystem::remove_all(dir);
}
