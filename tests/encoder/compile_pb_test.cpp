// Pseudo-Boolean comparisons and bare sums end to end: constraint texts through generate_cnf,
// the storage's models projected on the business variables (auxiliaries existentially
// quantified) against the comparison evaluated directly at every point; auxiliary blocks and
// names; soft sums; and the left sides that have no pseudo-Boolean meaning.
#include "tests/encoder/compile_oracle.h"
#include "tests/encoder/encoder_test_support.h"

#include <set>
#include <string>
#include <vector>

#include "encoder/constraint_metric.h"
#include "encoder/common_metric.h"
#include "model/cnf_storage.h"
#include "model/var_mapping.h"

using namespace encoder_test;
using namespace compile_oracle;

namespace {

// hard is the zero-terminated stream as stored, so two runs can be compared literal by literal.
// soft and soft_weights are parallel, one entry per soft clause, and names holds the whole
// variable map, business names included.
struct run_result {
    bool ok = false;
    std::string log;
    std::vector<int> hard;
    std::vector<std::vector<int>> soft;
    std::vector<uint64_t> soft_weights;
    std::map<std::string, uint64_t> names;
};

using check_fn = std::function<bool(assignment, const env&)>;

// holds judges one for-all point; the constraint is true when it accepts all points of ranges.
// foralls and ranges state the same points, once for the encoder and once for the direct
// evaluation, and must be kept equal.
struct pb_case {
    const char* text;
    const char* foralls;
    std::vector<counter_range> ranges;  // the for-all points, for the direct evaluation
    check_fn holds;
};

// Returns 0 or 1 as an int so that the direct evaluations can multiply and add truth values.
int X(assignment a, int i, int j) { return value(a, x_var(i, j)) ? 1 : 0; }
int Y(assignment a, int i) { return value(a, y_var(i)) ? 1 : 0; }

const std::vector<counter_range> over_i = {{"i", {0, 1, 2}, "range(0, 3)"}};

} // namespace

class compile_pb : public encoder_env {
protected:
    // Compiles a set of constraints in a new encoder and copies out what the tests compare. Shapes
    // are created in the given order, which fixes the variable numbers: x of shape (3, 2) takes
    // 1..6 and y of shape (4) takes 7..10.
    run_result run(const std::vector<std::pair<std::string, std::string>>& constraints, int64_t threads,
                   const std::vector<std::pair<std::string, std::vector<int>>>& shapes = {{"x", {3, 2}}, {"y", {4}}},
                   bool aux_names = false,
                   const std::function<void(zt::enc::formula_encoder&)>& more = nullptr) {
        using zt::enc::encd_param;
        params().set_bool(encd_param::multithreading_auto, false);
        params().set_bool(encd_param::create_aux_var_names, aux_names);
        for (encd_param p : {encd_param::generate_ast_threads, encd_param::checking_ast_threads,
                             encd_param::generate_forall_threads, encd_param::generate_template_threads,
                             encd_param::generate_constraint_threads}) {
            // One count goes to all five stages, so a run has either every one of them at 1 or
            // every one at the larger number.
            params().set_int64(p, threads);
        }
        auto encoder = new_encoder();
        run_result r;
        r.log = lines([&] {
            for (const auto& [name, dims] : shapes) encoder->create_variables(name, dims);
            for (const auto& [text, foralls] : constraints) encoder->add_constraint(text, foralls);
            // The hook runs after the shapes and hard constraints are in place and before
            // generate_cnf, so anything it adds is part of the same compilation.
            if (more) more(*encoder);
            r.ok = encoder->generate_cnf();
        });
        const zt::zt_vector<int>& lits = encoder->get_cnf_storage()->get_input_lits();
        // Copied into plain vectors, so the result stays usable after this function's encoder
        // handle is gone.
        r.hard.assign(lits.begin(), lits.end());
        for (const auto& clause : encoder->get_cnf_storage()->get_soft_clauses()) {
            r.soft.emplace_back(clause.lits.begin(), clause.lits.end());
            r.soft_weights.push_back(clause.weight);
        }
        for (const auto& [name, index] : encoder->get_var_mapping()->get_var_map()) r.names[name] = index;
        return r;
    }
};

