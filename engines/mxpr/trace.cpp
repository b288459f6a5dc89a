/*
 * Stores what preprocessing did as typed integer records and turns a model of the reduced instance
 * back into one for the input variables. Each recording method appends one entry to recordTypes
 * and one to recordData, so the two stay the same length and share an index. getSolution loads the
 * model into a value table, undoes the records from the newest to the oldest and writes signed
 * literals. The removed weight is a separate sum per objective that the replay does not read.
 */
#include "engines/mxpr/trace.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>

namespace mxpr {

namespace {

void add_no_wrap(uint64_t& to, uint64_t w) {
    // Written as a subtraction so that the test itself cannot wrap.
    assert(w <= std::numeric_limits<uint64_t>::max() - to && "removed weight passes 2^64 - 1");
    to += w;
}

// Values of the replay: 1 true, 0 false (every variable has one after the model is read).
struct values {
    zt::zt_vector<uint8_t> v;
    // Literal 7 is variable 3 negated, so it is true when v[3] is 0. An unassigned value of 2
    // would make both literals of a variable false, so getSolution fills those in before it
    // replays.
    bool is_true(int lit) const { return v[static_cast<size_t>(lit >> 1)] == ((lit & 1) ? 0 : 1); }
    void make_true(int lit) { v[static_cast<size_t>(lit >> 1)] = (lit & 1) ? 0 : 1; }
    void make_false(int lit) { v[static_cast<size_t>(lit >> 1)] = (lit & 1) ? 1 : 0; }
    // Clauses in [begin, end) separated by -1: true when one has no true literal.
    bool some_clause_false(const int* begin, const int* end) const {
        // A clause is judged at its closing -1, so the last one needs its terminator too. An empty
        // clause counts as false.
        bool sat = false;
        for (const int* p = begin; p != end; ++p) {
            if (*p == -1) {
                if (!sat) return true;
                sat = false;
            } else if (is_true(*p)) {
                sat = true;
            }
        }
        return false;
    }
    bool any_true(const int* begin, const int* end) const {
        for (const int* p = begin; p != end; ++p)
            if (is_true(*p)) return true;
        return false;
    }
};

} // namespace

void Trace::setVar(int v, bool value) {
    recordTypes.push_back(fixed_value);
    recordData.push_back({v, value ? 1 : 0});
}

// The replay sets v to 0 when a stored remainder has no true literal, so the clauses passed in
// must be those containing 2v+1. For v = 3, the clauses {0, 7} and {4, 7} are stored as 3, 0, -1,
// 4, -1; if literal 0 is false, variable 3 becomes 0 and literal 7 satisfies the first clause.
void Trace::BVE(int v, const zt::zt_vector<zt::zt_vector<int>>& clauses) {
    zt::zt_vector<int> data{v};
    for (const auto& c : clauses) {
        for (const int l : c)
            if ((l >> 1) != v) data.push_back(l);
        data.push_back(-1);
    }
    recordTypes.push_back(bve);
    recordData.push_back(std::move(data));
}

// The literal l goes first and is left out of the rest, so the replay changes it only when no
// other literal satisfies the clause.
void Trace::BCE(int l, const zt::zt_vector<int>& clause) {
    zt::zt_vector<int> data{l};
    for (const int x : clause)
        if (x != l) data.push_back(x);
    recordTypes.push_back(bce);
    recordData.push_back(std::move(data));
}

void Trace::BCR(int a, int b, const zt::zt_vector<zt::zt_vector<int>>& clauses) {
    zt::zt_vector<int> data{a, b};
    for (const auto& c : clauses) {
        for (const int l : c)
            if ((l >> 1) != (a >> 1)) data.push_back(l);
        data.push_back(-1);
    }
    recordTypes.push_back(bcr);
    recordData.push_back(std::move(data));
}

void Trace::setEqual(int a, int b) {
    recordTypes.push_back(equality);
    recordData.push_back({a, b});
}

void Trace::LS(int a, int b, const zt::zt_vector<int>& clause) {
    zt::zt_vector<int> data{a, b};
    for (const int x : clause)
        if (x != b) data.push_back(x);
    recordTypes.push_back(ls);
    recordData.push_back(std::move(data));
}

void Trace::labelEliminate(int a, int b, int c) {
    recordTypes.push_back(label_elimination);
    recordData.push_back({a, b, c});
}

void Trace::removeWeight(const zt::zt_vector<uint64_t>& weights) {
    if (removedWeight.size() < weights.size()) removedWeight.resize(weights.size(), 0);
    for (size_t i = 0; i < weights.size(); ++i) add_no_wrap(removedWeight[i], weights[i]);
}

void Trace::removeWeight(uint64_t w, uint64_t objective) {
    if (removedWeight.size() < objective + 1) removedWeight.resize(objective + 1, 0);
    add_no_wrap(removedWeight[objective], w);
}

bool Trace::getSolution(const zt::zt_vector<int>& model, int nVars, int nOut, zt::zt_vector<int>& out) const {
    values val;
    val.v.assign(static_cast<size_t>(std::max({nVars, nOut, 0})), 2);
    for (const int m : model) {
        // Widened before abs, because the smallest int has no positive counterpart in int.
        const int64_t a = std::abs(static_cast<int64_t>(m));
        if (a == 0 || a > nVars) continue;
        val.v[static_cast<size_t>(a - 1)] = m > 0 ? 1 : 0;
    }
    for (uint8_t& x : val.v)
        if (x == 2) x = 1;
    // Newest first, because a record may depend on variables whose values are restored by later
    // records.
    for (size_t r = recordTypes.size(); r-- > 0;) {
        const zt::zt_vector<int>& d = recordData[r];
        const int* rest = d.data();
        const int* end = d.data() + d.size();
        switch (recordTypes[r]) {
        case fixed_value:
            val.v[static_cast<size_t>(d[0])] = d[1] == 1 ? 1 : 0;
            break;
        case bve:
            val.v[static_cast<size_t>(d[0])] = val.some_clause_false(rest + 1, end) ? 0 : 1;
            break;
        case bce:
            if (!val.any_true(rest + 1, end)) val.make_true(d[0]);
            break;
        case bcr:
            if (val.some_clause_false(rest + 2, end)) {
                val.make_true(d[0]);
            } else {
                val.make_false(d[0]);
                val.make_true(d[1]);
            }
            break;
        case equality:
            // The value flows from a to b, so b has to be the literal that was replaced.
            if (val.is_true(d[0])) val.make_true(d[1]);
            else val.make_false(d[1]);
            break;
        case ls:
            if (val.is_true(d[0]) && !val.any_true(rest + 2, end)) val.make_true(d[1]);
            break;
        case label_elimination:
            // With a already true the record changes nothing. Otherwise c decides which one of a
            // and b becomes true, and the other is made false.
            if (val.is_true(d[0])) break;
            if (val.is_true(d[2])) {
                val.make_true(d[1]);
                val.make_false(d[0]);
            } else {
                val.make_false(d[1]);
                val.make_true(d[0]);
            }
            break;
        default:
            break;
        }
    }
    out.clear();
    for (int j = 0; j < nOut; ++j) out.push_back(val.v[static_cast<size_t>(j)] == 1 ? j + 1 : -(j + 1));
    // False means that no output variables were asked for; the model itself is not checked.
    return !out.empty();
}

} // namespace mxpr
