// Argument sets: transient collectors that simplify the arguments of an n-ary operator one by one
// (constants folded, Logical/Illogical propagated, identities dropped, dominators and complementary
// literal pairs detected, nested operators of the same kind flattened) and build the result.
// Each set lives inside one _simplify call: constructed over the arguments, reduced once, dropped.
// Duplicate and complement searches scan the collected arguments from the front; a set of many
// arguments counts the nodes it holds, so a node it does not hold is known without a scan and n
// literal arguments cost O(n) where a complement or duplicate is rare.
#pragma once

#include <unordered_map>

#include "bxpr/expr.h"

namespace bxpr {

class ArgSet {
public:
    virtual expr_t reduce() const = 0;
    virtual void insert(const expr_t& x) = 0;
    virtual expr_t to_op() const = 0;

protected:
    ArgSet() = default;
    ~ArgSet() = default;
    // Index of the node in args (the first from the front), or -1.
    long find(const BaseExpr* node) const;
    // Whether x is a literal whose inversion is already collected (its index, or -1).
    long find_complement(const expr_t& x) const;
    // Simplifies (unless the list is already simplified) and inserts each element; called by the
    // concrete constructors.
    void insert_all(const expr_vec& list, bool simplified);
    // The Logical/Illogical transitions shared by the Xor and Equal sets (0 collecting, 1 Logical
    // seen, 2 Illogical seen); true when x needs no further handling.
    static bool unknown_step(int32_t& state, BaseExpr::Kind k);
    // The changes of args: they keep the counts of the nodes held.
    void append(const expr_t& x);
    void erase_at(long i);
    void clear_args();

    expr_vec args;

private:
    // Below this many arguments a scan costs less than the counts.
    static constexpr size_t c_counted_from = 32;
    // How many times each node stands in args, once args reached c_counted_from (empty before).
    std::unordered_map<const BaseExpr*, uint32_t> held_;
};

class LatticeArgSet : public ArgSet {
public:
    // States: 0 empty, 1 collecting, 2 Logical seen, 3 dominated, 4 Illogical seen.
    LatticeArgSet(const expr_vec& list, BaseExpr::Kind kind, const expr_t& identity, const expr_t& dominator,
                  bool simplified);
    expr_t reduce() const override;
    void insert(const expr_t& x) override;

protected:
    ~LatticeArgSet() = default;

    int32_t state = 0;
    BaseExpr::Kind op_kind;
    expr_t identity;
    expr_t dominator;
};

class OrArgSet : public LatticeArgSet {
public:
    explicit OrArgSet(const expr_vec& list, bool simplified = false);
    expr_t to_op() const override;
};

class AndArgSet : public LatticeArgSet {
public:
    explicit AndArgSet(const expr_vec& list, bool simplified = false);
    expr_t to_op() const override;
};

class XorArgSet : public ArgSet {
public:
    // States: 0 collecting, 1 Logical seen, 2 Illogical seen. parity false: the result is inverted.
    explicit XorArgSet(const expr_vec& list, bool simplified = false);
    expr_t reduce() const override;
    void insert(const expr_t& x) override;
    expr_t to_op() const override;

private:
    int32_t state = 0;
    bool parity = true;
};

class EqArgSet : public ArgSet {
public:
    // States: 0 collecting, 1 Logical seen, 2 Illogical seen.
    explicit EqArgSet(const expr_vec& list, bool simplified = false);
    expr_t reduce() const override;
    void insert(const expr_t& x) override;
    expr_t to_op() const override;

private:
    int32_t state = 0;
    bool has_zero = false;
    bool has_one = false;
};

}  // namespace bxpr
