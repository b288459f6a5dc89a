#pragma once
// Value types of pseudo-Boolean constraints: weighted literals, relations, the caller's constraint
// and its normalised form. Literals are DIMACS-style int32 (never 0), weights and bounds int64.
// Nothing here checks its input; text forms go to the log or to the caller's string.

#include <cstdint>
#include <string>
#include <vector>

namespace PBL {

enum Comparator : int32_t { LEQ = 0, GEQ = 1, BOTH = 2 };

class WeightedLit {
public:
    WeightedLit(int32_t l, int64_t w) : lit(l), weight(w) {}
    virtual ~WeightedLit() = default;
    WeightedLit(const WeightedLit&) = default;
    WeightedLit& operator=(const WeightedLit&) = default;

    int32_t lit;
    int64_t weight;

    // Comparisons look at the literal only.
    bool operator<(const WeightedLit& o) const { return lit < o.lit; }
    bool operator>(const WeightedLit& o) const { return lit > o.lit; }
    bool operator==(const WeightedLit& o) const { return lit == o.lit; }
    bool operator!=(const WeightedLit& o) const { return lit != o.lit; }

    // Orderings for sorting: by weight ascending / descending, by variable descending.
    static bool compVariable_asc(const WeightedLit& a, const WeightedLit& b) { return a.weight < b.weight; }
    static bool compVariable_des(const WeightedLit& a, const WeightedLit& b) { return a.weight > b.weight; }
    static bool compVariable_des_var(const WeightedLit& a, const WeightedLit& b);
};

// lower_bound <= sum(terms) <= upper_bound as the relation says, required only while all
// condition literals hold. The bound the relation does not use is kept but has no meaning.
class PBConstraint {
public:
    PBConstraint() = default;
    PBConstraint(const std::vector<WeightedLit>& lits, Comparator relation, int64_t upper, int64_t lower);
    PBConstraint(const std::vector<WeightedLit>& lits, Comparator relation, int64_t bound);
    PBConstraint(const PBConstraint&) = default;
    PBConstraint& operator=(const PBConstraint&) = default;
    virtual ~PBConstraint() = default;

    int64_t upper_bound = 0;
    int64_t lower_bound = 0;
    std::vector<WeightedLit> terms;
    Comparator relation = LEQ;
    std::vector<int32_t> condition_literals;

    virtual void printGeq(bool is_error) const;
    virtual void print(bool is_error) const;
    virtual void printNoNL(bool is_error) const;

    int32_t getN() const { return static_cast<int32_t>(terms.size()); }
    const std::vector<WeightedLit>& getWeightedLiterals() const { return terms; }
    std::vector<WeightedLit>& weightedLiterals() { return terms; }
    int64_t getLeq() const { return upper_bound; }
    void setLeq(int64_t v) { upper_bound = v; }
    int64_t getGeq() const { return lower_bound; }
    void setGeq(int64_t v) { lower_bound = v; }
    Comparator getComparator() const { return relation; }
    void setComparator(Comparator c) { relation = c; }
    int64_t getMaxSum() const;
    int64_t getMinSum() const;

    void addConditional(int32_t lit) { condition_literals.push_back(lit); }
    void addConditionals(std::vector<int32_t> lits);
    void clearConditionals() { condition_literals.clear(); }
    const std::vector<int32_t>& getConditionals() const { return condition_literals; }

    PBConstraint getGeqConstraint() const;
    PBConstraint getLeqConstraint() const;

    void to_string(std::string& dest) const;
    void to_string2(std::string& dest) const;

protected:
    std::string text(bool with_conditionals) const;
};

}  // namespace PBL

enum PBTYPE : int32_t { DONTCARE = 0, AMO = 1, AMK = 2, PB = 3 };

// The normalised constraint every encoder takes; the pre-encoder guarantees its form
// (positive weights not above the upper bound, merged variables, heaviest term first).
class SimplePBConstraint : public PBL::PBConstraint {
public:
    SimplePBConstraint() = default;
    SimplePBConstraint(int64_t largest_sum, int64_t largest_weight, PBTYPE type,
                       const std::vector<PBL::WeightedLit>& lits, PBL::Comparator relation, int64_t upper,
                       int64_t lower);
    SimplePBConstraint(int64_t largest_sum, int64_t largest_weight, PBTYPE type,
                       const std::vector<PBL::WeightedLit>& lits, PBL::Comparator relation, int64_t bound);
    SimplePBConstraint(const SimplePBConstraint&) = default;
    SimplePBConstraint& operator=(const SimplePBConstraint&) = default;

    PBTYPE constraint_type = DONTCARE;
    int64_t largest_sum = 0;
    int64_t largest_weight = 0;

    PBTYPE getType() const { return constraint_type; }
    int64_t getMaxSum() const { return largest_sum; }
    int64_t getMaxWeight() const { return largest_weight; }

    void print(bool is_error) const override;
    void printNoNL(bool is_error) const override;
    void to_string(std::string& dest) const;
};
