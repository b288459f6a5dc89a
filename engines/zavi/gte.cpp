/*
 * Encodes a weighted sum of literals with an upper bound as a tree of partial sums. encode filters
 * and sorts the items, encodeLeq splits them in halves and combines the children's sums into
 * output literals, and the root's outputs land in outputMap, keyed by weight. Negating an output
 * forbids its sum, which is how encode sets the bound and how update and updateAssumps lower it
 * later. predict walks the same tree on weights alone to estimate the clause count without a
 * solver call for any clause. reset belongs before a new constraint, since encode adds to
 * outputMap and predict adds to predictedClauses without emptying them.
 */
#include "engines/zavi/gte.h"

#include <algorithm>

#include "core/static_string.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

namespace {
// Larger bounds are refused by encode, so rhs + 1 cannot wrap around there.
constexpr uint64_t c_max_rhs = 18446744073709551604ULL;
constexpr uint64_t c_all_ones = 18446744073709551615ULL;
constexpr uint64_t c_predict_weight_limit = 9223372036854775806ULL;
// Once the estimate would pass this cap it is set to the cap plus one, 3000000, the same value
// predict returns for a weight above its limit.
constexpr int32_t c_predict_cap = 2999999;

// min(a + b, k) without wrap-around.
uint64_t saturating_sum(uint64_t a, uint64_t b, uint64_t k) {
    const uint64_t s = a + b;
    // An unsigned sum that wrapped is smaller than either operand; the true sum then exceeds any
    // k. Otherwise the result is capped: 5 and 9 with k = 10 give 10.
    if (s < a) return k;
    return s < k ? s : k;
}

void log_overflow(const char* fn, int line, uint64_t rhs) {
    const int64_t shown = static_cast<int64_t>(rhs);
    // The run's one answer line comes with the search's answer.
    log_line(log_error, fn, line, [shown] { return zt::ssb("Overflow in the Encoding (%zd)", shown).c_str(); });
}

// Gives each half the bound it can really reach. Weights 2, 3, 4 with k = 6 split into {2} with
// bound 2 and {3, 4} with bound 6. From two items on, neither half is empty.
void split(const zt::zt_vector<wlitt>& in, uint64_t k, zt::zt_vector<wlitt>& left, zt::zt_vector<wlitt>& right,
           uint64_t& lk, uint64_t& rk) {
    const size_t half = in.size() / 2;
    left.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(half));
    right.assign(in.begin() + static_cast<std::ptrdiff_t>(half), in.end());
    uint64_t ls = 0, rs = 0;
    for (const wlitt& w : left) ls = saturating_sum(ls, w.weight, k);
    for (const wlitt& w : right) rs = saturating_sum(rs, w.weight, k);
    lk = std::min(k, ls);
    rk = std::min(k, rs);
}
} // namespace

void GTE::reset() {
    hasEncoding = false;
    current_rhs = 0;
    outputMap.clear();
    input_lits_.clear();
    input_coeffs_.clear();
    sorted_.clear();
    predictedClauses = 0;
    predictedVars = 0;
    heavy_units = 0;
    tree_lits = 0;
    tree_clauses = 0;
}

// One literal per distinct weight within a node: different subsets with the same capped sum share
// it, which keeps the tree small.
dade::Lit GTE::get_var(weight_map& out, uint64_t w) {
    const auto it = out.find(w);
    if (it != out.end()) return it->second;
    const dade::Lit l = getNewLit();
    out.emplace(w, l);
    ++tree_lits;
    return l;
}

dade::Lit GTE::get_var_predict(weight_map& out, uint64_t w) {
    const auto it = out.find(w);
    if (it != out.end()) return it->second;
    const dade::Lit l = dade::mkLit(predictedVars, false);
    ++predictedVars;
    out.emplace(w, l);
    return l;
}

