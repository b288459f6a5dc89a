// Constraint compilation end to end: texts through generate_cnf into the storage, the for-all
// points and their count, element references and their resolution at a point, and every kind
// of failure, which fails the run, names the constraint and keeps the other constraints' clauses.
#include "tests/encoder/compile_oracle.h"
#include "tests/encoder/encoder_test_support.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/string_utils.h"
#include "encoder/generate_constraint_iteration.h"
#include "encoder/mission.h"
#include "encoder/var_dictionary.h"
#include "model/cnf_storage.h"

using namespace encoder_test;

namespace {

// Copies the storage's flat literal stream out of the encoder, so that it outlives it. Each clause
// ends with a 0, so two clauses over 1, 2 and 4, 5 read {1, 2, 0, 4, 5, 0}, and both clause order
// and literal order count in a comparison.
std::vector<int> hard_stream(const zt::sat::wcnf_storage& storage) {
    const zt::zt_vector<int>& lits = storage.get_input_lits();
    return std::vector<int>(lits.begin(), lits.end());
}

// What one compilation left behind, in plain vectors that stay valid once its encoder is gone. The
// hard clauses are one stream with 0 terminators, the soft ones a vector per clause without them.
struct outcome {
    bool ok = false;
    std::string log;
    std::string log_of_three;  // the run on three threads
    std::vector<int> hard;
    std::vector<std::vector<int>> soft;
};

// The texts of a log's error lines, in order ("Invalid var index (-1)").
std::vector<std::string> error_texts(const std::string& log) {
    std::vector<std::string> out;
    size_t at = 0;
    // Each hit is the start of an error marker. The text begins after the "] " that closes the
    // module tag, so "{ERROR}|[encd] Invalid var index (-1)" yields "Invalid var index (-1)".
    while ((at = log.find("{ERROR}|[", at)) != std::string::npos) {
        const size_t text = log.find("] ", at) + 2;
        const size_t end = log.find('\n', text);
        // The last line of a log may lack its newline; the rest of the log is then taken as the
        // text.
        out.push_back(log.substr(text, end == std::string::npos ? std::string::npos : end - text));
        // Continues behind the marker just read, otherwise the same line would be found again
        // without end.
        at = text;
    }
    return out;
}

// Counts hits that do not overlap, since the search goes on behind the whole piece. The piece must
// not be empty: the step would be 0 and the loop would not end.
size_t occurrences(const std::string& log, const std::string& piece) {
    size_t n = 0;
    for (size_t at = log.find(piece); at != std::string::npos; at = log.find(piece, at + piece.size())) ++n;
    return n;
}

} // namespace

// Fixture that builds a fresh encoder per run with the arrays x and y, lets the test add its
// constraints and hands the result back as plain data. Creation order fixes the numbers: x(i, j)
// is 1 + 3 * i + j and y(k) is 7 + k, so x[1, 2] is 6 and y[3] is 10.
class compile_env : public encoder_env {
protected:
    // x (2, 3) is 1..6, y (4) is 7..10. Runs once with every stage and the per-constraint
    // generation on one thread and once on three; both runs must give the same storage.
    outcome encode(const std::function<void(zt::enc::formula_encoder&)>& add) {
        // The callback runs twice, on a different encoder each time, so it has to add the same
        // constraints at every call and may keep nothing from the first encoder.
        const outcome one = encode_with(add, 1);
        const outcome three = encode_with(add, 3);
        // These are EXPECTs, so a difference between the runs is recorded and the caller still
        // gets a result to check against its own expectations.
        EXPECT_EQ(one.ok, three.ok) << three.log;
        EXPECT_EQ(one.hard, three.hard) << three.log;
        EXPECT_EQ(one.soft, three.soft) << three.log;
        // Clauses and log come from the run on one thread. The logs of the two runs are not
        // compared with each other, so the second is kept beside the first for tests that look
        // into both.
        outcome both = one;
        both.log_of_three = three.log;
        return both;
    }

    // One run with the given thread count. The parameters are set before the encoder is created
    // and are not restored here, so after encode() the fixture is left at three threads.
    outcome encode_with(const std::function<void(zt::enc::formula_encoder&)>& add, int64_t threads) {
        using zt::enc::encd_param;
        // Automatic threading goes off first, so that the explicit counts below decide how the
        // stages run.
        params().set_bool(encd_param::multithreading_auto, false);
        for (encd_param p : {encd_param::generate_ast_threads, encd_param::checking_ast_threads,
                             encd_param::generate_forall_threads, encd_param::generate_template_threads,
                             encd_param::generate_constraint_threads}) {
            params().set_int64(p, threads);
        }
        auto encoder = new_encoder();
        outcome r;
        r.log = lines([&] {
            // x has to come before y: the expected literals in the tests count x from 1 and y from
            // 7. Number 0 goes to the reserved dummy_var and could not be a literal anyway, as 0
            // ends a clause.
            encoder->create_variables("x", {2, 3});
            encoder->create_variables("y", {4});
            add(*encoder);
            r.ok = encoder->generate_cnf();
        });
        // Read whether or not generation succeeded: the failure tests need the clauses that the
        // constraints without a fault still produced.
        r.hard = hard_stream(*encoder->get_cnf_storage());
        for (const auto& clause : encoder->get_cnf_storage()->get_soft_clauses()) {
            r.soft.emplace_back(clause.lits.begin(), clause.lits.end());
        }
        return r;
    }
};

