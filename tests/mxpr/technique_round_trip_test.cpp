// Every technique letter of the default string and those around it, alone and in combined strings, against brute force on
// random weighted partial instances built with labels, duplicate clauses, gate definitions,
// mutually exclusive labels and complementary label pairs; the debug checks run and must pass
// where the table asks for them.
#include "tests/mxpr/brute_force.h"

using namespace mxpr;
using namespace mxpr_test;

namespace {

// Distinct variables 1 .. vars, drawn without repetition.
zt::zt_vector<int> distinct_vars(std::mt19937& rng, int vars, int k) {
    zt::zt_vector<int> all;
    for (int v = 1; v <= vars; ++v) all.push_back(v);
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(static_cast<size_t>(k));
    return all;
}

int signed_lit(std::mt19937& rng, int v) {
    return std::uniform_int_distribution<int>(0, 1)(rng) ? v : -v;
}

void hard(weighted& f, zt::zt_vector<int> c) {
    f.cls.push_back(std::move(c));
    f.w.emplace_back();
}

void soft(weighted& f, zt::zt_vector<int> c, std::mt19937& rng, int objectives, uint64_t fixed = 0) {
    std::uniform_int_distribution<int> weight(1, 9);
    zt::zt_vector<uint64_t> w;
    for (int j = 0; j < objectives; ++j) w.push_back(fixed != 0 ? fixed : static_cast<uint64_t>(weight(rng)));
    f.cls.push_back(std::move(c));
    f.w.push_back(std::move(w));
}

// A gate definition of x over other variables: AND/OR, if-then-else or a three-variable XOR.
void add_gate(weighted& f, std::mt19937& rng) {
    const auto v = distinct_vars(rng, f.vars, 4);
    const int x = signed_lit(rng, v[0]), a = signed_lit(rng, v[1]), b = signed_lit(rng, v[2]),
              c = signed_lit(rng, v[3]);
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0: // x <-> (-a & -b), and a longer one
        hard(f, {x, a, b});
        hard(f, {-x, -a});
        hard(f, {-x, -b});
        break;
    case 1:
        hard(f, {x, a, b, c});
        hard(f, {-x, -a});
        hard(f, {-x, -b});
        hard(f, {-x, -c});
        break;
    case 2: // x <-> (a ? -c : -b)
        hard(f, {x, a, b});
        hard(f, {-x, a, -b});
        hard(f, {x, -a, c});
        hard(f, {-x, -a, -c});
        break;
    default: // x ^ a ^ b fixed parity
        hard(f, {x, a, b});
        hard(f, {x, -a, -b});
        hard(f, {-x, -a, b});
        hard(f, {-x, a, -b});
        break;
    }
}

// Labels on either polarity of which the hard clauses let at most one soft unit be satisfied.
void add_exclusive_labels(weighted& f, std::mt19937& rng, int objectives) {
    const int k = std::uniform_int_distribution<int>(2, 3)(rng);
    const auto v = distinct_vars(rng, f.vars, k);
    zt::zt_vector<int> label;
    for (const int x : v) label.push_back(signed_lit(rng, x));
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j) hard(f, {-label[static_cast<size_t>(i)], -label[static_cast<size_t>(j)]});
    const uint64_t same = std::uniform_int_distribution<int>(0, 1)(rng) ? 3 : 0;
    for (const int l : label) soft(f, {l}, rng, objectives, same);
}

// Two labels of equal weight whose soft units cannot both hold, with clauses around them.
void add_complementary_pair(weighted& f, std::mt19937& rng, int objectives) {
    const auto v = distinct_vars(rng, f.vars, 4);
    const int p = signed_lit(rng, v[0]), q = signed_lit(rng, v[1]);
    hard(f, {-p, -q});
    hard(f, {-p, signed_lit(rng, v[2])});
    hard(f, {-q, signed_lit(rng, v[3])});
    const uint64_t w = static_cast<uint64_t>(std::uniform_int_distribution<int>(1, 9)(rng));
    soft(f, {p}, rng, objectives, w);
    soft(f, {q}, rng, objectives, w);
}

