// The default search (core-boosted linear search, linear phase, DADE unit) through the manager,
// against brute force on seeded random weighted partial instances and parameter variants; every
// strategy on both solver units; the global timer across runs and managers; the time limit.
#include <random>

#include "app/base_factory.h"
#include "core/dispatcher.h"
#include "core/root.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"
#include "tests/app/app_test_support.h"
#include "tests/zavi/zavi_run_support.h"

using namespace zavi_test;
using zt::algorithm_type;

namespace {

// One row of the table holds the arguments for random_instance. The field soft_len is only the
// upper limit of the drawn soft lengths, and random_instance adds one unit soft per variable, so a
// row with 10 softs and 10 vars yields 20 soft clauses.
struct family {
    const char* name;
    weights kind;
    int vars, hards, softs, soft_len;
};

// All tests that walk this table draw from one generator each, so inserting or reordering a row
// changes the instances of the rows after it. Keep vars small: the largest value here, 14, already
// costs brute force 16384 assignments per instance.
const std::vector<family>& families() {
    static const std::vector<family> t = {
        {"unweighted", weights::unit, 10, 12, 10, 3},       {"random weights", weights::random, 12, 14, 12, 3},
        {"BMO-like weights", weights::bmo, 10, 8, 10, 2},   {"weights up to 2^40", weights::huge, 12, 12, 12, 3},
        {"empty hard set", weights::random, 9, 0, 12, 3},   {"long soft clauses", weights::random, 14, 14, 8, 7},
        {"dense hard part", weights::random, 8, 30, 8, 3},
    };
    return t;
}

} // namespace

// The seed is fixed, so a failure repeats with the same standard library. The generator's raw
// sequence is set by the C++ standard, but the results of its distributions are not, so another
// library may produce other instances.
TEST(zavi_search, families_against_brute_force) {
    app_test::scratch_dir dir;
    std::mt19937 rng(2024);
    for (const family& fam : families()) {
        for (int round = 0; round < 4; ++round) {
            instance f = random_instance(rng, fam.vars, fam.hards, fam.softs, fam.kind, fam.soft_len);
            // Of the two clauses added here exactly one is violated in any model. With a first
            // weight of 4 they weigh 6 and 4, so every assignment pays at least 4 and the search
            // has to carry that unavoidable cost into its bound. The literals need at least two
            // variables in the family.
            if (round == 1) {
                f.soft.emplace_back(f.soft[0].first + 2, clause{2});  // conflicting unit softs
                f.soft.emplace_back(f.soft[0].first, clause{-2});
            }
            const outcome o = run_manager({}, storage_of(f));
            expect_optimum(f, o, std::string(fam.name) + " round " + std::to_string(round));
        }
    }
}

// Each map overrides only the keys it names. run_manager adds its own settings with emplace, which
// leaves a key that is already present alone, and variants that do not name the unit therefore
// stay on DADE.
TEST(zavi_search, parameter_variants) {
    app_test::scratch_dir dir;
    const std::vector<zt::application::string_map> variants = {
        {{"zavi.core_g_var_resolution", "false"}},
        {{"zavi.core_g_inc_var_resolut", "true"}},
        {{"zavi.core_g_reinit_solver", "false"}},
        {{"zavi.core_g_reinit_solver", "false"}, {"zavi.core_g_var_resolution", "false"}},
        {{"zavi.preprocess_minimize", "false"}},
        {{"zavi.preprocess_min_strategy", "1"}},
        {{"zavi.preprocess_min_strategy", "2"}},
        {{"zavi.preprocess_min_strategy", "1"}, {"zavi.core_g_inc_var_resolut", "true"}},
    };
    std::mt19937 rng(77);
    // The generator runs on across variants, so no two variants are given the same draw. The index
    // v in the message is the position in the list above.
    for (size_t v = 0; v < variants.size(); ++v) {
        for (int round = 0; round < 3; ++round) {
            // Round 0 draws weights up to 2^40 and the other two rounds weights from 1 to 9, so
            // each variant meets both large and small sums.
            instance f = random_instance(rng, 11, 12, 10, round == 0 ? weights::huge : weights::random, 3);
            const outcome o = run_manager(variants[v], storage_of(f));
            expect_optimum(f, o, "variant " + std::to_string(v) + " round " + std::to_string(round));
        }
    }
}