// Compares the exact stream per text, so the order of points and of literals is part of what is
// tested, not only the set of clauses.
TEST_F(compile_env, ConstraintsBecomeClausesOverTheirPoints) {
    struct row {
        const char* expression;
        const char* foralls;
        std::vector<int> hard;
    };
    // The last counter runs fastest and a list keeps its written order. For x[i, j] with i in
    // range(0, 2) and j in [2, 0] the points are (0,2), (0,0), (1,2), (1,0), which gives 3, 1, 6,
    // 4. In x(i, (k + 1) * 2 - 2), k = 0 and 1 select columns 0 and 2, hence 1, 3 and then 4, 6.
    const row rows[] = {
        {"bx.or_s([x(i, 0), x(i, 1)])", "Foralls: {i: range(0, 2)}", {1, 2, 0, 4, 5, 0}},
        {"bx.or_s([x[i, j] for j in range(0, 3)])", "Foralls: {i: [1, 0]}", {4, 5, 6, 0, 1, 2, 3, 0}},
        // a single element with ranges: one unit clause per point, both element forms
        {"x[i, j]", "Foralls: {i: range(0, 2), 'j': [2, 0]}", {3, 0, 1, 0, 6, 0, 4, 0}},
        {"x(1, i - 1).to_bx()", "Foralls: {i: range(1, 3)}", {4, 0, 5, 0}},
        {"~x[1, 2]", "Foralls: {}", {-6, 0}},
        {"y[3]", "Foralls: {}", {10, 0}},
        {"bx.or_s(~y[i], y[i + 1])", "Foralls: {i: range(0, 3)}", {-7, 8, 0, -8, 9, 0, -9, 10, 0}},
        {"bx.and_s(*[bx.or_s(~x(i, 0), x(i, 2)) for i in range(0, 2)])", "Foralls: {}", {-1, 3, 0, -4, 6, 0}},
        // comprehension counters are written as numbers, the for-all counters resolved per point
        {"bx.or_s([x(i, (k + 1) * 2 - 2) for k in range(0, 2)])", "Foralls: {i: range(0, 2)}", {1, 3, 0, 4, 6, 0}},
        {"bx.and_s(*[~x[k, j] for k in range(0, 2)])", "Foralls: {j: [0]}", {-1, 0, -4, 0}},
        // an empty comprehension: an Or of nothing is false, an And of nothing is true
        {"bx.or_s(y[0], bx.or_s([y[k] for k in range(2, 2)]))", "Foralls: {}", {7, 0}},
        {"bx.or_s(y[0], bx.and_s([y[k] for k in range(2, 2)]))", "Foralls: {}", {}},
        // no points: nothing, and no failure
        {"bx.or_s(y[i], y[0])", "Foralls: {i: range(3, 3)}", {}},
        {"bx.or_s(y[i], y[0])", "Foralls: {i: range(5, 2)}", {}},
        {"bx.one()", "Foralls: {}", {}},
    };
    for (const row& r : rows) {
        const outcome o = encode([&](zt::enc::formula_encoder& e) { e.add_constraint(r.expression, r.foralls); });
        // Success is expected for the rows without clauses too: an empty range or a constraint
        // that is always true is a valid result, not an error.
        EXPECT_TRUE(o.ok) << r.expression << "\n" << o.log;
        EXPECT_EQ(o.hard, r.hard) << r.expression << "\n" << o.log;
    }
}

TEST_F(compile_env, ForallPointsAreEnumeratedInOrderWhateverTheThreads) {
    // Here only constraint generation changes its thread count. Both counts are held against the
    // same hand-made stream, so points finished out of order on four threads would show.
    for (const int threads : {1, 4}) {
        params().set_int64(zt::enc::encd_param::generate_constraint_threads, threads);
        params().set_bool(zt::enc::encd_param::multithreading_auto, false);
        auto encoder = new_encoder();
        bool ok = false;
        const std::string out = lines([&] {
            // With z (3, 8) as the first array, z(i, j) is 1 + 8 * i + j. The first constraint
            // takes columns 5 and 7 and so gives 6, 8, then 14, 16, then 22, 24.
            encoder->create_variables("z", {3, 8});
            encoder->add_constraint("z[i, j]", "Foralls: {i: range(0, 3), j: [5, 7]}");
            encoder->add_constraint("bx.or_s(z(i, j), z(i, j + 1))",
                                    "Foralls: {i: range(0, 2), j: range(0, 3), k: [1, 2]}");
            ok = encoder->generate_cnf();
        });
        ASSERT_TRUE(ok) << out;
        std::vector<int> expected = {6, 0, 8, 0, 14, 0, 16, 0, 22, 0, 24, 0};
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 3; ++j) {
                // The counter k does not occur in the text but still multiplies the points, so
                // each clause appears twice in a row: for i = 1 and j = 2 that is 11, 12 two
                // times. Equal clauses are not merged.
                for (int k = 0; k < 2; ++k) expected.insert(expected.end(), {1 + i * 8 + j, 2 + i * 8 + j, 0});
            }
        }
        EXPECT_EQ(hard_stream(*encoder->get_cnf_storage()), expected) << threads;
        // Six unit clauses from 3 * 2 points and twelve binary ones from 2 * 3 * 2 points.
        EXPECT_EQ(encoder->get_cnf_storage()->get_hard_clauses_count(), 6u + 12u);
        EXPECT_NE(out.find("[3]     Foralls generation completed (items = 2). Non-empty foralls = 2."),
                  std::string::npos)
            << out;
    }
}

