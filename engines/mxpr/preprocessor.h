#pragma once
// Preprocessor: owns one preprocessing run's state (options, problem instance, trace, technique
// log, subsumption search, random generator, SAT oracle, statistics, technique scratch) and holds
// every technique as a member. preprocess() runs the fixed clean-up and label phases and interprets
// the technique string letter by letter within the time plan. Techniques change the instance only
// through its logging operations and setVariable, and record in the trace what reconstruction
// needs. Single-threaded; no exception leaves preprocess().
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/result_status.h"
#include "core/base_random.h"
#include "core/zt_vector.h"
#include "engines/mxpr/ams_lex.h"
#include "engines/mxpr/preprocessed_instance.h"
#include "engines/mxpr/problem_instance.h"
#include "engines/mxpr/technique_log.h"
#include "engines/mxpr/trace.h"

namespace dade {
class solver_wrapper;
}

namespace mxpr {

// Touched-list iterator names, one per reader.
namespace itr {
constexpr const char* UP = "UP";
constexpr const char* DPCLRM = "DPCLRM";
constexpr const char* BCE = "BCE";
constexpr const char* BCR = "BCR";
constexpr const char* BIG = "BIG";
constexpr const char* BVA = "BVA";
constexpr const char* BVAhash = "BVAhash";
constexpr const char* BVE = "BVE";
constexpr const char* FLE = "FLE";
constexpr const char* GSLE = "GSLE";
constexpr const char* LS = "LS";
constexpr const char* SE = "SE";
constexpr const char* SIE = "SIE";
constexpr const char* SLE = "SLE";
constexpr const char* SSR = "SSR";
} // namespace itr

// Groups for n literals at factor f in the grouped satisfiability search.
int getM(int n, double f);

// The number of literals common to the sorted lists a and b when it exceeds k, else 0.
unsigned long hasMoreInCommon(const zt::zt_vector<int>& a, const zt::zt_vector<int>& b, unsigned long k);

// A partition of the clauses containing a literal's complement: the candidates (label weight, or 0
// for a non-label literal, and literal) common to all its clauses, and its label literals.
using REDPartition = std::pair<zt::zt_vector<std::pair<unsigned long, int>>, zt::zt_vector<int>>;

class Preprocessor {
public:
    struct Options {
        bool BVEgate = true;
        bool BVEsortMaxFirst = false;
        bool hardenInModelSearch = false;
        bool MRED_trimBefore = false;
        int skipTechnique = 0;
        int skipSkipConstant = 4;
        int modelSearchIterLimit = -1;
        int modelSearchAsearchType = 1;
        int BIG_tries = 9;
        int BVE_sizelimit = 6;
        int GSLE_tries = 10;
        int FLE_redTechniques = 0;
        double FLE_redTechniquesActivate = 1.0;
        int MRED_minLitsInClause = 3;
        int MRED_maxLitsInClause = 100;
        int MRED_randomizedTries = 0;
        int SE_Lim = 64;
        int SE_HashLim = 10;
        int SE_AmsLexLim = 30;
        int SE_HashAmsLexLim2 = 10000;
        int SSR_HashLim = 4;
        int SSR_AmsLexLim = 8;
        int SSR_HashAmsLexLim2 = 10000;
        int BBTMS_maxVars = 200;
        int HARD_asearchIterLimit = -1;
        int HARD_wlsTries = 0;
        int MRED_asearchIterLimit = 1;
        int MRED_wlsTries = 0;
        int LRED_minPartitions = 1;
        int LRED_maxUNSATReductChecksPerLabel = 20;
        uint64_t SSR_Lim = 50000;
        double HARD_improveTimeLimit = 1.0;
        double HARD_wlsTimeLimit = 0.0;
        double MRED_improveTimeLimit = 0.0;
        double MRED_wlsTimeLimit = 0.0;
        double oracleTimeLimit = 600.0;
    };

    Preprocessor();
    ~Preprocessor();
    Preprocessor(const Preprocessor&) = delete;
    Preprocessor& operator=(const Preprocessor&) = delete;

    // Loading (signed 1-based literals, never 0), each followed by pre_init.
    void init1(const zt::zt_vector<zt::zt_vector<int>>& clauses, const zt::zt_vector<uint64_t>& weights, uint64_t top);
    void init2(const zt::zt_vector<zt::zt_vector<int>>& clauses,
               const zt::zt_vector<std::pair<uint64_t, uint64_t>>& weights, uint64_t top);
    void init3(const zt::zt_vector<zt::zt_vector<int>>& clauses, const zt::zt_vector<zt::zt_vector<uint64_t>>& weights,
               uint64_t top);
    void set_time_limit(double seconds);

