#pragma once
// The MaxSAT instance of the engine: hard and weighted soft clauses over dade::Lit codes (2*var + 1
// when negated, variables from 0), weight bookkeeping, pseudo-Boolean and cardinality constraints,
// an objective, warm-start (prefatory) literals, variable names and the counters of what has been
// handed to a SAT solver. Held by std::shared_ptr; used by one thread at a time. The searches read
// and write the fields directly.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/zt_vector.h"
#include "engines/dade/types.h"

namespace omsat {

using weight_t = uint64_t;

// No literal.
inline constexpr dade::Lit lit_Undef = -2;
// Weight marker of a hard clause and "no value".
inline constexpr weight_t c_hard_marker = 9223372036854775807ULL;
inline constexpr weight_t c_no_weight = 18446744073709551615ULL;

struct Hard {
    zt::zt_vector<dade::Lit> clause;
};

struct Soft {
    zt::zt_vector<dade::Lit> clause;
    weight_t weight = 0;
    dade::Lit assumption_lit = lit_Undef;
    zt::zt_vector<dade::Lit> relaxation_lits;
};

// At most rhs of the literals are true.
struct Card {
    Card() = default;
    // With sign, "at least rhs of lits" becomes "at most n - rhs of their negations".
    Card(const zt::zt_vector<dade::Lit>& lits, int64_t rhs_, bool sign);
    const char* print() const;

    zt::zt_vector<dade::Lit> literals;
    int64_t rhs = 0;
};

// sign false: sum of coefficient * literal >= rhs; true: <= rhs.
struct PB {
    // Negates every literal, rhs := sum of coefficients - rhs, toggles sign; stays equivalent.
    void changeSign();
    // True when the at-least form is a clause (rhs 1, unit coefficients); left in at-least form
    // then, else restored.
    bool isClause();
    // True when every coefficient is 1; left in at-least form then, else restored.
    bool isCardinality();
    const char* print();

    zt::zt_vector<uint64_t> coefficients;
    zt::zt_vector<dade::Lit> literals;
    int64_t rhs = 0;
    bool sign = false;
};

struct PBObjFunction {
    zt::zt_vector<uint64_t> coefficients;
    zt::zt_vector<dade::Lit> literals;
    int64_t constant = 0;
};

enum class maxsat_formula_type : uint8_t { standard = 0, cblin = 1 };

class MaxSATFormula {
public:
    MaxSATFormula() = default;
    virtual ~MaxSATFormula();
    MaxSATFormula(const MaxSATFormula&) = delete;
    MaxSATFormula& operator=(const MaxSATFormula&) = delete;

    // standard: a plain formula; cblin: the core-boosted search's formula; else null with an error.
    static std::shared_ptr<MaxSATFormula> create_new_formula(maxsat_formula_type type);

    void addHardClause(const zt::zt_vector<dade::Lit>& lits);
    void addSoftClause(weight_t w, const zt::zt_vector<dade::Lit>& lits);
    void addSoftClause(weight_t w, const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<dade::Lit>& relaxation);
    // Hard (lits or a), soft (not a) of weight w with assumption literal a; lits becomes [not a].
    void addSoftClauseAndAssumptionVar(weight_t w, zt::zt_vector<dade::Lit>& lits);
    // Clause -> hard clause, cardinality -> Card (at most), other -> PB (at most).
    void addPBConstraint(PB& pb);
    dade::Lit newLiteral(bool sign);
    void updateSumWeights(weight_t w) {
        if (w != hard_weight) sum_weights += w;
    }
    int32_t varID(const std::string& name) const;
    int32_t newVarName(const std::string& name);
    void set_prefatory_values(const zt::zt_vector<int>& values) { prefatory_values = values; }
    void set_prefatory_values2(const std::vector<int>& values) {
        prefatory_values.assign(values.begin(), values.end());
    }
    void update_added_counters();
    void init_assumptions();
    weight_t computeCostCore(const zt::zt_vector<dade::Lit>& core);
    bool convertPBtoMaxSAT();
    void copySoftClauses(const zt::zt_vector<Soft>& softs);
    void copyHardClauses(const zt::zt_vector<Hard>& hards) { hard_clauses = hards; }
    std::shared_ptr<MaxSATFormula> copySoftsFromFormula() const;
    void copyMaxSATFormula(const std::shared_ptr<MaxSATFormula>& target) const;
    const char* info_to_string() const;
    void print_statistics() const;

    // max_weight := w unless w is the hard weight.
    void set_max_weight(weight_t w) {
        if (w != hard_weight) max_weight = w;
    }
    // 2^64-1 adds one variable; otherwise var_count := max(var_count, n).
    void raise_var_count(uint64_t n) {
        if (n == c_no_weight) ++var_count;
        else if (n > var_count) var_count = n;
    }

    std::string file_name;
    maxsat_formula_type formula_type = maxsat_formula_type::standard;
    zt::zt_vector<Soft> soft_clauses;
    zt::zt_vector<Hard> hard_clauses;
    zt::zt_vector<int> prefatory_values;
    std::map<dade::Lit, uint64_t> assumption_index;
    std::shared_ptr<PBObjFunction> objective;
    zt::zt_vector<std::shared_ptr<Card>> cardinality_constraints;
    zt::zt_vector<std::shared_ptr<PB>> pb_constraints;
    weight_t hard_weight = c_no_weight;
    int32_t problem_type = 1;
    uint64_t var_count = 0;
    uint64_t initial_var_count = 0;
    weight_t sum_weights = 0;
    weight_t max_weight = 0;
    std::map<std::string, int32_t> name_to_index;
    std::map<int32_t, std::string> index_to_name;
    int32_t problem_format = 0;
    zt::zt_vector<dade::lbool> model;
    double model_time = 0.0;
    uint64_t added_hard_count = 0;
    uint64_t added_soft_count = 0;
    uint64_t added_var_count = 0;
};

// The literal is true in the model; undefined values and variables beyond the model are not.
inline bool true_in_model(dade::Lit l, const zt::zt_vector<dade::lbool>& model) {
    const size_t v = static_cast<size_t>(dade::var(l));
    if (v >= model.size() || dade::is_undef(model[v])) return false;
    return (model[v] ^ static_cast<dade::lbool>(dade::sign(l))) == dade::l_True;
}

// DIMACS literal <-> dade::Lit.
inline dade::Lit dimacs_to_lit(int d) {
    return d < 0 ? dade::mkLit(-d - 1, true) : dade::mkLit(d - 1, false);
}
inline int lit_to_dimacs(dade::Lit l) {
    return dade::sign(l) ? -(dade::var(l) + 1) : dade::var(l) + 1;
}

} // namespace omsat