TEST_F(compile_env, SoftConstraintsAndMinimizedElements) {
    const outcome o = encode([](zt::enc::formula_encoder& e) {
        // With the last argument true the clause holds the negated element, so it is satisfied
        // when the element is false: x[0, 1] is 2 and becomes {-2}. The third argument is the
        // weight, which this test does not compare.
        e.add_soft_constraint("x[0, 1]", "Foralls: {}", 3, true);
        e.add_soft_constraint("y[i]", "Foralls: {i: range(1, 3)}", 2, true);
        // With false the text is compiled as written: y[0] or not y[1] stays {7, -8}.
        e.add_soft_constraint("bx.or_s(y[0], ~y[1])", "Foralls: {}", 5, false);
    });
    ASSERT_TRUE(o.ok) << o.log;
    // Soft constraints must not leak into the hard stream, where they would become mandatory.
    EXPECT_TRUE(o.hard.empty());
    EXPECT_EQ(o.soft, (std::vector<std::vector<int>>{{-2}, {-8}, {-9}, {7, -8}}));
}

TEST_F(compile_env, AuxiliaryVariablesOfEveryPointGetTheirOwnBlockAndNames) {
    // Has to be set before generation, otherwise the names looked up below would not be asked for.
    params().set_bool(zt::enc::encd_param::create_aux_var_names, true);
    auto encoder = new_encoder();
    bool ok = false;
    const std::string out = lines([&] {
        // Only x is created here, not through encode(), so the business numbers end at 6 and the
        // auxiliaries start at 7 instead of behind a y array.
        encoder->create_variables("x", {2, 3});
        encoder->add_constraint("bx.or_s(x[0, 0], x[0, 1])", "Foralls: {}");
        // The xor stands second on purpose. Its auxiliaries carry constraint index 1, then the
        // point and then the number within the point, so "_bxpr_aux[1,1,0]" belongs to the point i
        // = 1. The plain Or before it needs no auxiliary and shifts nothing.
        encoder->add_constraint("bx.xor_s(x[i, 0], x[i, 1])", "Foralls: {i: range(0, 2)}");
        ok = encoder->generate_cnf();
    });
    ASSERT_TRUE(ok) << out;
    const auto& names = encoder->get_var_mapping()->get_var_map();
    // the xor of two literals needs one Tseytin variable per point, numbered after the seven
    // business cells (dummy_var included)
    ASSERT_EQ(names.count("_bxpr_aux[1,0,0]"), 1u);
    // Presence is asserted before the value is read, because at() throws on a name that is not in
    // the map.
    ASSERT_EQ(names.count("_bxpr_aux[1,1,0]"), 1u);
    // With one auxiliary per point the number is 7 + point * 1 + 0: 7 for the first point and 8
    // for the second. A block shared by both points would tie their xors together.
    EXPECT_EQ(names.at("_bxpr_aux[1,0,0]"), 7u);
    EXPECT_EQ(names.at("_bxpr_aux[1,1,0]"), 8u);
    EXPECT_EQ(encoder->get_cnf_storage()->get_variable_count(), 8u);
}

