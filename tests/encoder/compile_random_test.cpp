// Random Boolean constraints over small arrays with for-all ranges, compiled through
// generate_cnf and checked by brute force: the models of the storage projected on the business
// variables equal the assignments under which the constraint holds at every point. The same
// constraints with every stage and the per-constraint generation on several threads give the
// same storage clause for clause; auxiliary blocks are disjoint and lie above the business block.
#include "tests/encoder/compile_oracle.h"
#include "tests/encoder/encoder_test_support.h"

#include <set>
#include <string>
#include <vector>

#include "model/cnf_storage.h"
#include "model/var_mapping.h"

using namespace encoder_test;
using namespace compile_oracle;

namespace {

// One tree feeds both sides: expression and foralls go to the direct evaluation, the two texts go
// to the encoder. The texts are derived from the other fields, so a changed tree has to be printed
// again.
struct constraint_case {
    node_ptr expression;
    std::vector<counter_range> foralls;
    std::string text, foralls_text;
};

// clauses is stream split at its zeros, used for model checks; stream itself is kept for exact
// comparison between runs. aux_names leaves out the business variables.
struct run_result {
    bool ok = false;
    std::string log;
    std::vector<std::vector<int>> clauses;
    std::vector<int> stream;
    std::map<std::string, uint64_t> aux_names;
};

// Whether the constraint holds at every point under a.
bool holds(const constraint_case& c, assignment a) {
    env e;
    bool ok = true;
    std::function<void(size_t)> walk = [&](size_t d) {
        // Once one point has failed, the remaining points are skipped, since the constraint is a
        // conjunction over all of them.
        if (!ok) return;
        if (d == c.foralls.size()) {
            ok = eval(*c.expression, e, a);
            return;
        }
        for (int v : c.foralls[d].values) {
            e[c.foralls[d].name] = v;
            walk(d + 1);
        }
    };
    walk(0);
    return ok;
}

// A disjunction of literals or a conjunction of such disjunctions, for runs without Tseytin.
node_ptr cnf_shaped(generator& g, const std::vector<counter_range>& scope) {
    // A literal is an element or its direct negation, with equal chance. Deeper nesting would
    // leave the clause shape that the runs with Tseytin disabled are given.
    const auto literal = [&](const std::vector<counter_range>& s) {
        node_ptr e = g.element(s);
        if (g.pick(2) == 0) return e;
        auto n = std::make_shared<node>();
        n->kind = node::negation;
        n->args.push_back(e);
        return n;
    };
    const auto clause = [&](const std::vector<counter_range>& s) {
        auto n = std::make_shared<node>();
        n->kind = node::op;
        n->name = "or_s";
        n->list_form = g.pick(2) == 0;
        for (int i = 0, count = 2 + g.pick(2); i < count; ++i) n->args.push_back(literal(s));
        return n;
    };
    // A third of the results are a single clause; the others split evenly between an and_s with
    // two or three arguments and an and_s comprehension over k.
    if (g.pick(3) == 0) return clause(scope);
    auto n = std::make_shared<node>();
    if (g.pick(2) == 0) {
        n->kind = node::op;
        n->name = "and_s";
        // Two of three arguments are clauses and the rest single literals, so conjunctions mix
        // both.
        for (int i = 0, count = 2 + g.pick(2); i < count; ++i) n->args.push_back(g.pick(3) ? clause(scope) : literal(scope));
        return n;
    }
    n->kind = node::comprehension;
    n->name = "and_s";
    n->star_form = g.pick(2) == 0;
    n->list_form = !n->star_form;
    // k cannot clash with the constraint's own counters, because foralls() hands out i and j
    // alone.
    n->ranges.push_back({"k", {0, 1}, "range(0, 2)"});
    std::vector<counter_range> inner = scope;
    // The clause is built over the extended scope, so its indexes may use k and are checked for
    // both of its values.
    inner.push_back(n->ranges[0]);
    n->args.push_back(clause(inner));
    return n;
}

class compile_random : public encoder_env {
protected:
    struct settings {
        bool tseytin = true, simplification = false, threads = false, aux_names = false;
    };