TEST(zavi_search, hard_parts_unsat_by_construction_and_no_soft_clauses) {
    app_test::scratch_dir dir;
    std::mt19937 rng(5);
    for (int round = 0; round < 4; ++round) {
        // The six variables must match the chain added below, which runs from x1 to x6. The random
        // hard clauses can only add further constraints, so brute force reports c_infeasible and
        // expect_optimum takes its branch for status 20.
        instance f = random_instance(rng, 6, 5, 4, weights::random);
        // x1 -> x2 -> ... -> x6 -> not x1, and x1: unsatisfiable whatever else holds.
        for (int v = 1; v < 6; ++v) f.hard.push_back({-v, v + 1});
        f.hard.push_back({-6, -1});
        f.hard.push_back({1});
        const outcome o = run_manager({}, storage_of(f));
        expect_optimum(f, o, "unsat round " + std::to_string(round));
    }
    instance empty_clause;  // an empty hard clause makes the hard part unsatisfiable
    empty_clause.vars = 2;
    empty_clause.hard = {{1, 2}};
    empty_clause.soft = {{1, {1}}};
    // In this header the last number, 10, is the top weight, so clauses of weight 10 are hard. The
    // line with 10 followed directly by 0 is the empty hard clause, and the final line is a soft
    // clause of weight 1 on x1.
    app_test::write_file("empty.wcnf", "p wcnf 2 3 10\n10 1 2 0\n10 0\n1 1 0\n");
    // The null storage makes run_manager skip set_input_cnf_storage, so the file name is the only
    // input the factory gets.
    const outcome e = run_manager({{"zavi.univ_wcnf_parser_use", "false"}}, nullptr, "empty.wcnf");
    EXPECT_EQ(e.status, 20) << e.console;
    instance hard_only;
    hard_only.vars = 3;
    // These clauses leave one model: x3 is false, hence x1 is false, hence x2 is true. With no
    // soft clause to violate, any model is optimal, so the expected status is 30 and not plain
    // satisfiability.
    hard_only.hard = {{1, 2}, {-1, 3}, {-3}};
    const outcome h = run_manager({}, storage_of(hard_only));
    EXPECT_EQ(h.status, 30) << h.console;
    EXPECT_TRUE(hard_ok(hard_only, model_of(h)));
    // No hard clauses and only complementary unit softs: the netted weight is the optimum.
    instance netted;
    netted.vars = 2;
    // The pair on x1 costs 4 whichever way it goes. The pair on x2 costs 3 when x2 is false and 5
    // when it is true, so the optimum is 4 + 3 = 7.
    netted.soft = {{4, {1}}, {4, {-1}}, {3, {2}}, {5, {-2}}};
    const outcome n = run_manager({}, storage_of(netted));
    expect_optimum(netted, n, "netted units");
}

TEST(zavi_search, prefatory_values_are_a_warm_start) {
    app_test::scratch_dir dir;
    instance f;
    f.vars = 4;
    // Setting x1 forces x3 and costs 3 + 2 = 5, while setting x2 forces x4 and costs 5 + 2 = 7.
    // The optimum is therefore 5, and it must come out the same from either set of starting
    // values.
    f.hard = {{1, 2}, {-1, 3}, {-2, 4}};
    f.soft = {{3, {-1}}, {5, {-2}}, {2, {-3}}, {2, {-4}}};
    // The first set agrees with the optimal model and the second contradicts a hard clause. The
    // last check of the loop tells them apart by the sign of the first value, and the count check
    // expects two values, so a new set has to keep to both.
    for (const std::vector<int>& values : {std::vector<int>{1, 3}, std::vector<int>{-1, -2}}) {
        auto s = storage_of(f);
        for (const int p : values) s->insert_prefatory_value(p);
        const outcome o = run_manager({{"zavi.prefatory_use", "true"}}, s);
        expect_optimum(f, o, "prefatory " + testing::PrintToString(values));
        EXPECT_TRUE(contains(o.console, "Number of prefatory values = 2")) << o.console;
        // (x1 or x2) refutes the values {-1, -2}: the check runs again without them.
        EXPECT_EQ(contains(o.console, "prefatory values contradict the hard clauses"), values[0] < 0) << o.console;
    }
}