TEST_F(compile_env, EveryFailureFailsTheRunAndKeepsTheOtherConstraints) {
    // One faulty text with a part of the reason the log has to give. Rows that leave
    // resolution_lines empty also demand that no failed index lookup was logged.
    struct row {
        std::string expression, foralls, message;
        // The lines of the element's resolution logged before the refusal, each once on one thread
        // and on three, however many points fail.
        std::vector<std::string> resolution_lines = {};
    };
    const std::string invalid = "Invalid var index (-1)";
    // Some rows sit just past a limit: 201 brackets against 200 levels, y[i + 2] reaching index 4
    // of 4 elements at i = 2, and 100000 * 200000 points, which is 2 * 10^10 and beyond a 32-bit
    // count. The row that needs Tseytin has to stay last, as the loop below turns the parameter
    // off by position.
    const std::vector<row> rows = {
        {"bx.or_s([x(i, 0)", "Foralls: {}", "the text has syntax errors"},
        {"bx.nand_s(x[0, 0])", "Foralls: {}", "its analysis failed"},
        {"x[0, 0]", "Foralls: {i: range(0, 10, 2)}", "its analysis failed"},
        {std::string(201, '(') + "x[0, 0]" + std::string(201, ')'), "Foralls: {}", "nested deeper than 200"},
        {"", "Foralls: {}", "the text holds no expression"},
        {"x[0, 0] & x[0, 1]", "Foralls: {}", "its analysis failed"},
        {"bx.or_s(x[0, 0], x[0, 0] | x[1, 1])", "Foralls: {}", "only negation compiles"},
        {"bx.impl_s(x[0, 0], x[0, 1], x[0, 2])", "Foralls: {}", "bx.impl_s takes 2 operands, not 3"},
        {"bx.ite_s(x[0, 0], x[0, 1])", "Foralls: {}", "bx.ite_s takes 3 operands, not 2"},
        {"bx.or_s()", "Foralls: {}", "bx.or_s has no arguments"},
        {"bx.and_s(x[0, 0], ~x[0, 0])", "Foralls: {}", "it is always false"},
        {"bx.or_s(x(i - 1, 0), x(i, 1))", "Foralls: {i: range(0, 2)}", "index <i-1> is -1", {invalid}},
        {"bx.or_s(x(i, 0), x(i, 3))", "Foralls: {i: range(0, 2)}", "no element of a declared array", {invalid}},
        {"bx.or_s(x(k, 0), y[0])", "Foralls: {i: range(0, 2)}", "<k> is no counter of the point", {invalid}},
        {"bx.or_s(x(i / (i - i), 0), y[0])", "Foralls: {i: range(0, 2)}", "division by zero", {invalid}},
        {"bx.or_s(x[1 / 0, 0], y[0])", "Foralls: {}", "does not evaluate: a division by zero"},
        {"bx.or_s(z[0], y[0])", "Foralls: {}", "no element of a declared array", {invalid}},
        {"x[2, 0]", "Foralls: {}", "its element x(2,0) does not resolve: no element of a declared array",
         {invalid, "Compiling element array: invalid index for var: x(2,0)"}},
        {"y[i + 5]", "Foralls: {i: range(0, 3)}", "its element y(i+5) does not resolve",
         {invalid, "Compiling element array: invalid index for var: y(i+5)"}},
        // Elements that resolve at the first point and not at later ones (y has 4 elements): the
        // first failed point is reported, with the line naming the literal by where it stands.
        {"bx.or_s(x(0, 0), y[i + 2])", "Foralls: {i: range(0, 40)}", "at the point i=2",
         {invalid, "Generating constraint iteration (IS_VAR): invalid index for var: y(i+2)"}},
        {"bx.or_s(x(0, 0), ~y[i + 2])", "Foralls: {i: range(0, 40)}", "at the point i=2",
         {invalid, "Generating constraint iteration (IS_COMP): invalid index for var: y(i+2)"}},
        {"y[i + 2]", "Foralls: {i: range(0, 40)}", "at the point i=2",
         {invalid, "Generating constraint iteration (IS_VAR arg): invalid index for var: y(i+2)"}},
        {"~y[i + 2]", "Foralls: {i: range(0, 40)}", "at the point i=2",
         {invalid, "Generating constraint iteration (IS_COMP arg): invalid index for var: y(i+2)"}},
        {"bx.or_s(y[0], [y[k] for k in range(0, 2)])", "Foralls: {}", "the one argument of a bx operation"},
        {"FormulaPB(Sum(*[y(i).to_pb() for i in range(0, 4)]), pb.LEQ, -1)", "Foralls: {}", "it is always false"},
        {"AndIt(y[0], y[1])", "Foralls: {}", "only Sum over elements compiles without a comparison"},
        {"bx.or_s(y[0], x(i, j + 100000))", "Foralls: {i: range(0, 100000), j: range(-100000, 100000)}",
         "its ranges have more than 2147483647 points"},
        {"bx.xor_s(y[0], y[1])", "Foralls: {}", "needs encd.enable_tseytin"},
    };
    for (size_t n = 0; n < rows.size(); ++n) {
        const row& r = rows[n];
        // True for all rows but the last, whose xor is to be refused for lack of Tseytin
        // variables. It is set on every pass, so a row does not depend on the one before.
        params().set_bool(zt::enc::encd_param::enable_tseytin, n + 1 != rows.size());
        const outcome o = encode([&](zt::enc::formula_encoder& e) {
            // The faulty text stands between two good ones, so it is constraint [1], and a failure
            // that stopped the run or dropped a neighbour would change the stream {1, 2, 0, 7, 8,
            // 0}.
            e.add_constraint("bx.or_s(x[0, 0], x[0, 1])", "Foralls: {}");
            e.add_constraint(r.expression, r.foralls);
            e.add_constraint("bx.or_s(y[0], y[1])", "Foralls: {}");
        });
        EXPECT_FALSE(o.ok) << r.expression;
        EXPECT_EQ(o.hard, (std::vector<int>{1, 2, 0, 7, 8, 0})) << r.expression << "\n" << o.log;
        // Only the first 40 characters are compared, which suits the long bracket row as well. For
        // the empty text the check comes down to the constraint's number and the opening bracket.
        EXPECT_NE(o.log.find("{ERROR}|[encd] Constraint [1] <" + r.expression.substr(0, 40)), std::string::npos)
            << r.expression << "\n" << o.log;
        EXPECT_NE(o.log.find(r.message), std::string::npos) << r.expression << "\n" << o.log;
        EXPECT_NE(o.log.find("1 of 3 constraints failed and add no clauses"), std::string::npos) << o.log;
        // Both logs are searched because several threads can meet failing points at the same time.
        // With i up to 39 and y[i + 2] there are 38 such points, and still each line may appear
        // once.
        for (const std::string* log : {&o.log, &o.log_of_three}) {
            const size_t refusal = log->find("Constraint [1] <");
            for (const std::string& line : r.resolution_lines) {
                // The tag in front and the newline behind make this match a whole line, so a
                // longer line that merely contains the text does not count.
                EXPECT_EQ(occurrences(*log, "{ERROR}|[encd] " + line + "\n"), 1u) << line << "\n" << *log;
                // The detail has to come before the refusal it explains, on three threads too.
                EXPECT_LT(log->find(line), refusal) << line << "\n" << *log;
            }
            if (r.resolution_lines.empty()) {
                EXPECT_EQ(occurrences(*log, invalid), 0u) << *log;
            }
        }
    }
}