    // Driver: false on an invalid string, an aborted interpretation or an allocation failure.
    bool preprocess(const std::string& techniques, double timeLimit, bool debug, bool BVEgate, bool firstRun,
                    bool labelMatching);
    // The changes the techniques of s[start..end] report; -1 when the interpretation was aborted.
    int doPreprocess(const std::string& s, int start, int end, bool debug, bool top);
    static bool validTechniques(const std::string& s);
    static bool validPreTechniques(const std::string& s);
    void printStats() const;

    bool getPreprocessedInstance(PreprocessedInstance& out, bool addRemovedWeight, bool sortLabels);

    // Variable fixing, unit propagation (u) and clean-up.
    int setVariable(int v, bool value);
    int tryUP(int l);
    int tryUPAll();
    int doUP();
    bool doUP2();
    bool isTautology(int c) const;
    void removeTautologies();
    int removeEmptyClauses();
    int removeDuplicateClauses();
    void prepareSatSolver();

    // Labels.
    void identifyLabels();
    void createLabels();
    int eliminateReduntantLabels();

    // Techniques. Passes return their number of changes; debug checks return true when nothing
    // is left to do (they perform what they find).
    int doBCE();
    // Some literal of clause c other than l has its complement in clause d.
    bool resolventIsTautology(int c, int d, int l) const;
    int tryBCE(int l);
    bool doBCE2();
    int doBVE();
    int tryBVE2(int x);
    int tryBVE(int x);
    bool doBVE2();
    bool getBVEHash(const zt::zt_vector<int>& clauses, int x, int side, zt::zt_vector<uint64_t>& out) const;
    bool tryBVEGE(int x, zt::zt_vector<int>& gate);
    bool searchXor(int x, zt::zt_vector<int>& out) const;
    bool searchAndOr(int a, size_t& best, const std::set<int>& partners, zt::zt_vector<int>& out) const;
    bool searchITE(int x, zt::zt_vector<int>& out) const;
    int doSE();
    bool doSE2();
    void trySEgen(int l, zt::zt_vector<int>& out);
    void trySE(const zt::zt_vector<int>& list, zt::zt_vector<int>& out);
    void trySEAmsLex(const zt::zt_vector<int>& list, zt::zt_vector<int>& out);
    void trySEHash(const zt::zt_vector<int>& list, int l, zt::zt_vector<int>& out);
    int trySESlow(int l);
    // Every literal of clause b occurs in clause a.
    bool isSubsumed(int a, int b) const;
    int doSSR();
    bool doSSR2();
    int trySSRgen(int v);
    int trySSR2(int v);
    int trySSRAmsLex(int v);
    int trySSRHash(int v);
    int trySSR(int v);
    bool SSRC(int c1, int c2, int v);
    // |c1| <= |c2| and every literal of c1 other than those of v occurs in c2.
    bool canSSR(int v, int c1, int c2) const;
    int doSLE();
    bool doSLE2();
    // Fixes one of the two labels (polarity 1 or 2) when its clauses and weights allow.
    bool trySLESlow(int x, int y);
    // Every element of A occurs in B.
    bool vSubsumed(const zt::zt_vector<int>& A, const zt::zt_vector<int>& B) const;
    int doBCR();
    int tryBCR(int c, int a);
    bool doBCR2();
    int doSIE();
    bool doSIE2();
    int trySIE(int l);
    int try2SIE(int a, int b);
    bool SIErndCheck(int a, int b) const;
    int doBIG(bool extra);
    int tryBIG(int l, bool extra);
    void BIGdfs1(int l, zt::zt_vector<int>& comp);
    void BIGdfs2(zt::zt_vector<zt::zt_vector<int>>& G, int n, zt::zt_vector<int>& order);
    void BIGdfs3(zt::zt_vector<zt::zt_vector<int>>& GT, int n, zt::zt_vector<int>& scc);
    void genIndex(zt::zt_vector<zt::zt_vector<int>>& G, zt::zt_vector<zt::zt_vector<int>>& GT, int n, int xv, int yv,
                  int& counter, zt::zt_vector<int>& pre, zt::zt_vector<int>& post, zt::zt_vector<int>& X,
                  zt::zt_vector<int>& Y, int type);
    bool BIGisPath(int u, int v, zt::zt_vector<int>& pre, zt::zt_vector<int>& post, zt::zt_vector<int>& X,
                   zt::zt_vector<int>& Y);
    bool doBIG2(bool extra);
    // The labelling step of letter h on the component comp (graphs over its local nodes).
    int bigExtraStep(const zt::zt_vector<int>& comp, zt::zt_vector<zt::zt_vector<int>>& G,
                     zt::zt_vector<zt::zt_vector<int>>& GT);
    int doBVA();
    int tryBVA(int b, std::unordered_map<unsigned long, int>& table);
    int canBVA(int c, int d, int b);
    int bvaSearchLiteral(int c, int b) const;
    void addBVAHash(zt::zt_vector<int>& lits, std::unordered_map<unsigned long, int>& table);
    bool doBVA2();
    int doGSLE();
    bool doGSLE2();
    bool tryGSLE(int h, int k);
    bool GSLEtryBackTrack(zt::zt_vector<zt::zt_vector<int>>& R, const zt::zt_vector<uint64_t>& weights,
                          uint64_t budget, int limit);
    void GSLEBT(size_t i, uint64_t budget, zt::zt_vector<int>& used, const zt::zt_vector<uint64_t>& weights,
                const zt::zt_vector<zt::zt_vector<int>>& R, bool& found, int& steps);
    int doFLP();
    // L: the label hard literals of hard clause c.
    bool tryFLP(zt::zt_vector<int> L, int c);
    int doLS();
    // x: the label's soft literal; the clauses that took its hard literal.
    int tryLS(int x);
    void tryLSBCE(int y, std::unordered_set<int>& blocked, std::unordered_set<int>& pending,
                  zt::zt_vector<std::pair<int, int>>& out);
    int doAM1(bool reuseLabels, bool stratify, bool generalize);
    int tryAM1(zt::zt_vector<int>& labels, int objective, bool reuseLabels, bool stratify, bool generalize);
    int doTMS();
    // maxVars < 0: no cap.
    int doBBTMS(int maxVars);
    // Grouped search over L (changed in place): the number of literals fixed false.
    int tryTMS(zt::zt_vector<int>& L);

