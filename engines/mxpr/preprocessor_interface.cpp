/*
 * Adapts the preprocessor to callers that use signed literals numbered from 1 and their own top
 * weight. An init call checks and loads the clauses, preprocess runs the techniques, getInstance
 * hands out the reduced clauses, and reconstruct maps a model of those back. The two numberings
 * meet in innerToOuter and outerToInner, which getInstance fills as it meets variables, so
 * converting a model needs an earlier getInstance. Settings are stored here and reach the
 * preprocessor when preprocess starts. Refused input is replaced by an empty instance, and
 * preprocess then returns false.
 */
#include "engines/mxpr/preprocessor_interface.h"

#include <algorithm>
#include <cstdlib>

#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"

namespace mxpr {

namespace {

constexpr int c_literal_bound = 1 << 30; // keeps 2 * variable inside int32

// Turns a literal code into a signed number: 6 becomes 4 and 7 becomes -4. The + 1 is needed
// because variable 0 could not carry a sign.
int inner_signed(int code) {
    return (code & 1) ? -((code >> 1) + 1) : (code >> 1) + 1;
}

// Ties an option's name to the member it sets, with one table per value type. An option without a
// row is reported as invalid by setOptionVariables; a row in a table of the wrong type does not
// compile.
template <typename T> struct option_key {
    const char* name;
    T Preprocessor::Options::*field;
};

using O = Preprocessor::Options;

const option_key<int> c_int_options[] = {
    {"skipTechnique", &O::skipTechnique},
    {"skipSkipConstant", &O::skipSkipConstant},
    {"modelSearchIterLimit", &O::modelSearchIterLimit},
    {"modelSearchAsearchType", &O::modelSearchAsearchType},
    {"BIG_tries", &O::BIG_tries},
    {"BVE_sizelimit", &O::BVE_sizelimit},
    {"GSLE_tries", &O::GSLE_tries},
    {"FLE_redTechniques", &O::FLE_redTechniques},
    {"MRED_minLitsInClause", &O::MRED_minLitsInClause},
    {"MRED_maxLitsInClause", &O::MRED_maxLitsInClause},
    {"MRED_randomizedTries", &O::MRED_randomizedTries},
    {"SE_Lim", &O::SE_Lim},
    {"SE_HashLim", &O::SE_HashLim},
    {"SE_AmsLexLim", &O::SE_AmsLexLim},
    {"SE_HashAmsLexLim2", &O::SE_HashAmsLexLim2},
    {"SSR_HashLim", &O::SSR_HashLim},
    {"SSR_AmsLexLim", &O::SSR_AmsLexLim},
    {"SSR_HashAmsLexLim2", &O::SSR_HashAmsLexLim2},
    {"BBTMS_maxVars", &O::BBTMS_maxVars},
    {"HARD_asearchIterLimit", &O::HARD_asearchIterLimit},
    {"HARD_wlsTries", &O::HARD_wlsTries},
    {"MRED_asearchIterLimit", &O::MRED_asearchIterLimit},
    {"MRED_wlsTries", &O::MRED_wlsTries},
    {"LRED_minPartitions", &O::LRED_minPartitions},
    {"LRED_maxUNSATReductChecksPerLabel", &O::LRED_maxUNSATReductChecksPerLabel},
};
const option_key<bool> c_bool_options[] = {
    {"BVEgate", &O::BVEgate},
    {"BVEsortMaxFirst", &O::BVEsortMaxFirst},
    {"hardenInModelSearch", &O::hardenInModelSearch},
    {"MRED_trimBefore", &O::MRED_trimBefore},
};
const option_key<double> c_double_options[] = {
    {"FLE_redTechniquesActivate", &O::FLE_redTechniquesActivate},
    {"HARD_improveTimeLimit", &O::HARD_improveTimeLimit},
    {"HARD_wlsTimeLimit", &O::HARD_wlsTimeLimit},
    {"MRED_improveTimeLimit", &O::MRED_improveTimeLimit},
    {"MRED_wlsTimeLimit", &O::MRED_wlsTimeLimit},
};
const option_key<uint64_t> c_count_options[] = {
    {"SSR_Lim", &O::SSR_Lim},
};

// Moves every entry of `values` that names an option of the table into `options`.
template <typename T, size_t N>
void take_options(std::map<std::string, T>& values, const option_key<T> (&table)[N], O& options) {
    for (const option_key<T>& key : table) {
        const auto it = values.find(key.name);
        if (it == values.end()) continue;
        options.*key.field = it->second;
        // Erasing what was recognised leaves just the unknown names for the caller to report.
        values.erase(it);
    }
}

} // namespace

PreprocessorInterface::PreprocessorInterface() = default;

// Sets inputRefused anew on each load and logs only the first fault. There must be one weight
// entry per clause, and literals must be nonzero and strictly between -2^30 and 2^30; an empty
// clause passes.
bool PreprocessorInterface::checkInput(const zt::zt_vector<zt::zt_vector<int>>& clauses, size_t weightCount) {
    inputRefused = false;
    if (weightCount != clauses.size()) {
        const size_t n = clauses.size();
        log_line(log_error, "init", __LINE__, [n, weightCount] {
            return zt::ssb("Preprocessor input refused: <%zu> clauses but <%zu> weight entries.", n, weightCount)
                .c_str();
        });
        inputRefused = true;
        return false;
    }
    for (size_t c = 0; c < clauses.size(); ++c)
        for (const int l : clauses[c]) {
            if (l != 0 && l > -c_literal_bound && l < c_literal_bound) continue;
            log_line(log_error, "init", __LINE__, [c, l] {
                return zt::ssb("Preprocessor input refused: clause <%zu> holds the invalid literal <%d>.", c, l)
                    .c_str();
            });
            inputRefused = true;
            return false;
        }
    return true;
}

// Must follow checkInput, whose verdict it reads. Gate extraction, label matching and the grow
// limits are reset, so they have to be set after the init call, while the values in options stay.
// inputVars keeps the largest input variable for reconstruct; maxVar can grow later.
void PreprocessorInterface::afterLoad(const zt::zt_vector<zt::zt_vector<int>>& clauses, uint64_t top) {
    topWeight = top;
    int largest = 0;
    // Refused clauses are not scanned, as they may hold the lowest int, for which std::abs is
    // undefined.
    if (!inputRefused)
        for (const auto& c : clauses)
            for (const int l : c) largest = std::max(largest, std::abs(l));
    inputVars = maxVar = largest;
    preprocessed = bveGateExtraction = labelMatching = false;
    bveLocalGrowLimit = bveGlobalGrowLimit = 0;
}

// On refusal the preprocessor is still loaded, but with no clauses; afterLoad gets the caller's
// clauses either way and checks the flag itself.
void PreprocessorInterface::init1(const zt::zt_vector<zt::zt_vector<int>>& clauses,
                                  const zt::zt_vector<uint64_t>& weights, uint64_t top) {
    if (checkInput(clauses, weights.size())) preprocessor.init1(clauses, weights, top);
    else preprocessor.init1({}, {}, top);
    afterLoad(clauses, top);
}

void PreprocessorInterface::init2(const zt::zt_vector<zt::zt_vector<int>>& clauses,
                                  const zt::zt_vector<std::pair<uint64_t, uint64_t>>& weights, uint64_t top) {
    if (checkInput(clauses, weights.size())) preprocessor.init2(clauses, weights, top);
    else preprocessor.init2({}, {}, top);
    afterLoad(clauses, top);
}

void PreprocessorInterface::init3(const zt::zt_vector<zt::zt_vector<int>>& clauses,
                                  const zt::zt_vector<zt::zt_vector<uint64_t>>& weights, uint64_t top) {
    if (checkInput(clauses, weights.size())) preprocessor.init3(clauses, weights, top);
    else preprocessor.init3({}, {}, top);
    afterLoad(clauses, top);
}

// Sets the oracle's limit, not that of the whole run, which is an argument of preprocess.
void PreprocessorInterface::set_time_limit(double seconds) {
    options.oracleTimeLimit = seconds;
}

void PreprocessorInterface::setBVEGateExtraction(bool on) {
    bveGateExtraction = on;
}

void PreprocessorInterface::setLabelMatching(bool on) {
    labelMatching = on;
}

void PreprocessorInterface::setSkipTechnique(int n) {
    options.skipTechnique = n;
}

// The caller's maps are changed: known entries are applied and erased, so afterwards the maps hold
// only the rejected ones.
void PreprocessorInterface::setOptionVariables(std::map<std::string, int>& ints, std::map<std::string, bool>& bools,
                                               std::map<std::string, double>& doubles,
                                               std::map<std::string, uint64_t>& counts) {
    take_options(ints, c_int_options, options);
    take_options(bools, c_bool_options, options);
    take_options(doubles, c_double_options, options);
    take_options(counts, c_count_options, options);
    // Init-captures: clang 14 (the fuzz build's compiler) captures no structured binding by name.
    for (const auto& [key, value] : ints)
        log_line(log_error, "setOptionVariables", __LINE__, [&key = key, value = value] {
            return zt::ssb("invalid option [%s] = <%d>", key.c_str(), value).c_str();
        });
    for (const auto& [key, value] : bools)
        log_line(log_error, "setOptionVariables", __LINE__, [&key = key, value = value] {
            return zt::ssb("invalid option [%s] = <%s>", key.c_str(), value ? "true" : "false").c_str();
        });
    for (const auto& [key, value] : doubles)
        log_line(log_error, "setOptionVariables", __LINE__, [&key = key, value = value] {
            return zt::ssb("invalid option [%s] = <%f>", key.c_str(), value).c_str();
        });
    for (const auto& [key, value] : counts)
        log_line(log_error, "setOptionVariables", __LINE__, [&key = key, value = value] {
            return zt::ssb("invalid option [%s] = <%zd>", key.c_str(), static_cast<ssize_t>(value)).c_str();
        });
}

bool PreprocessorInterface::preprocess(const std::string& techniques, int level, double timeLimit) {
    preprocessor.opt = options;
    preprocessor.shrinkLevel = level;
    preprocessor.BVElocalGrowLimit = bveLocalGrowLimit;
    preprocessor.BVEglobalGrowLimit = bveGlobalGrowLimit;
    if (inputRefused) {
        preprocessed = false;
        return false;
    }
    // The argument !preprocessed is true for the first run after an init call and again after a
    // run that failed.
    const bool ok = preprocessor.preprocess(techniques, timeLimit, false, bveGateExtraction, !preprocessed, labelMatching);
    preprocessed = ok;
    // The preprocessor's variable count may exceed the largest input variable, so maxVar follows
    // it upwards and never down.
    if (ok) maxVar = std::max(maxVar, preprocessor.pi.vars);
    return ok;
}

// Numbers inner variables from 1 in order of first use, so the outer numbering has no gaps, and
// keeps the sign. Starting with empty tables, -7 gives -1, then 3 gives 2 and 7 gives 1. d must
// not be 0, since slot k - 1 is used.
int PreprocessorInterface::litToSolver(int d) {
    const int k = std::abs(d);
    if (innerToOuter.size() < static_cast<size_t>(k)) innerToOuter.resize(static_cast<size_t>(k), 0);
    // Taken after the resize, which may move the elements. A value of 0 marks a variable without a
    // number.
    int& outer = innerToOuter[static_cast<size_t>(k) - 1];
    if (outer == 0) {
        outer = static_cast<int>(outerToInner.size()) + 1;
        outerToInner.push_back(k);
    }
    return d < 0 ? -outer : outer;
}

// Labels are numbered before the clauses, so in a fresh numbering they get the lowest numbers.
// labels is appended to, while clauses is replaced.
void PreprocessorInterface::numberInstance(zt::zt_vector<zt::zt_vector<int>>& clauses, zt::zt_vector<int>& labels) {
    for (const auto& label : instance.outLabels) labels.push_back(litToSolver(inner_signed(label.first)));
    clauses.clear();
    for (const auto& c : instance.outClauses) {
        zt::zt_vector<int> out;
        out.reserve(c.size());
        for (const int code : c) {
            const int d = inner_signed(code);
            maxVar = std::max(maxVar, std::abs(d));
            out.push_back(litToSolver(d));
        }
        clauses.push_back(std::move(out));
    }
}

// Gives one weight per clause. With two or more objectives only the first one's is returned:
// weights {3, 5} give 3.
void PreprocessorInterface::getInstance(zt::zt_vector<zt::zt_vector<int>>& clauses, zt::zt_vector<uint64_t>& weights,
                                        zt::zt_vector<int>& labels, bool flag1, bool flag2) {
    preprocessor.getPreprocessedInstance(instance, flag1, flag2);
    numberInstance(clauses, labels);
    weights.clear();
    const bool single = preprocessor.pi.objectives < 2;
    for (size_t c = 0; c < instance.outClauses.size(); ++c) {
        uint64_t w;
        if (single) {
            w = instance.outWeights[c];
        } else {
            const auto& v = instance.outWeightVectors[c];
            // An empty vector marks a hard clause, which the push below turns into the caller's
            // top weight.
            w = v.empty() ? HARDWEIGHT : v[0];
        }
        weights.push_back(w == HARDWEIGHT ? topWeight : w);
    }
}

// With fewer than two objectives weights stays empty, though clauses and labels are filled.
// Otherwise a hard clause gives (top, top) and a vector {4} gives (4, 0).
void PreprocessorInterface::getInstance(zt::zt_vector<zt::zt_vector<int>>& clauses,
                                        zt::zt_vector<std::pair<uint64_t, uint64_t>>& weights,
                                        zt::zt_vector<int>& labels, bool flag1, bool flag2) {
    preprocessor.getPreprocessedInstance(instance, flag1, flag2);
    numberInstance(clauses, labels);
    weights.clear();
    if (preprocessor.pi.objectives < 2) return;
    auto top = [this](uint64_t w) { return w == HARDWEIGHT ? topWeight : w; };
    for (const auto& v : instance.outWeightVectors) {
        if (v.empty()) weights.emplace_back(topWeight, topWeight);
        else weights.emplace_back(top(v[0]), v.size() > 1 ? top(v[1]) : 0);
    }
}

// With a single objective a hard clause gets an empty vector rather than the top weight. With
// more, vectors are copied entry by entry, an empty one stays empty, and a HARDWEIGHT entry
// becomes the top weight.
void PreprocessorInterface::getInstance(zt::zt_vector<zt::zt_vector<int>>& clauses,
                                        zt::zt_vector<zt::zt_vector<uint64_t>>& weights, zt::zt_vector<int>& labels,
                                        bool flag1, bool flag2) {
    preprocessor.getPreprocessedInstance(instance, flag1, flag2);
    numberInstance(clauses, labels);
    weights.clear();
    const bool single = preprocessor.pi.objectives < 2;
    for (size_t c = 0; c < instance.outClauses.size(); ++c) {
        zt::zt_vector<uint64_t> w;
        if (single) {
            if (instance.outWeights[c] != HARDWEIGHT) w.push_back(instance.outWeights[c]);
        } else {
            for (const uint64_t x : instance.outWeightVectors[c]) w.push_back(x == HARDWEIGHT ? topWeight : x);
        }
        weights.push_back(std::move(w));
    }
}

uint64_t PreprocessorInterface::getTopWeight() const {
    return topWeight;
}

uint64_t PreprocessorInterface::getBestCost() const {
    return preprocessor.bestCost;
}

// Entry i is the value of outer variable i + 1, matching the instance from getInstance. The result
// is empty without a best model, and a variable beyond the end of bestModel reads as false.
zt::zt_vector<bool> PreprocessorInterface::getBestModel() const {
    zt::zt_vector<bool> out;
    if (preprocessor.bestModel.empty()) return out;
    out.reserve(outerToInner.size());
    for (const int inner : outerToInner) {
        const size_t v = static_cast<size_t>(inner) - 1;
        out.push_back(v < preprocessor.bestModel.size() && preprocessor.bestModel[v]);
    }
    return out;
}

zt::zt_vector<uint64_t> PreprocessorInterface::getRemovedWeight() const {
    return preprocessor.trace.removedWeight;
}

// With convert the model's literals are outer numbers and are mapped back; without it they are
// passed on as inner ones. With outerToInner = {7, 3}, the model {1, -2, 5} becomes {7, -3}.
bool PreprocessorInterface::reconstruct(const zt::zt_vector<int>& model, bool convert, zt::zt_vector<int>& out) {
    zt::zt_vector<int> inner;
    inner.reserve(model.size());
    for (const int m : model) {
        if (!convert) {
            inner.push_back(m);
            continue;
        }
        const int64_t j = std::abs(static_cast<int64_t>(m));
        // Numbers that litToSolver never gave out, like the 5 above, have no inner variable and
        // are dropped.
        if (j == 0 || static_cast<size_t>(j) > outerToInner.size()) continue;
        const int v = outerToInner[static_cast<size_t>(j) - 1];
        inner.push_back(m > 0 ? v : -v);
    }
    // Every variable the trace names is below the preprocessor's count, also after a failed run.
    return preprocessor.trace.getSolution(inner, std::max(maxVar, preprocessor.pi.vars), inputVars, out);
}

} // namespace mxpr