// The resolution of variable texts at one point, against the worked numbering: W = 10 business
// cells (dummy_var and x (3, 3)), P = 1, B = 3, A = 0, point 4, counters i = 2 and j = 0.
TEST_F(encoder_env, VariableTextsResolveAtAPoint) {
    auto dictionary = std::make_shared<zt::enc::var_dictionary>();
    // The calls run inside lines() so that what they log is captured there and kept apart from the
    // logs checked below.
    lines([&] {
        ASSERT_TRUE(dictionary->add_new_variable("dummy_var", {1}));
        ASSERT_TRUE(dictionary->add_new_variable("x", {3, 3}));
    });
    std::shared_ptr<zt::enc::metrics_store> no_store;
    zt::enc::mission m(nullptr, no_store);
    // Both members refer to the same dictionary. The local shared pointer lives to the end of the
    // test, which keeps the raw view valid for all the items below.
    m.var_dict = dictionary;
    m.var_dict_view = dictionary.get();
    // Sizes of one point's auxiliary block: 1 pb number followed by 3 bx numbers, 4 in all. At
    // point 4 the block starts at 10 + 4 * 4 = 26, so pb_0 is 26 and bx_2 is 26 + 1 + 2 = 29.
    zt::enc::indexes_of_range data;
    data.pb_aux_count = 1;
    data.bx_aux_count = 3;
    auto context = std::make_shared<bxpr::Context>();
    zt::enc::point_indexes point;
    // The counter values are given by hand and the point number 4 is passed separately to
    // parse_var. Element indexes depend on the former, auxiliary numbers on the latter.
    point[zt::static_string_t<155>("i")] = 2;
    point[zt::static_string_t<155>("j")] = 0;
    // A failure keeps its reason and its lines for the caller, which reports them once:
    // parse_var logs only what the array lookup says of an empty index list.
    struct row {
        const char* text;
        int64_t index;
        const char* message;
        std::vector<std::string> lines;  // the error lines of the resolution and its report
    };
    const std::string invalid = "Invalid var index (-1)";
    const std::string no_dims = "Indexes dims is empty.";
    // With i = 2 and j = 0, x(i,j+1) is x(2,1), that is 1 + 3 * 2 + 1 = 8, and
    // x(2*(j+1)-i,i-(j+1)) is x(0,1), that is 2. A leading minus negates the result. A surplus
    // index of 0 is accepted, as x(0,0,0) gives 1, while x(0,0,1) fails.
    const std::vector<row> rows = {
        {"x(i,j+1)", 8, "", {}},
        {"x(2*(j+1)-i,i-(j+1))", 2, "", {}},
        {"x(-(-i),-j+2)", 9, "", {}},
        {"-x(0,2)", -3, "", {}},
        {"pb_0", 26, "", {}},
        {"bx_2", 29, "", {}},
        {"-bx_2", -29, "", {}},
        {"bx_3", -1, "auxiliary number 3 is outside the 3 of its point", {}},
        {"pb_1", -1, "auxiliary number 1 is outside the 1 of its point", {}},
        {"x(i-3,0)", -1, "index <i-3> is -1", {invalid}},
        {"x(3,0)", -1, "no element of a declared array", {invalid}},
        {"x(k,0)", -1, "<k> is no counter of the point", {invalid}},
        {"x(i/j,0)", -1, "division by zero", {invalid}},
        {"x(i*2147483647,0)", -1, "leaves the 32-bit range", {invalid}},
        {"x(0,0,0,0,0,0,0,0,0,0)", -1, "more than 9 indexes", {invalid}},
        {"x(0,0,0)", 1, "", {}},
        {"x(0,0,1)", -1, "no element of a declared array", {invalid}},
        {"z(0)", -1, "no element of a declared array", {invalid}},
        {"x(0,1", -1, "its index list does not close", {invalid}},
        {"x(", -1, "its index list does not close", {invalid}},
        // no index list: the lookup of a declared array says so, that of another name nothing
        {"x_3", -1, "its index list does not close", {no_dims, invalid}},
        {"z_3", -1, "its index list does not close", {invalid}},
        {"x()", -1, "it has no index", {no_dims, invalid}},
        {"x(,1)", -1, "an index is empty", {invalid}},
        {"dummy_var(0)", -1, "the reserved element is no literal", {invalid}},
        {"x", -1, "it is neither an element nor an auxiliary", {"Unknown format variable (-1)"}},
        {"", -1, "the text is empty", {"Unknown variable string: <>"}},
        // bx_k and pb_k are auxiliaries; with brackets the names are no declared array
        {"pb(0)", -1, "no element of a declared array", {invalid}},
        {"bx(0)", -1, "no element of a declared array", {invalid}},
    };
    const auto check = [&](const char* text, int64_t expected, const char* message,
                           const std::vector<std::string>& expected_lines) {
        // Each text gets a new item, because an item holds on to its first failure and would
        // report that one for later texts. The data is captured by reference, so a changed
        // aux_base reaches the items built afterwards.
        zt::enc::generate_constraint_iteration item(data, *context);
        item.mission_ptr = &m;
        int64_t index = 0;
        const std::string resolution = lines([&] { index = item.parse_var(text, point, 4, true); });
        EXPECT_EQ(index, expected) << text << "\n" << item.failure();
        // The complaint about an empty index list is the one line logged during parsing itself.
        // The others wait in the item until log_failure_lines(), so the first comparison expects
        // either this line or nothing.
        const bool lookup_line = !expected_lines.empty() && expected_lines[0] == no_dims;
        EXPECT_EQ(error_texts(resolution), lookup_line ? std::vector<std::string>{no_dims} : std::vector<std::string>{})
            << text << "\n" << resolution;
        // A second failure of the item keeps the first one's reason and lines.
        if (expected == -1) item.parse_var("z(0)", point, 4, true);
        // Adds the deferred lines behind those already logged. Together they must equal the
        // expected list exactly, which also shows that nothing is reported twice and that the
        // second failure adds no line.
        const std::string all = resolution + lines([&] { item.log_failure_lines(); });
        EXPECT_EQ(error_texts(all), expected_lines) << text << "\n" << all;
        if (expected == -1) {
            // rfind with position 0 can match only at the start, so this tests that the reason
            // begins with the element's own text and not with the later z(0).
            EXPECT_EQ(item.failure().rfind(std::string("its element ") + text + " does not resolve: ", 0), 0u)
                << text << "\n" << item.failure();
            EXPECT_NE(item.failure().find(message), std::string::npos) << text << "\n" << item.failure();
        } else {
            // A resolved text leaves no reason behind, so an empty failure() means success.
            EXPECT_EQ(item.failure(), "") << text;
        }
    };
    for (const row& r : rows) check(r.text, r.index, r.message, r.lines);
    // an auxiliary number beyond the 32-bit literal range fails instead of wrapping
    data.aux_base = INT32_MAX - 20;
    // bx_0 lies 27 above the base at this point (10 + 16 + 1), so the sum is 7 beyond INT32_MAX.
    // The failure has a reason but no log lines of its own.
    check("bx_0", -1, "leaves the literal range", {});
    // Back to 0, since the items built below share this data.
    data.aux_base = 0;

    // Without a mission, and the lookup's own refusals.
    zt::enc::generate_constraint_iteration orphan(data, *context);
    const std::string orphan_lines = lines([&] {
        EXPECT_EQ(orphan.parse_var("x(0,0)", point, 4, true), -1);
        // generate() reports the missing mission as a false return with its own line, just as
        // parse_var does with -1, so the log holds both lines in call order.
        EXPECT_FALSE(orphan.generate());
        orphan.log_failure_lines();
    });
    EXPECT_EQ(error_texts(orphan_lines),
              (std::vector<std::string>{"Parse variable: mission is null!", "Generate: mission is null!"}));
    // Calls the lookup with a name and ready index values, without any text to parse, to separate
    // its refusals from those of the parser. Here x with {2, 1} is 8 again.
    struct lookup_row {
        const zt::enc::mission* mission;
        const char* name;
        zt::enc::index_pack tuple;
        int64_t index;
        std::vector<std::string> lines;
    };
    const lookup_row lookups[] = {
        {&m, "x", {2, 1}, 8, {}},
        {&m, "x", {3}, -1, {}},
        {&m, "z", {0}, -1, {}},
        {&m, "x", {}, -1, {no_dims}},
        {nullptr, "x", {0}, -1, {"mission is empty!"}},
        {&m, "", {0}, -1, {"var name is empty!"}},
    };
    for (const lookup_row& r : lookups) {
        SCOPED_TRACE(r.name);
        zt::enc::generate_constraint_iteration item(data, *context);
        item.mission_ptr = r.mission;
        int64_t index = 0;
        const std::string out = lines([&] {
            index = item.get_global_index(r.name, r.tuple);
            item.log_failure_lines();
        });
        EXPECT_EQ(index, r.index);
        EXPECT_EQ(error_texts(out), r.lines) << out;
    }
}

