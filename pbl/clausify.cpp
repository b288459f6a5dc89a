// Polarity-based (Plaisted-Greenbaum) clausification of formula graphs: each reached node N gets a
// literal x with x -> N only. A complemented gate is encoded separately through the complements of
// its children, so a subformula used in both polarities is encoded once per polarity.

#include "pbl/clause_database.h"
#include "pbl/pb_config.h"

namespace {
// Literal of a node's complement, without building a complement node for literal children.
int32_t complement_literal(ClauseDatabase& db, const Formula& child, AuxVarManager& aux) {
    if (child->is_literal()) return -child->literal();
    return db.polarityClausify(~child, aux);
}
}  // namespace

// Adds a clause of the given literals, leaving out the last one when it is 0 (a node of variable 0).
void ClauseDatabase::add_formula_clause(std::initializer_list<int32_t> lits) {
    clause_buffer.assign(lits.begin(), lits.end());
    if (!clause_buffer.empty() && clause_buffer.back() == 0) clause_buffer.pop_back();
    add_clause(clause_buffer);
    clause_buffer.clear();
}

int32_t ClauseDatabase::polarityClausify(const std::shared_ptr<FormulaClass>& node, AuxVarManager& aux) {
    if (node->is_literal()) return node->literal();
    auto it = node_literals.find(static_cast<int32_t>(node->data));
    if (it != node_literals.end()) return it->second;
    return clausify_node(node, aux);
}

int32_t ClauseDatabase::clausify_node(const std::shared_ptr<FormulaClass>& node, AuxVarManager& aux) {
    const int32_t d = aux.getVariable();
    const bool neg = node->complemented();
    const auto& ch = node->children;
    switch (node->flags) {
        case FormulaClass::CONST:
            if (node->data == 0 || node->data == 1) {
                add_formula_clause({d});
                break;
            }
            goto unsupported;
        case FormulaClass::AND_GATE:
            if (ch.size() == 2) {
                if (!neg) {
                    const int32_t l0 = polarityClausify(ch[0], aux);
                    add_formula_clause({-d, l0});
                    const int32_t l1 = polarityClausify(ch[1], aux);
                    add_formula_clause({-d, l1});
                } else {
                    const int32_t m1 = complement_literal(*this, ch[1], aux);
                    const int32_t m0 = complement_literal(*this, ch[0], aux);
                    add_formula_clause({d, m0, m1});
                }
            } else if (!neg) {
                for (const Formula& c : ch) {
                    const int32_t l = polarityClausify(c, aux);
                    add_formula_clause({-d, l});
                }
            } else {
                std::vector<int32_t> lits;
                lits.reserve(ch.size());
                for (const Formula& c : ch) lits.push_back(complement_literal(*this, c, aux));
                current_clause.clear();
                current_clause.push_back(d);
                current_clause.insert(current_clause.end(), lits.begin(), lits.end());
                add_clause(current_clause);
                current_clause.clear();
            }
            break;
        case FormulaClass::MONO_ITE:
            if (!neg) {
                const int32_t c0 = polarityClausify(ch[0], aux);
                const int32_t c1 = polarityClausify(ch[1], aux);
                const int32_t c2 = polarityClausify(ch[2], aux);
                clause_buffer = {c2, -d};
                add_clause(clause_buffer);
                clause_buffer = {c1, -c0, -d};
                add_clause(clause_buffer);
                clause_buffer.clear();
                break;
            }
            // The monotonic clauses do not imply the complement: a complemented monotonic node
            // takes the complemented if-then-else clauses, so that -d still implies the negation.
            [[fallthrough]];
        case FormulaClass::ITE_GATE: {
            const int32_t c0 = polarityClausify(ch[0], aux);
            const int32_t nc0 = complement_literal(*this, ch[0], aux);
            if (!neg) {
                const int32_t c1 = polarityClausify(ch[1], aux);
                const int32_t c2 = polarityClausify(ch[2], aux);
                add_formula_clause({-d, nc0, c1});
                add_formula_clause({-d, c0, c2});
                add_formula_clause({-d, c1, c2});
            } else {
                const int32_t n1 = complement_literal(*this, ch[1], aux);
                const int32_t n2 = complement_literal(*this, ch[2], aux);
                add_formula_clause({d, nc0, n1});
                add_formula_clause({d, c0, n2});
                add_formula_clause({n1, n2, d});
            }
            break;
        }
        case FormulaClass::EQUIV: {
            const int32_t c0 = polarityClausify(ch[0], aux);
            const int32_t c1 = polarityClausify(ch[1], aux);
            const int32_t n0 = complement_literal(*this, ch[0], aux);
            const int32_t n1 = complement_literal(*this, ch[1], aux);
            if (!neg) {
                add_formula_clause({-d, n0, c1});
                add_formula_clause({-d, c0, n1});
            } else {
                add_formula_clause({d, n0, n1});
                add_formula_clause({d, c0, c1});
            }
            break;
        }
        default:
        unsupported:
            PBL::log_e("Error cannot encode Formula: ");
            printFormulaBits(node);
            break;
    }
    const int32_t result = neg ? -d : d;
    node_literals[static_cast<int32_t>(node->data)] = result;
    return result;
}
