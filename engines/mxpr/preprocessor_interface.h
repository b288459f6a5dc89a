#pragma once
// PreprocessorInterface: the facade the MaxSAT engine preprocesses through. It loads a weighted
// clause set of signed 1-based literals (soft clauses have weights below the top weight), runs the
// preprocessor with a technique string, hands out the simplified instance with its variables
// renumbered 1, 2, 3 ... in order of first appearance (labels first), and maps models of that
// instance back to the original variables through the trace. Calling order: constructor, one
// init, setters, preprocess, getInstance, then any number of reconstruct calls. Single-threaded.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/zt_vector.h"
#include "engines/mxpr/preprocessed_instance.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

class PreprocessorInterface {
public:
    PreprocessorInterface();

    // A clause holding 0 or a literal of magnitude 2^30 or more, or a weight list of another length
    // than the clause list, is refused with an error line; preprocess then fails.
    void init1(const zt::zt_vector<zt::zt_vector<int>>& clauses, const zt::zt_vector<uint64_t>& weights, uint64_t top);
    void init2(const zt::zt_vector<zt::zt_vector<int>>& clauses,
               const zt::zt_vector<std::pair<uint64_t, uint64_t>>& weights, uint64_t top);
    void init3(const zt::zt_vector<zt::zt_vector<int>>& clauses, const zt::zt_vector<zt::zt_vector<uint64_t>>& weights,
               uint64_t top);

    void set_time_limit(double seconds);
    void setBVEGateExtraction(bool on);
    void setLabelMatching(bool on);
    void setSkipTechnique(int n);
    // Sets the options named by the keys; entries naming no option of the map's type stay in the
    // maps and are logged.
    void setOptionVariables(std::map<std::string, int>& ints, std::map<std::string, bool>& bools,
                            std::map<std::string, double>& doubles, std::map<std::string, uint64_t>& counts);

    bool preprocess(const std::string& techniques, int level, double timeLimit);

    void getInstance(zt::zt_vector<zt::zt_vector<int>>& clauses, zt::zt_vector<uint64_t>& weights,
                     zt::zt_vector<int>& labels, bool flag1, bool flag2);
    void getInstance(zt::zt_vector<zt::zt_vector<int>>& clauses, zt::zt_vector<std::pair<uint64_t, uint64_t>>& weights,
                     zt::zt_vector<int>& labels, bool flag1, bool flag2);
    void getInstance(zt::zt_vector<zt::zt_vector<int>>& clauses, zt::zt_vector<zt::zt_vector<uint64_t>>& weights,
                     zt::zt_vector<int>& labels, bool flag1, bool flag2);
    uint64_t getTopWeight() const;
    // The cheapest complete model met while preprocessing (HARDWEIGHT: none) and that model, one
    // value per variable of the handed-out instance; read after getInstance.
    uint64_t getBestCost() const;
    zt::zt_vector<bool> getBestModel() const;
    zt::zt_vector<uint64_t> getRemovedWeight() const;
    bool reconstruct(const zt::zt_vector<int>& model, bool convert, zt::zt_vector<int>& out);

    int maxVar = 0;
    int inputVars = 0;
    Preprocessor preprocessor;
    PreprocessedInstance instance;
    uint64_t topWeight = 0;
    bool preprocessed = false;
    bool bveGateExtraction = false;
    bool labelMatching = false;
    int bveLocalGrowLimit = 0;
    int bveGlobalGrowLimit = 0;
    Preprocessor::Options options;
    zt::zt_vector<int> outerToInner;
    zt::zt_vector<int> innerToOuter;

private:
    bool checkInput(const zt::zt_vector<zt::zt_vector<int>>& clauses, size_t weightCount);
    void afterLoad(const zt::zt_vector<zt::zt_vector<int>>& clauses, uint64_t top);
    // Clauses of `instance` in outer numbering; labels numbered first.
    void numberInstance(zt::zt_vector<zt::zt_vector<int>>& clauses, zt::zt_vector<int>& labels);
    int litToSolver(int d);

    bool inputRefused = false;
};

} // namespace mxpr
