// The VAZA solver unit of the MaxSAT base and of the encodings: DIMACS mapping of clauses,
// assumptions, cores and models, solver names, fresh literals, and the encodings against a
// brute-force oracle on the VAZA unit (every input assignment, after encoding and after tightening);
// incremental solver updates on the VAZA unit against the DADE unit.
#include <algorithm>

#include "engines/vaza/cd_solver.h"
#include "engines/vaza/vaza_param.h"
#include "engines/zavi/alg_cblin.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/maxsat.h"
#include "tests/zavi/zavi_test_support.h"

using namespace zavi_test;
using omsat::solver_unit_type;

namespace {

class vaza_unit : public root_fixture {
protected:
    void SetUp() override {
        root_fixture::SetUp();
        vaza::vaza_param::init_map(params());
    }
};

dade::Lit pos(int v) { return dade::mkLit(v, false); }
dade::Lit neg(int v) { return dade::mkLit(v, true); }

// Satisfiable under exactly the input assignments whose weighted count is within the bound.
void expect_exact(const std::shared_ptr<vaza::cd_solver>& s, const std::vector<int>& inputs,
                  const std::vector<uint64_t>& w, uint64_t bound, const std::string& what) {
    const size_t n = inputs.size();
    for (uint64_t bits = 0; bits < (uint64_t{1} << n); ++bits) {
        uint64_t count = 0;
        for (size_t i = 0; i < n; ++i) {
            const bool on = ((bits >> i) & 1) != 0;
            s->assume(on ? inputs[i] : -inputs[i]);
            if (on) count += w[i];
        }
        ASSERT_EQ(s->solve(), count <= bound ? 10 : 20) << what << " bits=" << bits << " bound=" << bound;
    }
}

} // namespace

TEST_F(vaza_unit, clauses_assumptions_cores_and_models_in_dimacs_form) {
    omsat::MaxSAT m;
    m.init();
    const uint32_t first = omsat::MaxSAT::s_solver_index2.load();
    m.create_new_sat_solver(solver_unit_type::vaza);
    ASSERT_TRUE(m.vaza_solver);
    EXPECT_EQ(m.vaza_solver->name, "C_" + std::to_string(first));
    m.create_new_sat_solver(solver_unit_type::vaza);
    EXPECT_EQ(m.vaza_solver->name, "C_" + std::to_string(first + 1));
    m.reserve_sat_variables(4, 0, solver_unit_type::vaza);
    EXPECT_EQ(m.get_solver_variable_count(solver_unit_type::vaza), 4u);
    // (x1 or not x3) reaches the solver as 2 -4 0.
    EXPECT_TRUE(m.add_new_solver_clause({pos(1), neg(3)}, solver_unit_type::vaza));
    EXPECT_TRUE(m.add_new_solver_clause({pos(0), pos(2)}, solver_unit_type::vaza));
    // A second init on the next update keeps what the unit holds.
    m.reserve_sat_variables(4, 0, solver_unit_type::vaza);

    const zt::zt_vector<dade::Lit> refuted = {pos(0), neg(1), pos(3), pos(2)};
    ASSERT_EQ(m.search_sat_solver(solver_unit_type::vaza, refuted), zt::result_status::unsat);
    zt::zt_vector<dade::Lit> core;
    ASSERT_TRUE(m.get_core_list(solver_unit_type::vaza, refuted, core));
    // The assumptions of the refuted clause, negated, in assumption order.
    EXPECT_EQ(core, (zt::zt_vector<dade::Lit>{pos(1), neg(3)}));

    ASSERT_EQ(m.search_sat_solver(solver_unit_type::vaza, {neg(1), neg(0)}), zt::result_status::sat);
    const zt::zt_vector<dade::lbool>& model = m.get_solver_model(solver_unit_type::vaza);
    ASSERT_EQ(model.size(), 4u);
    EXPECT_EQ(model[1], dade::l_False);
    EXPECT_EQ(model[3], dade::l_False);  // forced by (x1 or not x3)
    EXPECT_EQ(model[0], dade::l_False);
    EXPECT_EQ(model[2], dade::l_True);   // forced by (x0 or x2)
    EXPECT_LT(m.vaza_solver->val(4), 0);
    EXPECT_EQ(&m.get_solver_model(solver_unit_type::vaza), &model);
    ASSERT_EQ(m.search_sat_solver(solver_unit_type::vaza, {pos(3)}), zt::result_status::sat);
    EXPECT_EQ(m.get_solver_model(solver_unit_type::vaza)[1], dade::l_True);

    // Without a solver the unit answers 101 and adds nothing.
    m.vaza_solver.reset();
    EXPECT_EQ(m.search_sat_solver(solver_unit_type::vaza, {}), zt::result_status::error);
    EXPECT_FALSE(m.add_new_solver_clause({pos(0)}, solver_unit_type::vaza));
}

