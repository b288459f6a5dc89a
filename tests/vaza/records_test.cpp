// Inprocessing work records, visitors and interfaces that are not yet filled in answer neutrally;
// the compaction mapper renumbers.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/blocker.h"
#include "engines/vaza/eliminator.h"
#include "engines/vaza/external_propagator.h"
#include "engines/vaza/iterators.h"
#include "engines/vaza/mapper.h"
#include "engines/vaza/observer.h"
#include "engines/vaza/lrat_checker.h"
#include "engines/vaza/proof.h"
#include "engines/vaza/proof_observers.h"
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
    // 2 fixed false (the representative), 3 fixed true, 4 eliminated: 1 and 2 keep their indices.
    vaza_test::load(s, {{1, 4}}, 4);
    s.assign_unit(-2);
    s.assign_unit(3);
    s.mark_eliminated(4);
    vaza::Mapper m(s);
    EXPECT_EQ(m.new_max_var, 2);
    EXPECT_EQ(m.map_literal(-1), -1);
    EXPECT_EQ(m.map_literal(-2), -2);
    EXPECT_EQ(m.map_literal(3), -2); // true, as -2 is
    EXPECT_EQ(m.map_literal(-3), 2);
    EXPECT_EQ(m.map_literal(4), 0);
    std::vector<int> table{0, 10, 20, 30, 40};
    m.map_vector(table);
    EXPECT_EQ(table, (std::vector<int>{0, 10, 20}));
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

// An observer type with its original, derived and deleted events handed to `f`.
template <class Base> struct recording : Base {
    using Base::Base;
    std::function<void(const char*, const vaza::raw_clause&)> f;
    bool add_original_clause(const vaza::raw_clause& c) override { return f("original", c), true; }
    bool add_derived_clause(const vaza::raw_clause& c) override { return f("derived", c), true; }
    bool delete_clause(const vaza::raw_clause& c) override { return f("deleted", c), true; }
};