TEST(encoder_text_helpers, SplitByCharAndScanInt) {
    struct split_row {
        const char* text;
        char c;
        std::vector<std::string> pieces;
    };
    // Empty pieces are dropped, so "a,,b" gives two. A separator at the very start does not split:
    // "-1" stays whole as a signed number, while "i-1" becomes "i" and "1".
    const split_row splits[] = {
        {"a,,b", ',', {"a", "b"}}, {"-1", '-', {"-1"}}, {"i-1", '-', {"i", "1"}},
        {",a", ',', {",a"}},       {"a,b,", ',', {"a", "b"}}, {"abc", ',', {"abc"}},
    };
    for (const split_row& r : splits) {
        std::vector<std::string> out;
        EXPECT_TRUE(zt::enc::split_by_char(out, r.text, r.c));
        EXPECT_EQ(out, r.pieces) << r.text;
    }
    std::vector<std::string> none;
    // Empty text is the case that returns false, and the output vector stays empty.
    EXPECT_FALSE(zt::enc::split_by_char(none, "", ','));
    EXPECT_TRUE(none.empty());
    struct scan_row {
        const char* text;
        int32_t value;
    };
    // Surrounding whitespace and a tail behind the digits are ignored, but a leading plus gives 0.
    // Values outside the 32-bit range give 0 too, neither wrapped nor clamped: INT32_MIN is still
    // read, 2147483648 is not. A 0 therefore does not tell a read zero from unreadable text.
    const scan_row scans[] = {{"+5", 0},  {"abc", 0},         {"-", 0},           {"", 0},
                              {" 7 ", 7}, {"12abc", 12},      {"4294967296", 0},  {"-2147483648", INT32_MIN},
                              {"-42", -42}, {"2147483648", 0}, {"\t\n3\r", 3}};
    for (const scan_row& r : scans) EXPECT_EQ(zt::str_util::scan_int(r.text), r.value) << r.text;
}