    // Good-model search. Models hold one value per variable (a variable past the end is false);
    // costs are objective 0, all bits set when no model was found.
    uint64_t findGoodModel(zt::zt_vector<bool>& model, int asearchIterLimit, double improveTimeLimit, int wlsTries,
                           double wlsTimeLimit);
    // labels: (weight, label literal) ascending.
    uint64_t findGoodModelA(const zt::zt_vector<std::pair<uint64_t, int>>& labels, zt::zt_vector<bool>& model,
                            int iterLimit, double reserve);
    void findGoodModelSub(const zt::zt_vector<std::pair<uint64_t, int>>& labels, int end, zt::zt_vector<int>& strata,
                          const zt::zt_vector<int>& fixed, uint64_t& cost, zt::zt_vector<bool>& model, int iterLimit,
                          double reserve, bool binary);
    uint64_t modelCostCheck(const zt::zt_vector<bool>& model) const;
    // Keeps the cheaper of best and candidate in best (exchanging the two); true when it changed.
    bool updateBestModel(zt::zt_vector<bool>& best, uint64_t& cost, zt::zt_vector<bool>& candidate);
    // The shared solver under a time budget; a negative budget ends the call at once undecided.
    zt::result_status solveWithin(const zt::zt_vector<int>& assumptions, double seconds);
    // Redundancy techniques: label RED (> 0 covered, < 0 label witnesses, 0 nothing per label),
    // clause RED, model-cutting RED, unit-literal RED; and hardening at a good model's cost.
    int doLabelRED();
    int tryREDOnLit(int lit);
    int doClauseRED();
    int tryREDOnClause(int index);
    int doModelCuttingRED();
    int tryModelCuttingRED();
    // lit = -1 closes the cut; 1 when a cut clause was added.
    int modelCuttingNewLit(zt::zt_vector<int>& cut, zt::zt_vector<int>& negations, zt::zt_vector<int>& implied,
                           int length, int lit);
    int doUPLitRED();
    int tryUPLitRED(int lit);
    int doHARD();
    int tryHARD();

