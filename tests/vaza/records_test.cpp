// Inprocessing work records, visitors and interfaces that are not yet filled in answer neutrally.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/blocker.h"
#include "engines/vaza/eliminator.h"
#include "engines/vaza/external_propagator.h"
#include "engines/vaza/iterators.h"
#include "engines/vaza/mapper.h"
#include "engines/vaza/observer.h"
#include "engines/vaza/proof.h"
#include "engines/vaza/propagator_one.h"
#include "model/propagator_data.h"

namespace {

class vaza_records : public vaza_test::root_fixture {};

TEST_F(vaza_records, placeholders_answer_neutrally) {
    vaza::InternalState s;
    vaza_test::load(s, {{1, 2}, {-1, 3}}, 3);
    vaza::Eliminator e(s);
    EXPECT_EQ(e.dequeue(), nullptr);
    EXPECT_TRUE(e.var_heap.empty());
    vaza::Blocker b(s);
    EXPECT_TRUE(b.schedule.empty());
    EXPECT_FALSE(b.schedule.contains(2));
    vaza::Mapper m(s);
    EXPECT_EQ(m.map_literal(2), 0);
    std::vector<int> table{1, 2, 3};
    m.map_vector(table);
    EXPECT_EQ(table.size(), 3u);
    std::string out;
    vaza::ClauseStringWriter w(&out);
    vaza::WitnessStringWriter ww(&out);
    const vaza::raw_clause c{0, {1, -2}};
    EXPECT_TRUE(w.clause(c));
    EXPECT_TRUE(ww.witness(c, c));
    vaza::ClauseCounter k;
    EXPECT_TRUE(s.traverse_clauses(k));
    vaza_test::accepting_propagator p;
    EXPECT_EQ(p.cb_decide(), 0);
    EXPECT_EQ(p.cb_propagate(), 0);
    EXPECT_EQ(p.cb_add_reason_clause_lit(1), 0);
    vaza::Proof proof(s);
    proof.add_derived_clause(c);
    proof.finalize_proof(0);
    EXPECT_TRUE(proof.observers.empty());
    EXPECT_TRUE(proof.clause.literals.empty() && proof.chain.empty());
}

// Until rows are loaded, a linear constraint refuses its input and the propagator never gets ready,
// so no row can be enforced without being checked.
TEST_F(vaza_records, linear_constraints_refuse_until_loaded) {
    vaza::linear_constraint c;
    EXPECT_FALSE(c.init(zt::zt_vector<int>{1, 2}, zt::zt_vector<double>{1.0, 1.0}, 1.0, false));
    EXPECT_TRUE(c.propagate(1).empty());
    EXPECT_TRUE(c.explain_failure().empty());
    EXPECT_FALSE(c.falsified_by(zt::zt_vector<int>{1, 2}));
    vaza::propagator_one p;
    EXPECT_FALSE(p.models_only);
    EXPECT_EQ(p.m_trail_head, vaza::c_undefined_lit);
    EXPECT_EQ(p.m_frequency, 10);
    EXPECT_TRUE(p.is_active());
    EXPECT_FALSE(p.init(zt::sat::propagator_data{}, true, false, 1));
    EXPECT_FALSE(p.cb_has_external_clause());
    EXPECT_EQ(p.cb_propagate(), 0);
    EXPECT_EQ(p.cb_decide(), 0);
}

} // namespace
