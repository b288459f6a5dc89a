// The technique-string driver: validation, the fixed phases around the string, and the recursive
// interpreter of letters and bracket groups.
#include <climits>
#include <new>
#include <stdexcept>
#include <string>

#include "core/base_time.h"
#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

constexpr const char* c_main_letters = "buvsrilceagphtmGSQTVdDMLHURP";
// The letters allowed before '#', which run while soft clauses may still have several literals,
// ahead of createLabels.
constexpr const char* c_pre_letters = "ubsU";

// Accepts balanced brackets around allowed letters: "[bu]v" passes, while "b]" closes what was
// never opened, "[]" is an empty group and "[b" ends at depth 1. An empty string is valid and runs
// nothing.
bool valid_part(const std::string& s, const char* letters) {
    const std::string allowed(letters);
    int depth = 0;
    char previous = 0;
    for (const char c : s) {
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth == 0 || previous == '[') return false;
            --depth;
        } else if (allowed.find(c) == std::string::npos) {
            return false;
        }
        previous = c;
    }
    return depth == 0;
}

// The limit cut to an integer; limits beyond the int range (no limit) print as its bound.
int whole_seconds(double limit) {
    // The comparison is negated so that a NaN also lands here and prints as 0. The range has to be
    // tested before the cast, because converting a double outside the int range is undefined; 12.9
    // prints as 12.
    if (!(limit > -2147483648.0)) return limit != limit ? 0 : INT_MIN;
    return limit < 2147483647.0 ? static_cast<int>(limit) : INT_MAX;
}

double seconds_since(uint64_t start) {
    return static_cast<double>(zt::get_system_time() - start) / 1e6;
}

} // namespace

bool Preprocessor::validTechniques(const std::string& s) {
    return valid_part(s, c_main_letters);
}

bool Preprocessor::validPreTechniques(const std::string& s) {
    return valid_part(s, c_pre_letters);
}

// Turns running out of memory, or a container asked to exceed its maximum size, into a false
// result. Changes made to the instance before the exception are not rolled back.
bool Preprocessor::preprocess(const std::string& techniques, double timeLimit, bool debug, bool BVEgate, bool firstRun,
                              bool labelMatching) {
    try {
        opt.BVEgate = BVEgate;
        return runPreprocess(techniques, timeLimit, debug, firstRun, labelMatching);
    } catch (const std::bad_alloc&) {
        log_line(log_error, "preprocess", __LINE__, [] { return "Preprocessing failed: out of memory."; });
    } catch (const std::length_error&) {
        log_line(log_error, "preprocess", __LINE__, [] { return "Preprocessing failed: out of memory."; });
    }
    return false;
}

