// Iterators over expressions and Boolean spaces. The constructor with arguments makes the begin
// iterator, already on its first value; the default constructor makes the end iterator. Each owns
// copies of its inputs, and each value stays valid until the iterator is advanced or destroyed.
// Orders: dfs_iter is a post-order walk (arguments in stored order, each distinct node once);
// the others walk the 2^n points of n coordinates with coordinate 0 varying fastest.
#pragma once

#include "bxpr/expr.h"

#include <map>
#include <vector>

namespace bxpr {

// Post-order walk with an explicit stack (no recursion, any depth).
class dfs_iter {
public:
    enum Color { WHITE = 0, GRAY = 1, BLACK = 2 };

    explicit dfs_iter(const expr_t& f);
    dfs_iter() = default;

    const expr_t& get_value() const { return current; }
    const expr_t& operator*() const { return current; }
    dfs_iter& next();
    dfs_iter& operator++() { return next(); }
    // Compares the current nodes: every ended walk equals the end iterator.
    bool operator==(const dfs_iter& other) const { return current == other.current; }
    bool operator!=(const dfs_iter& other) const { return !(*this == other); }

private:
    std::map<expr_t, Color> colors;
    std::vector<expr_t> stack;
    expr_t current;
};

// Binary counter over n bits plus the end flag (bit n).
class space_iter {
public:
    explicit space_iter(unsigned long n);
    space_iter();

    const std::vector<bool>& get_value() const { return counter; }
    const std::vector<bool>& operator*() const { return counter; }
    space_iter& next();
    space_iter& operator++() { return next(); }
    // True when an odd number of bits 0 .. n-1 are set.
    bool parity() const;
    // Compares only the end flags.
    bool operator==(const space_iter& other) const { return counter[n] == other.counter[other.n]; }
    bool operator!=(const space_iter& other) const { return !(*this == other); }

private:
    unsigned long n;
    std::vector<bool> counter;
};

// The points over a variable list as maps to the shared Zero and One; a variable listed twice takes
// the value of its first position.
class points_iter {
public:
    explicit points_iter(const std::vector<var_t>& vars);
    points_iter() = default;

    const point_t& get_value() const { return point; }
    const point_t& operator*() const { return point; }
    points_iter& next();
    points_iter& operator++() { return next(); }
    bool operator==(const points_iter& other) const { return space == other.space; }
    bool operator!=(const points_iter& other) const { return !(*this == other); }

private:
    void fill();

    space_iter space;
    std::vector<var_t> vars;
    point_t point;
};

// The minterm literal lists over a list: entry i as it is where bit i is set, inverted elsewhere.
class terms_iter {
public:
    explicit terms_iter(const std::vector<var_t>& vars);
    explicit terms_iter(const expr_vec& exprs);
    terms_iter() = default;

    const expr_vec& get_value() const { return term; }
    const expr_vec& operator*() const { return term; }
    terms_iter& next();
    terms_iter& operator++() { return next(); }
    bool operator==(const terms_iter& other) const { return space == other.space; }
    bool operator!=(const terms_iter& other) const { return !(*this == other); }

private:
    void fill();

    space_iter space;
    expr_vec lits;
    expr_vec term;
};

// The points of an expression's support, in the support's (node identity) order.
class domain_iter {
public:
    explicit domain_iter(const expr_t& f);
    domain_iter() = default;

    const point_t& get_value() const { return points.get_value(); }
    const point_t& operator*() const { return points.get_value(); }
    domain_iter& next();
    domain_iter& operator++() { return next(); }
    bool operator==(const domain_iter& other) const { return points == other.points; }
    bool operator!=(const domain_iter& other) const { return !(*this == other); }

private:
    var_set support;
    points_iter points;
};

// The cofactors of an expression over a variable list, in points_iter order (each restrict_ed).
class cf_iter {
public:
    cf_iter(const expr_t& f, const std::vector<var_t>& vars);
    cf_iter() = default;

    const expr_t& get_value() const { return cofactor; }
    const expr_t& operator*() const { return cofactor; }
    cf_iter& next();
    cf_iter& operator++() { return next(); }
    bool operator==(const cf_iter& other) const { return points == other.points; }
    bool operator!=(const cf_iter& other) const { return !(*this == other); }

private:
    expr_t f;
    points_iter points;
    expr_t cofactor;
};

}  // namespace bxpr