    // Parameters are set before the encoder is created, and x is created before y, which gives the
    // numbers 1..10 that x_var and y_var assume.
    run_result run(const std::vector<constraint_case>& cases, const settings& s) {
        using zt::enc::encd_param;
        params().set_bool(encd_param::enable_tseytin, s.tseytin);
        params().set_bool(encd_param::enable_simplification, s.simplification);
        params().set_bool(encd_param::create_aux_var_names, s.aux_names);
        params().set_bool(encd_param::multithreading_auto, false);
        const int64_t t = s.threads ? 3 : 1;
        for (encd_param p : {encd_param::generate_ast_threads, encd_param::checking_ast_threads,
                             encd_param::generate_forall_threads, encd_param::generate_template_threads,
                             encd_param::generate_constraint_threads}) {
            params().set_int64(p, t);
        }
        auto encoder = new_encoder();
        run_result r;
        r.log = lines([&] {
            encoder->create_variables("x", {3, 2});
            encoder->create_variables("y", {4});
            for (const constraint_case& c : cases) encoder->add_constraint(c.text, c.foralls_text);
            r.ok = encoder->generate_cnf();
        });
        r.stream = hard(*encoder->get_cnf_storage());
        r.clauses = split_clauses(r.stream);
        for (const auto& [name, index] : encoder->get_var_mapping()->get_var_map()) {
            // rfind with position 0 matches only at the start of the name, so this is a prefix
            // test for the two kinds of auxiliary names.
            if (name.rfind("_bxpr_aux", 0) == 0 || name.rfind("_pbct_aux", 0) == 0) r.aux_names[name] = index;
        }
        return r;
    }

    static std::vector<int> hard(const zt::sat::wcnf_storage& storage) {
        const zt::zt_vector<int>& lits = storage.get_input_lits();
        return std::vector<int>(lits.begin(), lits.end());
    }

    // Compares the projected models of the storage with the direct evaluation.
    void check_models(const std::vector<constraint_case>& cases, const run_result& r) {
        // Collected up front so that each failure message shows the constraints that caused it.
        std::string texts;
        for (const constraint_case& c : cases) texts += c.text + "   " + c.foralls_text + "\n";
        if (!r.ok) {
            // only a constraint that is false everywhere may fail: its template is the constant zero
            ASSERT_NE(r.log.find("it is always false"), std::string::npos) << texts << r.log;
            // A failed compilation is accepted if at least one constraint of the set is false
            // under all 1024 assignments. The search for a satisfying assignment stops at the
            // first one found.
            bool some_never_holds = false;
            for (const constraint_case& c : cases) {
                bool any = false;
                for (assignment a = 0; a < (1u << k_business) && !any; ++a) any = holds(c, a);
                some_never_holds = some_never_holds || !any;
            }
            EXPECT_TRUE(some_never_holds) << texts;
            return;
        }
        // The floor of k_business matters when the clauses mention few variables, since
        // satisfiable_with fills in all ten.
        int max_var = k_business;
        for (const auto& c : r.clauses) {
            for (int l : c) max_var = std::max(max_var, std::abs(l));
        }
        int models = 0;
        for (assignment a = 0; a < (1u << k_business); ++a) {
            bool expected = true;
            // The constraints of a set are joined: the storage may admit an assignment only if
            // each of them holds.
            for (const constraint_case& c : cases) expected = expected && holds(c, a);
            models += expected ? 1 : 0;
            // A fatal assertion returns from this helper alone, so the calling tests look at
            // HasFatalFailure afterwards.
            ASSERT_EQ(satisfiable_with(r.clauses, a, max_var), expected) << "assignment " << a << "\n" << texts;
        }
        if (models != 0 && models != (1 << k_business)) ++restrictive_runs;
    }

