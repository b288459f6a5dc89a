// A fixed-size vector of expressions used as a bit vector, index 0 the least significant position.
// Keys may count from the end (-1 is the last element); any key outside the array selects index 0,
// so slicing is not Python slicing. Copies share the element nodes. Results are new arrays owned by
// the caller; only set_item and the modifiable operator[] change an array.
// Errors: element access on an empty array throws std::out_of_range; a fill longer than the array,
// an arithmetic shift beyond the length, sext of an empty array by k > 0, a slice whose stop comes
// before its start, or a result beyond the largest vector throws std::length_error.
#pragma once

#include "bxpr/expr.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bxpr {

class Array;
using array_ptr = std::unique_ptr<Array>;
using array_pair = std::pair<array_ptr, array_ptr>;

class Array {
public:
    Array() = default;
    explicit Array(const expr_vec& items);
    Array(std::initializer_list<expr_t> items);

    unsigned long size() const { return items.size(); }
    expr_vec::const_iterator begin() const { return items.begin(); }
    expr_vec::const_iterator end() const { return items.end(); }

    size_t key_to_index(int key) const;
    const expr_t& get_item(int key) const;
    const expr_t& operator[](int key) const { return get_item(key); }
    expr_t& operator[](int key);
    void set_item(int key, const expr_t& f);
    // Elements key_to_index(start) .. key_to_index(stop) - 1.
    expr_vec get_slice(int start, int stop) const;

    // Or, And, Xor of the elements (not simplified) and their inversions.
    expr_t or_reduce() const;
    expr_t and_reduce() const;
    expr_t xor_reduce() const;
    expr_t nor_reduce() const;
    expr_t nand_reduce() const;
    expr_t xnor_reduce() const;

    // "(" then every element's text followed by ", ", then ")".
    std::string to_string() const;
    // Same length and every element equivalent to the other's element at the same index.
    bool equiv(const Array& other) const;

    array_ptr invert() const;
    array_ptr plus(const Array& other) const;
    array_ptr mul(unsigned long k) const;
    array_ptr simplify() const;
    array_ptr compose(const subst_t& m) const;
    array_ptr restrict_(const point_t& p) const;
    array_ptr restrict2(const std::vector<var_t>& vars, const std::vector<std::shared_ptr<const Constant>>& consts) const;
    array_ptr zext(unsigned long k) const;
    array_ptr sext(unsigned long k) const;
    // (shifted, shifted out): x fills the low end.
    array_pair lsh(const Array& x) const;
    // (shifted out, shifted): x fills the high end.
    array_pair rsh(const Array& x) const;
    // (shifted out, shifted): k copies of the last element fill the high end.
    array_pair arsh(unsigned long k) const;
    // Element-wise over the common length; the longer array's remaining elements follow unchanged.
    array_ptr or_p(const Array& other) const;
    array_ptr and_p(const Array& other) const;
    array_ptr xor_p(const Array& other) const;

private:
    expr_vec items;
};

array_ptr operator~(const Array& a);
array_ptr operator+(const Array& a, const Array& b);
array_ptr operator*(const Array& a, unsigned long k);
array_ptr operator*(unsigned long k, const Array& a);
array_ptr operator|(const Array& a, const Array& b);
array_ptr operator&(const Array& a, const Array& b);
array_ptr operator^(const Array& a, const Array& b);

}  // namespace bxpr