TEST_F(compile_pb, ComparisonsHaveTheModelsOfTheirDirectEvaluation) {
    // Each row pairs a text with the same arithmetic in C++. pb.BOTH is evaluated as equality,
    // pb.LEQ as <= and pb.GEQ as >=. Repeated elements add up, so y[0] + y[0] + y[1] is 2 * y[0] +
    // y[1]. Squaring a 0/1 variable leaves it unchanged, so (3 * y[1]) ** 2 counts as 9 * y[1].
    const pb_case cases[] = {
        {"FormulaPB(Sum(*[x(i, j).to_pb() for j in range(0, 2)]), pb.Comparator_type.LEQ, 1).to_bx(manager)",
         "Foralls: {i: range(0, 3)}", over_i, [](assignment a, const env& e) {
             // At i = 2 this reads variables 5 and 6, the last row of x.
             return X(a, e.at("i"), 0) + X(a, e.at("i"), 1) <= 1;
         }},
        {"(Sum(y[k] for k in range(0, 4)) == 2)", "Foralls: {}", {},
         [](assignment a, const env&) { return Y(a, 0) + Y(a, 1) + Y(a, 2) + Y(a, 3) == 2; }},
        {"(2 * y[0] - 3 * y[1] + y[2] > 0)", "Foralls: {}", {},
         [](assignment a, const env&) { return 2 * Y(a, 0) - 3 * Y(a, 1) + Y(a, 2) > 0; }},
        {"(y[0] + y[1] + y[2] < 2)", "Foralls: {}", {},
         [](assignment a, const env&) { return Y(a, 0) + Y(a, 1) + Y(a, 2) < 2; }},
        {"FormulaPB(3 * (x(i, 0).to_pb()) - 2 * (x(i, 1).to_pb()) + 1, pb.GEQ, 2)", "Foralls: {i: range(0, 3)}",
         over_i, [](assignment a, const env& e) { return 3 * X(a, e.at("i"), 0) - 2 * X(a, e.at("i"), 1) + 1 >= 2; }},
        {"FormulaPB(2 ** 2 * y[0] + (3 * y[1]) ** 2 - y[2] - 2 ** 3, pb.LEQ, -3)", "Foralls: {}", {},
         [](assignment a, const env&) { return 4 * Y(a, 0) + 9 * Y(a, 1) - Y(a, 2) - 8 <= -3; }},
        {"FormulaPB(Sum(Sum(x[i, j] for j in range(0, 2)) for i in range(0, 3)), pb.BOTH, 3)", "Foralls: {}", {},
         [](assignment a, const env&) {
             // Exactly three of the six x cells must be set: 20 of their 64 settings, so 320 of
             // the 1024 assignments once the four free y values are counted.
             int s = 0;
             for (int i = 0; i < 3; ++i) s += X(a, i, 0) + X(a, i, 1);
             return s == 3;
         }},
        {"(y[0] + y[0] + y[1] == 2)", "Foralls: {}", {},
         [](assignment a, const env&) { return 2 * Y(a, 0) + Y(a, 1) == 2; }},
        {"FormulaPB(Sum(y[k] for k in [3, 0]), pb.GEQ, 1)", "Foralls: {}", {},
         [](assignment a, const env&) { return Y(a, 0) + Y(a, 3) >= 1; }},
        {"FormulaPB(Sum(x[i, j] for j in range(0, 2)) - y[i + 1], pb.BOTH, 0)", "Foralls: {i: range(0, 3)}", over_i,
         [](assignment a, const env& e) {
             // i + 1 runs over 1..3, inside the four elements of y. At i = 2 the row variables 5
             // and 6 must sum to the value of variable 10.
             const int i = e.at("i");
             return X(a, i, 0) + X(a, i, 1) - Y(a, i + 1) == 0;
         }},
        {"FormulaPB(-2 * y[0] - y[1] - y[2], pb.GEQ, -2)", "Foralls: {}", {},
         [](assignment a, const env&) { return -2 * Y(a, 0) - Y(a, 1) - Y(a, 2) >= -2; }},
        {"FormulaPB(Sum(k * y[k] for k in range(0, 4)), pb.LEQ, 3)", "Foralls: {}", {},
         [](assignment a, const env&) { return Y(a, 1) + 2 * Y(a, 2) + 3 * Y(a, 3) <= 3; }},
        {"bx.or_s(y[3], FormulaPB(y[0] + y[1] + y[2], pb.GEQ, 2))", "Foralls: {}", {},
         [](assignment a, const env&) { return Y(a, 3) == 1 || Y(a, 0) + Y(a, 1) + Y(a, 2) >= 2; }},
        {"bx.and_s(*[FormulaPB(x(i, 0).to_pb() + x(i, 1).to_pb(), pb.LEQ, 1) for i in range(0, 3)])", "Foralls: {}",
         {}, [](assignment a, const env&) {
             // The text loops over i itself and has no for-all range, so the direct evaluation has
             // to loop here instead of relying on the walk over points.
             for (int i = 0; i < 3; ++i) {
                 if (X(a, i, 0) + X(a, i, 1) > 1) return false;
             }
             return true;
         }},
        {"(x(i, 1).to_pb() + y(i).to_pb() + y(3).to_pb() > 1)", "Foralls: {i: [2, 0]}",
         {{"i", {2, 0}, "[2, 0]"}},
         [](assignment a, const env& e) { return X(a, e.at("i"), 1) + Y(a, e.at("i")) + Y(a, 3) > 1; }},
    };
    // Counts the cases that admit some assignments and refuse others. A case true or false
    // everywhere would test little, and the check after the loop demands that none is.
    int restrictive = 0;
    for (const pb_case& c : cases) {
        SCOPED_TRACE(c.text);
        for (int64_t threads : {1, 3}) {
            const run_result r = run({{c.text, c.foralls}}, threads);
            ASSERT_TRUE(r.ok) << r.log;
            const std::vector<std::vector<int>> clauses = split_clauses(r.hard);
            // Starts at k_business because satisfiable_with assigns variables 1..10 even when no
            // clause mentions them.
            int max_var = k_business;
            for (const auto& clause : clauses) {
                for (int l : clause) max_var = std::max(max_var, std::abs(l));
            }
            int models = 0;
            // Goes through all 1024 values of the ten business variables; auxiliaries above 10 are
            // left to satisfiable_with.
            for (assignment a = 0; a < (1u << k_business); ++a) {
                bool expected = true;
                env e;
                // Nested loops over the for-all ranges by recursion. With no ranges it calls holds
                // once with an empty env; after one false point the && skips further calls.
                std::function<void(size_t)> walk = [&](size_t d) {
                    if (d == c.ranges.size()) {
                        expected = expected && c.holds(a, e);
                        return;
                    }
                    for (int v : c.ranges[d].values) {
                        e[c.ranges[d].name] = v;
                        walk(d + 1);
                    }
                };
                walk(0);
                models += expected;
                // Checks both directions: a clause set that is too strict fails where expected is
                // true, one that is too loose where it is false.
                ASSERT_EQ(satisfiable_with(clauses, a, max_var), expected) << "assignment " << a;
            }
            // Counted for the single-thread round alone, otherwise each case would add two and the
            // total would not match the number of cases.
            if (threads == 1 && models != 0 && models != (1 << k_business)) ++restrictive;
        }
    }
    EXPECT_EQ(restrictive, static_cast<int>(std::size(cases)));

    // all of them in one run: the storage does not depend on the thread counts
    std::vector<std::pair<std::string, std::string>> all;
    for (const pb_case& c : cases) all.emplace_back(c.text, c.foralls);
    // The shapes repeat the defaults because the auxiliary-name flag comes after them in the
    // parameter list. With names on, the comparison below covers auxiliary numbering as well as
    // clauses.
    const run_result one = run(all, 1, {{"x", {3, 2}}, {"y", {4}}}, true);
    const run_result many = run(all, 3, {{"x", {3, 2}}, {"y", {4}}}, true);
    ASSERT_TRUE(one.ok) << one.log;
    EXPECT_EQ(one.hard, many.hard);
    EXPECT_EQ(one.names, many.names);
}

