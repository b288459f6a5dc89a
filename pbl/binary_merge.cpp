/*
 * Turns a weighted upper bound into unary counts, working through the binary digits of the weights
 * from the lowest up. encode runs either one plain binary_merge over the constraint or guarded
 * merges that bound the other literals once a given literal is true. Within a merge, a digit's
 * literals are sorted or totalled, joined with the carries from the digit below, and cut where the
 * count would reach the bound. The counting clauses hold unconditionally; only the clauses that
 * enforce the bound are wrapped in the constraint's conditionals, pushed and popped in equal
 * number.
 */
#include "pbl/binary_merge.h"

#include <limits>

#include "pbl/amo_encoders.h"

#include "pbl/cardinality_networks.h"

using PBL::Sorting::Impl_Dir;

namespace {
void add(ClauseDatabase& db, std::initializer_list<int32_t> lits) {
    // The shared buffer is overwritten here, so a clause half built in db.clause_buffer would be
    // lost by calling add.
    db.clause_buffer.assign(lits.begin(), lits.end());
    db.add_clause(db.clause_buffer);
    db.clause_buffer.clear();
}
}  // namespace

namespace {
// Position of the highest set bit of v > 0.
int64_t floor_log2(uint64_t v) { return 63 - __builtin_clzll(v); }
// Clearing the lowest set bit leaves zero exactly for a power of two: 8 & 7 is 0, but 6 & 5 is 4.
bool is_power_of_two(int64_t w) { return w > 0 && (w & (w - 1)) == 0; }
// ceil(v / 2^i) for i < 64, without rounding.
uint64_t ceil_shift(uint64_t v, int64_t i) { return (v >> i) + ((v & ((uint64_t{1} << i) - 1)) != 0 ? 1 : 0); }
}  // namespace

int64_t BinaryMerge::encodingValue(const SimplePBConstraint& c) {
    if (c.getComparator() == PBL::BOTH) return -1;
    const int64_t n = c.getN();
    const int64_t lb = PBL::ceil_log2(c.getLeq());
    const int64_t lw = PBL::ceil_log2(c.getMaxWeight());
    // With n = 100, lb = 10 and lw = 6 the estimate is 100 * 10 * 10 * 6 = 60000; it stands for
    // both arguments of valueFunction.
    const int64_t v = n * lb * lb * lw;  // at most 2^31 * 63^3
    return valueFunction(v, v);
}

// The clause forbidding count position lit (guarded by gac_lit), under the constraint's conditionals.
void BinaryMerge::cut(ClauseDatabase& db, const SimplePBConstraint& c, int32_t gac_lit, int32_t lit) {
    db.addConditionals(c.getConditionals());
    if (gac_lit != 0)
        add(db, {gac_lit, -lit});
    else
        add(db, {-lit});
    db.popConditionals(c.getConditionals().size());
}

