// Argument sets: transient collectors that simplify the arguments of an n-ary operator one by one
// (constants folded, Logical/Illogical propagated, identities dropped, dominators and complementary
// literal pairs detected, nested operators of the same kind flattened) and build the result.
// Each set lives inside one _simplify call: constructed over the arguments, reduced once, dropped.
// Duplicate and complement searches are linear scans, so n literal arguments cost O(n^2).
#pragma once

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
    // Index of the node in args, or -1.
    long find(const BaseExpr* node) const;
    // Whether x is a literal whose inversion is already collected (its index, or -1).
    long find_complement(const expr_t& x) const;
    // Simplifies (unless the list is already simplified) and inserts each element; called by the
    // concrete constructors.
    void insert_all(const expr_vec& list, bool simplified);
    // The Logical/Illogical transitions shared by the Xor and Equal sets (0 collecting, 1 Logical
    // seen, 2 Illogical seen); true when x needs no further handling.
    static bool unknown_step(int32_t& state, BaseExpr::Kind k);

    expr_vec args;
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