    // Positive-reduct checks on the shared solver, which the caller has prepared; true when the
    // clause is shown redundant. Labels: label literals assumed by the check; equivalences: p0
    // equivalent to every later entry (used from two entries on). Clauses are sorted ascending.
    bool checkFilteredPositiveReduct(zt::zt_vector<int>& clause, const zt::zt_vector<int>& labels,
                                     const zt::zt_vector<int>& equivalences, bool extend);
    bool checkPositiveReduct(zt::zt_vector<int>& clause, const zt::zt_vector<int>& labels);
    bool checkTrimmedFilteredPositiveReduct(zt::zt_vector<int>& clause, const zt::zt_vector<int>& labels,
                                            bool extend);
    // Drops literals of the clause that others imply; fixes an implied literal (emptying the clause)
    // and returns the clauses that removed.
    int trimReductClause(zt::zt_vector<int>& clause);
    // 0 no partition, 1 found with a cost sum above 0, 2 found with cost sum 0.
    int findREDPartitionForLit(int lit, unsigned long k, zt::zt_vector<REDPartition>& parts, unsigned long maxWeight);
    int doFLE(bool rle, bool eq, bool redEq, bool forced, bool redForced, int mask);
    int tryFLE(int x, bool rle, bool eq, bool redEq, bool forced, bool redForced, int mask);
    int tryFLE(int lit, zt::zt_vector<int>& implied, bool rle);
    void handleEqLits(zt::zt_vector<int>& lits);
    void replaceLit(int b, int c);
    bool testBinaryRedundancy(int a, int b, const zt::zt_vector<int>& alpha, const zt::zt_vector<int>& equivalences,
                              int mask);
    bool testBinaryFPR(int a, int b, const zt::zt_vector<int>& alpha, const zt::zt_vector<int>& beta, bool up);
    bool checkExtendedPositiveReduct(const zt::zt_vector<int>& clause, const zt::zt_vector<int>& labels,
                                     const zt::zt_vector<int>& equivalences);

    Options opt;
    ProblemInstance pi;
    Trace trace;
    AMSLEX amsLex;
    Log rLog;
    zt::random_generator rng;
    std::shared_ptr<dade::solver_wrapper> satSolver;
    int originalClauses = 0;
    int originalVars = 0;
    int shrinkLevel = 1;
    int BVElocalGrowLimit = 0;
    int BVEglobalGrowLimit = 0;
    int bigRound = 1;
    int redCounter = 0;
    int flePosition = 0;
    int fleActiveRedMask = 0;
    uint64_t bestCost = 0;
    bool bigHPhaseDone = false;
    std::unordered_map<std::string, double> stats;
    zt::zt_vector<bool> bestModel;
    zt::zt_vector<int> bigStamp, bigMark, bigLocal;
    zt::zt_vector<uint64_t> bvaSuffixHash, bvaPowers;
    std::unordered_map<uint64_t, int> bvaHash;
    std::unordered_set<int> tmsSet;
    // Soft clauses that took the weights of an identical twin in the running subsumption pass.
    zt::zt_vector<int> pouredInto;

private:
    // Set when a debug check fails or a letter is unknown; a letter's count (at-most-one detection
    // can report -1) never aborts the interpretation by its value.
    bool aborted = false;
    void pre_init();
    bool runPreprocess(const std::string& techniques, double timeLimit, bool debug, bool firstRun, bool labelMatching);
    // One letter under its repetition rule and debug check; -1 aborts the interpretation.
    int runLetter(char c, bool debug);
    // The pair rule of subsumption; the equal-size case only when equalSizes.
    void seePair(int x, int y, bool equalSizes, zt::zt_vector<int>& out);
    // Sorts variables by ascending |occ(2v)| + |occ(2v+1)| (descending with maxFirst); not stable.
    void sortByOccurrences(zt::zt_vector<int>& variables, bool maxFirst = false) const;
    // One binary core removal around the label variable v; true when a step was carried out.
    bool tryBCRVariable(int v);
    // The label literals A a reduct check assumes against clause C and its satisfied clauses H.
    zt::zt_vector<int> assumedLabels(const zt::zt_vector<int>& C, const zt::zt_vector<int>& A,
                                     const zt::zt_vector<int>& H) const;
    // Adds C to the reduct solver and solves it within the running technique's time.
    bool solveReduct(dade::solver_wrapper& local, const zt::zt_vector<int>& C);
    void addRedundantClause(const zt::zt_vector<int>& X);
    // Clause c holds a literal other than skip (and -1) that the sorted list holds; every clause of
    // occ(lit) does.
    bool clauseMeetsList(int c, int skip, const zt::zt_vector<int>& list) const;
    bool allClausesMeetList(int lit, int skip, const zt::zt_vector<int>& list) const;
    // The hard clause (a | b) in the instance and the shared solver.
    void addBinaryClause(int a, int b);
    // Fixes lit true in the shared solver and the instance, logged as a removed label when its
    // variable is one and asLabel is set; the clauses setVariable removed.
    int fixLiteral(int lit, bool asLabel);
    // Resolves x away within `bound` resolvents, gate pairs only when the marks are given; false
    // (nothing changed) when the bound is passed. `saved`: clauses removed minus added.
    bool eliminateVariable(int x, int bound, const zt::zt_vector<char>& posGate, const zt::zt_vector<char>& negGate,
                           int& saved);
};

} // namespace mxpr
