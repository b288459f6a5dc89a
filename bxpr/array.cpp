/*
 * Implements bit-vector operations over expression handles, with index 0 as the least significant
 * position. Operations that return an array collect handles into a fresh expr_vec and pass it to
 * make, so the source stays unchanged and untouched elements are shared, not cloned. Per-element
 * transforms run through each and two-array operators through elementwise, while the named methods
 * forward to the free operators. Lengths that could overflow are checked before memory is
 * reserved. The last two functions let a single expression start an array by wrapping it in a
 * one-element one.
 */
#include "bxpr/array.h"

#include "bxpr/builders.h"
#include "bxpr/points.h"

#include <algorithm>

#include <stdexcept>

namespace bxpr {

namespace {

const char* const too_long = "cannot create std::vector larger than max_size()";

// A vector of handles reserved for n elements, or the standard length error.
expr_vec sized(size_t n)
{
    expr_vec v;
    if (n > v.max_size())
        throw std::length_error(too_long);
    v.reserve(n);
    return v;
}

size_t checked_sum(size_t a, size_t b)
{
    // Comparing against the remaining room avoids computing a + b, which could wrap around. The
    // subtraction cannot wrap because callers pass an existing vector's size as a.
    if (b > expr_vec().max_size() - a)
        throw std::length_error(too_long);
    return a + b;
}

array_ptr make(expr_vec&& v) { return std::make_unique<Array>(v); }

template <class F>
array_ptr each(const Array& a, F f)
{
    expr_vec v = sized(a.size());
    // need rejects an empty handle before f dereferences it.
    for (const expr_t& e : a)
        v.push_back(f(need(e)));
    return make(std::move(v));
}

array_ptr elementwise(const Array& a, const Array& b, expr_t (*op)(const expr_t&, const expr_t&))
{
    // On equal lengths a is chosen and the copied tail is empty. With lengths 4 and 2, op combines
    // indices 0 and 1, and elements 2 and 3 of the longer array are appended as they are. Operands
    // stay in a, b order whichever is longer.
    const Array& longer = a.size() >= b.size() ? a : b;
    const size_t common = std::min(a.size(), b.size());
    expr_vec v = sized(longer.size());
    auto ia = a.begin(), ib = b.begin();
    for (size_t i = 0; i < common; ++i, ++ia, ++ib)
        v.push_back(op(*ia, *ib));
    v.insert(v.end(), longer.begin() + common, longer.end());
    return make(std::move(v));
}

expr_t op_or(const expr_t& a, const expr_t& b) { return a | b; }
expr_t op_and(const expr_t& a, const expr_t& b) { return a & b; }
expr_t op_xor(const expr_t& a, const expr_t& b) { return a ^ b; }

}  // namespace

Array::Array(const expr_vec& v) : items(v) {}
Array::Array(std::initializer_list<expr_t> v) : items(v) {}

size_t Array::key_to_index(int key) const
{
    // Signed 64-bit arithmetic lets a negative key be added to the length without wrapping. For n
    // = 4, key -1 gives 3 and -4 gives 0, while -5 and 4 both fall outside and give 0. An empty
    // array also yields 0, so element access must test for emptiness first.
    const long long n = static_cast<long long>(items.size());
    long long k = key;
    if (k < 0)
        k += n;
    return (k < 0 || k >= n) ? 0 : static_cast<size_t>(k);
}

const expr_t& Array::get_item(int key) const
{
    if (items.empty())
        throw std::out_of_range("bxpr array is empty");
    return items[key_to_index(key)];
}

expr_t& Array::operator[](int key)
{
    if (items.empty())
        throw std::out_of_range("bxpr array is empty");
    return items[key_to_index(key)];
}

// Inherits the key mapping: with four elements, key 7 replaces element 0 instead of failing.
void Array::set_item(int key, const expr_t& f) { (*this)[key] = f; }

expr_vec Array::get_slice(int start, int stop) const
{
    // The stop key is mapped like an element key, so a stop equal to the length becomes 0. For
    // four elements, (1, -1) yields elements 1 and 2, (0, 4) yields nothing and (1, 4) throws,
    // since stop maps before start.
    const size_t i = key_to_index(start), j = key_to_index(stop);
    if (j < i)
        throw std::length_error(too_long);
    return expr_vec(items.begin() + i, items.begin() + j);
}

// The reductions inherit the builders' folding: an empty array gives the operator's identity and a
// single element is returned itself. The negated forms invert that result.
expr_t Array::or_reduce() const { return or_(items); }
expr_t Array::and_reduce() const { return and_(items); }
expr_t Array::xor_reduce() const { return xor_(items); }
expr_t Array::nor_reduce() const { return ~or_(items); }
expr_t Array::nand_reduce() const { return ~and_(items); }
expr_t Array::xnor_reduce() const { return ~xor_(items); }

std::string Array::to_string() const
{
    std::string s = "(";
    for (const expr_t& e : items) {
        need(e)->to_string(s);
        s += ", ";
    }
    s += ')';
    return s;
}

array_ptr Array::invert() const { return ~*this; }
array_ptr Array::plus(const Array& other) const { return *this + other; }
array_ptr Array::mul(unsigned long k) const { return *this * k; }
array_ptr Array::or_p(const Array& other) const { return *this | other; }
array_ptr Array::and_p(const Array& other) const { return *this & other; }
array_ptr Array::xor_p(const Array& other) const { return *this ^ other; }

array_ptr Array::simplify() const
{
    return each(*this, [](const expr_t& e) { return e->simplify(); });
}

array_ptr Array::compose(const subst_t& m) const
{
    return each(*this, [&m](const expr_t& e) { return e->compose(m); });
}

array_ptr Array::restrict_(const point_t& p) const
{
    return each(*this, [&p](const expr_t& e) { return e->restrict_(p); });
}

array_ptr Array::restrict2(const std::vector<var_t>& vars, const std::vector<std::shared_ptr<const Constant>>& consts) const
{
    // Pairs the lists by position through make_point, which ignores the surplus of the longer
    // list.
    return restrict_(make_point(vars, consts));
}

array_ptr Array::zext(unsigned long k) const
{
    expr_vec v = sized(checked_sum(items.size(), k));
    v.insert(v.end(), items.begin(), items.end());
    // Appending at the end extends the most significant side, so existing indices keep their
    // meaning.
    v.insert(v.end(), k, zero());
    return make(std::move(v));
}

array_ptr Array::sext(unsigned long k) const
{
    // Handled before the emptiness test, so extending an empty array by zero succeeds; any larger
    // k needs a last element to repeat.
    if (k == 0)
        return make(expr_vec(items));
    if (items.empty())
        throw std::length_error("bxpr array: sign extension of an empty array");
    expr_vec v = sized(checked_sum(items.size(), k));
    v.insert(v.end(), items.begin(), items.end());
    v.insert(v.end(), k, items.back());
    return make(std::move(v));
}

array_pair Array::lsh(const Array& x) const
{
    const size_t n = items.size(), m = x.size();
    // Also protects n - m below, which is unsigned and would wrap.
    if (m > n)
        throw std::length_error("bxpr array: shift fill is longer than the array");
    expr_vec shifted(x.begin(), x.end());
    // For items a0..a3 and a fill of x0, the shifted array is x0, a0, a1, a2 and the shifted-out
    // part is a3.
    shifted.insert(shifted.end(), items.begin(), items.begin() + (n - m));
    return {make(std::move(shifted)), make(expr_vec(items.begin() + (n - m), items.end()))};
}

array_pair Array::rsh(const Array& x) const
{
    const size_t n = items.size(), m = x.size();
    if (m > n)
        throw std::length_error("bxpr array: shift fill is longer than the array");
    // For items a0..a3 and a fill of x0, the shifted array is a1, a2, a3, x0 and a0 is shifted
    // out.
    expr_vec shifted(items.begin() + m, items.end());
    shifted.insert(shifted.end(), x.begin(), x.end());
    return {make(expr_vec(items.begin(), items.begin() + m)), make(std::move(shifted))};
}

array_pair Array::arsh(unsigned long k) const
{
    const size_t n = items.size();
    if (k > n)
        throw std::length_error("bxpr array: shift amount is larger than the array");
    expr_vec shifted(items.begin() + k, items.end());
    // back() needs a non-empty array. A positive k that passed the check above guarantees one,
    // while k = 0 may come with an empty array.
    if (k > 0)
        shifted.insert(shifted.end(), k, items.back());
    return {make(expr_vec(items.begin(), items.begin() + k)), make(std::move(shifted))};
}

array_ptr operator~(const Array& a)
{
    return each(a, [](const expr_t& e) { return e->invert(); });
}

array_ptr operator+(const Array& a, const Array& b)
{
    expr_vec v = sized(checked_sum(a.size(), b.size()));
    v.insert(v.end(), a.begin(), a.end());
    v.insert(v.end(), b.begin(), b.end());
    return make(std::move(v));
}

array_ptr operator*(const Array& a, unsigned long k)
{
    // Dividing the limit tests the product without overflowing it, and the size test avoids
    // dividing by zero.
    if (a.size() != 0 && k > expr_vec().max_size() / a.size())
        throw std::length_error(too_long);
    expr_vec v = sized(a.size() * k);
    for (unsigned long i = 0; i < k; ++i)
        v.insert(v.end(), a.begin(), a.end());
    return make(std::move(v));
}

array_ptr operator*(unsigned long k, const Array& a) { return a * k; }
array_ptr operator|(const Array& a, const Array& b) { return elementwise(a, b, op_or); }
array_ptr operator&(const Array& a, const Array& b) { return elementwise(a, b, op_and); }
array_ptr operator^(const Array& a, const Array& b) { return elementwise(a, b, op_xor); }

std::unique_ptr<Array> BaseExpr::add_p(const expr_t& other) const
{
    // Braces select the initializer-list constructor, so each operand becomes a one-element array.
    // This expression lands at index 0 and other at index 1.
    return Array{shared_from_this()} + Array{other};
}

std::unique_ptr<Array> BaseExpr::mul_p(unsigned long n) const { return Array{shared_from_this()} * n; }

}  // namespace bxpr
