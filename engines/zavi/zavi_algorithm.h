#pragma once
// The MaxSAT engine as one of the frame's engines: zavi_algorithm is the entry object the engine
// registry creates (it registers the zavi. parameters); zavi_algorithm_impl creates the search
// algorithm chosen by zavi.zavi_algorithm_type, builds the MaxSAT formula from the frame's WCNF
// storage or a WCNF/CNF file, runs the set-up, the search and the answer output, and leaves the
// status and the witness for the frame (optionally also in "zavi_result.w" in the current
// directory). Driven from the thread that runs the engines; nothing is locked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/algorithm_base.h"
#include "app/algorithm_general.h"
#include "core/zt_vector.h"

namespace zt::sat {
class wcnf_storage;
} // namespace zt::sat

namespace dade {
class StringBuffer;
}

namespace omsat {

class MaxSAT;
class MaxSATFormula;

class zavi_algorithm_impl : public zt::algorithm_general {
public:
    zavi_algorithm_impl();
    ~zavi_algorithm_impl() override;

    bool init_memory() override;
    // Engine banner and the search algorithm; false (flag unchanged) for an unknown algorithm type.
    bool init() override;
    // One complete run; the status is also stored in the base. 101 for any input failure. Every
    // run logs one answer line ("s ..."): the answer output's, or "s ERROR" for a run refused
    // before its search (and for an engine that init refuses).
    int app_main() override;
    // Releases formula and algorithm (and the run's global timer when it is still registered).
    void destroy() override;
    // Kept from starting by a stop request: the answer of a run at its time limit that holds no
    // model yet ("s TIMEOUT", and so zavi_result.w with zavi.witness_in_result_file), then 103.
    void end_unstarted() override;
    // 10 is only the best model found so far: a stopped run that holds one is reported as stopped.
    bool is_complete_answer(zt::result_status s) const override {
        return s == zt::result_status::optimum || s == zt::result_status::unsat;
    }
    const char* get_full_name() const override { return "Zavi - MaxSAT Solver"; }
    const char* get_lib_version() const override { return "2.0.10"; }
    const char* get_copyright() const override { return "Copyright (c) talvex developers"; }

    static const char* get_name() { return "ZAVI"; }

    bool create_maxsat_algorithm();
    bool create_maxsat_formula();
    bool save_witness_result(const std::string& file_name);
    // The result file written whole with the text (only removed for nullptr); false, with an error
    // line naming the file, when the text is not written.
    bool write_result_file(const std::string& file_name, const std::string* text);
    // Ends a run whose result file was not written: its result line says 101, and 101 is returned.
    int unwritten_result_file(zt::result_status answered);
    // Ends a run that has no formula to search (its input stopped or late) with status `s`: its
    // result and answer lines, and the result file when one is asked for.
    int unanswered(zt::result_status s);
    // "ZAVI algorithm result = N (WORD)".
    static void log_result_line(zt::result_status s);

    // WCNF input: the file into the CNF reader's storage (framework reader or the engine's own),
    // and that storage into the formula.
    bool parse_input();
    bool parseMaxSAT_old();
    // One clause's weight (unless no_weight) and literals up to its 0, a weighted or "h" clause on
    // its line. A parse error leaves the buffer failed (or weight_error_ set) with its error line; a
    // text or (line_ended_) a line that ends before the 0 sets clause_open_.
    uint64_t read_clause(dade::StringBuffer& buffer, zt::zt_vector<int>& lits, bool no_weight);
    bool fill_maxsat_formula(const std::shared_ptr<MaxSATFormula>& formula);
    // fill_maxsat_formula ended on a stop request (the reader's own stop is cnf_parser->stopped()).
    bool formula_stopped_ = false;
    // The factor a caller's storage with fractional weights is scaled by when it is taken (1: none).
    double caller_scale(const zt::sat::wcnf_storage& s) const;

    const std::shared_ptr<MaxSAT>& get_maxsat_algorithm() const { return maxsat_algorithm; }
    // Replaces the search algorithm made by init with a caller's own (already initialised) one.
    void set_maxsat_algorithm(const std::shared_ptr<MaxSAT>& algorithm);
    const std::shared_ptr<MaxSATFormula>& get_maxsat_formula() const { return maxsat_formula; }

private:
    int run_main();
    // False (with the memory error line) when the formula's variables need more memory for the
    // solver's and the engine's tables than the process has available.
    bool variables_fit_memory() const;
    // Deletes the dispatcher timer "global_timer" the algorithm created and drops its handle.
    void release_global_timer();
    int finish(int status);
    // The answer line of a run that ends without answer output: "s ERROR".
    static void error_answer_line();

    std::shared_ptr<MaxSAT> maxsat_algorithm;
    std::shared_ptr<MaxSATFormula> maxsat_formula;
    // Weights of the empty soft clauses the own reader met (the clause storage keeps none).
    std::vector<uint64_t> empty_soft_weights_;
    bool weight_error_ = false;
    bool clause_open_ = false;
    bool line_ended_ = false;
    // Set when the answer output starts: it gives the run's answer line.
    bool answering_ = false;
};

class zavi_algorithm : public zt::algorithm_base {
public:
    // Makes the implementation and registers the zavi. parameters with the root's manager.
    zavi_algorithm();
    ~zavi_algorithm() override = default;

    bool is_enabled() const override { return is_enable(); }
    static bool is_enable();
    static const char* get_name() { return zavi_algorithm_impl::get_name(); }

    std::shared_ptr<zavi_algorithm_impl> get_impl() const;
};

// Reads one weight ("h" gives 1). A character that cannot start a weight, or a weight above
// 2^64 - 1: 0, the error line, and failed is set.
uint64_t parseWeight(dade::StringBuffer& buffer, bool& failed);

} // namespace omsat