bool Preprocessor::runPreprocess(const std::string& techniques, double timeLimit, bool debug, bool firstRun,
                                 bool labelMatching) {
    const uint64_t start = zt::get_system_time();
    aborted = false;
    log_line(log_info, "preprocess", __LINE__, [this] {
        return zt::ssb("Preprocessor: variables   = %d, clauses = %d", originalVars, originalClauses).c_str();
    });
    log_line(log_info, "preprocess", __LINE__,
             [&techniques] { return zt::ssb("Preprocessor: techniques  = %s", techniques.c_str()).c_str(); });
    log_line(log_info, "preprocess", __LINE__, [timeLimit] {
        return zt::ssb("Preprocessor: time limit  = %d (sec)", whole_seconds(timeLimit)).c_str();
    });

    // Only the first '#' separates the parts: "bu#[vs]" gives "bu" and "[vs]". A second one ends
    // up in the main part and fails validation, as it is no allowed letter. The part before '#' is
    // validated on later runs too, although only a first run executes it.
    const size_t hash = techniques.find('#');
    const std::string prePart = hash == std::string::npos ? std::string() : techniques.substr(0, hash);
    const std::string mainPart = hash == std::string::npos ? techniques : techniques.substr(hash + 1);
    if (!validTechniques(mainPart) || !validPreTechniques(prePart)) {
        log_line(log_error, "preprocess", __LINE__,
                 [&mainPart] { return zt::ssb("Invalid techniques: %s", mainPart.c_str()).c_str(); });
        return false;
    }

    // The touched lists must be set up before removeDuplicateClauses, which asks them for the
    // modified literals. Later runs skip this and go on with the lists as the previous run left
    // them.
    if (firstRun) {
        removeTautologies();
        pi.touched.init(pi.vars);
        removeEmptyClauses();
    }
    const int duplicates = removeDuplicateClauses();
    log_line(log_info, "preprocess", __LINE__,
             [duplicates] { return zt::ssb("Removed duplicate clauses = %d", duplicates).c_str(); });

    const int mainEnd = static_cast<int>(mainPart.size()) - 1;
    if (firstRun) {
        if (!prePart.empty()) {
            // The setup time is subtracted twice here, so a limit of 100 after 3 seconds plans 94.
            // The timer started now keeps running through the main part, which is why the later
            // branch plans only when this part is empty.
            rLog.timePlan(timeLimit - 2 * seconds_since(start), mainPart);
            rLog.startTimer();
            doPreprocess(prePart, 0, static_cast<int>(prePart.size()) - 1, debug, false);
            if (aborted) return false;
        }
        // The order matters: empty soft clauses go before labels are identified, label matching
        // needs the labels created, and the touched lists are set up again last, with the variable
        // count as it then stands.
        removeEmptyClauses();
        identifyLabels();
        createLabels();
        if (labelMatching) rLog.matchedLabels += eliminateReduntantLabels();
        removeDuplicateClauses();
        pi.touched.init(pi.vars);
        if (prePart.empty()) {
            rLog.timePlan(timeLimit - seconds_since(start), mainPart);
            rLog.startTimer();
        }
    } else {
        rLog.timePlan(timeLimit - seconds_since(start), mainPart);
        rLog.startTimer();
    }
    // Only the main string runs with top set, so only its letters are ever reported as finished.
    // Letters of the part before '#' may well return in the main part.
    doPreprocess(mainPart, 0, mainEnd, debug, true);
    if (aborted) return false;

    rLog.stopTimer();
    removeEmptyClauses();
    removeDuplicateClauses();
    // A soft unit twin of a hard unit fixes its label, which can empty the label's other soft unit:
    // its weight is removed weight, not lost.
    removeEmptyClauses();
    // The sums are taken after the last cleanup, so they cover just the weight that is still in
    // the instance.
    rLog.finalWeightSums = pi.getWeightSums();

    for (size_t j = 0; j < rLog.finalWeightSums.size(); ++j)
        stats["final_weight_sum" + std::to_string(j)] = static_cast<double>(rLog.finalWeightSums[j]);
    int liveClauses = 0, liveVars = 0;
    for (const int removed : pi.isClauseRemoved) liveClauses += removed ? 0 : 1;
    for (int v = 0; v < pi.vars; ++v) liveVars += pi.isVarRemoved(v) ? 0 : 1;
    stats["final_clauses"] = liveClauses;
    stats["final_variables"] = liveVars;
    return true;
}

