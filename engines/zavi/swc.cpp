/*
 * Builds clauses in which register literal s[i][j] is forced true once the first i counted
 * literals weigh j or more. The one-shot encode leaves the last row in outputs, where update and
 * updateAssumps cut off positions to lower the bound. The five-argument encode keeps registers,
 * pbLits, pbCoeffs and blockLit instead; the two-argument update widens these by columns and join
 * lengthens them by rows, so it has to run first. Both forms share current_rhs, the bound last
 * encoded or set.
 */
#include "engines/zavi/swc.h"

#include "core/static_string.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

namespace {
constexpr uint64_t c_limit = 2147483646;
// Each register is a fresh variable with up to three clauses.
constexpr uint64_t c_register_clause_bytes = 3 * 48;

bool refuse(const char* fn, int line, uint64_t value) {
    const int64_t shown = static_cast<int64_t>(value);
    // The run's one answer line comes with the search's answer.
    log_line(log_error, fn, line, [shown] { return zt::ssb("Overflow in the Encoding (%zd)", shown).c_str(); });
    return false;
}
} // namespace

void SWC::reset() {
    hasEncoding = false;
    outputs.clear();
    current_rhs = c_no_weight;
    other_block_lit = lit_Undef;
    blockLit = lit_Undef;
    unassignedLits.clear();
    unassignedCoeffs.clear();
    registers.clear();
    pbLits.clear();
    pbCoeffs.clear();
    n_lits = 0;
    n_clauses = 0;
}

bool SWC::registers_fit(const char* fn, int line, uint64_t rows, uint64_t columns) {
    // The product saturates: 2^33 rows by 2^32 columns would otherwise wrap to 0 and count as no
    // registers at all.
    const uint64_t count = columns != 0 && rows > UINT64_MAX / columns ? UINT64_MAX : rows * columns;
    return fits_memory(fn, line, count, variable_table_bytes() + c_register_clause_bytes,
                       "the weight counter's %zu registers");
}

// Positions outside from..to keep their literals, so a row can be widened while earlier clauses
// still name its old part. Slot 0 stays lit_Undef, as positions count from 1.
void SWC::fresh_row(zt::zt_vector<dade::Lit>& row, uint64_t from, uint64_t to) {
    if (row.size() < to + 1) row.resize(to + 1, lit_Undef);
    for (uint64_t j = from; j <= to; ++j) {
        row[j] = freshLit();
        ++n_lits;
    }
}

// Requires 1 <= w <= rhs, since rhs - w is unsigned; both encode forms sort out other weights
// first.
void SWC::row_clauses(const zt::zt_vector<zt::zt_vector<dade::Lit>>& s, size_t i, dade::Lit x, uint64_t w, uint64_t rhs,
                      dade::Lit block) {
    for (uint64_t j = 1; j <= rhs; ++j) {
        if (i > 1) addBinaryClause(dade::neg(s[i - 1][j]), s[i][j]);
        if (j <= w) addBinaryClause(dade::neg(x), s[i][j]);
        // A true x shifts the count by w: with rhs 5 and w 3, position 2 of the row before leads
        // to position 5.
        if (i > 1 && w <= rhs && j <= rhs - w) addTernaryClause(dade::neg(s[i - 1][j]), dade::neg(x), s[i][j + w]);
    }
    // One position catches every overflow, because a larger count has it true as well. With rhs 5
    // and w 3 it is position 3, as 3 + 3 passes the bound.
    if (i > 1) addBinaryClause(dade::neg(s[i - 1][rhs - w + 1]), dade::neg(x), block);
}

bool SWC::encode(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs, uint64_t rhs) {
    if (rhs > c_limit) return refuse("encode", __LINE__, rhs);
    hasEncoding = false;
    // The parameters are input and result at once: the loop reads these copies while it refills
    // lits and coeffs with the counted literals.
    const zt::zt_vector<dade::Lit> in_lits = lits;
    const zt::zt_vector<uint64_t> in_coeffs = coeffs;
    lits.clear();
    coeffs.clear();
    for (size_t i = 0; i < in_lits.size() && i < in_coeffs.size(); ++i) {
        const uint64_t w = in_coeffs[i];
        if (w == 0) continue;
        if (w > c_limit) return refuse("encode", __LINE__, w);
        if (w > rhs) {
            // Such a literal breaks the bound on its own, so it is made false for good.
            addUnitClause(dade::neg(in_lits[i]));
            continue;
        }
        lits.push_back(in_lits[i]);
        coeffs.push_back(w);
    }
    const size_t n = lits.size();
    // A single literal left weighs at most rhs, so nothing needs counting and hasEncoding stays
    // false.
    if (n <= 1) return true;
    if (!registers_fit("encode", __LINE__, n, rhs)) return false;
    zt::zt_vector<zt::zt_vector<dade::Lit>> s(n + 1);
    for (size_t i = 1; i <= n; ++i) fresh_row(s[i], 1, rhs);
    for (uint64_t j = 1; j <= rhs; ++j) outputs.push_back(s[n][j]);
    for (size_t i = 1; i <= n; ++i) row_clauses(s, i, lits[i - 1], coeffs[i - 1], rhs, lit_Undef);
    current_rhs = rhs;
    hasEncoding = true;
    return true;
}