// Compiles one constraint over the two rows of x with shape (2, 3) and checks its models, then the
// numbers given to its auxiliaries. x_var does not apply here, since it assumes two columns.
TEST_F(compile_pb, PerRowLimitNamesItsAuxiliariesAboveTheBusinessBlock) {
    // x[i, j] is 1 + 3 i + j
    const std::pair<const char*, std::function<bool(int, int, int)>> rows[] = {
        {"FormulaPB(Sum(*[x(i, j) for j in range(0, 3)]), pb.LEQ, 1)", [](int a, int b, int c) { return a + b + c <= 1; }},
        {"FormulaPB(2 * x(i, 0).to_pb() + x(i, 1).to_pb() + 3 * x(i, 2).to_pb(), pb.BOTH, 3)",
         [](int a, int b, int c) { return 2 * a + b + 3 * c == 3; }},
    };
    for (const auto& [text, holds] : rows) {
        SCOPED_TRACE(text);
        const run_result r = run({{text, "Foralls: {i: range(0, 2)}"}}, 3, {{"x", {2, 3}}, {"y", {4}}}, true);
        ASSERT_TRUE(r.ok) << r.log;
        const std::vector<std::vector<int>> clauses = split_clauses(r.hard);
        int max_var = k_business;  // x is 1..6, y (unused) 7..10
        for (const auto& clause : clauses) {
            for (int l : clause) max_var = std::max(max_var, std::abs(l));
        }
        // Bits 0..5 cover the six x cells. The y bits stay 0, which loses nothing because neither
        // text mentions y.
        for (uint32_t a = 0; a < 64; ++a) {
            // Bit 3 * i + j belongs to variable 1 + 3 * i + j: cell(1, 0) is bit 3, variable 4.
            const auto cell = [&](int i, int j) { return static_cast<int>((a >> (3 * i + j)) & 1u); };
            const bool expected = holds(cell(0, 0), cell(0, 1), cell(0, 2)) && holds(cell(1, 0), cell(1, 1), cell(1, 2));
            EXPECT_EQ(satisfiable_with(clauses, a, max_var), expected) << a;
        }
        std::map<int, std::set<uint64_t>> blocks;  // point -> its auxiliary numbers
        for (const auto& [name, index] : r.names) {
            int c = -1, s = -1, k = -1;
            // Picks out names of the form _pbct_aux[c,s,k]: "_pbct_aux[0,1,4]" sets c = 0, s = 1,
            // k = 4. Business names do not yield three numbers and are skipped.
            if (std::sscanf(name.c_str(), "_pbct_aux[%d,%d,%d]", &c, &s, &k) != 3) continue;
            // The run has a single constraint, so the first number must be 0; the second is used
            // below as the for-all point.
            EXPECT_EQ(c, 0) << name;
            EXPECT_GT(index, 10u) << name;
            blocks[s].insert(index);
        }
        std::set<uint64_t> used;
        for (const auto& clause : clauses) {
            for (int l : clause) {
                if (std::abs(l) > 10) used.insert(static_cast<uint64_t>(std::abs(l)));
            }
        }
        std::set<uint64_t> named;
        for (const auto& [point, numbers] : blocks) named.insert(numbers.begin(), numbers.end());
        // Equality works both ways: no auxiliary in the clauses lacks a name, and no named one is
        // absent from the clauses.
        EXPECT_EQ(used, named);
        if (blocks.empty()) continue;  // an encoding without auxiliaries
        ASSERT_EQ(blocks.size(), 2u) << r.log;
        // Sets are ordered, so this compares the largest number of point 0 with the smallest of
        // point 1. The blocks therefore do not overlap and follow point order.
        EXPECT_LT(*blocks[0].rbegin(), *blocks[1].begin());
    }
}