    int restrictive_runs = 0;  // runs whose constraints exclude some assignments but not all
};

// Draws one to three constraints. With cnf_only they have clause shape, otherwise they are free
// trees of depth 3, and the same generator state gives the same set.
std::vector<constraint_case> random_cases(generator& g, bool cnf_only) {
    std::vector<constraint_case> cases;
    for (int i = 0, count = 1 + g.pick(3); i < count; ++i) {
        constraint_case c;
        c.foralls = g.foralls();
        c.expression = cnf_only ? cnf_shaped(g, c.foralls) : g.expression(c.foralls, 3);
        // A bare element becomes or_s of itself and a second element, so the top of a free
        // constraint is a negation, an operation or a comprehension.
        if (c.expression->kind == node::element && !cnf_only) {
            // a top-level operator most of the time
            auto top = std::make_shared<node>();
            top->kind = node::op;
            top->name = "or_s";
            top->args = {c.expression, g.element(c.foralls)};
            c.expression = top;
        }
        // Printed after the wrapping above, otherwise the text would describe a different tree
        // from the one evaluated.
        c.text = print(*c.expression);
        c.foralls_text = generator::foralls_text(c.foralls);
        cases.push_back(c);
    }
    return cases;
}

} // namespace

TEST_F(compile_random, TseytinTemplatesMatchDirectEvaluation) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        generator g(seed);
        const std::vector<constraint_case> cases = random_cases(g, false);
        settings s;
        // Even seeds turn simplification on and odd ones off, so both settings see many different
        // constraints.
        s.simplification = seed % 2 == 0;
        SCOPED_TRACE("seed " + std::to_string(seed));
        check_models(cases, run(cases, s));
        if (HasFatalFailure()) return;
    }
    // More than 40 of the 60 seeds must constrain something without excluding everything.
    // GoogleTest builds a new fixture for each test, so the count starts at zero here.
    EXPECT_GT(restrictive_runs, 40);
}

TEST_F(compile_random, ClauseTemplatesWithoutTseytinMatchDirectEvaluation) {
    for (uint32_t seed = 100; seed < 140; ++seed) {
        generator g(seed);
        const std::vector<constraint_case> cases = random_cases(g, true);
        settings s;
        s.tseytin = false;
        s.simplification = seed % 2 == 0;
        SCOPED_TRACE("seed " + std::to_string(seed));
        const run_result r = run(cases, s);
        // Failure is not tolerated in this test, so the branch of check_models for constraints
        // that never hold is not reached.
        ASSERT_TRUE(r.ok) << r.log;
        check_models(cases, r);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(restrictive_runs, 30);
}

TEST_F(compile_random, ThreadCountsGiveTheSameStorageAndDisjointAuxiliaryBlocks) {
    for (uint32_t seed = 200; seed < 230; ++seed) {
        generator g(seed);
        const std::vector<constraint_case> cases = random_cases(g, false);
        settings s;
        s.simplification = seed % 3 == 0;
        s.aux_names = true;
        SCOPED_TRACE("seed " + std::to_string(seed));
        const run_result one = run(cases, s);
        // Only the thread setting changes between the two runs; seed, texts and simplification
        // stay the same, so a difference points to threading.
        s.threads = true;
        const run_result many = run(cases, s);
        // Both runs may fail, but they must agree on it; check_models below then decides whether
        // failing was right.
        ASSERT_EQ(one.ok, many.ok) << many.log;
        // Compares the flat streams, so clause order, literal order and auxiliary numbers must all
        // match, not just the set of models.
        EXPECT_EQ(one.stream, many.stream);
        EXPECT_EQ(one.aux_names, many.aux_names);
        EXPECT_NE(many.log.find("{threads = 3 ("), std::string::npos) << many.log;
        // every auxiliary literal of the storage is named, lies above the business block, and
        // no two names share a number
        std::set<uint64_t> numbers;
        for (const auto& [name, index] : many.aux_names) {
            EXPECT_GE(index, uint64_t{k_business + 1}) << name;
            // insert reports false for a number already present, which would mean that two names
            // share one variable.
            EXPECT_TRUE(numbers.insert(index).second) << name;
        }
        for (int l : many.stream) {
            if (std::abs(l) > k_business) {
                // The reverse check: starting from the clauses, each variable above 10, positive
                // or negated, must appear among the named numbers.
                EXPECT_EQ(numbers.count(static_cast<uint64_t>(std::abs(l))), 1u) << l;
            }
        }
        check_models(cases, many);
        if (HasFatalFailure()) return;
    }
}
