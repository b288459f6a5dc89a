#pragma once
// The VEVO engine: solves the manager's LP storage, or the input LP file read by the system's
// readers or by HiGHS, with one HiGHS run; changed vevo. parameters become HiGHS options. Runs on
// the frame's thread; HiGHS may use worker threads inside a run.
#include <memory>

#include "app/algorithm_base.h"
#include "app/algorithm_general.h"
#include "engines/lp/pmip/pm_controller.h"
#include "engines/lp/readers/lp_parser_system.h"
#include "engines/lp/vevo_wrapper.h"

namespace linhg {

class vevo_algorithm_impl : public zt::algorithm_general {
public:
    vevo_algorithm_impl();
    ~vevo_algorithm_impl() override;

    bool init_memory() override;
    bool init() override;
    int app_main() override;
    // Kept from starting by a stop request: an earlier run's solution file of its input goes
    // (remove_earlier_solution_file), and the run ends as stopped.
    void end_unstarted() override;
    void destroy() override;
    // 30 and 20 only: a 10 of the parallel MIP is an incumbent not proven optimal.
    bool is_complete_answer(zt::result_status s) const override {
        return s == zt::result_status::optimum || s == zt::result_status::unsat;
    }
    const char* get_full_name() const override;
    const char* get_lib_version() const override;
    const char* get_copyright() const override;

    bool load_file_data_to_storage(bool use_zt_reader);
    // After HiGHS's reader refused an LP or MPS file: an error line naming the line and the fault
    // the system's reader finds in it, or saying that the system's reader reads it.
    // `pipe_text`: the text of a pipe, read once by the load.
    void explain_highs_refusal(const std::string& file, const std::string* pipe_text);
    static const char* get_name() { return "VEVO"; }
    vevo_wrapper& get_wrapper() noexcept { return wrapper_; }

private:
    bool init_engine();
    int solve_model();
    // The solution file (vevo.write_solution_file) of a run stopped once its model was read and
    // before its solve: the status "Interrupted by user" and no point; its line when not written.
    void write_unsolved_solution_file(Highs& solver);
    // For a run stopped before it read its model (whose name names a solution file): the regular
    // solution file that the last run of the same input and parameter value wrote in this process
    // is removed, with a line, so that no earlier run's file stands as this run's.
    void remove_earlier_solution_file();
    // What this run solves, as the solution file record keeps it: the LP storage, else the file.
    std::string input_key() const;
    std::string input_key_;  // this run's, taken before its model is read
    // Ends the run after an allocation failure or a thread that could not start: status 101, the
    // error line `text`, and a fresh HiGHS solver object for the next run.
    void end_with_failure(const char* function, const char* text);
    // Runs `work`; an allocation failure or a thread that cannot start inside it ends the run
    // (end_with_failure): false then.
    template <class F>
    bool run_guarded(const char* function, F&& work);
    void pass_options();
    // The parallel MIP run in place of the single HiGHS run; returns the result status.
    int run_parallel_mip();

    std::shared_ptr<zt::keld::lp_parser_system> parser_system_;
    vevo_wrapper wrapper_;
    std::shared_ptr<zt::keld::pmip::pm_controller> pmip_;
    // A model or solution file that the parameters name was not written in this run: the run's
    // status becomes 101 (ERROR) after the answer is logged and stored.
    bool file_unwritten_ = false;
    // The model file was still being read when vevo.time_limit ran out (its text, "vevo.time_limit
    // (1 s)"): the run ends at its time limit, the file neither refused nor read again.
    std::string read_time_limit_;
};

class vevo_algorithm : public zt::algorithm_base {
public:
    vevo_algorithm();
    bool is_enabled() const override;
    static bool is_enable();
    static const char* get_name() { return "VEVO"; }
    std::shared_ptr<vevo_algorithm_impl> get_impl() const;
};

// Result-line word of a result status: "OPTIMUM_FOUND" for 30 and so on.
const char* vevo_status_word(int status);

} // namespace linhg