// A Sum without a comparison is expected to become one unit clause per element, whatever the
// spelling: generator, starred list, with or without to_pb().
TEST_F(compile_pb, BareSumsAssertEveryElement) {
    for (const char* text : {"Sum(x[i] for i in range(0, 3))", "Sum(*[x(i) for i in range(0, 3)])",
                             "Sum(*[x(i).to_pb() for i in [0, 1, 2]])", "Sum(*[x(0).to_pb(), x(1).to_pb(), x(2).to_pb()])"}) {
        const run_result r = run({{text, "Foralls: {}"}}, 1, {{"x", {3}}});
        EXPECT_TRUE(r.ok) << text << r.log;
        // Compares the exact stream, so the order of the elements counts as well as their
        // presence.
        EXPECT_EQ(r.hard, (std::vector<int>{1, 0, 2, 0, 3, 0})) << text;
    }
    // for-all keys and index arithmetic are resolved per point
    const run_result r = run({{"Sum(x[i, j + 1] for j in range(0, 1))", "Foralls: {i: [2, 0]}"}}, 3);
    EXPECT_TRUE(r.ok) << r.log;
    // The range [2, 0] visits i = 2 first, so the stream is {6, 0, 2, 0}; sorting the points would
    // give {2, 0, 6, 0} and fail.
    EXPECT_EQ(r.hard, (std::vector<int>{x_var(2, 1), 0, x_var(0, 1), 0}));  // in point order
}

