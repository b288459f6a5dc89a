// Inprocessing work records, visitors and interfaces that are not yet filled in answer neutrally.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/blocker.h"
#include "engines/vaza/eliminator.h"
#include "engines/vaza/external_propagator.h"
#include "engines/vaza/iterators.h"
#include "engines/vaza/mapper.h"
#include "engines/vaza/observer.h"
#include "engines/vaza/proof.h"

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
    struct propagator : vaza::ExternalPropagator {
        void notify_assignment(int, bool) override {}
        void notify_new_decision_level() override {}
        void notify_backtrack(int) override {}
        bool cb_check_found_model(const zt::zt_vector<int>&) override { return true; }
        bool cb_has_external_clause() override { return false; }
        int cb_add_external_clause_lit() override { return 0; }
    } p;
    EXPECT_EQ(p.cb_decide(), 0);
    EXPECT_EQ(p.cb_propagate(), 0);
    EXPECT_EQ(p.cb_add_reason_clause_lit(1), 0);
    vaza::Proof proof(s);
    proof.add_derived_clause(c);
    proof.finalize_proof(0);
    EXPECT_TRUE(proof.observers.empty());
    EXPECT_TRUE(proof.clause.literals.empty() && proof.chain.empty());
}

} // namespace