TEST_F(vaza_unit, a_refused_literal_or_variable_count_stops_every_later_search) {
    for (const solver_unit_type unit : {solver_unit_type::dade, solver_unit_type::vaza}) {
        const std::string name = omsat::unit_name(unit);
        SCOPED_TRACE(name);
        omsat::MaxSAT m;
        m.init();
        m.create_new_sat_solver(unit);
        ASSERT_TRUE(m.reserve_sat_variables(2, 2, unit));
        m.add_new_solver_variables(2, unit);
        EXPECT_TRUE(m.add_new_solver_clause({pos(0), pos(1)}, unit));
        // An inconsistent clause set is an answer, not a refusal.
        omsat::MaxSAT plain;
        plain.init();
        plain.create_new_sat_solver(unit);
        plain.reserve_sat_variables(1, 2, unit);
        plain.add_new_solver_variables(1, unit);
        plain.add_new_solver_clause({pos(0)}, unit);
        plain.add_new_solver_clause({neg(0)}, unit);
        EXPECT_FALSE(plain.solver_refused);
        EXPECT_EQ(plain.search_sat_solver(unit, {}), zt::result_status::unsat);
        if (unit == solver_unit_type::dade) {
            // DADE takes no literal beyond the variables it has made.
            const std::string log = capture([&] { EXPECT_FALSE(m.add_new_solver_clause({pos(0), neg(5)}, unit)); });
            EXPECT_TRUE(contains(log, "SAT solver [dade] refused a clause (size = 2): the search stops.")) << log;
        } else {
            // A count beyond the unit's 31-bit variables.
            const std::string log = capture([&] { EXPECT_FALSE(m.reserve_sat_variables(uint64_t{1} << 32, 0, unit)); });
            EXPECT_TRUE(contains(log, "SAT solver [vaza] refused the variable count <4294967296>: the search stops.")) << log;
        }
        EXPECT_TRUE(m.solver_refused);
        // The solver lost a clause or variables: no later answer may come from it.
        EXPECT_EQ(m.search_sat_solver(unit, {}), zt::result_status::error);
    }
}

TEST_F(vaza_unit, clause_adders_and_fresh_literals) {
    auto s = std::make_shared<vaza::cd_solver>();
    s->init();
    omsat::Encodings e;
    e.unit_type = solver_unit_type::vaza;
    e.vaza_solver = s;
    s->reserve_vars(3);
    const dade::Lit fresh = e.freshLit();
    EXPECT_EQ(fresh, pos(3));
    EXPECT_EQ(s->vars(), 4);
    EXPECT_EQ(e.freshLit(), pos(4));
    EXPECT_TRUE(e.addBinaryClause(neg(0), fresh));
    EXPECT_TRUE(e.addUnitClause(pos(0)));
    ASSERT_EQ(s->solve(), 10);
    EXPECT_GT(s->val(4), 0);
}