// Every strategy of the core-boosted search on both solver units: weight search, core-guided
// linear search (stratified or with relaxed stratification, phase budget off or tiny) and the
// linear search alone.
TEST(zavi_search, strategies_and_units_against_brute_force) {
    app_test::scratch_dir dir;
    // The position in this list is the strategy set number shown in failure messages. With two
    // units, seven families and two rounds, each entry added here costs 28 more engine runs.
    const std::vector<zt::application::string_map> strategies = {
        {{"zavi.core_g_linear_strategy", "0"}},
        {{"zavi.core_g_linear_strategy", "1"}, {"zavi.core_g_phase_limit", "-1"}},
        {{"zavi.core_g_linear_strategy", "1"}, {"zavi.core_g_phase_limit", "0.001"}},
        {{"zavi.core_g_linear_strategy", "1"}, {"zavi.core_g_relax_stratific", "true"}, {"zavi.core_g_phase_limit", "-1"}},
        {{"zavi.core_g_linear_strategy", "1"}, {"zavi.core_g_relax_stratific", "true"}, {"zavi.core_g_phase_limit", "0.001"}},
        {{"zavi.core_g_linear_strategy", "2"}},
    };
    std::mt19937 rng(606);
    for (const char* unit : {"false", "true"}) {
        for (size_t k = 0; k < strategies.size(); ++k) {
            for (const family& fam : families()) {
                for (int round = 0; round < 2; ++round) {
                    instance f = random_instance(rng, fam.vars, fam.hards, fam.softs, fam.kind, fam.soft_len);
                    // Only round 1 makes this extra draw from the generator, and it does so
                    // whether or not the clauses are added, so later instances depend on it.
                    if (round == 1) {
                        // x1 -> x2 -> not x1 with x1: the hard part is unsatisfiable in half the rounds.
                        if (rng() % 2 == 0) f.hard.insert(f.hard.end(), {{-1, 2}, {-2, -1}, {1}});
                    }
                    zt::application::string_map params = strategies[k];
                    // Written before the call, this key survives the emplace in run_manager. The
                    // value "true" also sets the outcome's unit name to vaza, from which the
                    // expected console texts below are built.
                    params["zavi.use_c_solver"] = unit;
                    const outcome o = run_manager(params, storage_of(f));
                    const std::string what = std::string(fam.name) + " unit " + o.unit + " strategy set " +
                                             std::to_string(k) + " round " + std::to_string(round);
                    expect_optimum(f, o, what);
                    EXPECT_TRUE(contains(o.console, "CBLIN solver unit = " + std::string(o.unit == "vaza" ? "1" : "0") +
                                                        " [" + o.unit + "]"))
                        << what;
                    // The bracketed name of the other unit must be absent, which catches a run
                    // that announces one unit and then turns to the other.
                    EXPECT_FALSE(contains(o.console, std::string(o.unit == "vaza" ? "[dade]" : "[vaza]"))) << what;
                }
            }
        }
    }
}

TEST(zavi_search, vaza_unit_hard_part_checks) {
    app_test::scratch_dir dir;
    instance hard_only;
    hard_only.vars = 3;
    hard_only.hard = {{1, 2}, {-1, 3}, {-3}};
    const outcome h = run_manager({{"zavi.use_c_solver", "true"}}, storage_of(hard_only));
    EXPECT_EQ(h.status, 30) << h.console;
    EXPECT_TRUE(hard_ok(hard_only, model_of(h)));
    instance unsat = hard_only;
    // The clauses copied from hard_only force x2 to be true, so adding its negation refutes the
    // hard part. The soft clause makes no difference to that result.
    unsat.hard.push_back({-2});
    unsat.soft = {{3, {1}}};
    // Each linear strategy has to reach the refutation on the VAZA unit and name that unit in its
    // message.
    for (const char* s : {"0", "1", "2"}) {
        const outcome u = run_manager({{"zavi.use_c_solver", "true"}, {"zavi.core_g_linear_strategy", s}}, storage_of(unsat));
        expect_optimum(unsat, u, std::string("unsat strategy ") + s);
    }
}

