// The simplified instance: live hard clauses, then one soft unit clause per label.
#include <algorithm>

#include "engines/mxpr/preprocessor.h"

namespace mxpr {

bool Preprocessor::getPreprocessedInstance(PreprocessedInstance& out, bool addRemovedWeight, bool sortLabels) {
    out.outClauses.clear();
    out.outWeightVectors.clear();
    out.outWeights.clear();
    out.outLabels.clear();
    const bool single = pi.objectives < 2;
    // outClauses and the weight list must grow in step; with several objectives an empty weight
    // vector marks a clause as hard.
    auto addHard = [&](const zt::zt_vector<int>& lits) {
        out.outClauses.push_back(lits);
        if (single) out.outWeights.push_back(HARDWEIGHT);
        else out.outWeightVectors.emplace_back();
    };
    for (size_t c = 0; c < pi.clauses.size(); ++c)
        if (!pi.isClauseRemoved[c] && pi.clauses[c].isHard()) addHard(pi.clauses[c].lit);

    // A label literal counts only while its first occurrence is a soft unit with a weight entry.
    auto labelOf = [&](int l) {
        if (!pi.isLitLabel(l)) return false;
        const ClauseMP& first = pi.clauses[static_cast<size_t>(pi.litClauses[static_cast<size_t>(l)][0])];
        return !first.isHard() && first.lit.size() == 1 && first.lit[0] == l && !first.weights.empty();
    };
    for (int v = 0; v < pi.vars; ++v) {
        const bool pos = !pi.litClauses[2 * static_cast<size_t>(v)].empty();
        const bool neg = !pi.litClauses[2 * static_cast<size_t>(v) + 1].empty();
        // A label whose complement occurs nowhere can be true at no cost, so it gets a value in
        // the trace and no soft clause; only a variable seen in both polarities can yield labels.
        if (!pos && neg) {
            trace.setVar(v, false);
        } else if (pos && !neg) {
            trace.setVar(v, true);
        } else if (pos && neg) {
            for (const int l : {2 * v, 2 * v + 1})
                if (labelOf(l)) out.outLabels.emplace_back(l, pi.labelLitWeights(l));
        }
    }
    if (addRemovedWeight && !trace.removedWeight.empty()) {
        // Makes every model of the output pay the removed weight: for a removed 5, the hard unit e
        // and the soft unit -e of weight 5 contradict each other. The hard unit is added before
        // the soft clauses below, which keeps hard clauses first.
        const int e = pi.getExcessVar();
        out.outLabels.emplace_back(2 * e + 1, trace.removedWeight);
        addHard({2 * e});
    }
    // Labels of variables without occurrences move behind the others; the stable sort keeps the
    // order within each group.
    if (sortLabels) {
        auto occurs = [&](int l) { return !pi.isVarRemoved(l >> 1); };
        std::stable_sort(out.outLabels.begin(), out.outLabels.end(),
                         [&](const auto& a, const auto& b) { return occurs(a.first) && !occurs(b.first); });
    }
    for (const auto& [l, w] : out.outLabels) {
        out.outClauses.push_back({l});
        if (single) out.outWeights.push_back(w.empty() ? 0 : w[0]);
        else out.outWeightVectors.push_back(w);
    }
    return true;
}

} // namespace mxpr
