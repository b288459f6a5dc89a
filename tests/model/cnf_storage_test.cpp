// Clause storage: receiving literals, prefatory values, merge, cleaning, counts, weights and texts.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/cnf_storage.h"
#include "model_test_env.h"

namespace {

using zt::sat::cnf_storage;
using zt::sat::wcnf_storage;

// Drives the plain and the weighted storage through their public calls and compares literal
// stream, counters, weights and log text with fixed values. A storage keeps clauses as one flat
// run of ints in which 0 closes a clause; this helper copies that run so it can be compared.
// Header counts come from set_variable_count and set_clause_count, received counts grow with the
// literals, and several cases rest on the two being separate. The tables run one fresh storage per
// row, and start_capture and stop_capture bracket the calls whose messages are checked.
std::vector<int> stream_of(const cnf_storage& s) { return {s.get_input_lits().begin(), s.get_input_lits().end()}; }

class cnf_storage_test : public model_test::env {};

TEST_F(cnf_storage_test, receives_literals_and_counts) {
    cnf_storage s;
    EXPECT_EQ(s.get_model_name(), "cnf");
    s.add_clause({});                               // the empty clause: a lone 0
    EXPECT_EQ(stream_of(s), (std::vector<int>{0}));
    s.add_clause({1, -2});
    // Each 0 closes a clause even when no literal precedes it. The two add_clause calls and these
    // two zeros give four received clauses; the literal that follows opens a fifth, which stays
    // uncounted until its own 0.
    s.add_int(0);
    s.add_int(0);
    s.add_int(std::numeric_limits<int>::min());   // magnitude taken without overflow
    EXPECT_EQ(stream_of(s), (std::vector<int>{0, 1, -2, 0, 0, 0, std::numeric_limits<int>::min()}));
    EXPECT_EQ(s.get_received_clauses_count(), 4u);
    // 2^31 does not fit in an int, so the maximum has to be kept in a type that holds it.
    EXPECT_EQ(s.get_received_variable_max_value(), 2147483648u);
    EXPECT_EQ(s.get_input_lit(2), -2);
    // An index equal to the count lies one past the end and yields 0.
    EXPECT_EQ(s.get_input_lit(s.get_input_lits_count()), 0);
}

TEST_F(cnf_storage_test, prefatory_values_one_per_variable) {
    cnf_storage s;
    EXPECT_TRUE(s.insert_prefatory_value(3));
    // A value is keyed by its variable, so -3 is refused while 3 is stored.
    EXPECT_FALSE(s.insert_prefatory_value(-3));
    s.clear_prefatory_values();
    for (int v : {-5, 2, 4}) s.insert_prefatory_value(v);
    const zt::zt_vector<int> values = s.get_prefatory_values();
    // The result is ordered by variable number, neither by insertion nor by signed value, which is
    // why -5 comes last.
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{2, 4, -5}));
    EXPECT_FALSE(s.add_prefatory_values({}));
    s.clear_prefatory_values();
    // -1 collides with 1, so the call reports false, yet 1 and 2 are kept. A false result
    // therefore doesn't mean that nothing was stored.
    EXPECT_FALSE(s.add_prefatory_values({1, 2, -1}));
    EXPECT_EQ(s.get_prefatory_size(), 2u);
    EXPECT_TRUE(s.add_prefatory_values({7}));
}

