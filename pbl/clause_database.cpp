/*
 * Passes clauses from the encoders through add_clause to addClauseIntern, where subclasses store
 * or count them, and hands out the auxiliary variables those clauses use. addFormula first turns a
 * formula graph into clauses and then asserts its root. Conditionals act as a stack around these
 * calls: push, encode, pop.
 */
#include "pbl/clause_database.h"

#include <cstdio>

#include "pbl/pb_config.h"

// The installed configuration is process-wide, so building another database, even with a null cfg,
// replaces the one gate building used before.
ClauseDatabase::ClauseDatabase(const std::shared_ptr<PBConfigClass>& cfg) : config(cfg) {
    FormulaClass::set_config(cfg);
}

// extended_ is overwritten by later calls, so an addClauseIntern that keeps the clause must copy
// it.
void ClauseDatabase::add_clause(const std::vector<int32_t>& clause) {
    if (config && config->check_for_dup_literals) {
        extended_.assign(clause.begin(), clause.end());
        for (int32_t c : condition_literals) extended_.push_back(-c);
        size_t w = 0;
        // Drops a literal equal to the one kept just before it: {3, 3, 5} under conditional -5
        // grows to {3, 3, 5, 5} and shrinks to {3, 5}.
        for (size_t r = 0; r < extended_.size(); ++r)
            if (w == 0 || extended_[w - 1] != extended_[r]) extended_[w++] = extended_[r];
        extended_.resize(w);
        addClauseIntern(extended_);
        return;
    }
    if (condition_literals.empty()) {
        addClauseIntern(clause);
        return;
    }
    extended_.assign(clause.begin(), clause.end());
    for (int32_t c : condition_literals) extended_.push_back(-c);
    addClauseIntern(extended_);
}

void ClauseDatabase::addClauses(const std::vector<std::vector<int32_t>>& list) {
    for (const auto& c : list) add_clause(c);
}

void ClauseDatabase::addConditionals(const std::vector<int32_t>& lits) {
    condition_literals.insert(condition_literals.end(), lits.begin(), lits.end());
}

// A count above the stack size empties the stack instead of wrapping around.
void ClauseDatabase::popConditionals(size_t count) {
    condition_literals.resize(condition_literals.size() >= count ? condition_literals.size() - count : 0);
}

void ClauseDatabase::addUnsat() {
    unsat_flag = true;
    current_clause.clear();
    add_clause(current_clause);
}

void ClauseDatabase::addFormula(const std::shared_ptr<FormulaClass>& formula, AuxVarManager& aux) {
    // Defining clauses carry the conditionals active when they were added, so a literal remembered
    // from an earlier formula might not be defined under the present ones.
    node_literals.clear();
    current_clause.clear();
    // The root literal is pushed after this call because encoding a complemented AND with more
    // than two children clears current_clause.
    const int32_t lit = polarityClausify(formula, aux);
    current_clause.push_back(lit);
    add_clause(current_clause);
    node_literals.clear();
}

void ClauseDatabase::to_string(std::string& dest) const {
    char buf[24];
    for (int32_t l : current_clause) {
        std::snprintf(buf, sizeof buf, "%d ", l);
        dest += buf;
    }
    dest += "0";
}

VectorClauseDatabase::VectorClauseDatabase()
    : clause_list(std::make_shared<std::vector<std::vector<int32_t>>>()) {}

VectorClauseDatabase::VectorClauseDatabase(const std::shared_ptr<PBConfigClass>& cfg)
    : ClauseDatabase(cfg), clause_list(std::make_shared<std::vector<std::vector<int32_t>>>()) {}

// The initial clauses are copied as they are, bypassing add_clause, so they get neither
// conditionals nor duplicate removal.
VectorClauseDatabase::VectorClauseDatabase(const std::shared_ptr<PBConfigClass>& cfg,
                                           const std::vector<std::vector<int32_t>>& initial)
    : ClauseDatabase(cfg), clause_list(std::make_shared<std::vector<std::vector<int32_t>>>(initial)) {}

void VectorClauseDatabase::addClauseIntern(const std::vector<int32_t>& clause) { clause_list->push_back(clause); }

void VectorClauseDatabase::clearDatabase() {
    clause_list->clear();
    resetInternalUnsatState();
}

std::string VectorClauseDatabase::printFormula() const {
    std::string s;
    for (const auto& c : *clause_list) {
        for (int32_t l : c) s += " " + std::to_string(l);
        s += " 0\n";
    }
    return s;
}

void VectorClauseDatabase::to_string(std::string& dest) const {
    char buf[24];
    for (const auto& c : *clause_list) {
        for (int32_t l : c) {
            std::snprintf(buf, sizeof buf, "%d ", l);
            dest += buf;
        }
        dest += "0\n";
    }
}

CountingClauseDatabase::CountingClauseDatabase(std::shared_ptr<PBConfigClass> cfg) : ClauseDatabase(cfg) {}

int32_t AuxVarManager::getVariable() {
    int32_t v;
    if (!freed_variables.empty()) {
        v = *freed_variables.begin();
        freed_variables.erase(freed_variables.begin());
    } else {
        v = next_free_variable++;
    }
    // Reused numbers are recorded as well as new ones.
    if (remembered) remembered->push_back(v);
    return v;
}

// Freed numbers from v upward must go, since the counter will reach them again: with v = 10 and
// {4, 12} freed, keeping 12 would let it be issued twice.
void AuxVarManager::resetAuxVarsTo(int32_t v) {
    next_free_variable = v;
    freed_variables.erase(freed_variables.lower_bound(v), freed_variables.end());
}

// Both ends are included. The 64-bit counter lets the loop end even when to_var is the largest
// int32_t.
void AuxVarManager::freeVariables(int32_t from_var, int32_t to_var) {
    for (int64_t v = from_var; v <= to_var; ++v) freeVariable(static_cast<int32_t>(v));
}

void AuxVarManager::freeVariables2(std::vector<int32_t>& vars) {
    for (int32_t v : vars) freeVariable(v);
}
