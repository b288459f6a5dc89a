// The local MIP model tables: construction, bounds, incidence lists and the log dumps.
#include "engines/lp/localmip/lm_model.h"

#include <algorithm>
#include <cmath>

#include "core/static_string.h"
#include "engines/lp/localmip/lm_log.h"

namespace zt::lmip {

using zt::logs::level_type;

namespace {

// Builds, edits and logs the tables of variables and constraints that the search reads. Creating
// an entry under a known name returns the existing index, while a new name is appended and gets
// its table position as index. A term is stored on both sides, in the constraint and in the
// variable, and each side records the position of its counterpart, so adding or removing a term
// has to update both. The print methods write the tables out one value per log line.
void info(int line, const std::function<const char*()>& text) { lm_log(level_type::info, "print", line, text); }

// The name index sorted by name, numbered from 0.
void print_name_index(const std::unordered_map<std::string, size_t>& map, int head_line, int entry_line) {
    info(head_line, [] { return "name2idx:"; });
    // An unordered map has no fixed order, so a sorted copy makes the listing the same for the
    // same names.
    std::vector<std::pair<std::string, size_t>> sorted(map.begin(), map.end());
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < sorted.size(); ++k) {
        info(entry_line, [&] { return zt::ssb("#%zu, name2idx[ %s ] = %zu", k, sorted[k].first, sorted[k].second).c_str(); });
    }
}

} // namespace

model_var::model_var(const std::string& n, size_t i, bool marker, double tol) : name(n), idx(i), tolerance(tol) {
    if (marker) {
        type = var_type::binary;
        upperBound = 1.0;
    }
}

void model_var::SetLowerBound(double b) {
    // The type counts at the time of the call: SetType does not round again, so it has to come
    // before the bounds. A lower bound of 1.2 on an integer variable becomes 2, and -1.5 becomes
    // -1.
    lowerBound = type != var_type::real && std::isfinite(b) ? std::ceil(b) : b;
}

void model_var::SetUpperBound(double b) {
    // An upper bound of 3.7 on an integer variable becomes 3, and -1.5 becomes -2.
    upperBound = type != var_type::real && std::isfinite(b) ? std::floor(b) : b;
}

// The comparison is strict: with a tolerance of 0.001, bounds 2 and 2.0005 count as fixed, but
// with a tolerance of 0 even equal bounds do not.
bool model_var::IsFixed() const { return tolerance > std::fabs(lowerBound - upperBound); }

// An integer variable on [0, 1] also counts, but its type stays integer, so code that compares
// type with binary directly still treats it as an integer variable.
bool model_var::IsBinary() const {
    if (type == var_type::binary) return true;
    return type == var_type::integer && tolerance > std::fabs(lowerBound) && tolerance > std::fabs(upperBound - 1.0);
}

// Name, index and tolerance are kept, so the entry still matches its place in the table; a former
// binary variable becomes a real one on [0, +inf).
void model_var::clear() {
    upperBound = std::numeric_limits<double>::infinity();
    lowerBound = 0.0;
    conIdxSet.clear();
    posInCon.clear();
    termNum = 0;
    type = var_type::real;
}

void model_var::print() const {
    info(65, [this] { return zt::ssb("name = %s", name).c_str(); });
    info(66, [this] { return zt::ssb("idx = %zu", idx).c_str(); });
    info(67, [this] { return zt::ssb("upperBound = %f", upperBound).c_str(); });
    info(68, [this] { return zt::ssb("lowerBound = %f", lowerBound).c_str(); });
    info(69, [this] { return zt::ssb("termNum = %zu", termNum).c_str(); });
    info(70, [this] { return zt::ssb("type = %d", static_cast<int>(type)).c_str(); });
    info(72, [] { return "conIdxSet:"; });
    for (size_t k = 0; k < conIdxSet.size(); ++k) info(75, [&] { return zt::ssb("conIdxSet[ %zu ] = %zu", k, conIdxSet[k]).c_str(); });
    info(78, [] { return "posInCon:"; });
    for (size_t k = 0; k < posInCon.size(); ++k) info(81, [&] { return zt::ssb("posInCon[ %zu ] = %zu", k, posInCon[k]).c_str(); });
}

model_con::model_con(const std::string& n, size_t i) : name(n), idx(i) {}

// Name and index survive. termNum returns to c_no_index, as in a new constraint, not to 0 as in a
// variable.
void model_con::clear() {
    isEqual = false;
    isLarge = false;
    coeffSet.clear();
    varIdxSet.clear();
    posInVar.clear();
    RHS = 0.0;
    inferSAT = false;
    termNum = c_no_index;
}

void model_con::print() const {
    info(25, [this] { return zt::ssb("name = %s", name).c_str(); });
    info(26, [this] { return zt::ssb("idx = %zu", idx).c_str(); });
    info(27, [this] { return zt::ssb("isEqual = %d", static_cast<int>(isEqual)).c_str(); });
    info(28, [this] { return zt::ssb("isLarge = %d", static_cast<int>(isLarge)).c_str(); });
    info(29, [this] { return zt::ssb("RHS = %f", RHS).c_str(); });
    info(30, [this] { return zt::ssb("inferSAT = %d", static_cast<int>(inferSAT)).c_str(); });
    // Shows the largest size_t as long as the count has not been set.
    info(31, [this] { return zt::ssb("termNum = %zu", termNum).c_str(); });
    info(33, [] { return "coeffSet:"; });
    for (size_t k = 0; k < coeffSet.size(); ++k) info(36, [&] { return zt::ssb("coeffSet[ %zu ] = %f", k, coeffSet[k]).c_str(); });
    info(39, [] { return "varIdxSet:"; });
    for (size_t k = 0; k < varIdxSet.size(); ++k) info(42, [&] { return zt::ssb("varIdxSet[ %zu ] = %zu", k, varIdxSet[k]).c_str(); });
    info(45, [] { return "posInVar:"; });
    for (size_t k = 0; k < posInVar.size(); ++k) info(48, [&] { return zt::ssb("posInVar[ %zu ] = %zu", k, posInVar[k]).c_str(); });
}