TEST(zavi_search, dade_solves_normally_after_a_zavi_run) {
    app_test::scratch_dir dir;
    instance f;
    f.vars = 2;
    f.hard = {{1, 2}};
    f.soft = {{3, {-1}}, {5, {-2}}};
    zt::base_factory factory;
    // Kept outside the lambda because a failed ASSERT inside it leaves only the lambda. The size
    // check after the capture then stops the test before a missing status is read.
    std::vector<int> statuses;
    app_test::capture_console([&] {
        ASSERT_TRUE(factory.init(app_test::no_config({{"zavi.algorithm_enable", "true"}, {"zavi.use_c_solver", "false"}})));
        // Here the storage is set after init, whereas run_manager sets it before, so both orders
        // are exercised. The optimum is 3, reached with x1 true and x2 false.
        factory.set_input_cnf_storage(storage_of(f));
        statuses.push_back(factory.run());
        // The timer must be gone once run returns, since the next run of this manager shares the
        // same global root.
        EXPECT_EQ(zt::global_root::s_instance.load()->dispatcher()->find_timer("global_timer"), nullptr);
        // The next run of the same manager with DADE alone.
        factory.set_params(zt::base_factory::string_map{{"zavi.algorithm_enable", "false"}, {"dade.algorithm_enable", "true"}});
        // The clauses are satisfiable only with x1 false and x2 true. Plain solving reports this
        // as 10, where the MaxSAT run before it reported a proven optimum as 30.
        auto cnf = std::make_shared<zt::sat::cnf_storage>();
        cnf->add_clause(zt::zt_vector<int>{1, 2});
        cnf->add_clause(zt::zt_vector<int>{-1});
        cnf->set_variable_count(2);
        cnf->set_clause_count(2);
        factory.set_input_cnf_storage(cnf);
        statuses.push_back(factory.run());
        factory.stop();
    });
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], 30);
    EXPECT_EQ(statuses[1], 10);
    // A second manager.
    auto cnf = std::make_shared<zt::sat::cnf_storage>();
    cnf->add_clause(zt::zt_vector<int>{1});
    cnf->set_variable_count(1);
    cnf->set_clause_count(1);
    // The first factory has been stopped but is still alive here, so the second must initialise
    // and solve while the earlier object exists.
    zt::base_factory second;
    int status = -1;
    app_test::capture_console([&] {
        ASSERT_TRUE(second.init(app_test::no_config({{"dade.algorithm_enable", "true"}})));
        second.set_input_cnf_storage(cnf);
        status = second.run();
    });
    EXPECT_EQ(status, 10);
}

TEST(zavi_search, tiny_global_time_limit_never_reports_a_wrong_optimum) {
    app_test::scratch_dir dir;
    std::mt19937 rng(99);
    // Random 3-SAT below the threshold (satisfiable in practice) under many heavy soft units.
    instance f;
    f.vars = 300;
    // With 1050 clauses over 300 variables the ratio is 3.5. Equal length limits give exactly
    // three literals, though a variable may occur twice in a clause.
    for (int i = 0; i < 1050; ++i) f.hard.push_back(random_clause(rng, f.vars, 3, 3));
    std::uniform_int_distribution<uint64_t> w(1, uint64_t{1} << 40);
    // Odd variables are wanted true and even ones false. The 600 soft weights sum to less than
    // 2^50, so costs fit in 64 bits and stay exact as doubles.
    for (int v = 1; v <= f.vars; ++v) f.soft.emplace_back(w(rng), clause{v % 2 ? v : -v});
    for (int i = 0; i < 300; ++i) f.soft.emplace_back(w(rng), random_clause(rng, f.vars, 2, 2));
    const outcome o = run_manager({{"zavi.global_time_limit", "1.0"}}, storage_of(f));
    ASSERT_TRUE(o.status == 10 || o.status == 30 || o.status == 102 || o.status == 20) << o.console;
    // Brute force is out of reach for 300 variables, so expect_optimum cannot be used. The check
    // is instead that the model satisfies the hard clauses and that its recomputed cost equals the
    // last bound printed.
    if (o.status == 10 || o.status == 30) {
        const std::vector<int> m = model_of(o);
        EXPECT_TRUE(hard_ok(f, m));
        EXPECT_EQ(std::to_string(cost_of(f, m)), last_bound(o.console));
    }
}