void BinaryMerge::encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    if (config->print_used_encodings) PBL::log_i("c encode with binary merge encoding");
    if (!config->use_gac_binary_merge) {
        binary_merge(c, db, aux, 0);
        return;
    }
    std::vector<PBL::WeightedLit> lits = c.getWeightedLiterals();
    bool complete = false;
    for (size_t i = 0; i < lits.size(); ++i) {
        const int64_t w = lits[i].weight;
        if (config->binary_merge_no_support_for_single_bits &&
            is_power_of_two(w)) {
            complete = true;
            continue;
        }
        // Takes literal i out by moving the last one into its place, so that lits holds just the
        // others while the sub-constraint is built. The end of the loop body undoes the swap,
        // which keeps the index and the order valid for the next round.
        const PBL::WeightedLit lit = lits[i];
        lits[i] = lits.back();
        lits.pop_back();
        // Without its heaviest literal the rest may have a smaller maximum. binary_merge derives
        // its number of digits from that maximum, so it is computed afresh.
        int64_t m = 0;
        for (const auto& t : lits) m = std::max(m, t.weight);
        const bool heaviest = lit.weight == c.getMaxWeight();
        // The others may use only what lit leaves over: for 3a + 2b + 2c <= 4 and lit = a this is
        // 2b + 2c <= 1. Passing -lit as guard switches that bound off while lit is false.
        SimplePBConstraint sub(c.getMaxSum() - lit.weight, heaviest ? m : c.getMaxWeight(), heaviest ? PB : c.getType(),
                               lits, PBL::LEQ, c.getLeq() - lit.weight);
        sub.addConditionals(c.getConditionals());
        // With nothing left over, lit and any other literal exclude each other, which takes one
        // binary clause per pair and no counting.
        if (sub.getLeq() < 1) {
            db.addConditionals(sub.getConditionals());
            for (const auto& y : lits) add(db, {-lit.lit, -y.lit});
            db.popConditionals(sub.getConditionals().size());
        }
        // A remainder without literals bounds nothing.
        if ((!heaviest || sub.getLeq() >= 1) && !lits.empty()) binary_merge(sub, db, aux, -lit.lit);
        if (i < lits.size()) {
            lits.push_back(lits[i]);
            lits[i] = lit;
        } else {
            lits.push_back(lit);
        }
    }
    // Literals skipped above got no guarded merge of their own, so one unguarded merge over the
    // whole constraint has to enforce the bound for them.
    if (config->binary_merge_no_support_for_single_bits && complete) binary_merge(c, db, aux, 0);
}

void BinaryMerge::binary_merge(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux, int32_t gac_lit) {
    if (c.getWeightedLiterals().empty() || c.getMaxWeight() <= 0) return;
    if (c.getLeq() < 0) {
        // Outside the pre-encoded form: nothing fits, so the guard literal (or the database) must give.
        db.addConditionals(c.getConditionals());
        if (gac_lit != 0)
            add(db, {gac_lit});
        else
            db.addUnsat();
        db.popConditionals(c.getConditionals().size());
        return;
    }
    // Integer arithmetic throughout: L <= 2^63 and N < L + 2^p fit into 64 unsigned bits.
    const uint64_t L = static_cast<uint64_t>(c.getLeq()) + 1;
    // floor_log2 is undefined for zero, which the early return on a maximum weight of zero or less
    // rules out.
    const int64_t p = floor_log2(static_cast<uint64_t>(c.getMaxWeight()));
    const uint64_t two_p = uint64_t{1} << p;
    const uint64_t m = ceil_shift(L, p);
    const uint64_t N = m * two_p;
    // sum <= leq is the same as sum + T < N. For leq = 10 and a maximum weight of 5: L = 11, p =
    // 2, m = 3, N = 12 and T = 1, so the test becomes sum + 1 < 12. As N is a multiple of 2^p, the
    // top digit needs only the check that its count stays below m = 3.
    const uint64_t T = N - L;
    constant_true_lit = aux.getVariable();
    add(db, {constant_true_lit});
    std::vector<std::vector<int32_t>> buckets(static_cast<size_t>(p + 1));
    for (int64_t i = 0; i <= p; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        auto& bucket = buckets[static_cast<size_t>(i)];
        if (T & bit) bucket.push_back(constant_true_lit);
        for (const auto& t : c.getWeightedLiterals()) {
            if (!(static_cast<uint64_t>(t.weight) & bit)) continue;
            // Such a literal breaks the bound on its own, so under a guard it is forbidden
            // directly and stays out of the counts.
            if (gac_lit != 0 && static_cast<uint64_t>(t.weight) >= L) {
                db.addConditionals(c.getConditionals());
                add(db, {gac_lit, -t.lit});
                db.popConditionals(c.getConditionals().size());
            } else {
                bucket.push_back(t.lit);
            }
        }
    }
    std::vector<std::vector<int32_t>> count(static_cast<size_t>(p + 1)), merged(static_cast<size_t>(p + 1));
    std::vector<int32_t> carries;
    const bool watch_dog = config->use_watch_dog_encoding_in_binary_merger;
    for (int64_t i = 0; i <= p; ++i) {
        const size_t ui = static_cast<size_t>(i);
        // Counts never exceed the number of inputs, so a k beyond the int range acts like the largest int.
        const uint64_t kn = ceil_shift(N, i);
        const int k = kn >= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                   : static_cast<int>(kn);
        if (watch_dog)
            totalizer(buckets[ui], count[ui], db, aux);
        else
            PBL::Sorting::sort(k, buckets[ui], db, aux, count[ui], Impl_Dir::INPUT_TO_OUTPUT);
        // Output k - 1 means that at least k inputs of this digit are true, which alone would
        // reach N. With fewer than k outputs that cannot happen and no clause is needed.
        if (k <= static_cast<int64_t>(buckets[ui].size())) cut(db, c, gac_lit, count[ui][static_cast<size_t>(k - 1)]);
        const std::vector<int32_t>* carry_source = &count[0];
        if (i > 0) {
            if (carries.empty()) {
                merged[ui] = count[ui];
            } else if (count[ui].empty()) {
                // Copied carries need no cut of their own: their position k - 1 is position 2k - 1
                // of the digit below, where the threshold was 2k and has been cut already.
                merged[ui] = carries;
            } else {
                if (watch_dog)
                    unary_adder(count[ui], carries, merged[ui], db, aux);
                else
                    PBL::Sorting::merge(k, count[ui], carries, db, aux, merged[ui], Impl_Dir::INPUT_TO_OUTPUT);
                const int64_t size = static_cast<int64_t>(merged[ui].size());
                // The sorting merge stops at k outputs, while unary_adder returns its full length,
                // hence the extra case for the watch dog.
                if (size == k || (watch_dog && size > k)) cut(db, c, gac_lit, merged[ui][static_cast<size_t>(k - 1)]);
            }
            carry_source = &merged[ui];
        }
        carries.clear();
        // Outputs 1, 3, 5 and so on mean at least 2, 4, 6 inputs, so each stands for one full
        // pair, worth one unit of the next digit. Five true inputs set outputs 0 to 4 and hand on
        // two carries.
        for (size_t j = 1; j < carry_source->size(); j += 2) carries.push_back((*carry_source)[j]);
    }
}

