// Loading a HiGHS model into the local MIP tables, with bound tightening and elimination of
// fixed variables.
#include "engines/lp/localmip/lm_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "Highs.h"
#include "core/static_string.h"
#include "engines/lp/localmip/lm_log.h"

namespace zt::lmip {

using zt::logs::level_type;

namespace {

// Unique names for rows and columns: real names where given; generated ones ("c%d", "x%d")
// made unique against every real name and every real name followed by "!".
bool unique_names(const std::vector<std::string>& given, size_t count, const char* prefix,
                  std::unordered_set<std::string>& taken, std::vector<std::string>& out) {
    // Real names are claimed in a first pass over all entries, so that a name generated in the
    // second pass can never take one that a later entry brings along.
    out.assign(count, std::string());
    for (size_t i = 0; i < count && i < given.size(); ++i) {
        if (given[i].empty()) continue;
        // The insert also fails when the caller has put the name into the set beforehand, as
        // load_model does with the objective's name for rows.
        if (!taken.insert(given[i]).second) {
            lm_log(level_type::warning, "load_model", __LINE__,
                   [&] { return zt::ssb("LM: duplicate name <%s>", given[i]).c_str(); });
            return false;
        }
        out[i] = given[i];
    }
    for (size_t i = 0; i < count; ++i) {
        if (!out[i].empty()) continue;
        // The form with "!" is tested too, because a split row uses its name plus "!" for the
        // second half. If a real row is called "c0!", an unnamed row 0 skips "c0" and becomes
        // "c0_".
        std::string name = zt::ssb("%s%zu", prefix, i).c_str();
        while (taken.count(name) != 0 || taken.count(name + "!") != 0) name += "_";
        taken.insert(name);
        out[i] = name;
    }
    return true;
}

} // namespace

// The settings are copied, so later changes to the caller's object have no effect. The engine is
// given addresses of this solver's own members, which are declared before it and therefore already
// constructed here.
LocalMIPSolver::LocalMIPSolver(const common_settings& settings)
    : settings_(settings), engine_(&modelConUtil_, &modelVarUtil_, &settings_) {}

// Returns the solver to its state before loading, except for the settings, which stay. Tables,
// engine state and the elimination counters must be reset together, since they all refer to the
// same variable and constraint indices.
void LocalMIPSolver::clear() {
    modelConUtil_.clear();
    modelVarUtil_.clear();
    engine_.clear();
    fixedIdxs.clear();
    deleteConNum = deleteVarNum = inferVarNum = 0;
    integralityMarker = false;
}

// Adds one term to a constraint, obtaining the variable's index through its name. Constraint 0 is
// the objective and is stored for minimisation: when maximising, MIN is -1 and a cost of 3 is
// stored as -3.
void LocalMIPSolver::PushCoeffVarIdx(size_t conIdx, double coeff, const std::string& name) {
    const size_t d = modelVarUtil_.MakeVar(name, integralityMarker, settings_.feasibility_tol);
    if (conIdx == 0) coeff *= modelConUtil_.MIN;
    add_term(modelConUtil_.conSet[conIdx], modelVarUtil_.varSet[d], coeff);
}

bool LocalMIPSolver::load_model(const HighsLp* model) {
    // The objective row is added before anything can fail, so this also discards the remains of an
    // earlier load that returned false.
    if (!modelConUtil_.conSet.empty()) clear();
    const HighsLp& lp = *model;
    const size_t rows = static_cast<size_t>(std::max<HighsInt>(lp.num_row_, 0));
    const size_t cols = static_cast<size_t>(std::max<HighsInt>(lp.num_col_, 0));
    // Must come before the first row is made: index 0 is reserved for the objective, and the loops
    // over real constraints start at 1.
    modelConUtil_.conSet.emplace_back("", 0);
    modelConUtil_.MIN = lp.sense_ == ObjSense::kMinimize ? 1 : -1;
    modelConUtil_.objName = lp.objective_name_;

    // Names: a model without names (a presolved one) gets generated unique names. Row names share
    // their space with the objective's name and with each row name followed by "!".
    std::unordered_set<std::string> row_taken, col_taken;
    if (!lp.objective_name_.empty()) row_taken.insert(lp.objective_name_);
    std::vector<std::string> row_names, col_names;
    if (!unique_names(lp.row_names_, rows, "c", row_taken, row_names)) return false;
    // Runs after all row names are settled. Rows named "r" and "r!" together are refused even if
    // "r" is never split, because "r!" is the name its second half would get.
    for (const std::string& n : row_names) {
        if (row_taken.count(n + "!") != 0) {
            lm_log(level_type::warning, "load_model", __LINE__,
                   [&] { return zt::ssb("LM: duplicate name <%s!>", n).c_str(); });
            return false;
        }
    }
    if (!unique_names(lp.col_names_, cols, "x", col_taken, col_names)) return false;

    // Rows: equalities and ranged rows become two <= constraints (c and c!), >= rows one negated.
    std::vector<bool> split(1, false);
    // Creates the constraints without terms; coefficients and right-hand sides follow further
    // down. The split flags are indexed by constraint, not by row, because a split row takes two
    // indices.
    for (size_t i = 0; i < rows; ++i) {
        const double lo = lp.row_lower_[i], up = lp.row_upper_[i];
        const std::string& n = row_names[i];
        const bool lower_infinite = lo < -std::numeric_limits<double>::max();
        const bool upper_infinite = up > std::numeric_limits<double>::max();
        // A row 2 <= x + y <= 5 becomes x + y <= 5 under its own name and -x - y <= -2 under the
        // name with "!". An equality is split the same way, with both halves marked isEqual.
        if (lo == up || (!lower_infinite && !upper_infinite && !std::isnan(lo))) {
            const size_t a = modelConUtil_.MakeCon(n);
            // Must directly follow the first half: the loops below reach the second one as the
            // first one's index plus one.
            const size_t b = modelConUtil_.MakeCon(n + "!");
            modelConUtil_.conSet[a].isEqual = modelConUtil_.conSet[b].isEqual = lo == up;
            split.resize(b + 1, false);
            split[a] = true;
        } else if (lower_infinite) {
            if (upper_infinite) {
                lm_log(level_type::warning, "load_model", 75, [] { return "LM: Unsupported comparison type (N)"; });
                return false;
            }
            split.resize(modelConUtil_.MakeCon(n) + 1, false);
        } else {
            const size_t c = modelConUtil_.MakeCon(n);
            // The row keeps its >= form for now. Its coefficients and right-hand side are negated
            // together once both are filled in.
            modelConUtil_.conSet[c].isLarge = true;
            split.resize(c + 1, false);
        }
    }
    // These copies keep the HiGHS column order and cover all columns, including those that get no
    // variable because they have no term.
    modelVarUtil_.colNames = col_names;
    modelVarUtil_.colCost = lp.col_cost_;
    modelVarUtil_.colCost.resize(cols, 0.0);
    modelVarUtil_.colLower = lp.col_lower_;
    modelVarUtil_.colUpper = lp.col_upper_;

    // Zero costs are left out, so the objective row holds only columns that matter to it.
    // Variables are first requested here, by cost, and then by matrix entry, so a variable's index
    // need not equal its column's index.
    for (size_t j = 0; j < cols; ++j) {
        const double c = lp.col_cost_[j];
        if (c != 0.0 || std::isnan(c)) PushCoeffVarIdx(0, c, col_names[j]);
    }
    const HighsSparseMatrix& a = lp.a_matrix_;
    // Reads the matrix column by column: the entries of column j lie from start_[j] up to, but not
    // including, start_[j + 1]. The index_ values are therefore taken as rows.
    for (size_t j = 0; j < cols && j + 1 < a.start_.size(); ++j) {
        for (HighsInt k = a.start_[j]; k < a.start_[j + 1]; ++k) {
            const size_t g = modelConUtil_.GetConIdx(row_names[a.index_[k]]);
            PushCoeffVarIdx(g, a.value_[k], col_names[j]);
            if (split[g]) PushCoeffVarIdx(g + 1, -a.value_[k], col_names[j]);
        }
    }
    // A >= row takes its lower bound and other rows their upper bound. For 2 <= x + y <= 5 the
    // first half gets 5 and the second gets -2, matching the coefficients negated above.
    for (size_t i = 0; i < rows; ++i) {
        const size_t e = modelConUtil_.GetConIdx(row_names[i]);
        model_con& con = modelConUtil_.conSet[e];
        con.RHS = con.isLarge ? lp.row_lower_[i] : lp.row_upper_[i];
        if (split[e]) modelConUtil_.conSet[e + 1].RHS = -lp.row_lower_[i];
    }
    for (size_t j = 0; j < cols; ++j) {
        const auto it = modelVarUtil_.name2idx.find(col_names[j]);
        // A column with neither a cost nor a matrix entry was never turned into a variable, so
        // there is nothing to set bounds on.
        if (it == modelVarUtil_.name2idx.end()) continue;
        model_var& v = modelVarUtil_.varSet[it->second];
        const double lo = lp.col_lower_[j], up = lp.col_upper_[j];
        const HighsVarType k = j < lp.integrality_.size() ? lp.integrality_[j] : HighsVarType::kContinuous;
        if (lo == 0.0 && up == 1.0) {
            v.SetType(var_type::binary);
            v.SetUpperBound(1.0);
            v.SetLowerBound(0.0);
        } else if (k == HighsVarType::kInteger || k == HighsVarType::kImplicitInteger) {
            if (lo == up) {
                v.SetLowerBound(lo);
                v.SetUpperBound(up);
                v.SetType(var_type::fixed);
            } else {
                v.SetType(var_type::integer);
                v.SetLowerBound(lo);
                v.SetUpperBound(up);
            }
        } else if (k == HighsVarType::kContinuous) {
            v.SetType(var_type::real);
            v.SetLowerBound(lo);
            v.SetUpperBound(up);
        } else {
            lm_log(level_type::warning, "load_model", __LINE__, [&] {
                return zt::ssb("LM: column <%s> is semi-continuous or semi-integer", col_names[j]).c_str();
            });
            return false;
        }
    }
    // Turns each >= row into a <= row: 3x >= 6 becomes -3x <= -6. This has to wait until
    // coefficients and right-hand sides are complete, and come before the tightening, which reads
    // every row as <=.
    for (size_t c = 1; c < modelConUtil_.conSet.size(); ++c) {
        model_con& con = modelConUtil_.conSet[c];
        if (!con.isLarge) continue;
        for (double& x : con.coeffSet) x = -x;
        con.RHS = -con.RHS;
    }
    // The count includes the objective at index 0. It must be set before TightenBound, which uses
    // it as its loop limit.
    modelConUtil_.conNum = modelConUtil_.conSet.size();
    modelVarUtil_.objBias = -modelConUtil_.conSet[0].RHS;
    modelVarUtil_.varNum = modelVarUtil_.varSet.size();
    // Singleton rows go first because the bounds they give can fix variables, which the global
    // pass then eliminates.
    if (!TightenBound() || !TightBoundGlobally()) {
        lm_log(level_type::warning, "load_model", 202, [] { return "LM: model is infeasible"; });
        return false;
    }
    // Types and term counts are taken from the shrunken model, so this follows elimination.
    // SetVarIdx2ObjIdx comes last because it relies on the objective's termNum set here.
    if (!SetVarType()) return false;
    SetVarIdx2ObjIdx();
    return true;
}

// Turns a row with exactly one term into a bound, only ever narrowing the range. With a tolerance
// of 1e-6, 2x <= 6 gives x <= 3.0000005, while -2x <= -6 divides by a negative number and gives x
// >= 2.9999995. A zero coefficient changes nothing.
void LocalMIPSolver::TightenBoundVar(model_con& con) {
    const double a = con.coeffSet[0];
    model_var& x = modelVarUtil_.varSet[con.varIdxSet[0]];
    const double b = (con.RHS + settings_.feasibility_tol) / a;
    if (a > 0 && b < x.upperBound) x.SetUpperBound(b);
    else if (a < 0 && b > x.lowerBound) x.SetLowerBound(b);
}

bool LocalMIPSolver::TightenBound() {
    for (size_t c = 1; c < modelConUtil_.conNum; ++c) {
        model_con& con = modelConUtil_.conSet[c];
        // The singleton row itself is kept and not counted as deleted; only its bound is used.
        if (con.varIdxSet.size() == 1) {
            TightenBoundVar(con);
        } else if (con.varIdxSet.empty()) {
            // A row without terms reads 0 <= RHS. With a tolerance of 1e-6, a right-hand side of
            // -1e-7 still passes, while -0.5 makes the model infeasible.
            if (con.RHS + settings_.feasibility_tol < 0) {
                lm_log(level_type::info, "TightenBound", 267, [&] { return zt::ssb("LM: con.rhs %f", con.RHS).c_str(); });
                return false;
            }
            con.inferSAT = true;
            ++deleteConNum;
        }
    }
    return true;
}

// Substitutes fixed variables into their rows, using fixedIdxs as a stack. A substitution can
// leave a row with one term, whose new bound may fix another variable, which is then stacked as
// well. Marking a variable as fixed when it is stacked keeps it from entering twice, so the loop
// ends.
bool LocalMIPSolver::TightBoundGlobally() {
    for (model_var& v : modelVarUtil_.varSet) {
        if (v.IsFixed()) {
            v.SetType(var_type::fixed);
            fixedIdxs.push_back(v.idx);
        }
    }
    while (!fixedIdxs.empty()) {
        const size_t idx = fixedIdxs.back();
        fixedIdxs.pop_back();
        ++deleteVarNum;
        const model_var& v = modelVarUtil_.varSet[idx];
        const double value = v.lowerBound;
        for (size_t k = 0; k < v.conIdxSet.size(); ++k) {
            model_con& c = modelConUtil_.conSet[v.conIdxSet[k]];
            const size_t p = v.posInCon[k];
            // Read before remove_term, which takes the term at this position out of the row.
            const double a = c.coeffSet[p];
            remove_term(c, modelVarUtil_.varSet, p);
            if (c.idx == 0) {
                // The variable's share of the objective becomes a constant: coefficient 3 at value
                // 2 adds 6. Coefficients already carry the sign of MIN, so the bias is in the
                // minimised sense.
                modelVarUtil_.objBias += a * value;
                continue;
            }
            // The fixed part moves to the right: 2x + y <= 7 with x = 3 leaves y <= 1.
            c.RHS -= a * value;
            if (c.varIdxSet.size() == 1) {
                TightenBoundVar(c);
                model_var& rest = modelVarUtil_.varSet[c.varIdxSet[0]];
                if (rest.type != var_type::fixed && rest.IsFixed()) {
                    rest.SetType(var_type::fixed);
                    fixedIdxs.push_back(rest.idx);
                    ++inferVarNum;
                }
            } else if (c.varIdxSet.empty()) {
                // This margin is wider than the default tolerance in TightenBound: a remainder of
                // -0.005 is accepted here but would be refused there.
                if (c.RHS + 0.01 < 0) {
                    lm_log(level_type::info, "TightBoundGlobally", 357, [&] { return zt::ssb("LM: con.rhs %f", c.RHS).c_str(); });
                    return false;
                }
                c.inferSAT = true;
                ++deleteConNum;
            }
        }
    }
    return true;
}

bool LocalMIPSolver::SetVarType() {
    model_var_util& vars = modelVarUtil_;
    for (model_var& v : vars.varSet) {
        v.termNum = v.conIdxSet.size();
        // Tightening may leave the bounds slightly crossed. Only a crossing of at least the
        // tolerance counts as infeasible.
        if (v.lowerBound >= v.upperBound + settings_.feasibility_tol) {
            lm_log(level_type::warning, "SetVarType", 375, [&] {
                return zt::ssb("LM: %s LB: %f; UB: %f", v.name, v.lowerBound, v.upperBound).c_str();
            });
            return false;
        }
        // The order of the tests matters: a variable fixed by tightening must be counted as fixed
        // before its other types are considered. The integer test relies on the type given in
        // load_model, and whatever remains becomes real.
        if (v.IsFixed()) {
            v.SetType(var_type::fixed);
            ++vars.fixedNum;
        } else if (v.IsBinary()) {
            v.SetType(var_type::binary);
            ++vars.binaryNum;
        } else if (v.type == var_type::integer) {
            ++vars.integerNum;
        } else {
            v.SetType(var_type::real);
            ++vars.realNum;
        }
    }
    for (model_con& c : modelConUtil_.conSet) c.termNum = c.varIdxSet.size();
    // isBin is only ever cleared here, so it survives when all variables are binary or fixed.
    if (vars.integerNum != 0 || vars.realNum != 0) vars.isBin = false;
    return true;
}

// Builds the reverse lookup from a variable to its position among the objective's terms; variables
// without a cost keep c_no_index. The resize fills new entries only, so the table must be empty
// beforehand.
void LocalMIPSolver::SetVarIdx2ObjIdx() {
    modelVarUtil_.varIdx2ObjIdx.resize(modelVarUtil_.varNum, c_no_index);
    const model_con& obj = modelConUtil_.conSet[0];
    for (size_t p = 0; p < obj.termNum; ++p) modelVarUtil_.varIdx2ObjIdx[obj.varIdxSet[p]] = p;
}

void LocalMIPSolver::print_info() const {
    modelConUtil_.print();
    modelVarUtil_.print();
    engine_.print();
    lm_log(level_type::info, "print_info", 432, [] { return "fixedIdxs:"; });
    // Elimination empties this list before it succeeds, so entries appear here only when it
    // stopped early on an infeasible row.
    for (size_t k = 0; k < fixedIdxs.size(); ++k) {
        lm_log(level_type::info, "print_info", 435, [&] { return zt::ssb("fixedIdxs[ %zu ] = %zu", k, fixedIdxs[k]).c_str(); });
    }
    lm_log(level_type::info, "print_info", 438, [this] { return zt::ssb("deleteConNum = %zu", deleteConNum).c_str(); });
    lm_log(level_type::info, "print_info", 439, [this] { return zt::ssb("deleteVarNum = %zu", deleteVarNum).c_str(); });
    lm_log(level_type::info, "print_info", 440, [this] { return zt::ssb("inferVarNum = %zu", inferVarNum).c_str(); });
    lm_log(level_type::info, "print_info", 441,
           [this] { return zt::ssb("integralityMarker = %d", static_cast<int>(integralityMarker)).c_str(); });
}

} // namespace zt::lmip