TEST_F(cnf_storage_test, counters_emptiness_and_cleaning) {
    struct row {
        const char* name;
        uint64_t vars, clauses;
        std::vector<int> lits;
        bool counters_ok;
        const char* error;
        bool empty;
    };
    // Both counts must match exactly: declaring 10 variables but using at most 9 is already a
    // mismatch. The last row shows that emptiness of a plain storage follows the header counts,
    // since it is empty although one clause was received.
    const std::vector<row> rows = {
        {"matching", 2, 1, {1, -2, 0}, true, "", false},
        {"more declared variables", 10, 1, {9, 0}, false, "wrong number of variables: vars from header(10) != received variable count(9).", false},
        {"clause count differs", 2, 2, {1, 2, 0}, false, "wrong number of clauses: clauses from header(2) != received clause count(1).", false},
        {"no header counts", 0, 0, {1, 0}, false, "wrong number of variables", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        cnf_storage s;
        s.set_variable_count(r.vars);
        s.set_clause_count(r.clauses);
        for (int v : r.lits) s.add_int(v);
        std::string error;
        // The error text is searched for the row's fragment, so a row may give just part of the
        // message.
        EXPECT_EQ(s.check_counters(error), r.counters_ok);
        EXPECT_NE(error.find(r.error), std::string::npos) << error;
        EXPECT_EQ(s.is_empty(), r.empty);
    }

    cnf_storage s;
    s.set_variable_count(2);
    s.set_clause_count(1);
    s.add_clause({1, 2});
    s.insert_prefatory_value(1);
    s.check_cleaning_clauses();                     // flag off: nothing changes
    EXPECT_EQ(s.get_input_lits_count(), 3u);
    s.set_cleaning_clauses(true);
    s.check_cleaning_clauses();
    // Zero capacity shows that the memory is released; clearing the vector alone would keep it.
    EXPECT_EQ(s.get_input_lits().capacity(), 0u);
    EXPECT_EQ(s.get_received_clauses_count(), 1u);  // counts stay after cleaning
    EXPECT_EQ(s.get_prefatory_size(), 1u);
    s.reset_data();
    EXPECT_EQ(s.get_variable_count() + s.get_clause_count() + s.get_received_clauses_count() + s.get_prefatory_size(), 0u);
    // The cleaning flag is a setting, not data, and survives reset_data.
    EXPECT_TRUE(s.is_cleaning_clauses());
}

TEST_F(cnf_storage_test, cleaning_flag_comes_from_the_core_parameter) {
    // Set before the storage is constructed, because the flag is expected to be in place right
    // after construction.
    root_->param_manager()->set_bool(zt::core_param::cnf_storage_clean_clauses, true);
    cnf_storage s;
    EXPECT_TRUE(s.is_cleaning_clauses());
    EXPECT_TRUE(s.get_propagator_data());
}

TEST_F(cnf_storage_test, merge_keeps_header_counts) {
    cnf_storage a;
    EXPECT_FALSE(a.merge_ptr(nullptr));
    auto b = std::make_shared<cnf_storage>();
    b->add_clause({3, -4});
    b->set_variable_count(4);
    a.set_variable_count(1);
    a.add_clause({1});
    // The merge appends b's stream behind a's. The largest received variable becomes 4 through the
    // literal -4 and the received clauses add up to 2, but a's header still says 1 variable, so
    // after a merge header and received counts can disagree.
    EXPECT_TRUE(a.merge_ptr(b));
    EXPECT_EQ(stream_of(a), (std::vector<int>{1, 0, 3, -4, 0}));
    EXPECT_EQ(a.get_received_variable_max_value(), 4u);
    EXPECT_EQ(a.get_received_clauses_count(), 2u);
    EXPECT_EQ(a.get_variable_count(), 1u);

    wcnf_storage w;
    auto other = std::make_shared<wcnf_storage>();
    other->add_clause({1});
    other->add_soft_clause({-7}, 0.5);
    other->add_soft_clause({2}, 9);
    // One hard and two soft clauses arrive. Literals of soft clauses also count for the largest
    // variable (7 from -7), and the weight range and the fractional mode come along with them.
    EXPECT_TRUE(w.merge_ptr(other));
    EXPECT_EQ(w.get_soft_clauses_count(), 2u);
    EXPECT_EQ(w.get_all_clauses_count(), 3u);
    EXPECT_EQ(w.get_received_variable_max_value(), 7u);
    EXPECT_EQ(w.get_min_weight(), 0.5);
    EXPECT_EQ(w.get_max_weight(), 9.0);
    EXPECT_TRUE(w.get_fractional_mode());
    EXPECT_EQ(w.get_clause_count(), 0u);
}

TEST_F(cnf_storage_test, soft_clauses_and_weight_statistics) {
    wcnf_storage w;
    EXPECT_EQ(w.get_model_name(), "wcnf");
    // The minimum starts at the largest weight so that the first accepted weight lowers it.
    EXPECT_NE(std::string(w.to_string()).find("min_w=weight_max; max_w=0; w_limit=weight_max"), std::string::npos);
    // Weight 0 is accepted but stores nothing: the count checked below is still 0.
    EXPECT_TRUE(w.add_soft_clause({1}, 0.0));
    // Weights a cost cannot hold: not finite, negative, above 2^63 - 1 (as a double from 2^63).
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), -1.0, -0.5, zt::sat::c_hard_weight, 1e300}) {
        SCOPED_TRACE(bad);
        start_capture();
        EXPECT_FALSE(w.add_soft_clause({1}, bad));
        EXPECT_NE(stop_capture().find("the clause is refused."), std::string::npos);
    }
    // A whole number is judged exactly: 2^63 - 1 is held, 2^63 and 2^64 - 1 are not.
    EXPECT_FALSE(w.add_soft_clause({1}, zt::sat::c_hard_weight, 9223372036854775808ULL));
    EXPECT_FALSE(w.add_soft_clause({1}, zt::sat::c_max_weight - 2048.0, 18446744073709551615ULL));
    // Neither the zero weight nor a refused one leaves a clause or touches the statistics.
    EXPECT_EQ(w.get_soft_clauses_count(), 0u);
    EXPECT_EQ(w.get_max_weight(), 0.0);
    EXPECT_TRUE(w.is_empty());
    {
        wcnf_storage largest;
        // The loop above refuses the same double when it comes alone. With the exact integer
        // given, that integer decides, and 2^63 - 1 fits.
        EXPECT_TRUE(largest.add_soft_clause({1}, zt::sat::c_hard_weight, 9223372036854775807ULL));
        EXPECT_EQ(largest.get_soft_clause(0).exact_weight, 9223372036854775807ULL);
    }
    w.add_soft_clause({-3, 1}, 4.0);
    EXPECT_FALSE(w.is_empty());                  // soft clauses without header counts
    EXPECT_EQ(w.get_received_variable_max_value(), 3u);
    // With one clause stored, index 5 is out of range and gives an empty clause of weight 0.
    EXPECT_EQ(w.get_soft_clause(5).weight, 0.0);
    EXPECT_TRUE(w.get_soft_clause(5).lits.empty());
    w.clear_soft_clauses();
    EXPECT_EQ(w.get_max_weight(), 4.0);          // statistics stay until reset_data
    w.reset_data();
    EXPECT_EQ(w.get_min_weight(), zt::sat::c_max_weight);
    EXPECT_EQ(w.get_weight_scale_level(), 6);
}