// Adds soft constraints through the hook, with no hard constraints at all, and reads them back
// from the soft clauses.
TEST_F(compile_pb, SoftSumsGiveOneSoftLiteralPerElement) {
    for (bool minimize : {false, true}) {
        const run_result r = run({}, 1, {{"x", {3, 2}}, {"y", {4}}}, false, [&](zt::enc::formula_encoder& e) {
            e.add_soft_constraint("Sum(*[y(k).to_pb() for k in range(0, 3)])", "Foralls: {}", 5, minimize);
        });
        ASSERT_TRUE(r.ok) << r.log;
        // Minimizing rewards a false element, so the literals are negated: -7, -8, -9 in place of
        // 7, 8, 9.
        const int s = minimize ? -1 : 1;
        EXPECT_EQ(r.soft, (std::vector<std::vector<int>>{{s * 7}, {s * 8}, {s * 9}})) << minimize;
        // The weight is repeated for each element, not divided among them.
        EXPECT_EQ(r.soft_weights, (std::vector<uint64_t>{5, 5, 5}));
    }
    // a weighted soft sum has no road in the encoder
    const run_result r = run({}, 1, {{"y", {4}}}, false, [&](zt::enc::formula_encoder& e) {
        // The coefficients 3 and 2 are what sets this text apart from the accepted sum above; the
        // refusal shows up as a false result of generate_cnf.
        e.add_soft_constraint("3 * (y(0).to_pb()) + 2 * (y(1).to_pb())", "Foralls: {}", 1, false);
    });
    EXPECT_FALSE(r.ok);
}

TEST_F(compile_pb, LeftSidesWithoutPseudoBooleanMeaningFailTheirConstraint) {
    // Each row holds a text that must be refused and a part of the expected message. y has
    // elements 0..3, so y[4] and range(0, 5) both step outside it. The last row is linear but
    // impossible: three 0/1 values never exceed 3.
    const std::pair<const char*, const char*> rows[] = {
        {"FormulaPB(y[0] * y[1], pb.LEQ, 1)", "a product of two variables is not linear"},
        {"FormulaPB(2 ** y[0], pb.LEQ, 1)", "an exponent holds a variable"},
        {"FormulaPB(2 ** 70 * y[0], pb.LEQ, 1)", "a power does not fit 64 bits"},
        {"FormulaPB((y[0] + y[1]) ** 2, pb.LEQ, 1)", "a power of a sum with variables is not linear"},
        {"FormulaPB(n * y[0], pb.LEQ, 1)", "m_cur_index_arr.find  get_name(n) is wrong"},
        {"FormulaPB(y[0] / 2, pb.LEQ, 1)", "the operator div has no pseudo-Boolean meaning"},
        {"FormulaPB(y[0] + y[4], pb.LEQ, 1)", "no element of a declared array"},
        {"FormulaPB(Sum(y[k] for k in range(0, 5)), pb.LEQ, 1)", "no element of a declared array"},
        {"(Sum(y[k + 1] for k in range(0, 2)) + bx.or_s(y[0], y[1]) == 1)", "has no pseudo-Boolean meaning"},
        {"Sum(2 * y[0])", "a Sum without a comparison holds only elements"},
        {"AndIt(y[0], y[1])", "only Sum over elements compiles without a comparison"},
        {"(y[0] + y[1] + y[2] > 3)", "it is always false"},
    };
    for (const auto& [text, message] : rows) {
        // A valid constraint goes first, which makes the refused one number 1 in the zero-based
        // numbering the log is searched for.
        const run_result r = run({{"bx.or_s(y[0], y[1])", "Foralls: {}"}, {text, "Foralls: {}"}}, 1);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_NE(r.log.find(message), std::string::npos) << text << "\n" << r.log;
        EXPECT_NE(r.log.find("Constraint [1]"), std::string::npos) << text << "\n" << r.log;
        // The clause of the valid constraint, y[0] or y[1], must survive although generate_cnf
        // reports failure, and the refused text must leave no literals behind.
        EXPECT_EQ(r.hard, (std::vector<int>{7, 8, 0})) << text;
    }
}

// A plain TEST without the encoder fixture: the metric types are default-constructed on their own,
// and their initial values are checked, including six counters at zero.
TEST(encoder_metrics_types, DeclarationsStandWithoutAStore) {
    zt::enc::inequality_metric ineq;
    zt::enc::constraint_iteration_metric iteration;
    EXPECT_EQ(ineq.added_pb, 0);
    EXPECT_EQ(iteration.variables.counters, std::vector<int>(6, 0));
    EXPECT_TRUE(iteration.clauses.lengths.empty());
}