TEST_F(compile_env, CompilerDebugFilesHoldIdsTemplatesAndRanges) {
    // Opens the log before the encoder runs. The returned base is the common start of the debug
    // files' names, so without it there is nothing to read below.
    const std::string base = open_log_file();
    ASSERT_FALSE(base.empty());
    for (zt::enc::encd_param p : {zt::enc::result_to_file, zt::enc::var_indexes_to_file,
                                  zt::enc::constraint_ids_to_file}) {
        params().set_bool(p, true);
    }
    // Uses encode_with directly, so that a single run fills the files. Their complete contents are
    // compared below, and the second run of encode() would have a part in them.
    const outcome o = encode_with(
        [](zt::enc::formula_encoder& e) {
            e.add_constraint("bx.or_s(x[i, 0], y[j])", "Foralls: {i: range(0, 2), j: [3, 1]}");
        },
        1);
    ASSERT_TRUE(o.ok) << o.log;
    // The list [3, 1] is walked as written, so y[3] (10) comes before y[1] (8) for each i.
    EXPECT_EQ(o.hard, (std::vector<int>{1, 10, 0, 1, 8, 0, 4, 10, 0, 4, 8, 0}));
    EXPECT_EQ(read_file(base + "_constraint_ids.txt"),
              "bx.or_s(x[i, 0], y[j]) ___ Foralls: {i: range(0, 2), j: [3, 1]}\n");
    EXPECT_EQ(read_file(base + "_var_indexes.txt"), "i=range(0, 2); j=range[3, 1]; \n");
    // The template keeps the counters i and j unresolved. The file holds two lines while the
    // constraint has four points, so they are not one line per point.
    EXPECT_EQ(read_file(base + "_result.txt"), "Or(x(i,0), y(j))\nOr(x(i,0), y(j))\n");
}

TEST(compiler_offsets, AuxiliariesOverAllPoints) {
    zt::enc::compiler c(zt::enc::type_expr::hard);
    // A reference into the compiler: the ranges and counts changed below are seen by the next
    // calc_offset() without being handed over.
    zt::enc::indexes_of_range& data = c.get_data_compile();
    data.pb_aux_count = 2;
    data.bx_aux_count = 3;
    zt::enc::range_data four, five, empty;
    four.kind = zt::enc::range_type::bounds;
    four.name = zt::static_string_t<155>("i");
    // Bounds are half open, so {1, 5} stands for 1 to 4 and counts four values, while a list
    // counts its entries.
    four.values = {1, 5};
    five.kind = zt::enc::range_type::list;
    five.name = zt::static_string_t<155>("j");
    five.values = {0, 2, 4, 6, 8};
    empty.kind = zt::enc::range_type::bounds;
    empty.name = zt::static_string_t<155>("k");
    empty.values = {5, 2};
    data.forall_ranges = {four, five};
    // Points times auxiliaries per point: 4 * 5 * (2 + 3) = 100.
    EXPECT_EQ(c.calc_offset("test"), 100);
    EXPECT_FALSE(c.some_foralls_is_empty());
    data.forall_ranges.push_back(empty);  // no factor, but no points either
    EXPECT_EQ(c.calc_offset("test"), 100);
    // The offset alone does not reveal an empty range, as it stays at 100. Whoever needs to know
    // whether there are points has to ask this as well.
    EXPECT_TRUE(c.some_foralls_is_empty());
    data.forall_ranges.clear();
    // Without ranges there is one point, so the offset is the 5 auxiliaries of a single block.
    EXPECT_EQ(c.calc_offset("test"), 5);
    // The first index runs fastest here: 1 + 2 * 3 = 7. That is the reverse of the element
    // numbers, where the last index runs fastest and the same input would give 1 * 4 + 2 = 6.
    EXPECT_EQ(zt::enc::compiler::index_n_to_index({1, 2}, {3, 4}), 7u);
    EXPECT_EQ(zt::enc::compiler::index_n_to_index({1, 2}, {}), 0u);
}