TEST(zavi_search, linear_su_encodings_and_levels_against_brute_force) {
    app_test::scratch_dir dir;
    std::mt19937 rng(31);
    struct fam {
        weights kind;
        int soft_len;
    };
    const std::vector<fam> kinds = {{weights::unit, 3}, {weights::random, 3}, {weights::bmo, 1}, {weights::huge, 2}};
    // Every bound encoding: the cardinality selector bounds unweighted and multilevel searches, the
    // pseudo-Boolean one (sequential weight counter, generalized totalizer, adder) weighted ones.
    for (const char* pb : {"0", "1", "2"}) {
        for (const char* card : {"0", "1", "2"}) {
            for (const char* bmo : {"true", "false"}) {
                for (const fam& k : kinds) {
                    // The sequential weight counter holds weights below 2^31 only (refused below).
                    const weights kind = pb[0] == '0' && k.kind == weights::huge ? weights::random : k.kind;
                    // Each pass of the four loops solves one fresh instance, 72 in all.
                    instance f = random_instance(rng, 9, 10, 8, kind, k.soft_len);
                    const std::string what = std::string("linear-su pb ") + pb + " card " + card + " bmo " + bmo;
                    const outcome o = run_manager({{"zavi.zavi_algorithm_type", "2"},
                                                   {"zavi.pb_encoding", pb},
                                                   {"zavi.cardinality_encoding", card},
                                                   {"zavi.linear_search_bmo", bmo}},
                                                  storage_of(f));
                    // The false argument drops the check for the hard clause refutation message,
                    // which is expected of the core-boosted search only.
                    expect_optimum(f, o, what, false);
                    expect_dade_only(o, what);
                }
            }
        }
    }
    // All 17 soft weights are drawn from 1 to 2^40, so at least one practically always exceeds
    // what the sequential counter holds. The run must then end with status 101 and not with an
    // answer.
    instance f = random_instance(rng, 9, 10, 8, weights::huge, 2);
    const outcome o = run_manager(
        {{"zavi.zavi_algorithm_type", "2"}, {"zavi.pb_encoding", "0"}, {"zavi.linear_search_bmo", "false"}}, storage_of(f));
    EXPECT_EQ(o.status, 101) << o.console;
    EXPECT_TRUE(contains(o.console, "Overflow in the Encoding (")) << o.console;
}

TEST(zavi_search, msu3_on_unweighted_instances) {
    app_test::scratch_dir dir;
    std::mt19937 rng(41);
    for (int round = 0; round < 12; ++round) {
        // Every third round, starting with round 0, has no hard clauses, so the search also starts
        // from an empty hard part.
        instance f = random_instance(rng, 10, round % 3 == 0 ? 0 : 10, 10, weights::unit, 3);
        const outcome o = run_manager({{"zavi.zavi_algorithm_type", "3"}}, storage_of(f));
        expect_optimum(f, o, "msu3 round " + std::to_string(round), false);
        expect_dade_only(o, "msu3 round " + std::to_string(round));
    }
    instance weighted = random_instance(rng, 5, 3, 4, weights::random);
    // random_instance ends with unit softs of weight 1, so a clause of weight 7 guarantees two
    // different weights even if every random draw were equal.
    weighted.soft.emplace_back(7, clause{1});
    outcome o = run_manager({{"zavi.zavi_algorithm_type", "3"}}, storage_of(weighted));
    EXPECT_EQ(o.status, 101);
    EXPECT_TRUE(contains(o.console, "Error: Currently algorithm MSU3 does not support weighted Max SAT instances."));
    // One answer line: the error's.
    EXPECT_EQ(answer_lines(o.console), std::vector<std::string>{"s ERROR"}) << o.console;
    // Equal weights get this instance past the refusal tested above, so the error now has to come
    // from the encoding setting.
    instance unweighted = random_instance(rng, 5, 3, 4, weights::unit);
    o = run_manager({{"zavi.zavi_algorithm_type", "3"}, {"zavi.cardinality_encoding", "2"}}, storage_of(unweighted));
    EXPECT_EQ(o.status, 101);
    EXPECT_TRUE(contains(o.console, "only supports the totalizer encoding (2)")) << o.console;
    EXPECT_EQ(answer_lines(o.console), std::vector<std::string>{"s ERROR"}) << o.console;
}
