/*
 * Builds and reshapes a MaxSAT instance: clauses, constraints and weights come in through the add
 * calls, and the copy methods carry them into other formulas. Pseudo-Boolean input is sorted on
 * entry, with the tests in PB working on the at-least form while addPBConstraint stores whatever
 * is not a clause in at-most form. Named and unnamed variables both draw their index from
 * var_count, so the two kinds never collide. assumption_index leads from an assumption literal to
 * a position in soft_clauses and therefore holds only while that vector keeps its order.
 */
#include "engines/zavi/maxsat_formula.h"

#include <string>

#include "core/static_string.h"
#include "engines/zavi/cblin_formula.h"
#include "engines/zavi/zavi_log.h"
#include "model/cnf_storage.h"

namespace omsat {

namespace {
uint64_t coefficient_sum(const zt::zt_vector<uint64_t>& c) {
    uint64_t s = 0;
    for (const uint64_t x : c) s += x;
    return s;
}

// An empty vector counts as all ones. An at-least constraint without terms and with rhs 1 thus
// passes as a clause, the empty one, which is as unsatisfiable as the constraint.
bool all_unit(const zt::zt_vector<uint64_t>& c) {
    for (const uint64_t x : c)
        if (x != 1) return false;
    return true;
}

// Variables are printed from 1 although the codes count from 0: code 5 is variable 2 negated and
// comes out as "~3 ".
void append_literal_text(std::string& out, dade::Lit l) {
    if (dade::sign(l)) out += "~";
    out += zt::ssb("%d ", dade::var(l) + 1).c_str();
}
} // namespace

Card::Card(const zt::zt_vector<dade::Lit>& lits, int64_t rhs_, bool sign) : literals(lits), rhs(rhs_) {
    if (sign) {
        for (dade::Lit& l : literals) l = dade::neg(l);
        // At least 2 of 3 literals true means at most 3 - 2 = 1 of their negations true.
        rhs = static_cast<int64_t>(literals.size()) - rhs;
    }
}

const char* Card::print() const {
    std::string out = "Card: ";
    for (const dade::Lit l : literals) append_literal_text(out, l);
    out += zt::ssb(" <= %zd ", rhs).c_str();
    return zt::ssb("%s", out).c_str();
}

// Rests on a negated literal being worth 1 minus the literal: 3a + 2b >= 4 turns into 3(~a) +
// 2(~b) <= 5 - 4 = 1. Calling it twice gives back the first form.
void PB::changeSign() {
    for (dade::Lit& l : literals) l = dade::neg(l);
    rhs = static_cast<int64_t>(coefficient_sum(coefficients)) - rhs;
    sign = !sign;
}

// The test needs the at-least form, so an at-most constraint is flipped first: a + b + c <= 2
// becomes ~a + ~b + ~c >= 1, which is a clause. On success the flip stays, and the caller can take
// the literals as they are.
bool PB::isClause() {
    const bool changed = sign;
    if (changed) changeSign();
    if (rhs != 1 || !all_unit(coefficients)) {
        if (changed) changeSign();
        return false;
    }
    return true;
}

bool PB::isCardinality() {
    const bool changed = sign;
    if (changed) changeSign();
    if (!all_unit(coefficients)) {
        if (changed) changeSign();
        return false;
    }
    return true;
}

const char* PB::print() {
    std::string out = isClause() ? "Clause: " : isCardinality() ? "Card: " : "PB: ";
    for (size_t i = 0; i < literals.size(); ++i) {
        out += zt::ssb("%zd ", i < coefficients.size() ? coefficients[i] : 0).c_str();
        append_literal_text(out, literals[i]);
    }
    out += zt::ssb(" >= %zd", rhs).c_str();
    return zt::ssb("%s", out).c_str();
}

MaxSATFormula::~MaxSATFormula() = default;

std::shared_ptr<MaxSATFormula> MaxSATFormula::create_new_formula(maxsat_formula_type type) {
    switch (type) {
    case maxsat_formula_type::standard: return std::make_shared<MaxSATFormula>();
    case maxsat_formula_type::cblin: return std::make_shared<cblin_formula>();
    }
    // Reached only for a value outside the two enumerators, since both cases return.
    const int value = static_cast<int>(type);
    log_line(log_error, "create_new_formula", __LINE__,
             [value] { return zt::ssb("Unable to create Max-SAT formula with type = %d", value).c_str(); });
    return nullptr;
}

void MaxSATFormula::addHardClause(const zt::zt_vector<dade::Lit>& lits) {
    hard_clauses.push_back(Hard{lits});
}

void MaxSATFormula::addSoftClause(weight_t w, const zt::zt_vector<dade::Lit>& lits) {
    Soft s;
    s.clause = lits;
    s.weight = w;
    soft_clauses.push_back(std::move(s));
}

void MaxSATFormula::addSoftClause(weight_t w, const zt::zt_vector<dade::Lit>& lits,
                                  const zt::zt_vector<dade::Lit>& relaxation) {
    Soft s;
    s.clause = lits;
    s.weight = w;
    s.relaxation_lits = relaxation;
    soft_clauses.push_back(std::move(s));
}

// When no original literal holds, the hard clause forces a to be true, which breaks the soft unit
// and costs w. The caller's vector is reused for both clauses, so its former content is gone
// afterwards.
void MaxSATFormula::addSoftClauseAndAssumptionVar(weight_t w, zt::zt_vector<dade::Lit>& lits) {
    const dade::Lit a = newLiteral(false);
    lits.push_back(a);
    addHardClause(lits);
    lits.clear();
    lits.push_back(dade::neg(a));
    addSoftClause(w, lits);
    // The soft clause just added is the last one, so back() and size() - 1 name the same entry.
    soft_clauses.back().assumption_lit = a;
    assumption_index[a] = soft_clauses.size() - 1;
}

// Works on the caller's object, which may come back in its other form. The clause test has to come
// first, because a clause also has unit coefficients and would otherwise be stored as a
// cardinality constraint.
void MaxSATFormula::addPBConstraint(PB& pb) {
    if (pb.isClause()) {
        addHardClause(pb.literals);
        return;
    }
    if (pb.isCardinality()) {
        // A successful isCardinality leaves the at-least form, so this flip yields the at-most
        // bound that Card expects; the false passed below keeps its constructor from negating
        // again.
        if (!pb.sign) pb.changeSign();
        cardinality_constraints.push_back(std::make_shared<Card>(pb.literals, pb.rhs, false));
        return;
    }
    // The failed tests have restored the incoming form, so only an at-least constraint is flipped
    // here.
    if (!pb.sign) pb.changeSign();
    pb_constraints.push_back(std::make_shared<PB>(pb));
}

dade::Lit MaxSATFormula::newLiteral(bool sign) {
    const dade::Lit l = dade::mkLit(static_cast<int>(var_count), sign);
    ++var_count;
    return l;
}

int32_t MaxSATFormula::varID(const std::string& name) const {
    const auto it = name_to_index.find(name);
    return it == name_to_index.end() ? -1 : it->second;
}

// Asking for a known name returns its index and uses up no variable. A new name is entered in both
// maps, which must stay mirror images of each other.
int32_t MaxSATFormula::newVarName(const std::string& name) {
    const int32_t known = varID(name);
    if (known != -1) return known;
    const int32_t index = static_cast<int32_t>(var_count);
    ++var_count;
    name_to_index[name] = index;
    index_to_name[index] = name;
    return index;
}

void MaxSATFormula::update_added_counters() {
    added_var_count = var_count;
    added_hard_count = hard_clauses.size();
    added_soft_count = soft_clauses.size();
}

void MaxSATFormula::init_assumptions() {
    for (uint64_t i = 0; i < soft_clauses.size(); ++i) {
        Soft& s = soft_clauses[i];
        if (s.clause.empty()) continue;  // never passed: the working formula's softs are units
        // The assumption is the negation of the soft unit, as in addSoftClauseAndAssumptionVar:
        // for a soft (~a) it is a.
        const dade::Lit a = dade::neg(s.clause[0]);
        s.assumption_lit = a;
        assumption_index[a] = i;
    }
}

// A core costs as much as its cheapest soft clause: weights 5, 3 and 8 give 3. Unweighted problems
// skip the lookup, as each soft clause weighs 1 there.
weight_t MaxSATFormula::computeCostCore(const zt::zt_vector<dade::Lit>& core) {
    if (problem_type == 0) return 1;
    weight_t w = c_no_weight;
    for (const dade::Lit l : core) {
        const auto it = assumption_index.find(l);
        // Literals that belong to no soft clause are passed over. If none belongs to one, the
        // result stays c_no_weight.
        if (it == assumption_index.end() || it->second >= soft_clauses.size()) continue;
        const weight_t sw = soft_clauses[it->second].weight;
        if (sw < w) w = sw;
    }
    return w;
}

bool MaxSATFormula::convertPBtoMaxSAT() {
    if (!objective) return false;
    zt::zt_vector<dade::Lit> unit(1);
    for (size_t i = 0; i < objective->literals.size(); ++i) {
        const uint64_t c = i < objective->coefficients.size() ? objective->coefficients[i] : 0;
        // A true objective literal costs its coefficient, so the soft clause asks for the
        // negation: 3a + 2(~b) gives (~a) of weight 3 and (b) of weight 2. The objective's
        // constant is not part of the weights.
        unit[0] = dade::neg(objective->literals[i]);
        addSoftClause(c, unit);
        if (c > max_weight && c != hard_weight) max_weight = c;
        updateSumWeights(c);
    }
    // A largest weight of 1 makes the problem unweighted, which lets computeCostCore answer 1 at
    // once.
    problem_type = max_weight == 1 ? 0 : 1;
    return true;
}

// Only weights and literals are taken over. Assumption and relaxation literals start out unset in
// the copies, so init_assumptions has to run before cores can be priced on them.
void MaxSATFormula::copySoftClauses(const zt::zt_vector<Soft>& softs) {
    soft_clauses.clear();
    soft_clauses.reserve(softs.size());
    for (const Soft& s : softs) addSoftClause(s.weight, s.clause);
}

std::shared_ptr<MaxSATFormula> MaxSATFormula::copySoftsFromFormula() const {
    std::shared_ptr<MaxSATFormula> f = create_new_formula(formula_type);
    if (!f) return f;
    f->initial_var_count = initial_var_count;
    f->raise_var_count(var_count);
    f->copySoftClauses(soft_clauses);
    f->problem_type = problem_type;
    // The new formula's sum starts at 0, so adding equals assigning. hard_weight is set last; up
    // to then the setters compare against the new formula's own default.
    f->updateSumWeights(sum_weights);
    f->set_max_weight(max_weight);
    f->hard_weight = hard_weight;
    return f;
}

void MaxSATFormula::copyMaxSATFormula(const std::shared_ptr<MaxSATFormula>& target) const {
    if (!target) return;
    target->initial_var_count = initial_var_count;
    target->raise_var_count(var_count);
    target->copySoftClauses(soft_clauses);
    target->copyHardClauses(hard_clauses);
    target->set_prefatory_values(prefatory_values);
    target->problem_type = problem_type;
    // This adds to what the target already holds, so the sums match only if the target's was 0
    // before. Likewise raise_var_count never lowers a larger count.
    target->updateSumWeights(sum_weights);
    target->set_max_weight(max_weight);
    target->hard_weight = hard_weight;
    target->problem_format = problem_format;
    // The pointers are copied, so both formulas share the same Card and PB objects, and a change
    // made through one shows in the other.
    target->cardinality_constraints = cardinality_constraints;
    target->pb_constraints = pb_constraints;
    target->added_var_count = added_var_count;
    target->added_hard_count = added_hard_count;
    target->added_soft_count = added_soft_count;
    target->model.clear();
}

const char* MaxSATFormula::info_to_string() const {
    return zt::ssb("vars=%zd; soft_cls=%zd, hard_cls=%zd; prefatoty=%zd; weights_sum=%s; max_weight=%s", var_count,
                   static_cast<uint64_t>(soft_clauses.size()), static_cast<uint64_t>(hard_clauses.size()),
                   static_cast<uint64_t>(prefatory_values.size()), zt::sat::weight_to_str(sum_weights),
                   zt::sat::weight_to_str(max_weight))
        .c_str();
}

// The total covers hard and soft clauses only; cardinality and PB constraints have lines of their
// own.
void MaxSATFormula::print_statistics() const {
    const uint64_t hards = hard_clauses.size();
    const uint64_t softs = soft_clauses.size();
    const uint64_t cards = cardinality_constraints.size();
    const uint64_t pbs = pb_constraints.size();
    const char* fn = "print_statistics";
    log_text(log_info, fn, __LINE__, "========< zAVI formula problem statistics >========");
    log_line(log_info, fn, __LINE__, [this] {
        return zt::ssb("|  Problem Format:   %21s ", problem_format == 0 ? "MaxSAT" : "PB").c_str();
    });
    log_line(log_info, fn, __LINE__, [this] {
        return zt::ssb("|  Problem Type:     %21s ", problem_type == 0 ? "Unweighted" : "Weighted").c_str();
    });
    log_line(log_info, fn, __LINE__, [this] { return zt::ssb("|  Number of variables:        %11zd ", var_count).c_str(); });
    log_line(log_info, fn, __LINE__, [hards] { return zt::ssb("|  Number of hard clauses:     %11zd ", hards).c_str(); });
    log_line(log_info, fn, __LINE__, [softs] { return zt::ssb("|  Number of soft clauses:     %11zd ", softs).c_str(); });
    log_line(log_info, fn, __LINE__,
             [hards, softs] { return zt::ssb("|  Number of total clauses:    %11zd ", hards + softs).c_str(); });
    log_line(log_info, fn, __LINE__, [cards] { return zt::ssb("|  Number of cardinality:      %11zd ", cards).c_str(); });
    log_line(log_info, fn, __LINE__, [pbs] { return zt::ssb("|  Number of PB:               %11zd ", pbs).c_str(); });
}

} // namespace omsat