bool SWC::update(uint64_t rhs) {
    if (rhs > c_limit) return refuse("update", __LINE__, rhs);
    // outputs[k] stands for a sum of at least k + 1: going from 5 to 3 makes outputs[3] and
    // outputs[4] false, permanently.
    for (uint64_t k = rhs; k < current_rhs && k < outputs.size(); ++k) addUnitClause(dade::neg(outputs[k]));
    current_rhs = rhs;
    return true;
}

bool SWC::updateAssumps(zt::zt_vector<dade::Lit>& assumps, uint64_t rhs) {
    if (rhs > c_limit) return refuse("updateAssumps", __LINE__, rhs);
    // The list is added to, not cleared. After a step from 5 to 3, a step to 2 adds only
    // outputs[2], so the earlier assumptions are still needed.
    for (uint64_t k = rhs; k < current_rhs && k < outputs.size(); ++k) assumps.push_back(dade::neg(outputs[k]));
    current_rhs = rhs;
    return true;
}

bool SWC::encode(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs, uint64_t rhs,
                 zt::zt_vector<dade::Lit>& assumps, int size) {
    if (rhs > c_limit) return refuse("encode", __LINE__, rhs);
    hasEncoding = false;
    const zt::zt_vector<dade::Lit> in_lits = lits;
    const zt::zt_vector<uint64_t> in_coeffs = coeffs;
    const zt::zt_vector<dade::Lit> old_lits = unassignedLits;
    const zt::zt_vector<uint64_t> old_coeffs = unassignedCoeffs;
    lits.clear();
    coeffs.clear();
    unassignedLits.clear();
    unassignedCoeffs.clear();
    // Literals set aside under an earlier bound are tried again: weight 6, left out at bound 4,
    // enters the counter at bound 7.
    for (size_t i = 0; i < old_lits.size(); ++i) {
        const uint64_t w = old_coeffs[i];
        if (w > c_limit) return refuse("encode", __LINE__, w);
        if (w > rhs) {
            unassignedLits.push_back(old_lits[i]);
            unassignedCoeffs.push_back(w);
        } else {
            lits.push_back(old_lits[i]);
            coeffs.push_back(w);
        }
    }
    for (size_t i = 0; i < in_lits.size() && i < in_coeffs.size(); ++i) {
        const uint64_t w = in_coeffs[i];
        if (w == 0) continue;
        if (w > rhs) {
            unassignedLits.push_back(in_lits[i]);
            unassignedCoeffs.push_back(w);
        } else {
            lits.push_back(in_lits[i]);
            coeffs.push_back(w);
        }
    }
    const size_t n = lits.size();
    if (n <= 1) {
        // This runs before the single light literal joins the set-aside ones; in the other order
        // it would be assumed false although it fits. The next encode picks it up from there.
        for (const dade::Lit u : unassignedLits) assumps.push_back(dade::neg(u));
        if (n == 1) {
            unassignedLits.push_back(lits[0]);
            unassignedCoeffs.push_back(coeffs[0]);
        }
        return true;
    }
    if (!registers_fit("encode", __LINE__, n, rhs)) return false;
    registers.clear();
    // size is a hint for rows to come, and n is used when it is smaller. The extra row is the
    // unused row 0.
    registers.reserve(static_cast<size_t>(size < static_cast<int>(n) ? static_cast<int>(n) : size) + 1);
    registers.resize(n + 1);
    for (size_t i = 1; i <= n; ++i) fresh_row(registers[i], 1, rhs);
    blockLit = freshLit();
    // The overflow clauses bind only while blockLit is false; without this assumption the solver
    // could set it and ignore the bound.
    assumps.push_back(dade::neg(blockLit));
    for (size_t i = 1; i <= n; ++i) row_clauses(registers, i, lits[i - 1], coeffs[i - 1], rhs, blockLit);
    for (const dade::Lit u : unassignedLits) assumps.push_back(dade::neg(u));
    hasEncoding = true;
    current_rhs = rhs;
    pbLits = lits;
    pbCoeffs = coeffs;
    return true;
}

