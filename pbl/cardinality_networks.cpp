/*
 * Builds sorting and merging networks that turn literals into a unary count, cut at the number of
 * outputs the caller needs. sort and merge handle the trivial sizes themselves and otherwise pick
 * the cheapest of several constructions, which call back into sort and merge on smaller inputs.
 * The prices come from the value functions, some closed formulas, others obtained by the count
 * functions, which walk the same recursion without adding clauses. Costs, counts and splits are
 * cached in tables shared by the whole process, guarded by one recursive lock. Any change to a
 * construction or a choice must be repeated in its counting twin.
 */
#include "pbl/cardinality_networks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <mutex>
#include <tuple>

#include "pbl/clause_database.h"

namespace PBL::Sorting {

namespace {

// Hash of a tuple of ints, for the cost tables.
struct ints_hash {
    template <class... T> size_t operator()(const std::tuple<T...>& t) const {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        // The ints are mixed in one after another, so their order matters. The closing shift folds
        // high bits into the low ones, which after a multiplication depend on the low input bits
        // alone.
        std::apply([&](auto... v) { ((h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull), ...); }, t);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};
template <class K, class V> using table = std::unordered_map<K, V, ints_hash>;

// One recursive lock around every top-level call: the cost counts re-enter the cost tables.
std::recursive_mutex& network_lock() {
    static std::recursive_mutex m;
    return m;
}
// The key holds the sizes but no direction, so the direction of the first request fixes the cost
// for later ones. The tables have no lock of their own: whoever reaches them must already hold
// network_lock.
table<std::tuple<int32_t, int32_t>, int64_t>& sorter_values() {
    static table<std::tuple<int32_t, int32_t>, int64_t> m;
    return m;
}
table<std::tuple<int32_t, int32_t, int32_t>, int64_t>& sorter_l_values() {
    static table<std::tuple<int32_t, int32_t, int32_t>, int64_t> m;
    return m;
}
table<std::tuple<int32_t, int32_t, int32_t>, int64_t>& merger_values() {
    static table<std::tuple<int32_t, int32_t, int32_t>, int64_t> m;
    return m;
}

// Upward clauses make true inputs force outputs, which an upper bound needs; downward clauses make
// true outputs force inputs, which a lower bound needs. BOTH satisfies both tests.
bool up(Impl_Dir d) { return d != Impl_Dir::OUTPUT_TO_INPUT; }
bool down(Impl_Dir d) { return d != Impl_Dir::INPUT_TO_OUTPUT; }

void add(ClauseDatabase& db, std::initializer_list<int32_t> lits) {
    db.clause_buffer.assign(lits.begin(), lits.end());
    db.add_clause(db.clause_buffer);
    db.clause_buffer.clear();
}

// 32-bit two's-complement products and sums, wrapping like the cost formulas require.
int32_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
int32_t mul32(int32_t a, int32_t b) {
    // Multiplying as unsigned makes an overflow wrap; in signed arithmetic it would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// The costs of the recursive constructions are counted without building them: a network's shape
// depends only on the input sizes, so each count follows the choices sort and merge make (over the
// same cached costs) and adds up the clauses those constructions would add. Counts are kept per
// shape and direction; a shape's count never changes once made, as the costs its choices read are
// fixed from their first use.
struct shape_count {
    int64_t clauses = 0;
    // Needed besides the clauses because the output counts of two sorted halves are the input
    // sizes of the merge that follows.
    int outputs = 0;
};

using count_key = std::tuple<int32_t, int32_t, int32_t, int32_t>;
table<count_key, shape_count>& sort_counts() {
    static table<count_key, shape_count> m;
    return m;
}
table<count_key, shape_count>& merge_counts() {
    static table<count_key, shape_count> m;
    return m;
}

int64_t comparator_clauses(Impl_Dir dir) { return (up(dir) ? 3 : 0) + (down(dir) ? 3 : 0); }
// Clauses of one output over two inputs (the cut comparator).
int64_t half_comparator_clauses(Impl_Dir dir) { return (up(dir) ? 2 : 0) + (down(dir) ? 1 : 0); }

// Declared ahead because sorting counts and merging counts are reached from helpers defined before
// them.
shape_count count_sort(int k, int n, Impl_Dir dir);
shape_count count_merge(int k, int sa, int sb, Impl_Dir dir);

table<std::tuple<int32_t, int32_t>, int32_t>& split_values() {
    static table<std::tuple<int32_t, int32_t>, int32_t> m;
    return m;
}

// Where the recursive sorter splits n inputs: up to 100 inputs the cheapest split, else the middle.
// The search reads the split costs of (m, n), which are fixed once it has run (it fills every one of
// them), so its answer is kept per (m, n).
int best_split(int m, int n, Impl_Dir dir) {
    int l = n / 2;
    if (n <= 100) {
        // Pricing a split re-enters the tables and takes this lock again on the same thread, which
        // is why the mutex must be recursive. The recursion ends because both parts of a split are
        // smaller than n.
        std::lock_guard<std::recursive_mutex> lock(network_lock());
        const auto key = std::make_tuple(m, n);
        if (auto it = split_values().find(key); it != split_values().end()) return it->second;
        l = 1;
        int64_t best = recursive_sorter_value(m, n, 1, dir);
        for (int cand = 2; cand < n; ++cand) {
            const int64_t v = recursive_sorter_value(m, n, cand, dir);
            // The strict comparison keeps the smallest split among equally cheap ones.
            if (v < best) {
                best = v;
                l = cand;
            }
        }
        split_values()[key] = l;
    }
    return l;
}

shape_count count_direct_sorter(int m, int n) {
    // One clause per non-empty subset of at most m inputs.
    int64_t clauses = 0, binomial = 1;
    for (int j = 1; j <= std::min(m, n); ++j) {
        // Multiplying before dividing keeps the division exact, since the running value is a
        // binomial coefficient at each step. For m = 2 and n = 3 it takes the values 3 and 3, so 6
        // clauses.
        binomial = binomial * (n - j + 1) / j;
        clauses += binomial;
    }
    return {clauses, m};
}

shape_count count_counter_sorter(int k, int n, Impl_Dir dir) {
    int64_t clauses = 0;
    if (up(dir)) {
        // The first column has n clauses from the inputs and n - 1 that carry the count on; column
        // j has n - j rows of the same pattern. For n = 4 and k = 2 that is 7 + 5 = 12.
        clauses = 2 * static_cast<int64_t>(n) - 1;
        for (int j = 1; j < k; ++j) clauses += 2 * static_cast<int64_t>(n - j) - 1;
    }
    return {clauses, k};
}

shape_count count_recursive_sorter_at(int m, int l, int n, Impl_Dir dir) {
    const shape_count a = count_sort(m, l, dir);
    const shape_count b = count_sort(m, n - l, dir);
    const shape_count merged = count_merge(m, a.outputs, b.outputs, dir);
    return {a.clauses + b.clauses + merged.clauses, merged.outputs};
}

shape_count count_recursive_sorter(int m, int n, Impl_Dir dir) {
    return count_recursive_sorter_at(m, best_split(m, n, dir), n, dir);
}

shape_count count_sort_uncached(int k, int n, Impl_Dir dir) {
    if (k <= 0 || n == 0) return {};
    if (n == 1) return {0, 1};
    const int m = std::min(k, n);
    if (n == 2) return m == 2 ? shape_count{comparator_clauses(dir), 2} : shape_count{half_comparator_clauses(dir), 1};
    // Mirrors sort test by test. The direct and counter sorters offer no downward clauses, so any
    // direction that needs them is left to the recursive sorter.
    if (dir != Impl_Dir::INPUT_TO_OUTPUT) return count_recursive_sorter(m, n, dir);
    const int64_t C = counter_sorter_value(m, n, dir);
    const int64_t D = direct_sorter_value(m, n, dir);
    const int64_t R = recursive_sorter_value(m, n, dir);
    // Counter and direct sorters win only when strictly cheaper than both rivals; on a tie the
    // recursive sorter is used. sort has to break ties the same way.
    if (C < std::min(R, D)) return count_counter_sorter(m, n, dir);
    if (D < std::min(R, C)) return count_direct_sorter(m, n);
    return count_recursive_sorter(m, n, dir);
}

shape_count count_sort(int k, int n, Impl_Dir dir) {
    const count_key key{k, n, 0, static_cast<int32_t>(dir)};
    auto it = sort_counts().find(key);
    if (it != sort_counts().end()) return it->second;
    const shape_count c = count_sort_uncached(k, n, dir);
    // The count just made may have added entries to this table and rehashed it, so the slot is
    // looked up again instead of reusing the iterator.
    sort_counts()[key] = c;
    return c;
}

shape_count count_direct_merger(int m, int sa, int sb) {
    int64_t clauses = std::min(m, sa) + std::min(m, sb);
    // For input i of the first list this counts the partners j with j < sb and i + j + 1 < m. With
    // m = 3 and sa = sb = 2 the pairs give 2 + 1, and the single inputs 2 + 2, so 7 clauses.
    for (int i = 0; i < sa; ++i) clauses += std::max(0, std::min(sb, m - 1 - i));
    return {clauses, m};
}

shape_count count_recursive_merger(int c, int sa, int sb, Impl_Dir dir) {
    sa = std::min(sa, c);
    sb = std::min(sb, c);
    if (c == 1) return {half_comparator_clauses(dir), 1};
    if (sa == 1 && sb == 1) return {comparator_clauses(dir), 2};
    // Upward with c = 4 and sa = sb = 2, both sub-merges are single comparators of 3 clauses and 2
    // outputs. One more comparator joins them and the last even output passes through, which makes
    // 9 clauses and 4 outputs.
    const shape_count odd = count_merge(c / 2 + 1, (sa + 1) / 2, (sb + 1) / 2, dir);
    const shape_count even = count_merge(c / 2, sa / 2, sb / 2, dir);
    // The first odd output, then one comparator per further (odd, even) pair while two more outputs fit,
    // a cut comparator for a last single output, or the longer list's last output when a list runs out.
    const int pairs = std::min(odd.outputs - 1, even.outputs);
    const int full = std::min(pairs, (c - 1) / 2);
    shape_count r{odd.clauses + even.clauses + full * comparator_clauses(dir), 1 + 2 * full};
    if (r.outputs == c) return r;
    if (full < pairs) {
        r.clauses += half_comparator_clauses(dir);
        r.outputs += 1;
    } else if (pairs + 1 < odd.outputs || pairs < even.outputs) {
        r.outputs += 1;
    }
    return r;
}

shape_count count_merge_uncached(int k, int sa, int sb, Impl_Dir dir) {
    if (k <= 0) return {};
    if (sa == 0) return {0, sb};
    if (sb == 0) return {0, sa};
    // The cap must come before the prices are compared, because they are computed and cached for
    // the capped k, just as in merge.
    k = std::min(k, sa + sb);
    if (dir != Impl_Dir::INPUT_TO_OUTPUT) return count_recursive_merger(k, sa, sb, dir);
    if (direct_merger_value(k, sa, sb, dir) < recursive_merger_value(k, sa, sb, dir))
        return count_direct_merger(k, sa, sb);
    return count_recursive_merger(k, sa, sb, dir);
}

shape_count count_merge(int k, int sa, int sb, Impl_Dir dir) {
    const count_key key{k, sa, sb, static_cast<int32_t>(dir)};
    auto it = merge_counts().find(key);
    if (it != merge_counts().end()) return it->second;
    const shape_count c = count_merge_uncached(k, sa, sb, dir);
    merge_counts()[key] = c;
    return c;
}

}  // namespace

// Sorts two literals: y1 stands for at least one of them and y2 for both. The two directions are
// independent sets of three clauses, and comparator_clauses counts them.
void comparator(int32_t x1, int32_t x2, int32_t y1, int32_t y2, ClauseDatabase& db, Impl_Dir dir) {
    if (up(dir)) {
        add(db, {-x1, y1});
        add(db, {-x2, y1});
        add(db, {-x1, -x2, y2});
    }
    if (down(dir)) {
        add(db, {-y1, x1, x2});
        add(db, {-y2, x1});
        add(db, {-y2, x2});
    }
}

// Gives out min(k, n) outputs, output i standing for at least i + 1 true inputs. out is cleared
// before x is read, so the two must not be the same vector.
void sort(int k, const std::vector<int32_t>& x, ClauseDatabase& db, AuxVarManager& aux, std::vector<int32_t>& out,
          Impl_Dir dir) {
    std::lock_guard<std::recursive_mutex> lock(network_lock());
    const int n = static_cast<int>(x.size());
    out.clear();
    if (k <= 0 || n == 0) return;
    if (n == 1) {
        // A single literal is its own count, so the output is the input itself and may not be
        // treated as a fresh variable.
        out.push_back(x[0]);
        return;
    }
    const int m = std::min(k, n);
    if (n == 2) {
        const int32_t y1 = aux.getVariable();
        if (m == 2) {
            const int32_t y2 = aux.getVariable();
            comparator(x[0], x[1], y1, y2, db, dir);
            out = {y1, y2};
        } else {
            // With one output wanted, a plain OR of the two inputs replaces the comparator and
            // saves the second variable.
            if (up(dir)) {
                add(db, {-x[0], y1});
                add(db, {-x[1], y1});
            }
            if (down(dir)) add(db, {-y1, x[0], x[1]});
            out = {y1};
        }
        return;
    }
    if (dir != Impl_Dir::INPUT_TO_OUTPUT) {
        recursive_sorter(m, x, db, aux, out, dir);
        return;
    }
    // The three prices are used only for upward sorting, where all three constructions are valid.
    const int64_t C = counter_sorter_value(m, n, dir);
    const int64_t D = direct_sorter_value(m, n, dir);
    const int64_t R = recursive_sorter_value(m, n, dir);
    if (C < std::min(R, D))
        counter_sorter(m, x, db, aux, out, dir);
    else if (D < std::min(R, C))
        direct_sorter(m, x, db, aux, out, dir);
    else
        recursive_sorter(m, x, db, aux, out, dir);
}

// Both lists must already be unary counts, with true literals first. If one is empty the other is
// handed back unchanged, even when it is longer than k. out must be a different vector from a and
// b, as it is cleared first.
void merge(int k, const std::vector<int32_t>& a, const std::vector<int32_t>& b, ClauseDatabase& db, AuxVarManager& aux,
           std::vector<int32_t>& out, Impl_Dir dir) {
    std::lock_guard<std::recursive_mutex> lock(network_lock());
    out.clear();
    if (k <= 0) return;
    if (a.empty()) {
        out = b;
        return;
    }
    if (b.empty()) {
        out = a;
        return;
    }
    const int sa = static_cast<int>(a.size()), sb = static_cast<int>(b.size());
    // There can be no more outputs than inputs. The cap also makes calls that differ only in an
    // excessive k share one cached price.
    k = std::min(k, sa + sb);
    if (dir != Impl_Dir::INPUT_TO_OUTPUT) {
        // The direct merger has upward clauses only, so it is considered just for that direction.
        recursive_merger(k, a, sa, b, sb, db, aux, out, dir);
    } else if (direct_merger_value(k, sa, sb, dir) < recursive_merger_value(k, sa, sb, dir)) {
        direct_merger(k, a, b, db, aux, out, dir);
    } else {
        recursive_merger(k, a, sa, b, sb, db, aux, out, dir);
    }
}

// One output per count: every subset of at most m inputs implies the output of its size.
void direct_sorter(int m, const std::vector<int32_t>& x, ClauseDatabase& db, AuxVarManager& aux,
                   std::vector<int32_t>& out, Impl_Dir) {
    const int n = static_cast<int>(x.size());
    out.clear();
    for (int i = 0; i < m; ++i) out.push_back(aux.getVariable());
    std::vector<int32_t>& clause = db.clause_buffer;
    // Bit i of mask stands for input i, so n must stay small enough for the 32-bit shift; sort
    // ensures this because direct_sorter_value prices more than 30 inputs at the maximum. For mask
    // = 5 and m >= 2 the clause is -x[0], -x[2], out[1].
    for (uint32_t mask = 1; mask < (1u << n); ++mask) {
        clause.clear();
        bool skip = false;
        for (int i = 0; i < n && !skip; ++i) {
            if (!((mask >> i) & 1u)) continue;
            clause.push_back(-x[static_cast<size_t>(i)]);
            skip = static_cast<int>(clause.size()) > m;
        }
        // Larger subsets need no clause, as any m of their inputs already force the last output.
        if (skip) continue;
        clause.push_back(out[clause.size() - 1]);
        db.add_clause(clause);
    }
    clause.clear();
}

// Sequential counter: s[i][j] means "at least j + 1 of the first i + 1 inputs".
void counter_sorter(int k, const std::vector<int32_t>& x, ClauseDatabase& db, AuxVarManager& aux,
                    std::vector<int32_t>& out, Impl_Dir dir) {
    const int n = static_cast<int>(x.size());
    // An entry s[i][j] exists only for i >= j, since i + 1 inputs cannot hold j + 1 true ones; the
    // others stay 0 and must never reach a clause. k may not exceed n, or such a 0 would end up in
    // out; sort passes the smaller of the two.
    std::vector<std::vector<int32_t>> s(static_cast<size_t>(n), std::vector<int32_t>(static_cast<size_t>(k), 0));
    for (int j = 0; j < std::min(k, n); ++j)
        for (int i = j; i < n; ++i) s[i][j] = aux.getVariable();
    if (up(dir)) {
        for (int i = 0; i < n; ++i) {
            // In the first column, an input sets its own row, and a row once set carries on to the
            // next.
            add(db, {-x[i], s[i][0]});
            if (i > 0) add(db, {-s[i - 1][0], s[i][0]});
        }
        for (int j = 1; j < k; ++j) {
            for (int i = j; i < n; ++i) {
                // Input i raises a count of j among the earlier inputs to j + 1.
                add(db, {-x[i], -s[i - 1][j - 1], s[i][j]});
                // At i = j the row above has no such entry, so the carrying clause starts one row
                // later.
                if (i > j) add(db, {-s[i - 1][j], s[i][j]});
            }
        }
    }
    // The last row has seen all the inputs, so it is the sorted result.
    out.assign(s[static_cast<size_t>(n - 1)].begin(), s[static_cast<size_t>(n - 1)].end());
}

void recursive_sorter(int m, const std::vector<int32_t>& x, ClauseDatabase& db, AuxVarManager& aux,
                      std::vector<int32_t>& out, Impl_Dir dir) {
    out.clear();
    // count_recursive_sorter asks the same best_split, which keeps the counted network equal in
    // shape to the one built here.
    recursive_sorter(m, best_split(m, static_cast<int>(x.size()), dir), x, db, aux, out, dir);
}

void recursive_sorter(int m, int l, const std::vector<int32_t>& x, ClauseDatabase& db, AuxVarManager& aux,
                      std::vector<int32_t>& out, Impl_Dir dir) {
    // l must lie between 1 and n - 1; an empty part would leave the other as large as before and
    // the recursion would not shrink.
    const std::vector<int32_t> a(x.begin(), x.begin() + l), b(x.begin() + l, x.end());
    std::vector<int32_t> sa, sb;
    sort(m, a, db, aux, sa, dir);
    sort(m, b, db, aux, sb, dir);
    merge(m, sa, sb, db, aux, out, dir);
}

void direct_merger(int m, const std::vector<int32_t>& a, const std::vector<int32_t>& b, ClauseDatabase& db,
                   AuxVarManager& aux, std::vector<int32_t>& out, Impl_Dir) {
    // Appends to out instead of clearing it; merge has emptied it beforehand. The pointer y is
    // taken after the last push_back, because growth could move the storage.
    const size_t first = out.size();
    for (int i = 0; i < m; ++i) out.push_back(aux.getVariable());
    const int32_t* y = out.data() + first;
    const int sa = static_cast<int>(a.size()), sb = static_cast<int>(b.size());
    for (int i = 0; i < std::min(m, sa); ++i) add(db, {-a[i], y[i]});
    for (int i = 0; i < std::min(m, sb); ++i) add(db, {-b[i], y[i]});
    for (int i = 0; i < sa; ++i)
        for (int j = 0; j < sb && i + j + 1 < m; ++j) add(db, {-a[i], -b[j], y[i + j + 1]});
}

// Odd-even merge cut at c outputs.
void recursive_merger(int c, const std::vector<int32_t>& a, int a_size, const std::vector<int32_t>& b, int b_size,
                      ClauseDatabase& db, AuxVarManager& aux, std::vector<int32_t>& out, Impl_Dir dir) {
    out.clear();
    // Literals past position c cannot influence the first c outputs, so both lists are shortened
    // first. Both must be non-empty here, as the short cases read a[0] and b[0]; merge has dealt
    // with empty lists.
    a_size = std::min(a_size, c);
    b_size = std::min(b_size, c);
    if (c == 1) {
        const int32_t y = aux.getVariable();
        if (up(dir)) {
            add(db, {-a[0], y});
            add(db, {-b[0], y});
        }
        if (down(dir)) add(db, {-y, a[0], b[0]});
        out.push_back(y);
        return;
    }
    if (a_size == 1 && b_size == 1) {
        const int32_t y1 = aux.getVariable();
        const int32_t y2 = aux.getVariable();
        comparator(a[0], b[0], y1, y2, db, dir);
        out = {y1, y2};
        return;
    }
    std::vector<int32_t> odd_a, odd_b, even_a, even_b;
    // Positions count from one in the names, so index 0 goes to the odd list. Each input list
    // gives its odd half as many true literals as its even half, or one more, so O leads E by zero
    // to two.
    for (int i = 0; i < a_size; ++i) (i % 2 == 0 ? odd_a : even_a).push_back(a[i]);
    for (int i = 0; i < b_size; ++i) (i % 2 == 0 ? odd_b : even_b).push_back(b[i]);
    std::vector<int32_t> O, E;
    merge(c / 2 + 1, odd_a, odd_b, db, aux, O, dir);
    merge(c / 2, even_a, even_b, db, aux, E, dir);
    // The first odd output already means that any input is true, so it passes through. Because O
    // leads E by at most two, comparing O[i] with E[i - 1] is enough to order the rest.
    out.push_back(O[0]);
    for (size_t i = 1, j = 0;; ++i, ++j) {
        if (i < O.size() && j < E.size()) {
            // out starts with one entry and grows by two, so an odd c is reached exactly, while an
            // even c stops one short and takes the single-output branch below. For c = 4 the sizes
            // go 1, 3, 4.
            if (static_cast<int>(out.size()) + 2 <= c) {
                const int32_t z0 = aux.getVariable();
                const int32_t z1 = aux.getVariable();
                comparator(O[i], E[j], z0, z1, db, dir);
                out.push_back(z0);
                out.push_back(z1);
                if (static_cast<int>(out.size()) == c) break;
            } else if (static_cast<int>(out.size()) + 1 == c) {
                const int32_t z = aux.getVariable();
                if (up(dir)) {
                    add(db, {-O[i], z});
                    add(db, {-E[j], z});
                }
                if (down(dir)) add(db, {-z, O[i], E[j]});
                out.push_back(z);
                break;
            }
        } else if (i >= O.size() && j >= E.size()) {
            break;
        } else if (i >= O.size()) {
            // The lengths of O and E are so close that at most one literal remains when either
            // runs out. It is already in order and is passed on without a new variable.
            out.push_back(E.back());
            break;
        } else {
            out.push_back(O.back());
            break;
        }
    }
}

int64_t value_function(int64_t clauses, int) { return clauses; }

int64_t direct_sorter_value(int, int n, Impl_Dir) {
    // The maximum price keeps this sorter from being chosen for inputs whose subsets the 32-bit
    // mask could not enumerate. Below that the price is that of all non-empty subsets, whatever m
    // is: n = 3 gives 7.
    if (n > 30) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(std::pow(2.0, n)) - 1;
}

int64_t counter_sorter_value(int m, int n, Impl_Dir) {
    // For m = 2 and n = 4 this is 8 + 5 * 1 - 1 * 0 = 13.
    const int32_t clauses = wrap(static_cast<int64_t>(2 * static_cast<int64_t>(n) - m + 2) +
                                 mul32(wrap(2 * static_cast<int64_t>(n) - 3), m - 1) - mul32(m - 1, m - 2));
    return value_function(clauses, 0);
}

int64_t direct_merger_value(int m, int a, int b, Impl_Dir) {
    // For m = 4 and a = b = 2 this is 16 - 6 - 1 - 1 = 8. The recursive merger costs 9 clauses
    // upward for the same sizes, so merge takes the direct one.
    const int32_t clauses = wrap(static_cast<int64_t>(mul32(m, wrap(static_cast<int64_t>(a) + b))) -
                                 wrap(static_cast<int64_t>(mul32(m, m)) - m) / 2 -
                                 wrap(static_cast<int64_t>(mul32(a, a)) - a) / 2 -
                                 wrap(static_cast<int64_t>(mul32(b, b)) - b) / 2);
    return value_function(clauses, 0);
}

int64_t recursive_sorter_value(int m, int n, Impl_Dir dir) {
    std::lock_guard<std::recursive_mutex> lock(network_lock());
    auto it = sorter_values().find(std::make_tuple(m, n));
    if (it != sorter_values().end()) return it->second;
    // Counting may come back here for smaller n and fill the same table, so the result is stored
    // by a new lookup afterwards.
    const int64_t v = value_function(count_recursive_sorter(m, n, dir).clauses, 0);
    sorter_values()[std::make_tuple(m, n)] = v;
    return v;
}

int64_t recursive_sorter_value(int m, int n, int l, Impl_Dir dir) {
    std::lock_guard<std::recursive_mutex> lock(network_lock());
    auto it = sorter_l_values().find(std::make_tuple(m, n, l));
    if (it != sorter_l_values().end()) return it->second;
    // Prices one given split; best_split calls this for each candidate, and its choice in turn
    // feeds the price without l.
    const int64_t v = value_function(count_recursive_sorter_at(m, l, n, dir).clauses, 0);
    sorter_l_values()[std::make_tuple(m, n, l)] = v;
    return v;
}

int64_t recursive_merger_value(int k, int a, int b, Impl_Dir dir) {
    std::lock_guard<std::recursive_mutex> lock(network_lock());
    auto it = merger_values().find(std::make_tuple(k, a, b));
    if (it != merger_values().end()) return it->second;
    // k must be positive and already capped, and a and b non-zero, as in merge. The sub-merges
    // have smaller lists, so the recursion ends.
    const int64_t v = value_function(count_recursive_merger(k, a, b, dir).clauses, 0);
    merger_values()[std::make_tuple(k, a, b)] = v;
    return v;
}

}  // namespace PBL::Sorting