void BinaryMerge::totalizer(const std::vector<int32_t>& x, std::vector<int32_t>& out, ClauseDatabase& db,
                            AuxVarManager& aux) {
    out.clear();
    if (x.empty()) return;
    if (x.size() == 1) {
        out.push_back(x[0]);
        return;
    }
    // Both halves are non-empty from two inputs on, so the recursion ends at single literals,
    // which serve as their own count without a new variable.
    const std::vector<int32_t> x1(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(x.size() / 2));
    const std::vector<int32_t> x2(x.begin() + static_cast<std::ptrdiff_t>(x.size() / 2), x.end());
    std::vector<int32_t> u, v;
    totalizer(x1, u, db, aux);
    totalizer(x2, v, db, aux);
    unary_adder(u, v, out, db, aux);
}

void BinaryMerge::unary_adder(const std::vector<int32_t>& u, const std::vector<int32_t>& v, std::vector<int32_t>& w,
                              ClauseDatabase& db, AuxVarManager& aux) {
    w.clear();
    if (u.empty()) {
        w = v;
        return;
    }
    if (v.empty()) {
        w = u;
        return;
    }
    for (size_t i = 0; i < u.size() + v.size(); ++i) w.push_back(aux.getVariable());
    // u[a] means at least a + 1 and v[b] at least b + 1, together a + b + 2, which is output a + b
    // + 1. For a = 1 and b = 0, two and one give three, so w[2]. The clauses run from inputs to
    // outputs only, which is enough for an upper bound.
    for (size_t a = 0; a < u.size(); ++a)
        for (size_t b = 0; b < v.size(); ++b) add(db, {-u[a], -v[b], w[a + b + 1]});
    for (size_t i = 0; i < v.size(); ++i) add(db, {-v[i], w[i]});
    for (size_t i = 0; i < u.size(); ++i) add(db, {-u[i], w[i]});
}