weighted structured_instance(std::mt19937& rng, int objectives) {
    std::uniform_int_distribution<int> vars(5, 10), len(2, 3), count(1, 5), coin(0, 2);
    weighted f;
    f.vars = vars(rng);
    const int hards = count(rng);
    for (int i = 0; i < hards; ++i) hard(f, random_clause(rng, f.vars, len(rng)));
    if (coin(rng) != 0) add_gate(f, rng);
    if (coin(rng) != 0) add_exclusive_labels(f, rng, objectives);
    if (coin(rng) == 0) add_complementary_pair(f, rng, objectives);
    const int softs = count(rng);
    for (int i = 0; i < softs; ++i) {
        // Soft units of either polarity, some longer soft clauses, some repeated.
        if (i > 0 && coin(rng) == 0) {
            f.cls.push_back(f.cls.back());
            f.w.push_back(f.w.back().empty() ? zt::zt_vector<uint64_t>(static_cast<size_t>(objectives), 2)
                                             : f.w.back());
            continue;
        }
        soft(f, random_clause(rng, f.vars, coin(rng) == 0 ? 2 : 1), rng, objectives);
    }
    if (coin(rng) == 0) hard(f, f.cls[0]);
    return f;
}

struct letter_case {
    std::string techniques;
    run_settings settings;
};