// Runs one technique and returns its count of changes, or -1 with aborted set. Callers must test
// aborted before they add the result to a sum.
int Preprocessor::runLetter(char c, bool debug) {
    // Repeats a pass until it reports no change; the letter's count is the sum of its results.
    auto until0 = [](auto&& pass) {
        int sum = 0;
        // Results of 5, 2 and 0 give 7. The loop ends only on 0, so a pass has to return 0 once
        // its time is refused, as doUP and doBVE do.
        for (int n = pass(); n != 0; n = pass()) sum += n;
        return sum;
    };
    // The count is an argument and hence complete before check runs, so the debug check sees the
    // instance after the last pass.
    auto checked = [this, debug](int count, auto&& check) {
        if (!debug || check()) return count;
        aborted = true;
        return -1;
    };
    switch (c) {
    case 'u': return checked(until0([this] { return doUP(); }), [this] { return doUP2(); });
    case 'b': return checked(until0([this] { return doBCE(); }), [this] { return doBCE2(); });
    case 'v': return checked(until0([this] { return doBVE(); }), [this] { return doBVE2(); });
    case 's': return checked(until0([this] { return doSE(); }), [this] { return doSE2(); });
    case 'r': return checked(until0([this] { return doSSR(); }), [this] { return doSSR2(); });
    case 'l': return checked(until0([this] { return doSLE(); }), [this] { return doSLE2(); });
    case 'c': return checked(until0([this] { return doBCR(); }), [this] { return doBCR2(); });
    case 'i': return checked(until0([this] { return doSIE(); }), [this] { return doSIE2(); });
    case 'e': return checked(until0([this] { return doBIG(false); }), [this] { return doBIG2(false); });
    case 'h': return checked(until0([this] { return doBIG(true); }), [this] { return doBIG2(true); });
    case 'a': return checked(until0([this] { return doBVA(); }), [this] { return doBVA2(); });
    case 'g': return checked(until0([this] { return doGSLE(); }), [this] { return doGSLE2(); });
    case 'p': return until0([this] { return doFLP(); });
    // The letters from here on get no debug check, and those without until0 make a single pass
    // even if it changed something. That is all that separates S from Q, which pass the same
    // switches.
    case 't': return doLS();
    case 'm': return doAM1(true, false, false);
    case 'G': return doAM1(true, false, true);
    case 'S': return doAM1(true, true, true);
    case 'Q': return until0([this] { return doAM1(true, true, true); });
    case 'T': return doTMS();
    case 'V': return until0([this] { return doBBTMS(opt.BBTMS_maxVars); });
    case 'd': return doLabelRED();
    case 'D': return doClauseRED();
    case 'M': return doModelCuttingRED();
    case 'L': return doUPLitRED();
    case 'H': return doHARD();
    // U probes without the redundancy tests and asks for no mask bits; R switches everything on.
    case 'U': return doFLE(false, true, false, true, false, 0);
    case 'R': return doFLE(true, true, true, true, true, opt.FLE_redTechniques);
    default:
        log_line(log_error, "doPreprocess", __LINE__, [c] { return zt::ssb("Wrong technique type = <%c>", c).c_str(); });
        aborted = true;
        return -1;
    }
}

// Runs s from start to end, both inclusive, and returns the sum of changes. A single character
// goes to runLetter, and longer ranges are split into letters and outermost groups, each handled
// by a recursive call. An empty range, as from an empty string with end = -1, returns 0.
int Preprocessor::doPreprocess(const std::string& s, int start, int end, bool debug, bool top) {
    if (start > end) return 0;
    if (start == end) {
        const int count = runLetter(s[static_cast<size_t>(start)], debug);
        if (aborted) return -1;
        pi.touched.shrink_list();
        return count;
    }
    // True when c occurs nowhere in s after position i, up to end.
    auto lastOccurrence = [&s, end](char c, int i) {
        for (int k = i + 1; k <= end; ++k)
            if (s[static_cast<size_t>(k)] == c) return false;
        return true;
    };
    // After each finished item groupStart is the position of the next one, so at an outermost '['
    // it points to that bracket. In "b[vu]s" it is 1 when ']' is met at 4, and the body is 2 to 3.
    int depth = 0, groupStart = start, sum = 0;
    for (int i = start; i <= end; ++i) {
        const char c = s[static_cast<size_t>(i)];
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            // A bracket that closes an inner group is passed over here; the recursive call on the
            // outer body deals with it.
            if (--depth != 0) continue;
            // The body is repeated until a whole round changes nothing, so one letter's progress
            // gives the others another turn.
            for (;;) {
                const int n = doPreprocess(s, groupStart + 1, i - 1, debug, false);
                if (aborted) return -1;
                if (n == 0) break;
                sum += n;
            }
            // Letters of a group are finished only when its repetition has ended and they don't
            // occur further on. In "[vu]v" the group's end reports u, and v is reported after the
            // last letter.
            if (top)
                for (int k = groupStart + 1; k < i; ++k) {
                    const char g = s[static_cast<size_t>(k)];
                    if (g != '[' && g != ']' && (g < '0' || g > '9') && lastOccurrence(g, i)) rLog.neverAgain(g);
                }
            groupStart = i + 1;
        } else if (depth == 0) {
            const int n = doPreprocess(s, i, i, debug, false);
            if (aborted) return -1;
            sum += n;
            groupStart = i + 1;
            if (top && lastOccurrence(c, i)) rLog.neverAgain(c);
        }
    }
    return sum;
}

} // namespace mxpr
