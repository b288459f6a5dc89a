#pragma once
// The local MIP heuristic's own copy of a MIP: variables and <= constraints in tables with a name
// index. Constraint 0 is the objective, always minimised (coefficients stored times MIN).
// Variables and constraints refer to each other by index through mirrored incidence lists, so a
// term is found, and removed, from either side in constant time. Read-only during a search.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace zt::lmip {

inline constexpr size_t c_no_index = std::numeric_limits<size_t>::max();

// Distinct from the LP storage's variable types.
enum class var_type : uint8_t { binary = 0, integer = 1, real = 2, fixed = 3 };

struct model_var {
    std::string name;
    size_t idx = 0;
    double upperBound = std::numeric_limits<double>::infinity();
    double lowerBound = 0.0;
    std::vector<size_t> conIdxSet; // constraints with a term of this variable, in term order
    std::vector<size_t> posInCon;  // position of this variable's term inside each of them
    size_t termNum = 0;
    var_type type = var_type::real;
    double tolerance = 0.0;

    // A real variable on [0, +inf); with marker a binary one on [0, 1].
    model_var(const std::string& name, size_t idx, bool marker, double tolerance);
    bool InBound(double v) const { return v > lowerBound - tolerance && v < upperBound + tolerance; }
    void SetType(var_type t) { type = t; }
    // Non-real variables round the bound inwards (ceiling / floor); infinite bounds stay.
    void SetLowerBound(double b);
    void SetUpperBound(double b);
    bool IsFixed() const;
    bool IsBinary() const;
    void clear();
    void print() const;
};

struct model_con {
    std::string name;
    size_t idx = 0;
    bool isEqual = false; // an equality split into this constraint and the next
    bool isLarge = false; // a >= row, negated once loaded
    std::vector<double> coeffSet;
    std::vector<size_t> varIdxSet;
    std::vector<size_t> posInVar; // position of this constraint in each term's variable list
    double RHS = 0.0;
    bool inferSAT = false; // lost every term while loading: holds whatever the values
    size_t termNum = c_no_index;

    model_con(const std::string& name, size_t idx);
    void clear();
    void print() const;
};

struct model_con_util {
    std::unordered_map<std::string, size_t> name2idx;
    std::vector<model_con> conSet;
    std::string objName;
    size_t conNum = c_no_index;
    int MIN = 1; // 1 minimises, -1 maximises

    size_t MakeCon(const std::string& name);
    size_t GetConIdx(const std::string& name) const; // 0 for the objective's name
    const model_con& GetCon(const std::string& name) const { return conSet[GetConIdx(name)]; }
    model_con& GetCon(const std::string& name) { return conSet[GetConIdx(name)]; }
    const model_con& GetCon(size_t i) const { return conSet[i]; }
    model_con& GetCon(size_t i) { return conSet[i]; }
    void clear();
    void print() const;
};

struct model_var_util {
    std::unordered_map<std::string, size_t> name2idx;
    std::vector<model_var> varSet;
    std::vector<size_t> varIdx2ObjIdx; // position of each variable's objective term, or c_no_index
    std::vector<std::string> colNames; // the LP's columns, for mapping results back
    std::vector<double> colCost;
    std::vector<double> colLower, colUpper; // column bounds, for columns without a variable
    bool isBin = true;
    size_t varNum = 0, integerNum = 0, binaryNum = 0, fixedNum = 0, realNum = 0;
    double objBias = 0.0; // objective constant of variables fixed while loading

    // An existing name returns its index unchanged (later markers and tolerances are ignored).
    size_t MakeVar(const std::string& name, bool marker, double tolerance);
    const model_var& GetVar(const std::string& name) const { return varSet[name2idx.at(name)]; }
    model_var& GetVar(const std::string& name) { return varSet[name2idx.at(name)]; }
    const model_var& GetVar(size_t i) const { return varSet[i]; }
    model_var& GetVar(size_t i) { return varSet[i]; }
    void clear();
    void print() const;
};

// Appends one term coeff * variable to a constraint, on both sides of the incidence lists.
void add_term(model_con& con, model_var& var, double coeff);
// Removes the term at position p of a constraint: its last term moves into p. The removed
// variable's own lists are left as they are.
void remove_term(model_con& con, std::vector<model_var>& vars, size_t p);

} // namespace zt::lmip
