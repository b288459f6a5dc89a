#pragma once
// Clause sinks and the auxiliary-variable allocator. Every clause of the library enters through
// ClauseDatabase::add_clause, which appends the negations of the active conditional literals.
// A database and an allocator belong to one encoding thread; they are not locked.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "pbl/formula.h"

class PBConfigClass;
class AuxVarManager;

class ClauseDatabase {
public:
    ClauseDatabase() = default;
    // Also installs config as the process-wide configuration of gate building.
    explicit ClauseDatabase(const std::shared_ptr<PBConfigClass>& config);

    // Clausifies a formula by polarity and returns the literal standing for it (see clausify.cpp).
    virtual int32_t polarityClausify(const std::shared_ptr<FormulaClass>& node, AuxVarManager& aux);
    // Receives every finished clause (conditionals already appended).
    virtual void addClauseIntern(const std::vector<int32_t>& clause) = 0;
    virtual ~ClauseDatabase() = default;
    virtual void add_clause(const std::vector<int32_t>& clause);
    // Clausifies the formula and asserts its literal as a unit clause (under the conditionals).
    virtual void addFormula(const std::shared_ptr<FormulaClass>& formula, AuxVarManager& aux);
    // Records an impossible constraint: the clause of the negated conditionals (empty without any).
    virtual void addUnsat();

    void addClauses(const std::vector<std::vector<int32_t>>& list);
    void addConditional(int32_t lit) { condition_literals.push_back(lit); }
    void addConditionals(const std::vector<int32_t>& lits);
    // Mutable: callers pop exactly what they pushed from the end.
    std::vector<int32_t>& getConditionals() { return condition_literals; }
    void popConditionals(size_t count);
    // Unsat under the active conditionals: addUnsat sets it also while conditionals are pushed,
    // when only the clause of their negations was added.
    bool isSetToUnsat() const { return unsat_flag; }
    void deleteIsSetToUnsatFlag() { unsat_flag = false; }
    void to_string(std::string& dest) const;

    bool unsat_flag = false;
    std::vector<int32_t> clause_buffer;
    std::unordered_map<int32_t, int32_t> node_literals;
    std::vector<int32_t> condition_literals;
    std::shared_ptr<PBConfigClass> config;
    std::vector<int32_t> current_clause;

private:
    int32_t clausify_node(const std::shared_ptr<FormulaClass>& node, AuxVarManager& aux);
    void add_formula_clause(std::initializer_list<int32_t> lits);
    std::vector<int32_t> extended_;
};

// Keeps every clause in arrival order.
class VectorClauseDatabase : public ClauseDatabase {
public:
    VectorClauseDatabase();
    explicit VectorClauseDatabase(const std::shared_ptr<PBConfigClass>& config);
    VectorClauseDatabase(const std::shared_ptr<PBConfigClass>& config,
                         const std::vector<std::vector<int32_t>>& initial);

    void addClauseIntern(const std::vector<int32_t>& clause) override;
    std::vector<std::vector<int32_t>>& getClauses() { return *clause_list; }
    const std::vector<std::vector<int32_t>>& getClauses() const { return *clause_list; }
    void clearDatabase();
    void resetInternalUnsatState() { unsat_flag = false; }
    std::string printFormula() const;
    void to_string(std::string& dest) const;

    std::shared_ptr<std::vector<std::vector<int32_t>>> clause_list;
};

// Counts clauses and drops them: used to measure a trial encoding.
class CountingClauseDatabase : public ClauseDatabase {
public:
    explicit CountingClauseDatabase(std::shared_ptr<PBConfigClass> config);
    void addClauseIntern(const std::vector<int32_t>&) override { ++number_of_clauses; }
    int64_t getNumberOfClauses() const { return number_of_clauses; }
    void clearDataBase() { number_of_clauses = 0; }

    int64_t number_of_clauses = 0;
};

// Hands out variable numbers from first_free_variable upward; numbers given back are reused first
// (smallest first, so numbering is reproducible).
class AuxVarManager {
public:
    explicit AuxVarManager(int32_t first_free_variable) : next_free_variable(first_free_variable) {}
    virtual ~AuxVarManager() = default;

    int32_t getVariable();
    int32_t getBiggestReturnedAuxVar() const { return next_free_variable - 1; }
    void resetAuxVarsTo(int32_t v);
    void freeVariable(int32_t v) { freed_variables.insert(v); }
    void freeVariables(int32_t from_var, int32_t to_var);
    void freeVariables2(std::vector<int32_t>& vars);
    void startRememberReturnedVariables(std::vector<int32_t>* target) { remembered = target; }
    void stopRememerReturnedVariables() { remembered = nullptr; }

    int32_t next_free_variable;
    std::set<int32_t> freed_variables;
    std::vector<int32_t>* remembered = nullptr;
};
