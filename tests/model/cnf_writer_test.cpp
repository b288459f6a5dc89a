// DIMACS writer: exact file text for the fixed cases, and read -> write -> read round trips.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/cnf_parser.h"
#include "model/var_mapping.h"
#include "model_test_env.h"

namespace {

using zt::sat::cnf_storage;
using zt::sat::input_sat_format;
using zt::sat::wcnf_storage;

// Saves storages under the fixture's path and either compares the file byte for byte or reads it
// back and compares storages. A round trip parses text into a storage, saves it, parses the saved
// file and hands both storages to expect_same, so reader and writer are checked against each
// other. save_to_file appends the extension of the format it writes, so "out" becomes "out.wcnf".
// Its result also covers the clause count: on a mismatch it returns false although the file has
// been written.
class cnf_writer_test : public model_test::env {
protected:
    std::string read_file(const std::string& file) {
        // Binary mode keeps line ends untranslated, so the comparison sees the bytes as written.
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::shared_ptr<cnf_storage> parse(const std::string& file, const std::string& text) {
        zt::sat::cnf_parser parser;
        // No file of this name has to exist, since the text is supplied below. The extension still
        // matters: text without a header line is recognised as weighted by it.
        parser.get_input_data().cnf_file_name = file;
        parser.get_input_data().cnf_data = text;
        // EXPECT and not ASSERT, because an ASSERT macro returns without a value and can't be used
        // in a function that returns one.
        EXPECT_TRUE(parser.parse_cnf_data()) << text;
        return parser.get_storage();
    }
    std::shared_ptr<cnf_storage> parse_file(const std::string& file) {
        zt::sat::cnf_parser parser;
        parser.get_input_data().cnf_file_name = file;
        // cnf_data is left empty here, which makes the parser load the named file itself.
        EXPECT_TRUE(parser.parse_cnf_data()) << read_file(file);
        return parser.get_storage();
    }
    static void expect_same(const cnf_storage& a, const cnf_storage& b) {
        EXPECT_EQ(a.get_format(), b.get_format());
        EXPECT_EQ(a.get_variable_count(), b.get_variable_count());
        EXPECT_EQ(a.get_clause_count(), b.get_clause_count());
        EXPECT_EQ(a.get_input_lits(), b.get_input_lits());
        EXPECT_EQ(a.get_prefatory_values(), b.get_prefatory_values());
        const auto* wa = dynamic_cast<const wcnf_storage*>(&a);
        const auto* wb = dynamic_cast<const wcnf_storage*>(&b);
        // Both must be weighted or neither; after this line a non-null wa implies a non-null wb.
        ASSERT_EQ(wa == nullptr, wb == nullptr);
        if (wa == nullptr) return;
        ASSERT_EQ(wa->get_soft_clauses_count(), wb->get_soft_clauses_count());
        for (uint64_t i = 0; i < wa->get_soft_clauses_count(); ++i) {
            EXPECT_EQ(wa->get_soft_clause(i).weight, wb->get_soft_clause(i).weight) << i;
            // Compared next to the double because different whole numbers can share one: 2^53 + 1
            // rounds to 2^53.
            EXPECT_EQ(wa->get_soft_clause(i).exact_weight, wb->get_soft_clause(i).exact_weight) << i;
            EXPECT_EQ(wa->get_soft_clause(i).lits, wb->get_soft_clause(i).lits) << i;
        }
    }
};

TEST_F(cnf_writer_test, writes_the_weighted_example) {
    wcnf_storage w;
    w.set_model_name("m");
    w.set_variable_count(2);
    w.set_clause_count(3);
    w.insert_prefatory_value(1);
    w.add_clause({1, 2});
    w.add_soft_clause({1}, 5);
    w.add_soft_clause({-2}, 2.5);
    w.set_weight_limit(100.0);
    w.add_soft_clause({2}, 100.0);   // at the top weight: written as hard
    start_capture();
    // One hard and three soft clauses make four lines against three declared, so the result is
    // false while the file is complete. The header repeats the declared 3, a fractional weight
    // gets six decimals here and a whole one none.
    EXPECT_FALSE(w.save_to_file(path("out"), input_sat_format::wcnf, nullptr));
    EXPECT_NE(stop_capture().find("Number of saved in file clauses(4) != number of initial clauses(3)"), std::string::npos);
    EXPECT_EQ(read_file(path("out.wcnf")), "c name m\np wcnf 2 3\nc pf 1 \nh 1 2 0\n5 1 0\n2.500000 -2 0\nh 2 0\n");
}

TEST_F(cnf_writer_test, refusals_and_plain_files) {
    cnf_storage s;
    EXPECT_FALSE(s.save_to_file(path("x"), input_sat_format::cnf, nullptr));     // empty storage
    s.set_variable_count(3);
    s.set_clause_count(1);
    // The trailing 3 has no closing 0. The writer warns and drops this open clause, which leaves
    // one clause and matches the header.
    for (int v : {1, 2, 0, 3}) s.add_int(v);
    EXPECT_FALSE(s.save_to_file("", input_sat_format::cnf, nullptr));
    start_capture();
    // A plain storage asked for the weighted format falls back to plain, with a message and a true
    // result. The extension is added even though the name already ends in one, hence
    // "model.cnf.cnf".
    const bool saved = s.save_to_file(path("model.cnf"), input_sat_format::wcnf, nullptr);
    const std::string log = stop_capture();
    EXPECT_TRUE(saved) << log;
    EXPECT_NE(log.find("This CNF storage does not have weight format (WCNF)."), std::string::npos);
    EXPECT_NE(log.find("Last input variable(3) must be zero."), std::string::npos);
    EXPECT_EQ(read_file(path("model.cnf.cnf")), "c name cnf\np cnf 3 1\n1 2 0\n");
    start_capture();
    // A path below a regular file can't be opened, whatever rights the user running the test has.
    const bool below_file = s.save_to_file(path("model.cnf.cnf") + "/below_a_file", input_sat_format::cnf, nullptr);
    const std::string open_log = stop_capture();
    EXPECT_FALSE(below_file);
    EXPECT_NE(open_log.find("Failed to open CNF file <"), std::string::npos) << open_log;
}

TEST_F(cnf_writer_test, round_trips) {
    struct row {
        const char* name;
        const char* file;
        const char* text;
    };
    // Storages are compared, not texts, because the written form may differ from the input. In the
    // old format with top 10, weights 10 and 15 mean hard clauses, while 3 and 9 stay soft.
    // Fractions must be written with enough digits to parse to the same double, and
    // 9007199254740993 (2^53 + 1) survives only through the exact integer.
    const std::vector<row> rows = {
        {"cnf with prefatory values", "a.cnf", "c pf -2 1\np cnf 4 3\n1 -2 0\n2 3 -4 0\n0\n"},
        {"cnf with free variables", "a.cnf", "p cnf 9 1\n1 0\n"},
        {"old wcnf with top", "a.wcnf", "c pf 2\np wcnf 3 4 10\n10 1 2 0\n3 -1 0\n15 3 0\n9 -3 -2 0\n"},
        {"new wcnf", "a.wcnf", "p wcnf 3 4\nh 1 2 0\n3 -1 0\nh 0\n7 3 0\n"},
        {"header-less wcnf", "a.wcnf", "h 1 2 0\n5 -1 0\n"},
        {"exact fractional weights", "a.wcnf", "p wcnf 2 4\n0.1 1 0\n0.3333333333333333 2 0\n2.5 -1 0\n1e-7 -2 0\n"},
        {"large weights", "a.wcnf", "p wcnf 2 3\n9223372036854774784 1 0\n123456789012345678 2 0\n9223372036854775808 -1 0\n"},
        {"whole weights beyond a double", "a.wcnf", "p wcnf 2 2\n9223372036854775807 1 0\n9007199254740993 2 0\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto first = parse(r.file, r.text);
        ASSERT_TRUE(first);
        auto* w = dynamic_cast<wcnf_storage*>(first.get());
        // The parser chose the storage type, so the type decides the format and with it the
        // extension to read back. Each row overwrites the "rt" file of its format.
        const input_sat_format format = w ? input_sat_format::wcnf : input_sat_format::cnf;
        ASSERT_TRUE(first->save_to_file(path("rt"), format, nullptr));
        const auto second = parse_file(path(w ? "rt.wcnf" : "rt.cnf"));
        ASSERT_TRUE(second);
        expect_same(*first, *second);
    }
}

TEST_F(cnf_writer_test, soft_clauses_at_the_limit_stay_hard) {
    wcnf_storage w;
    w.set_variable_count(2);
    w.set_clause_count(3);
    w.set_weight_limit(10);
    w.add_soft_clause({1}, 12);     // filled directly: at or above the limit it means a hard clause
    w.add_soft_clause({2}, 4);
    w.add_soft_clause({-1}, 10, 10);  // also when the weight is a whole number
    ASSERT_TRUE(w.save_to_file(path("lim"), input_sat_format::wcnf, nullptr));
    const auto back = std::dynamic_pointer_cast<wcnf_storage>(parse_file(path("lim.wcnf")));
    ASSERT_TRUE(back);
    // 12 and 10 reach the limit 10, so their clauses come back as hard ones in their original
    // order; weight 4 stays soft. All three lines are written, which matches the declared count
    // and lets the save succeed.
    EXPECT_EQ(back->get_input_lits(), (zt::zt_vector<int>{1, 0, -1, 0}));
    EXPECT_EQ(back->get_soft_clauses_count(), 1u);
}

TEST_F(cnf_writer_test, plain_file_of_a_weighted_storage_holds_no_soft_lines) {
    wcnf_storage w;
    w.set_variable_count(2);
    w.set_clause_count(2);
    w.add_clause({1, 2});
    w.add_soft_clause({-1}, 3);
    start_capture();
    const bool saved = w.save_to_file(path("plain"), input_sat_format::cnf, nullptr);
    const std::string log = stop_capture();
    EXPECT_FALSE(saved);        // a soft clause cannot be written as a plain clause
    EXPECT_NE(log.find("Number of saved in file clauses(1) != number of initial clauses(2)"), std::string::npos) << log;
    // The file stays on disk with the declared two clauses in its header and one clause line below
    // it, so callers have to look at the result.
    EXPECT_EQ(read_file(path("plain.cnf")), "c name wcnf\np cnf 2 2\n1 2 0\n");
}

TEST_F(cnf_writer_test, names_cannot_inject_lines) {
    root_->param_manager()->set_bool(zt::core_param::show_var_mapping, true);
    cnf_storage s;
    // Each CR and LF becomes an underscore. Written as they are, they would end the comment line
    // and start a second header and a clause of their own.
    s.set_model_name("m\np cnf 1 1\r\n1 0");
    s.set_variable_count(2);
    s.set_clause_count(1);
    s.add_clause({1, -2});
    auto mapping = std::make_shared<zt::var_mapping>();
    mapping->add_var("zero", 0);
    mapping->add_var("a", 1);
    mapping->add_var("b\n-1 0\n", 2);
    // Called after the last add_var, so that the inverse covers all three names.
    ASSERT_TRUE(mapping->build_inverse_map());
    ASSERT_TRUE(s.save_to_file(path("names"), input_sat_format::cnf, mapping));
    const std::string text = read_file(path("names.cnf"));
    // With the mapping shown, the names follow the closing 0 of the clause, a negated literal as
    // "~" and its name. The reader must skip this tail, which the literal comparison below
    // confirms.
    EXPECT_EQ(text, "c name m_p cnf 1 1__1 0\np cnf 2 1\n1 -2 0 \t# a ~b_-1 0_ \n");
    const auto back = parse_file(path("names.cnf"));
    EXPECT_EQ(back->get_input_lits(), s.get_input_lits());
}

} // namespace