// Nothing is put on the assumption list here: the new bound holds only while the new blockLit is
// assumed false.
bool SWC::update(uint64_t rhs, zt::zt_vector<dade::Lit>&) {
    if (rhs > c_limit) return refuse("update", __LINE__, rhs);
    // Once true, the old literal satisfies the overflow clauses of the old bound, so they no
    // longer stop a larger sum.
    if (blockLit != lit_Undef) addUnitClause(blockLit);
    const size_t n = pbLits.size();
    const uint64_t start = current_rhs + 1;
    if (rhs >= start && !registers_fit("update", __LINE__, n, rhs - start + 1)) return false;
    for (size_t i = 1; i <= n && i < registers.size(); ++i) fresh_row(registers[i], start, rhs);
    blockLit = freshLit();
    // Row 1 needs no new clause when the bound rises: its weight is at most the old bound, so its
    // literal alone reaches no new position.
    for (size_t i = 2; i <= n && i < registers.size(); ++i) {
        const dade::Lit x = pbLits[i - 1];
        const uint64_t w = pbCoeffs[i - 1];
        const auto& s = registers;
        for (uint64_t j = 1; j <= rhs; ++j) {
            if (j >= start) addBinaryClause(dade::neg(s[i - 1][j]), s[i][j]);
            // Only sums landing in a new column are added. From bound 5 to 7 with w 3, start is 6
            // and j is 3 or 4.
            if (j + w >= start && w <= rhs && j <= rhs - w) addTernaryClause(dade::neg(s[i - 1][j]), dade::neg(x), s[i][j + w]);
        }
        if (w <= rhs) addBinaryClause(dade::neg(s[i - 1][rhs - w + 1]), dade::neg(x), blockLit);
    }
    current_rhs = rhs;
    return true;
}

bool SWC::join(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, zt::zt_vector<dade::Lit>&) {
    const uint64_t k = current_rhs;
    if (k > c_limit) return refuse("join", __LINE__, k);
    const size_t m = pbLits.size();
    const zt::zt_vector<dade::Lit> old_lits = unassignedLits;
    const zt::zt_vector<uint64_t> old_coeffs = unassignedCoeffs;
    unassignedLits.clear();
    unassignedCoeffs.clear();
    const auto take = [&](dade::Lit l, uint64_t w) {
        if (w == 0) return;
        if (w > k) {
            unassignedLits.push_back(l);
            unassignedCoeffs.push_back(w);
        } else {
            pbLits.push_back(l);
            pbCoeffs.push_back(w);
        }
    };
    // Set-aside literals go first, as the bound may have risen enough for them.
    for (size_t i = 0; i < old_lits.size(); ++i) take(old_lits[i], old_coeffs[i]);
    for (size_t i = 0; i < lits.size() && i < coeffs.size(); ++i) take(lits[i], coeffs[i]);
    const size_t n = pbLits.size();
    if (m == 0 || n == m) return true;  // no register to extend, or nothing joined
    if (!registers_fit("join", __LINE__, n - m, k)) return false;
    if (registers.size() < n + 1) registers.resize(n + 1);
    for (size_t i = m + 1; i <= n; ++i) fresh_row(registers[i], 1, k);
    // Row m + 1 reads row m, so the new rows continue the old count. k - w cannot wrap, since take
    // holds back weights above k.
    for (size_t i = m + 1; i <= n; ++i) {
        const dade::Lit x = pbLits[i - 1];
        const uint64_t w = pbCoeffs[i - 1];
        const auto& s = registers;
        for (uint64_t j = 1; j <= k; ++j) {
            addBinaryClause(dade::neg(s[i - 1][j]), s[i][j]);
            if (j <= w) addBinaryClause(dade::neg(x), s[i][j]);
            if (j <= k - w) addTernaryClause(dade::neg(s[i - 1][j]), dade::neg(x), s[i][j + w]);
        }
        // Reusing blockLit lets the assumption that holds it false cover the joined rows too.
        addBinaryClause(dade::neg(s[i - 1][k - w + 1]), dade::neg(x), blockLit);
    }
    return true;
}

} // namespace omsat