// The index is taken before the append, so it equals the new element's position. Indices stay
// valid as the table grows, but references into conSet do not, because the vector may reallocate.
size_t model_con_util::MakeCon(const std::string& name) {
    const auto it = name2idx.find(name);
    if (it != name2idx.end()) return it->second;
    const size_t i = conSet.size();
    conSet.emplace_back(name, i);
    name2idx.emplace(name, i);
    return i;
}

// The objective's name is tested first and gives 0 even when the map does not hold it. An unknown
// name gives c_no_index, which is no position in conSet.
size_t model_con_util::GetConIdx(const std::string& name) const {
    if (name == objName) return 0;
    const auto it = name2idx.find(name);
    return it != name2idx.end() ? it->second : c_no_index;
}

void model_con_util::clear() {
    name2idx.clear();
    conSet.clear();
    objName.clear();
    conNum = c_no_index;
    MIN = 1;
}

void model_con_util::print() const {
    print_name_index(name2idx, 129, 132);
    info(135, [] { return "conSet:"; });
    for (size_t k = 0; k < conSet.size(); ++k) {
        info(138, [k] { return zt::ssb("conSet[ %zu ]:", k).c_str(); });
        conSet[k].print();
    }
    info(142, [this] { return zt::ssb("objName = %s", objName).c_str(); });
    info(143, [this] { return zt::ssb("conNum = %zu", conNum).c_str(); });
    info(144, [this] { return zt::ssb("MIN = %d", MIN).c_str(); });
}

// As with constraints, the index is the position in varSet; add_term stores it in the constraints,
// so reordering varSet would break every term.
size_t model_var_util::MakeVar(const std::string& name, bool marker, double tolerance) {
    const auto it = name2idx.find(name);
    if (it != name2idx.end()) return it->second;
    const size_t i = varSet.size();
    varSet.emplace_back(name, i, marker, tolerance);
    name2idx.emplace(name, i);
    return i;
}

void model_var_util::clear() {
    name2idx.clear();
    varSet.clear();
    varIdx2ObjIdx.clear();
    colNames.clear();
    colCost.clear();
    colLower.clear();
    colUpper.clear();
    isBin = true;
    varNum = integerNum = binaryNum = fixedNum = realNum = 0;
    objBias = 0.0;
}

void model_var_util::print() const {
    print_name_index(name2idx, 155, 158);
    info(161, [] { return "varSet:"; });
    for (size_t k = 0; k < varSet.size(); ++k) {
        info(164, [k] { return zt::ssb("varSet[ %zu ]:", k).c_str(); });
        varSet[k].print();
    }
    info(168, [] { return "varIdx2ObjIdx:"; });
    for (size_t k = 0; k < varIdx2ObjIdx.size(); ++k) {
        // A variable without an objective term shows up here as the largest size_t.
        info(171, [&] { return zt::ssb("varIdx2ObjIdx[ %zu ] = %zu", k, varIdx2ObjIdx[k]).c_str(); });
    }
    info(174, [this] { return zt::ssb("isBin = %d", static_cast<int>(isBin)).c_str(); });
    info(175, [this] { return zt::ssb("varNum = %zu", varNum).c_str(); });
    info(176, [this] { return zt::ssb("integerNum = %zu", integerNum).c_str(); });
    info(177, [this] { return zt::ssb("binaryNum = %zu", binaryNum).c_str(); });
    info(178, [this] { return zt::ssb("fixedNum = %zu", fixedNum).c_str(); });
    info(179, [this] { return zt::ssb("realNum = %zu", realNum).c_str(); });
    info(180, [this] { return zt::ssb("objBias = %f", objBias).c_str(); });
}

// Each side records where the other side's entry lies. If the constraint has 3 terms and the
// variable is in 2 constraints, posInCon gets 3 and posInVar gets 2. Terms are not merged: adding
// the same variable twice gives two terms. termNum is not touched on either side.
void add_term(model_con& con, model_var& var, double coeff) {
    var.conIdxSet.push_back(con.idx);
    // Read before the constraint's lists grow, so the size is the position the new term is about
    // to take.
    var.posInCon.push_back(con.varIdxSet.size());
    con.coeffSet.push_back(coeff);
    con.varIdxSet.push_back(var.idx);
    // The variable's list has already grown here, hence the minus one.
    con.posInVar.push_back(var.conIdxSet.size() - 1);
}

// The constraint must have at least one term and p must be a valid position. Removing position 0
// from x, y, z leaves z, y, so a loop that removes while walking forward has to look at p again.
void remove_term(model_con& con, std::vector<model_var>& vars, size_t p) {
    const size_t last = con.varIdxSet.size() - 1;
    if (p != last) {
        con.coeffSet[p] = con.coeffSet[last];
        con.varIdxSet[p] = con.varIdxSet[last];
        con.posInVar[p] = con.posInVar[last];
        // The moved term's variable must learn its new position, in the example 0 instead of 2;
        // otherwise TightScore would read a coefficient through a stale position.
        vars[con.varIdxSet[p]].posInCon[con.posInVar[p]] = p;
    }
    con.coeffSet.pop_back();
    con.varIdxSet.pop_back();
    con.posInVar.pop_back();
}

} // namespace zt::lmip