TEST_F(vaza_unit, encodings_against_brute_force) {
    const std::vector<std::vector<uint64_t>> table = {{1, 1, 1, 1, 1, 1}, {1, 2, 2}, {3, 3}, {1, 1, 1, 20}, {7, 1, 2, 5, 3}};
    struct selector {
        const char* name;
        int cardinality, pb;  // pb < 0: a cardinality encoding (unit weights only)
    };
    const std::vector<selector> selectors = {{"gte", 1, 1},        {"adder", 1, 2},      {"swc", 1, 0},
                                             {"networks", 0, -1}, {"totalizer", 1, -1}, {"modulo", 2, -1}};
    for (const selector& sel : selectors) {
        for (const auto& w : table) {
            const bool unit_weights = std::all_of(w.begin(), w.end(), [](uint64_t x) { return x == 1; });
            if (sel.pb < 0 && !unit_weights) continue;
            uint64_t sum = 0;
            for (const uint64_t x : w) sum += x;
            for (uint64_t bound = 0; bound + 1 < sum; bound += 2) {
                auto s = std::make_shared<vaza::cd_solver>();
                s->init();
                s->reserve_vars(static_cast<int>(w.size()));
                zt::zt_vector<dade::Lit> lits;
                std::vector<int> inputs;
                for (size_t i = 0; i < w.size(); ++i) {
                    lits.push_back(pos(static_cast<int>(i)));
                    inputs.push_back(static_cast<int>(i) + 1);
                }
                omsat::Encoder enc(0, sel.cardinality, 0, sel.pb < 0 ? 1 : sel.pb);
                enc.init_solvers(nullptr, s);
                enc.set_unit_type(solver_unit_type::vaza);
                const std::string what = std::string(sel.name) + " sum " + std::to_string(sum);
                const zt::zt_vector<uint64_t> coeffs(w.begin(), w.end());
                if (sel.pb < 0) ASSERT_TRUE(enc.encodeCardinality(lits, static_cast<int64_t>(bound))) << what;
                else ASSERT_TRUE(enc.encodePB(lits, coeffs, bound)) << what;
                expect_exact(s, inputs, w, bound, what + " encode");
                if (bound == 0) continue;
                const uint64_t tighter = bound - 1;
                if (sel.pb < 0) ASSERT_TRUE(enc.updateCardinality(static_cast<int64_t>(tighter))) << what;
                else ASSERT_TRUE(enc.updatePB(tighter)) << what;
                expect_exact(s, inputs, w, tighter, what + " update");
            }
        }
    }
}

// Hard clauses handed over step by step (each update re-reserves the variables and calls the VAZA
// solver's init again): both units hold every clause and answer alike under the same assumptions.
TEST_F(vaza_unit, incremental_updates_agree_with_the_dade_unit) {
    std::mt19937 rng(31);
    for (int round = 0; round < 6; ++round) {
        omsat::CBLIN c;
        auto source = std::make_shared<omsat::MaxSATFormula>();
        for (int v = 0; v < 6; ++v) source->newLiteral(false);
        c.create_formula_data(source, solver_unit_type::dade);
        c.create_formula_data(source, solver_unit_type::vaza);
        c.create_new_sat_solver(solver_unit_type::dade);
        c.create_new_sat_solver(solver_unit_type::vaza);
        std::vector<clause> all;
        for (int step = 0; step < 4; ++step) {
            // Fresh variables in both formulas, then clauses over old and new ones.
            for (const solver_unit_type u : {solver_unit_type::dade, solver_unit_type::vaza}) c.formula(u)->newLiteral(false);
            const int vars = static_cast<int>(c.formula(solver_unit_type::vaza)->var_count);
            for (int k = 0; k < 4; ++k) {
                clause d = random_clause(rng, vars, 3, 3);
                all.push_back(d);
                zt::zt_vector<dade::Lit> lits;
                for (const int l : d) lits.push_back(omsat::dimacs_to_lit(l));
                for (const solver_unit_type u : {solver_unit_type::dade, solver_unit_type::vaza})
                    c.formula(u)->addHardClause(lits);
            }
            for (const solver_unit_type u : {solver_unit_type::dade, solver_unit_type::vaza}) {
                std::shared_ptr<omsat::cblin_formula> f = c.formula(u);
                c.updateSolver(f, u);
            }
            for (int probe = 0; probe < 8; ++probe) {
                zt::zt_vector<dade::Lit> assumptions;
                for (const int l : random_clause(rng, vars, 1, 4)) assumptions.push_back(omsat::dimacs_to_lit(l));
                const zt::result_status d = c.search_sat_solver(solver_unit_type::dade, assumptions);
                const zt::result_status v = c.search_sat_solver(solver_unit_type::vaza, assumptions);
                ASSERT_EQ(d, v) << "round " << round << " step " << step << " probe " << probe;
                if (v != zt::result_status::sat) continue;
                const zt::zt_vector<dade::lbool>& m = c.get_solver_model(solver_unit_type::vaza);
                std::vector<int> model(m.size());
                for (size_t i = 0; i < m.size(); ++i) model[i] = m[i] == dade::l_True ? static_cast<int>(i) + 1 : -static_cast<int>(i) - 1;
                instance check;
                check.vars = vars;
                check.hard = all;
                EXPECT_TRUE(hard_ok(check, model)) << "round " << round << " step " << step;
            }
        }
    }
}