// Fills out with capped sum to literal, where a literal is forced true if inputs reaching that sum
// are true. Clauses run only in this direction, which is enough for an upper bound. For a with
// weight 2, b with weight 3 and k = 5, a implies output 2, b implies output 3, and both together
// imply output 5.
bool GTE::encodeLeq(uint64_t k, const zt::zt_vector<wlitt>& in, weight_map& out) {
    if (in.empty() || k == 0) return false;
    if (in.size() == 1) {
        // A single item needs no new variable; its own literal is the output.
        out.emplace(in[0].weight, in[0].lit);
        return true;
    }
    zt::zt_vector<wlitt> left, right;
    uint64_t lk = 0, rk = 0;
    split(in, k, left, right, lk, rk);
    weight_map L, R;
    if (!encodeLeq(lk, left, L)) return false;
    if (!encodeLeq(rk, right, R)) return false;
    for (const auto& [w, l] : L) {
        const dade::Lit o = get_var(out, std::min(w, k));
        addBinaryClause(dade::neg(l), o);
        ++tree_clauses;
    }
    for (const auto& [w, l] : R) {
        const dade::Lit o = get_var(out, std::min(w, k));
        addBinaryClause(dade::neg(l), o);
        ++tree_clauses;
    }
    for (const auto& [lw, ll] : L) {
        for (const auto& [rw, rl] : R) {
            const dade::Lit o = get_var(out, saturating_sum(lw, rw, k));
            ++tree_clauses;
            // Once time is up every later clause is refused, so a binary clause refused above for
            // that reason is noticed here too.
            if (!addTernaryClause(dade::neg(ll), dade::neg(rl), o)) {
                log_text(log_warning, "encodeLeq", __LINE__, "Encoding <GTE.encodeLeq> finished due to timeout or error.");
                return false;
            }
        }
    }
    return true;
}

// The map gets the right weights, but its literals are only placeholders that share one variable.
bool GTE::predictEncodeLeq(uint64_t k, const zt::zt_vector<wlitt>& in, weight_map& out) {
    zt::zt_vector<uint64_t> keys;
    const bool ok = predict_keys(k, in, keys);
    for (const uint64_t w : keys) out.emplace(w, dade::mkLit(predictedVars, false));
    return ok;
}

// Computes the same output weights as encodeLeq on sorted lists. Children {2} and {3} count 1 + 1
// + 1 = 3 clauses and, with k = 5, yield the keys 2, 3, 5. False means that the cap was passed.
bool GTE::predict_keys(uint64_t k, const zt::zt_vector<wlitt>& in, zt::zt_vector<uint64_t>& keys) {
    keys.clear();
    if (predictedClauses > c_predict_cap) return false;
    if (in.empty() || k == 0) return true;
    if (in.size() == 1) {
        keys.push_back(in[0].weight);
        return true;
    }
    zt::zt_vector<wlitt> left, right;
    uint64_t lk = 0, rk = 0;
    split(in, k, left, right, lk, rk);
    zt::zt_vector<uint64_t> L, R;
    if (!predict_keys(lk, left, L)) return false;
    if (!predict_keys(rk, right, R)) return false;
    // One clause per child output and one per pair of them; the count stops just above the cap.
    const uint64_t clauses = L.size() + R.size() + static_cast<uint64_t>(L.size()) * R.size();
    // Tested in 64 bits before anything is added or reserved, so the 32-bit counter cannot
    // overflow and the key list never outgrows the cap.
    if (static_cast<uint64_t>(predictedClauses) + clauses > static_cast<uint64_t>(c_predict_cap)) {
        predictedClauses = c_predict_cap + 1;
        return false;
    }
    predictedClauses += static_cast<int32_t>(clauses);
    keys.reserve(L.size() + R.size() + L.size() * R.size());
    for (const uint64_t w : L) keys.push_back(std::min(w, k));
    for (const uint64_t w : R) keys.push_back(std::min(w, k));
    for (const uint64_t lw : L)
        for (const uint64_t rw : R) keys.push_back(saturating_sum(lw, rw, k));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    predictedVars += static_cast<int32_t>(keys.size());
    return true;
}

