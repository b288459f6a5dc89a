/*
 * Checks how Formula nodes are built and how addFormula turns them into clauses. eval computes a
 * truth value straight from the node graph, and clausifies_exactly compares it with the clauses
 * over the input assignments. Other tests pin node codes, simplifications, sharing and exact
 * clause lists. The config is static state of FormulaClass, so each test starts with a with_cache
 * object that lives to its end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pbl/clause_database.h"
#include "pbl/formula.h"
#include "pbl/pb_config.h"
#include "pb_oracle.h"

namespace {

bool eval(const Formula& f, const std::vector<bool>& a) {
    bool v = false;
    const auto& c = f->children;
    switch (f->flags) {
        case FormulaClass::CONST: v = (f->data & ~1u) == 0; break;  // true (0) before the complement bit
        // Returns early because literal() already carries the sign. Falling through would apply
        // the complement bit a second time and turn -5 back into 5.
        case FormulaClass::LIT: return pb_oracle::lit_true(f->literal(), a);
        case FormulaClass::AND_GATE:
            v = true;
            for (const auto& x : c) v = v && eval(x, a);
            break;
        case FormulaClass::EQUIV: v = eval(c[0], a) == eval(c[1], a); break;
        case FormulaClass::ITE_GATE:
        case FormulaClass::MONO_ITE: v = eval(c[0], a) ? eval(c[1], a) : eval(c[2], a); break;
        case FormulaClass::FA_SUM: v = eval(c[0], a) ^ eval(c[1], a) ^ eval(c[2], a); break;
        case FormulaClass::FA_CARRY: v = (eval(c[0], a) + eval(c[1], a) + eval(c[2], a)) >= 2; break;
    }
    return f->complemented() ? !v : v;
}

Formula lit(int32_t l) { return FormulaClass::newLit(l); }
// Built by De Morgan, so the result is normally a complemented AND node; the tests reach the
// negated AND clauses this way.
Formula OR(const Formula& a, const Formula& b) { return ~AND(~a, ~b); }

// Installs the config for its lifetime and resets it to null at the end. It needs a name in the
// test: an unnamed temporary would be destroyed on its own line and take the setting with it.
struct with_cache {
    explicit with_cache(bool on) : cfg(std::make_shared<PBConfigClass>()) {
        cfg->use_formula_cache = on;
        FormulaClass::set_config(cfg);
    }
    ~with_cache() { FormulaClass::set_config(nullptr); }
    std::shared_ptr<PBConfigClass> cfg;
};

// Clauses of addFormula(f) plus an input assignment are satisfiable exactly when f is true.
::testing::AssertionResult clausifies_exactly(const Formula& f, int n) {
    VectorClauseDatabase db;
    AuxVarManager aux(n + 1);
    db.addFormula(f, aux);
    return pb_oracle::equivalent(db.getClauses(), n, [&](const std::vector<bool>& a) { return eval(f, a); });
}

}  // namespace

TEST(pbl_formula, codes_and_simplifications) {
    with_cache off(false);
    const Formula a = lit(1), b = lit(2), na = lit(-1);
    // A literal's code is 4 * v + 2, plus 1 when negated: -1 gives 7, 5 gives 22. A gate's code is
    // 4 * id, and complementing it adds 1.
    EXPECT_EQ(na->data, 7u);
    EXPECT_EQ(lit(5)->data, 22u);
    EXPECT_EQ(lit(-5)->data, 23u);
    EXPECT_EQ(printFormula(lit(-5)), "-5");
    EXPECT_EQ(AND(a, ~a), _false_);
    EXPECT_EQ(AND(a, a), a);
    EXPECT_EQ(AND(_true_, a), a);
    EXPECT_EQ(AND(_false_, a), _false_);
    EXPECT_EQ(~_true_, _false_);
    EXPECT_EQ(~_undef_, _undef_);

    // Read before AND is called, because the new node takes this id.
    const int32_t before = FormulaClass::current_id();
    const Formula g = AND(a, b);
    EXPECT_EQ(g->data, 4u * static_cast<uint32_t>(before));
    EXPECT_EQ((~g)->data, g->data + 1);
    EXPECT_EQ((~~g)->data, g->data);
    EXPECT_EQ(g->children[0], b);  // larger code first
    EXPECT_EQ(AND(g, ~g), _false_);
    EXPECT_NE(AND(b, a)->data, g->data);  // no cache: a new node
    // The printed form drops the complement of a gate, so g and ~g can't be told apart in it.
    EXPECT_EQ(printFormula(~g), printFormula(g));
    EXPECT_EQ(printFormula(g), "( 2 & 1 )");

    // XOR is stored as "x1 equals not x2": the children have codes 4 + 2 = 6 and 8 + 2 + 1 = 11.
    const Formula x = XOR(lit(1), lit(2));
    EXPECT_EQ(x->flags, FormulaClass::EQUIV);
    EXPECT_EQ(x->children[0]->data, 6u);
    EXPECT_EQ(x->children[1]->data, 11u);

    EXPECT_EQ(ITE(a, b, _false_)->flags, FormulaClass::AND_GATE);
    const Formula or_ab = ITE(a, _true_, b);
    EXPECT_TRUE(or_ab->complemented());
    EXPECT_EQ(ITE(a, b, ~b)->flags, FormulaClass::EQUIV);
    EXPECT_EQ(FAs(a, b, _false_)->flags, FormulaClass::EQUIV);
    EXPECT_EQ(FAc(_false_, a, b)->flags, FormulaClass::AND_GATE);
    EXPECT_EQ(FAc(a, ~a, b), b);

    std::vector<Formula> tt{_true_, _true_};
    EXPECT_EQ(AND(tt), _true_);
    std::vector<Formula> tx{_true_, a};
    EXPECT_EQ(AND(tx), a);
    std::vector<Formula> xyz{lit(3), lit(1), lit(2)};
    const Formula n3 = AND(xyz);
    // AND reorders the caller's vector: lit(3) went in first, and lit(1) with code 6 is first now.
    EXPECT_EQ(xyz[0]->data, 6u);
    EXPECT_EQ(n3->children.size(), 3u);
    std::vector<Formula> again{lit(2), lit(3), lit(1)};
    EXPECT_EQ(AND(again), n3);  // n-input conjunctions are always shared
}

TEST(pbl_formula, cache_shares_equal_gates) {
    with_cache on(true);
    const Formula a = lit(1), b = lit(2);
    const Formula g = AND(a, b);
    EXPECT_EQ(AND(b, a), g);
    EXPECT_EQ(~g, ~g);
    EXPECT_EQ((~~g)->data, g->data);
    EXPECT_EQ(XOR(a, b), XOR(b, a));
}

TEST(pbl_formula, clausify_exact_clause_lists) {
    with_cache off(false);
    {
        VectorClauseDatabase db;
        AuxVarManager aux(10);
        db.addFormula(lit(3), aux);
        EXPECT_EQ(db.getClauses(), (pb_oracle::clause_list{{3}}));
        EXPECT_EQ(aux.getBiggestReturnedAuxVar(), 9);
        // A constant takes an auxiliary variable. One unit clause defines 10 as true and a second,
        // equal one asserts the formula.
        db.addFormula(_true_, aux);
        EXPECT_EQ(db.getClauses(), (pb_oracle::clause_list{{3}, {10}, {10}}));
        db.addFormula(_false_, aux);
        EXPECT_EQ(db.getClauses().back(), std::vector<int32_t>{-11});
    }
    {
        VectorClauseDatabase db;
        AuxVarManager aux(10);
        // The clauses depend on polarity. Asserting g needs only that 10 implies x2 and x1.
        // Asserting ~g needs the opposite implication, which is written for a new variable, 11,
        // instead of reusing 10.
        const Formula g = AND(lit(1), lit(2));
        db.addFormula(g, aux);
        db.addFormula(~g, aux);
        EXPECT_EQ(db.getClauses(), (pb_oracle::clause_list{{-10, 2}, {-10, 1}, {10}, {11, -2, -1}, {-11}}));
        std::string s;
        db.ClauseDatabase::to_string(s);
        EXPECT_EQ(s, "-11 0");
    }
    {
        VectorClauseDatabase db;
        AuxVarManager aux(10);
        std::vector<Formula> l{lit(1), lit(2), lit(3)};
        db.addFormula(~AND(l), aux);
        EXPECT_EQ(db.getClauses(), (pb_oracle::clause_list{{10, -1, -2, -3}, {-10}}));
    }
    {
        // A node shared by two parents is encoded once.
        VectorClauseDatabase db;
        AuxVarManager aux(10);
        const Formula g = AND(lit(1), lit(2));
        db.addFormula(AND(OR(g, lit(3)), OR(g, lit(4))), aux);
        EXPECT_EQ(aux.getBiggestReturnedAuxVar(), 13);  // outer AND, two ORs, g
    }
}

TEST(pbl_formula, unencodable_node_is_skipped) {
    with_cache off(false);
    VectorClauseDatabase db;
    AuxVarManager aux(4);
    // The sum node gets a variable, but no clause ties it to its three inputs. The three clauses
    // counted below are the two implications of the conjunction and its unit clause.
    const Formula fa = FAs(lit(1), lit(2), lit(3));
    ASSERT_EQ(fa->flags, FormulaClass::FA_SUM);
    db.addFormula(AND(fa, lit(1)), aux);
    EXPECT_EQ(aux.getBiggestReturnedAuxVar(), 5);  // the conjunction and the unconstrained sum node
    EXPECT_EQ(db.getClauses().size(), 3u);
}

TEST(pbl_formula, clausification_is_equivalent) {
    with_cache off(false);
    const Formula x1 = lit(1), x2 = lit(2), x3 = lit(3), x4 = lit(4), nx2 = lit(-2);
    const Formula mono = FormulaClass::newMonotonic_ITE(x1, AND(x3, x2), x3);  // then-branch implies else
    // AND of a vector is shared, so both rows built from l3 use one node, once plain and once
    // complemented. The negated rows reach the clauses for the other polarity.
    std::vector<Formula> l3{x1, nx2, OR(x3, x4)};
    const std::vector<std::pair<const char*, Formula>> table{
        {"and", AND(x1, x2)},
        {"or", OR(x1, nx2)},
        {"xor", XOR(x1, x2)},
        {"xnor", ~XOR(x1, ~x3)},
        {"ite", ITE(x1, x2, x3)},
        {"not ite", ~ITE(x1, XOR(x2, x4), x3)},
        {"pure ite", Pure_ITE(x1, ~x2, x3)},
        {"not pure ite", ~Pure_ITE(~x1, x2, AND(x3, x4))},
        {"n-and", AND(l3)},
        {"not n-and", ~AND(l3)},
        {"shared", XOR(AND(x1, x2), OR(AND(x1, x2), x3))},
        {"mono", AND(mono, x4)},
        {"not mono", OR(~mono, x4)},
        {"xor chain", XOR(XOR(x1, x2), XOR(x3, ~x4))},
    };
    for (const auto& [name, f] : table) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(clausifies_exactly(f, 4));
    }
}