// multi: also instances of two objectives (techniques that price labels by objective 0 alone
// keep only that objective's optimum).
void run_table(const zt::zt_vector<letter_case>& table, int seeds, bool multi = true) {
    for (const letter_case& c : table) {
        for (uint32_t seed = 1; seed <= static_cast<uint32_t>(seeds); ++seed) {
            SCOPED_TRACE(c.techniques + " skip " + std::to_string(c.settings.skip) + " gate " +
                         std::to_string(c.settings.gate) + " limit " + std::to_string(c.settings.timeLimit) +
                         " seed " + std::to_string(seed));
            std::mt19937 rng(seed * 104729u);
            round_trip(structured_instance(rng, 1), loading::single, 1, c.techniques, c.settings);
            if (multi && seed % 4 == 0) round_trip(structured_instance(rng, 2), loading::pairs, 2, c.techniques, c.settings);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

zt::zt_vector<letter_case> letter_table(const char* letters, const run_settings& base = {0, true, false, false}) {
    zt::zt_vector<letter_case> table;
    for (const char* p = letters; *p != 0; ++p) {
        const std::string alone = std::string("#[") + *p + "]";
        run_settings skip = base;
        skip.skip = 20;
        table.push_back({alone, base});
        table.push_back({std::string("[u]#[u") + *p + "]", base});
        table.push_back({alone, skip});
    }
    return table;
}

// Hardening's local-search improvement kept short; the stratified search alone reaches good models
// on these sizes.
run_settings short_improvement(bool debug = true) {
    run_settings s{0, debug, false, false};
    s.tune = [](Preprocessor::Options& o) { o.HARD_improveTimeLimit = 0.01; };
    return s;
}

class mxpr_technique_round_trip : public mxpr_test::root_fixture {};

} // namespace

TEST_F(mxpr_technique_round_trip, each_letter_alone_against_brute_force) {
    run_table(letter_table("vsrgcmGSQ"), 60);
}

// The letters that ask the SAT solver: failed-label propagation and the grouped searches.
TEST_F(mxpr_technique_round_trip, solver_letters_against_brute_force) {
    run_table(letter_table("pTV"), 60);
    run_table({{"[u]#[upTV]", {0, true, false, false}}, {"#[Vp][TV]", {20, true, false, false}}}, 60);
}

// The redundancy letters and hardening. Label redundancy and hardening price labels by the first
// objective, so their tables run on instances of one objective.
TEST_F(mxpr_technique_round_trip, redundancy_letters_against_brute_force) {
    run_table(letter_table("DML"), 60);
    run_table(letter_table("dH", short_improvement()), 60, false);
    run_table({{"[u]#[uHdML][D]", short_improvement()},
               {"[u]#[uvsrgVGc]H[dM]L", short_improvement(false)},
               {"#[Lv][Ms]", {20, true, false, false}}},
              60, false);
}

// Blocked clauses and the binary implication graph; h's labelling step runs once per instance.
// With e before h the h pass may see no changed binary clause, and its check would then run the
// labelling step itself: such strings run without the checks.
TEST_F(mxpr_technique_round_trip, graph_letters_against_brute_force) {
    run_table(letter_table("beha"), 60);
    run_table({{"[u]#[ubhe]", {0, true, false, false}},
               {"[u]#[ubeh]", {0, false, false, false}},
               {"b#[hv][es]b", {20, true, false, false}},
               {"[u]#[uav][sa]", {0, true, false, false}},
               {"[u]#[uvsrgVGc]hbe", {0, false, false, false}}},
              60);
}

// Probing; R also with every redundancy stage and the extended pass active.
TEST_F(mxpr_technique_round_trip, probing_letters_against_brute_force) {
    run_table(letter_table("UR"), 60);
    run_settings all{0, true, false, false};
    all.tune = [](Preprocessor::Options& o) {
        o.FLE_redTechniques = 0xff;
        o.FLE_redTechniquesActivate = 8;
    };
    run_table(letter_table("R", all), 60);
    run_table({{"U#[uUR]", {0, true, false, false}},
               {"[u]U#[uvsrgVGc]R[UR]", {20, false, false, false}},
               {"#[Rvs]R", all}},
              60);
}

// Subsumed labels, SIE pairs and label substitution.
TEST_F(mxpr_technique_round_trip, label_letters_against_brute_force) {
    run_table(letter_table("lit"), 60);
    run_table({{"[u]#[ulit]", {0, true, false, false}},
               {"[u]#[uvsrgVGc]t[li]", {20, false, false, false}},
               {"#[tl][ib]", {0, true, false, false}}},
              60);
}

// Every letter in one string, as the engine runs it (no checks).
TEST_F(mxpr_technique_round_trip, all_letters_against_brute_force) {
    run_table({{"ubsU#[buvsrilceagphtmGSQTVdDMLHUR]", short_improvement(false)},
               {"[u]#[RLDMdHUtilhebagpcrsvTVQSGm]", short_improvement(false)}},
              60, false);
}

TEST_F(mxpr_technique_round_trip, elimination_with_gates_against_brute_force) {
    run_table({{"#[v]", {0, true, true, false}}, {"[u]#[uv]", {20, true, true, false}}}, 80);
}

// Without the checks, as the engine runs: at-most-one detection lowers label weights without
// touching the labels, so an incremental pass after it may leave work a full check would find.
TEST_F(mxpr_technique_round_trip, combined_strings_against_brute_force) {
    run_table({{"[u]#[uvsrgVGc]", {20, false, false, true}},
               {"[u]#[uvsrgVGc]", {0, false, true, false}},
               {"[u]#[uvsrgcmGSQ]", {20, false, false, false}},
               {"[u]#[uvsrgcmGSQ]", {20, false, true, false, 60.0}}, // candidates sorted by occurrences
               {"#[vs][rv]", {0, true, false, false}},
               {"[u]#[uc][ug]", {0, true, false, false}}},
              60);
}

TEST_F(mxpr_technique_round_trip, every_group_of_at_most_one_detection_is_implied_by_the_hard_clauses) {
    int groups = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed * 104729u);
        const weighted f = structured_instance(rng, 1);
        PreprocessorInterface pif;
        load(pif, f, loading::single);
        Preprocessor& p = pif.preprocessor;
        ASSERT_TRUE(p.preprocess("#", 1e9, false, false, true, false));
        const int varsBefore = p.pi.vars;
        const size_t clausesBefore = p.pi.clauses.size();
        zt::zt_vector<zt::zt_vector<int>> hardBefore;
        for (size_t c = 0; c < clausesBefore; ++c)
            if (!p.pi.isClauseRemoved[c] && p.pi.clauses[c].isHard()) hardBefore.push_back(p.pi.clauses[c].lit);
        ASSERT_LE(varsBefore, 20);
        p.rLog.timePlan(1e9, "m");
        p.doAM1(true, false, false);
        for (size_t c = clausesBefore; c < p.pi.clauses.size(); ++c) {
            const ClauseMP& cl = p.pi.clauses[c];
            if (!cl.isHard() || cl.lit.empty() || (cl.lit.back() >> 1) < varsBefore) continue;
            ++groups;
            // At most one group literal is true in any model of the hard clauses before.
            for (uint64_t bits = 0; bits < (uint64_t{1} << varsBefore); ++bits) {
                auto value = [bits](int l) { return (((bits >> (l >> 1)) & 1) != 0) == ((l & 1) == 0); };
                bool model = true;
                for (const auto& h : hardBefore) model = model && std::any_of(h.begin(), h.end(), value);
                if (!model) continue;
                int trueLits = 0;
                for (size_t k = 0; k + 1 < cl.lit.size(); ++k) trueLits += value(cl.lit[k]);
                ASSERT_LE(trueLits, 1) << "clause " << c;
            }
        }
    }
    EXPECT_GT(groups, 10);
}
