#pragma once
// Incremental constraints: encoded once, later tightened by adding only the clauses a new bound
// needs to the same database. The normalised form and its encoder data are shared between copies.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pbl/pb_constraint.h"

class ClauseDatabase;
class AuxVarManager;

// State an encoder leaves for later bounds. Bounds arrive shifted into the normalised terms;
// condition is the list of conditionals the new clauses must carry.
class IncrementalData {
public:
    virtual ~IncrementalData() = default;
    virtual void encodeNewGeq(int64_t new_lower, ClauseDatabase& db, AuxVarManager& aux,
                              std::vector<int32_t> condition) = 0;
    virtual void encodeNewLeq(int64_t new_upper, ClauseDatabase& db, AuxVarManager& aux,
                              std::vector<int32_t> condition) = 0;
};

// At-most-one constraint: a raised lower bound needs the clause "at least one of them".
class AMOIncrementalData : public IncrementalData {
public:
    explicit AMOIncrementalData(std::vector<int32_t>& lits) : stored_clause(lits) {}
    void encodeNewGeq(int64_t, ClauseDatabase& db, AuxVarManager&, std::vector<int32_t> condition) override;
    void encodeNewLeq(int64_t, ClauseDatabase&, AuxVarManager&, std::vector<int32_t>) override {}

    std::vector<int32_t> stored_clause;
};

// Constraint without terms left: a positive lower or a negative upper bound is impossible.
class IncrementalDontCare : public IncrementalData {
public:
    void encodeNewGeq(int64_t new_lower, ClauseDatabase& db, AuxVarManager&,
                      std::vector<int32_t> condition) override;
    void encodeNewLeq(int64_t new_upper, ClauseDatabase& db, AuxVarManager&,
                      std::vector<int32_t> condition) override;
};

class IncSimplePBConstraint : public SimplePBConstraint {
public:
    IncSimplePBConstraint() = default;
    IncSimplePBConstraint(int64_t largest_sum, int64_t largest_weight, int64_t bound_offset, PBTYPE type,
                          const std::vector<PBL::WeightedLit>& lits, PBL::Comparator relation, int64_t upper,
                          int64_t lower);
    IncSimplePBConstraint(int64_t largest_sum, int64_t largest_weight, int64_t bound_offset, PBTYPE type,
                          const std::vector<PBL::WeightedLit>& lits, PBL::Comparator relation, int64_t bound);
    // Copies share the incremental data; the copy's initial lower bound is the source's current one.
    IncSimplePBConstraint(const IncSimplePBConstraint& o);

    int64_t bound_offset = 0;
    int64_t initial_upper_bound = 0;
    int64_t initial_lower_bound = 0;
    std::shared_ptr<IncrementalData> inc_data;

    void setIncrementalData(std::shared_ptr<IncrementalData> data) { inc_data = std::move(data); }
    // Bounds are in the caller's terms; bound_offset shifts them into the normalised ones.
    void encodeNewGeq(int64_t new_lower, ClauseDatabase& db, AuxVarManager& aux);
    void encodeNewLeq(int64_t new_upper, ClauseDatabase& db, AuxVarManager& aux);
};

class IncPBConstraint {
public:
    IncPBConstraint() = default;
    IncPBConstraint(const std::vector<PBL::WeightedLit>& lits, PBL::Comparator relation, int64_t upper,
                    int64_t lower);
    IncPBConstraint(const std::vector<PBL::WeightedLit>& lits, PBL::Comparator relation, int64_t bound);
    IncPBConstraint(const IncPBConstraint&) = default;
    IncPBConstraint& operator=(const IncPBConstraint&) = default;
    virtual ~IncPBConstraint() = default;

    int64_t upper_bound = 0;
    int64_t lower_bound = 0;
    int64_t initial_upper_bound = 0;
    int64_t initial_lower_bound = 0;
    std::vector<PBL::WeightedLit> terms;
    PBL::Comparator relation = PBL::BOTH;
    std::shared_ptr<IncSimplePBConstraint> inc_simple;
    bool is_dual_encoded = false;
    std::shared_ptr<IncSimplePBConstraint> upper_inc_simple;
    std::shared_ptr<IncSimplePBConstraint> lower_inc_simple;
    std::vector<int32_t> condition_literals;

    int32_t getN() const { return static_cast<int32_t>(terms.size()); }
    const std::vector<PBL::WeightedLit>& getWeightedLiterals() const { return terms; }
    int64_t getLeq() const { return upper_bound; }
    int64_t getGeq() const { return lower_bound; }
    PBL::Comparator getComparator() const { return relation; }
    void setComparator(PBL::Comparator c) { relation = c; }
    void addConditional(int32_t lit) { condition_literals.push_back(lit); }
    void addConditionals(std::vector<int32_t> lits);
    void clearConditionals() { condition_literals.clear(); }
    const std::vector<int32_t>& getConditionals() const { return condition_literals; }

    PBL::PBConstraint getNonIncConstraint() const;
    IncPBConstraint getGeqConstraint() const;
    IncPBConstraint getLeqConstraint() const;

    void setIncSimplePBConstraint(std::shared_ptr<IncSimplePBConstraint> c) { inc_simple = std::move(c); }
    void setLeqIncSimplePBConstraint(std::shared_ptr<IncSimplePBConstraint> c);
    void setGeqIncSimplePBConstraint(std::shared_ptr<IncSimplePBConstraint> c);
    std::shared_ptr<IncSimplePBConstraint> getIncSimplePBConstraint() const { return inc_simple; }

    // Tighten a bound; a bound not tighter than the current one is ignored, so the stored bound
    // always equals what the clauses enforce. A bound the relation cannot carry is refused.
    void encodeNewGeq(int64_t new_lower, ClauseDatabase& db, AuxVarManager& aux);
    void encodeNewLeq(int64_t new_upper, ClauseDatabase& db, AuxVarManager& aux);

    void print() const;
    void to_string(std::string& dest) const;
    void to_string2(std::string& dest) const;
};