// Negation repeated with `~` or `not`, as a statement and as an operand, and deep nesting up to the
// limit: the models of the clauses, projected on the business variables, are the assignments under
// which the text holds (x (2, 3) is 1..6, y (4) is 7..10).
TEST_F(compile_env, RepeatedNegationAndNestingToTheLimitCompileToTheirModels) {
    using compile_oracle::assignment;
    using compile_oracle::value;
    // Puts the piece in front count times and the closing part behind equally often. An empty
    // close builds prefix chains such as "~~~y[2]", and "~(" adds two levels per round, so 100
    // rounds reach the limit of 200.
    const auto repeated = [](const std::string& piece, int count, const std::string& inner,
                             const std::string& close) {
        std::string out;
        for (int k = 0; k < count; ++k) out += piece;
        out += inner;
        for (int k = 0; k < count; ++k) out += close;
        return out;
    };
    struct row {
        std::string expression, foralls;
        // The meaning of the text as a predicate on an assignment, written by hand. It is compared
        // with the models and not with a clause list, so the encoder is free in the clauses it
        // chooses.
        std::function<bool(assignment)> holds;
    };
    // The number is captured by value because the returned lambda is used long after this call has
    // ended.
    const auto v = [](int var) { return [var](assignment a) { return value(a, var); }; };
    const auto not_v = [](int var) { return [var](assignment a) { return !value(a, var); }; };
    // The parity of the negations decides the sense: 200 prefixes around y[2] leave it as variable
    // 9, 199 negate it. A text with a for-all holds when it holds at each point, so x(i, 2) for i
    // = 0 and 1 asks for both 3 and 6.
    const std::vector<row> rows = {
        {"~(~x[0, 0])", "Foralls: {}", v(1)},
        {"~~x[0, 0]", "Foralls: {}", v(1)},
        {"~ ~x[0, 0]", "Foralls: {}", v(1)},
        {"~~~x[0, 0]", "Foralls: {}", not_v(1)},
        {"not x[0, 1]", "Foralls: {}", not_v(2)},
        {"not not x[0, 1]", "Foralls: {}", v(2)},
        {"not not not x[0, 1]", "Foralls: {}", not_v(2)},
        {"not ~x[0, 1]", "Foralls: {}", v(2)},
        {"not (x[0, 1])", "Foralls: {}", not_v(2)},
        {"~~x(i, 2)", "Foralls: {i: range(0, 2)}", [](assignment a) { return value(a, 3) && value(a, 6); }},
        {"not not x(i, 2)", "Foralls: {i: range(0, 2)}",
         [](assignment a) { return value(a, 3) && value(a, 6); }},
        {"~~bx.or_s(x[0, 0], y[3])", "Foralls: {}", [](assignment a) { return value(a, 1) || value(a, 10); }},
        {"not bx.or_s(x[0, 0], y[3])", "Foralls: {}",
         [](assignment a) { return !value(a, 1) && !value(a, 10); }},
        // as operands: `not` negates there too
        {"bx.or_s(not x[0, 0], y[1])", "Foralls: {}",
         [](assignment a) { return !value(a, 1) || value(a, 8); }},
        {"bx.or_s(not not x[0, 0], ~~~y[1])", "Foralls: {}",
         [](assignment a) { return value(a, 1) || !value(a, 8); }},
        {"bx.and_s([not x[1, 1], ~~y[0]])", "Foralls: {}",
         [](assignment a) { return !value(a, 5) && value(a, 7); }},
        {"bx.or_s(not x[0, j] for j in range(0, 3))", "Foralls: {}",
         [](assignment a) { return !value(a, 1) || !value(a, 2) || !value(a, 3); }},
        {"bx.and_s([not not x[1, j] for j in range(0, 3)])", "Foralls: {}",
         [](assignment a) { return value(a, 4) && value(a, 5) && value(a, 6); }},
        // 200 levels of brackets or prefix operators around an element
        {repeated("(", 200, "y[2]", ")"), "Foralls: {}", v(9)},
        {repeated("~", 200, "y[2]", ""), "Foralls: {}", v(9)},
        {repeated("not ", 200, "y[2]", ""), "Foralls: {}", v(9)},
        {repeated("~(", 100, "y[2]", ")"), "Foralls: {}", v(9)},
        {repeated("~", 199, "y[2]", ""), "Foralls: {}", not_v(9)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.expression.substr(0, 60));
        const outcome o =
            encode([&](zt::enc::formula_encoder& e) { e.add_constraint(r.expression, r.foralls); });
        ASSERT_TRUE(o.ok) << o.log;
        const std::vector<std::vector<int>> clauses = compile_oracle::split_clauses(o.hard);
        // Starts at the business variables, so that those no clause mentions are still covered.
        // Auxiliaries have higher numbers and raise the bound in the loop below.
        int max_var = compile_oracle::k_business;
        for (const auto& c : clauses) {
            for (int l : c) max_var = std::max(max_var, std::abs(l));
        }
        // Goes through every assignment of the business variables. Clauses that are too weak
        // accept one the predicate rejects, clauses that are too strong do the opposite, and
        // either way the comparison fails with the assignment's number.
        for (assignment a = 0; a < (1u << compile_oracle::k_business); ++a)
            ASSERT_EQ(compile_oracle::satisfiable_with(clauses, a, max_var), r.holds(a))
                << "assignment " << a;
    }
    // `and` and `or` are refused wherever they stand (their operands were read as one).
    for (const char* text :
         {"bx.or_s(x[0, 0] and x[0, 1], ~x[0, 0])", "bx.or_s(x[0, j] or y[j] for j in range(0, 2))",
          "bx.and_s([not x[0, j] and y[j] for j in range(0, 2)])"}) {
        SCOPED_TRACE(text);
        const outcome o = encode([&](zt::enc::formula_encoder& e) { e.add_constraint(text, "Foralls: {}"); });
        EXPECT_FALSE(o.ok);
        // The log has to name the cause. A failure for some other reason, such as an undeclared
        // element, would not satisfy this test.
        EXPECT_NE(o.log.find("`and` and `or` are no operators here: & and | are"), std::string::npos)
            << o.log;
    }
    // One level more is refused.
    const std::string too_deep = "nested deeper than 200 levels";
    // One level past each of the limits accepted above. The last text names y without an index and
    // is still refused for its depth, so the depth error must be reported in that case too.
    for (const std::string& text : {repeated("(", 201, "y[2]", ")"), repeated("~", 201, "y[2]", ""),
                                    repeated("not ", 201, "y[2]", ""), repeated("(", 201, "y", ")")}) {
        SCOPED_TRACE(text.substr(0, 60));
        const outcome o = encode([&](zt::enc::formula_encoder& e) { e.add_constraint(text, "Foralls: {}"); });
        EXPECT_FALSE(o.ok);
        // Prints at most 2000 characters of the log, as the refused texts are long themselves.
        EXPECT_NE(o.log.find(too_deep), std::string::npos) << o.log.substr(0, 2000);
    }
}