// The hub sends original, deleted and finalized clauses in type order (checker, tracer, chain
// builder, LRAT checker) and derived clauses in the order chain builder, LRAT checker, checker,
// tracer; strengthening renumbers the clause; a flush chains the falsifying units before the clause.
TEST_F(vaza_records, proof_hub_fans_out_in_order_and_renumbers) {
    std::vector<std::string> order;
    std::vector<unsigned> last_chain;
    auto note = [&order](const char* who, const char* what, const vaza::raw_clause& c) {
        order.push_back(std::string(who) + " " + what + " " + std::to_string(c.id));
    };
    vaza::InternalState s;
    struct lrat : recording<vaza::LratChecker> {
        using recording<vaza::LratChecker>::recording;
        std::vector<unsigned>* chain = nullptr;
        using recording<vaza::LratChecker>::add_derived_clause;
        bool add_derived_clause(const vaza::raw_clause& c, const vaza::lrat_ids& ids) override {
            chain->assign(ids.begin(), ids.end());
            return f("derived", c), true;
        }
    };
    vaza_test::load(s, {{1, 2, 3}, {-4}, {-5}}, 5);
    auto t = std::make_shared<recording<vaza::Tracer>>();
    auto k = std::make_shared<recording<vaza::Checker>>(s);
    auto b = std::make_shared<recording<vaza::LratBuilder>>(s);
    auto l = std::make_shared<lrat>(s);
    t->f = [&note](const char* w, const vaza::raw_clause& c) { note("tracer", w, c); };
    k->f = [&note](const char* w, const vaza::raw_clause& c) { note("checker", w, c); };
    b->f = [&note](const char* w, const vaza::raw_clause& c) { note("builder", w, c); };
    l->f = [&note](const char* w, const vaza::raw_clause& c) { note("lrat", w, c); };
    l->chain = &last_chain;
    vaza::Proof proof(s);
    std::shared_ptr<vaza::Tracer> tp = t;
    std::shared_ptr<vaza::Checker> kp = k;
    std::shared_ptr<vaza::LratBuilder> bp = b;
    std::shared_ptr<vaza::LratChecker> lp = l;
    proof.connect_lrat_checker(lp);
    proof.connect_tracer(tp);
    proof.connect_lrat_builder(bp);
    proof.connect_checker(kp);
    proof.add_external_original_clause({7, {1, 2}});
    proof.add_derived_clause(vaza::raw_clause{8, {1}});
    proof.delete_clause(vaza::raw_clause{7, {1, 2}});
    const std::vector<std::string> expected = {
        "checker original 7", "tracer original 7", "builder original 7", "lrat original 7",
        "builder derived 8",  "lrat derived 8",    "checker derived 8",  "tracer derived 8",
        "checker deleted 7",  "tracer deleted 7",  "builder deleted 7",  "lrat deleted 7",
    };
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(proof.clause.literals.empty() && proof.chain.empty() && proof.clause.id == 0);

    // Flushing {1 2 3 4 5} with 4 and 5 false at the root: the units' ids, then the old id.
    vaza::Clause* c = nullptr;
    for (vaza::Clause* d : s.clauses) c = d;
    ASSERT_NE(c, nullptr);
    proof.lrat = true;
    order.clear();
    const unsigned old_id = c->id;
    s.clause_buffer.literals = {1, 2, 4, 5};
    vaza::Clause* f = s.new_clause(false, 0);
    ASSERT_NE(f, nullptr);
    s.clause_buffer.literals.clear();
    const unsigned flushed_id = f->id;
    // The flush line shows the clause's id and size with its literals.
    const std::string out = capture([&] { proof.flush_clause(*f); });
    EXPECT_NE(out.find("PROOF flushing falsified literals in clause:  [ci=" + std::to_string(flushed_id) +
                       "] {size=4}: 1 2 4 5 "),
              std::string::npos)
        << out;
    const std::vector<unsigned> units = {s.unit_ids[vaza::InternalState::vlit(-4)], s.unit_ids[vaza::InternalState::vlit(-5)]};
    EXPECT_EQ(last_chain, (std::vector<unsigned>{units[0], units[1], flushed_id}));
    EXPECT_EQ(f->id, s.clause_id);
    EXPECT_NE(f->id, flushed_id);
    // Strengthening without observers still renumbers.
    vaza::Proof bare(s);
    const unsigned before = s.clause_id;
    bare.strengthen_clause(*c, 3);
    EXPECT_EQ(s.clause_id, before + 1);
    EXPECT_EQ(c->id, before + 1);
    EXPECT_NE(c->id, old_id);
}

// The inprocessing phases change nothing yet: a preprocessing budget of three rounds stops after
// the first, which shrank nothing, and the formula is untouched.
TEST_F(vaza_records, preprocessing_rounds_stop_when_nothing_changes) {
    vaza::InternalState s;
    vaza_test::load(s, {{1, 2}, {-1, 3}, {-2, -3}}, 3);
    s.limit("preprocessing", 3);
    EXPECT_EQ(s.solve(true), 0);
    EXPECT_EQ(s.stats.preprocessings, 1);
    EXPECT_EQ(s.stats.current.irredundant, 3);
    EXPECT_EQ(s.solve(), 10);
}

// An empty constraint counts nothing and keeps no model; a new propagator starts active at the
// root with the constructor's frequency, and empty data loads.
TEST_F(vaza_records, linear_constraint_and_propagator_defaults) {
    vaza::linear_constraint c;
    EXPECT_TRUE(c.explain_failure().empty());
    EXPECT_EQ(c.m_bound, 0.0);
    EXPECT_FALSE(c.m_weighted || c.m_settled || c.m_is_equality);
    vaza::propagator_one p;
    EXPECT_FALSE(p.models_only);
    EXPECT_EQ(p.m_trail_head, vaza::c_undefined_lit);
    EXPECT_EQ(p.m_frequency, 10);
    EXPECT_TRUE(p.is_active());
    EXPECT_TRUE(p.m_at_root);
    EXPECT_TRUE(p.init(zt::sat::propagator_data{}, true, false, 1));
    EXPECT_FALSE(p.cb_has_external_clause());
    EXPECT_EQ(p.cb_propagate(), 0);
    EXPECT_EQ(p.cb_decide(), 0);
}

} // namespace