TEST_F(cnf_storage_test, weighted_copy_of_a_plain_storage) {
    cnf_storage s;
    s.set_model_name("m");
    s.set_variable_count(3);
    s.set_clause_count(1);
    s.add_clause({1, -3});
    s.insert_prefatory_value(-2);
    // The copy takes over name, header counts, literals and prefatory values; the name stays "m"
    // and doesn't turn into "wcnf".
    wcnf_storage w(s);
    EXPECT_EQ(w.get_format(), zt::sat::input_sat_format::wcnf);
    EXPECT_EQ(w.get_model_name(), "m");
    EXPECT_EQ(stream_of(w), stream_of(s));
    EXPECT_EQ(w.get_prefatory_size(), 1u);
    EXPECT_EQ(w.get_received_clauses_count(), 1u);
    // The copy has propagator data of its own, so changes made through one storage don't reach the
    // other.
    EXPECT_NE(w.get_propagator_data(), s.get_propagator_data());
}

// The scale gives the largest weight `level` significant digits, whatever its size; a weight it
// leaves below 1 becomes 1, and a warning counts the weights that are not whole at that scale.
TEST_F(cnf_storage_test, weight_scaling) {
    struct row {
        const char* name;
        int level;
        std::vector<double> weights;
        bool result;
        int exponent;               // of the factor scale_weights applied
        std::vector<double> scaled;
        int raised, rounded;        // the warning's counts (0, 0: no warning)
    };
    // The exponent is the level minus the digits before the point of the largest weight. For 2.5
    // at level 6 that is 6 - 1 = 5, giving 250000; for 9000000.5 it is 6 - 7 = -1; for 7.5e-8,
    // whose first digit is the eighth decimal, 6 + 7 = 13. A level below 1 works like 1. Rows with
    // result false keep their weights: there the factor would be infinite, would turn a weight
    // into zero, or would lift 2.5 to 2.5e19, above 2^63. The warning counts are expected even
    // then.
    const std::vector<row> rows = {
        {"integral weights", 6, {3, 7}, true, 0, {3, 7}, 0, 0},
        {"equal fractional weights", 6, {0.5, 0.5}, false, 0, {0.5, 0.5}, 2, 0},
        {"one decimal digit", 6, {1.5, 2.5}, true, 5, {150000, 250000}, 0, 0},
        {"below one", 6, {0.001, 0.5}, true, 6, {1000, 500000}, 0, 0},
        {"tiny weights", 6, {2e-9, 7.5e-8}, true, 13, {20000, 750000}, 0, 0},
        {"millions with a half", 6, {9000000.5, 2000000.5, 2000000.5}, true, -1, {900000.05, 200000.05, 200000.05}, 0, 3},
        {"hundreds of billions", 6, {860000000000.5, 110000000000.25}, true, -6, {860000.0000005, 110000.00000025}, 0, 2},
        {"wide range below 10^15", 6, {1234567.5, 0.3}, true, -1, {123456.75, 1}, 1, 1},
        {"wide range from 10^15", 6, {2e15, 0.5}, true, -10, {200000, 1}, 1, 0},
        {"level 3", 3, {12.5, 0.25, 0.01}, true, 1, {125, 2.5, 1}, 1, 1},
        {"digits already kept", 6, {123456.5, 7.25}, true, 0, {123456.5, 7.25}, 0, 2},
        {"level below 1", 0, {2.5, 3.5}, true, 0, {2.5, 3.5}, 0, 2},
        {"factor would be infinite", 6, {1e-305, 1.5e-305}, false, 0, {1e-305, 1.5e-305}, 2, 0},
        {"smallest weight would become zero", 6, {1e-320, 9e18}, false, 0, {1e-320, 9e18}, 1, 0},
        {"largest weight would leave the costs", 20, {1.5, 2.5}, false, 0, {1.5, 2.5}, 0, 2},
        {"largest level", 2147483647, {0.05, 0.025}, false, 0, {0.05, 0.025}, 2, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        wcnf_storage w;
        w.set_weight_scale_level(r.level);
        for (double x : r.weights) w.add_soft_clause({1}, x);
        double factor = 0.0;
        start_capture();
        EXPECT_EQ(w.scale_weights(factor), r.result);
        const std::string log = stop_capture();
        EXPECT_EQ(wcnf_storage::scale_exponent(factor), r.exponent);
        // Scaling rounds in binary, so results such as 900000.05 are compared with a few units of
        // tolerance.
        for (size_t i = 0; i < r.scaled.size(); ++i) EXPECT_DOUBLE_EQ(w.get_soft_clause(i).weight, r.scaled[i]);
        const std::string warning = "are not all whole: <" + std::to_string(r.raised) + "> below 1 count as 1 and <" +
                                    std::to_string(r.rounded) + "> are rounded";
        if (r.raised + r.rounded == 0) EXPECT_EQ(log.find("are not all whole"), std::string::npos) << log;
        else EXPECT_NE(log.find(warning), std::string::npos) << log;
        // Scaled once, the weights need no second scale.
        EXPECT_TRUE(w.weights_scale_factor(r.level, factor) || !r.result);
        // The second query stands first in the condition above, so it runs for every row and
        // factor now holds its answer. A set that was scaled must report 1, or repeated calls
        // would keep changing the weights.
        if (r.result) { EXPECT_EQ(factor, 1.0); }
    }
    wcnf_storage plain;
    plain.add_soft_clause({1}, 2.5);
    plain.add_soft_clause({1}, 4);
    // Works at the storage's own level, here the default 6: the largest weight 4 has one digit, so
    // the factor is 10^5 and 2.5 becomes 250000.
    EXPECT_TRUE(plain.check_weights_scale());
    EXPECT_DOUBLE_EQ(plain.get_soft_clause(0).weight, 250000);
}

TEST_F(cnf_storage_test, weight_texts) {
    // Two values have names, 2^63 - 1 and 2^64 - 1; others print as digits. 10^19 lies between
    // them and is beyond a signed 64-bit integer, so it must be printed as unsigned.
    EXPECT_STREQ(zt::sat::weight_to_str(9223372036854775807ULL).c_str(), "hard_weight");
    EXPECT_STREQ(zt::sat::weight_to_str(18446744073709551615ULL).c_str(), "weight_max");
    EXPECT_STREQ(zt::sat::weight_to_str(42).c_str(), "42");
    EXPECT_STREQ(zt::sat::weight_to_str(10000000000000000000ULL).c_str(), "10000000000000000000");
    cnf_storage s;
    s.set_model_name("m");
    s.add_clause({1, 2});
    // vars and cls are header counts and were not set. input_lits counts the closing 0 too, hence
    // 3 for two literals.
    EXPECT_STREQ(s.to_string(), "<m>{vars=0; cls=0; max_var=2; receiv_cls=1; input_lits=3; prefatory=0}");
}

} // namespace