bool GTE::encode(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs, uint64_t rhs) {
    if (rhs > c_max_rhs) {
        log_overflow("encode", __LINE__, rhs);
        return false;
    }
    hasEncoding = false;
    // Copied first, because the caller's lists are emptied and refilled with the items that enter
    // the tree.
    input_lits_ = lits;
    input_coeffs_ = coeffs;
    lits.clear();
    coeffs.clear();
    const size_t n = std::min(input_lits_.size(), input_coeffs_.size());
    for (size_t i = 0; i < n; ++i) {
        const dade::Lit x = input_lits_[i];
        const uint64_t w = input_coeffs_[i];
        if (w == 0) continue;
        if (w == c_all_ones) {
            log_overflow("encode", __LINE__, rhs);
            return false;
        }
        // Such a literal would break the bound by itself, so it is forced false and needs no place
        // in the tree.
        if (w > rhs) {
            ++heavy_units;
            if (!addUnitClause(dade::neg(x))) {
                log_text(log_warning, "encode", __LINE__, "Encoding finished due to timeout or error.");
                return false;
            }
            continue;
        }
        lits.push_back(x);
        coeffs.push_back(w);
    }
    // At most one item is left and its weight is within rhs, so the bound cannot be broken. The
    // result is true while hasEncoding stays false.
    if (lits.size() < 2) return true;
    sorted_.clear();
    sorted_.reserve(lits.size());
    for (size_t i = 0; i < lits.size(); ++i) sorted_.push_back(wlitt{lits[i], coeffs[i]});
    std::sort(sorted_.begin(), sorted_.end(), less_than_wlitt());
    // With the cap at rhs + 1, all sums beyond the bound fall on that one key, so negating a
    // single output can rule them all out.
    if (!encodeLeq(rhs + 1, sorted_, outputMap)) {
        log_text(log_warning, "encode", __LINE__, "Encoding finished due to timeout or error.");
        return false;
    }
    for (auto it = outputMap.rbegin(); it != outputMap.rend() && it->first > rhs; ++it) {
        if (!addUnitClause(dade::neg(it->second))) {
            log_text(log_warning, "encode", __LINE__, "Encoding finished due to timeout or error.");
            return false;
        }
    }
    current_rhs = rhs;
    hasEncoding = true;
    return true;
}

// Items heavier than rhs count one clause each, matching the unit clauses of encode. The unit
// clause that finally forbids the key above rhs is not counted.
int GTE::predict(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs, uint64_t rhs) {
    const zt::zt_vector<dade::Lit> in_lits = lits;
    const zt::zt_vector<uint64_t> in_coeffs = coeffs;
    lits.clear();
    coeffs.clear();
    predictedVars = unitVarCount();
    const size_t n = std::min(in_lits.size(), in_coeffs.size());
    for (size_t i = 0; i < n; ++i) {
        const uint64_t w = in_coeffs[i];
        if (w == 0) continue;
        if (w > c_predict_weight_limit) return 3000000;
        if (w <= rhs) {
            lits.push_back(in_lits[i]);
            coeffs.push_back(w);
        } else {
            ++predictedClauses;
        }
    }
    if (lits.size() < 2) return predictedClauses;
    zt::zt_vector<wlitt> list;
    list.reserve(lits.size());
    for (size_t i = 0; i < lits.size(); ++i) list.push_back(wlitt{lits[i], coeffs[i]});
    std::sort(list.begin(), list.end(), less_than_wlitt());
    weight_map scratch;
    // rhs + 1 saturates: the largest accepted bound stays representable.
    predictEncodeLeq(rhs == c_all_ones ? rhs : rhs + 1, list, scratch);
    return predictedClauses;
}

// Walks down from the largest weight and negates the outputs above rhs up to the current bound;
// those beyond it were dealt with before. With keys 2, 3, 5 and current bound 4, update(2) skips
// 5, negates 3 and stops at 2. A larger rhs adds no clause, and earlier ones stay in force.
bool GTE::update(uint64_t rhs) {
    for (auto it = outputMap.rbegin(); it != outputMap.rend(); ++it) {
        if (it->first > current_rhs) continue;
        if (it->first <= rhs) break;
        addUnitClause(dade::neg(it->second));
    }
    current_rhs = rhs;
    return true;
}

// Same walk as update, but the bound lives in the caller's assumptions and not in clauses.
// current_rhs moves as well, so a later call with a lower rhs appends only the newly excluded
// outputs; the earlier assumptions have to stay in the list for the bound to hold.
bool GTE::updateAssumps(zt::zt_vector<dade::Lit>& assumps, uint64_t rhs) {
    for (auto it = outputMap.rbegin(); it != outputMap.rend(); ++it) {
        if (it->first > current_rhs) continue;
        if (it->first <= rhs) break;
        assumps.push_back(dade::neg(it->second));
    }
    current_rhs = rhs;
    return true;
}

} // namespace omsat
