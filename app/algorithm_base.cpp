#include "app/algorithm_base.h"

#include <new>
#include <vector>

#include "app/frame_log.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "model/lp_solution.h"
#include "model/witness_data.h"

namespace zt {

namespace {
const std::string c_no_name = "no_name";
}

algorithm_base::~algorithm_base() {
    destroy();
    impl_.reset();
}

bool algorithm_base::init_memory() {
    return impl_ != nullptr && impl_->init_memory();
}

bool algorithm_base::init() {
    return impl_ != nullptr && impl_->init();
}

int algorithm_base::app_main() {
    if (impl_ == nullptr) return -1;
    impl_->answer_before_unwritten_file = result_status::unknown;
    const int r = impl_->app_main();
    // A run stopped on request ends as at a time limit; unless its answer is complete, it is
    // reported as stopped, whatever partial answer (best model, incumbent) it holds. A run short of
    // a file it was to write is not complete; its line names what it answered all the same.
    if (r < 0 || !run_stop_requested() || impl_->is_complete_answer(static_cast<result_status>(r))) return r;
    impl_->status = result_status::abort;
    const std::string& name = impl_->get_name();
    const int answered = r == static_cast<int>(result_status::error) &&
                                 impl_->answer_before_unwritten_file != result_status::unknown
                             ? static_cast<int>(impl_->answer_before_unwritten_file)
                             : r;
    frame_detail::log_line(logs::level_type::notice, logs::module_type::core, "app_main", __LINE__, [&name, answered] {
        return ssb("%s algorithm was stopped on request (result = %d): result = %d (%s)", name, answered,
                   static_cast<int>(result_status::abort), result_status_to_short_string(result_status::abort))
            .c_str();
    });
    return static_cast<int>(result_status::abort);
}

void algorithm_base::keep_answer() {
    kept_witness_ = impl_->witness;
    kept_solution_ = impl_->lp_solution;
    kept_status_ = impl_->status;
}

void algorithm_base::destroy() {
    if (impl_ == nullptr) return;
    keep_answer();
    impl_->destroy();
    impl_.reset();
}

void algorithm_base::abandon() {
    if (impl_ == nullptr) return;
    keep_answer();
    static auto* abandoned = new std::vector<std::shared_ptr<algorithm_general>>();
    abandoned->push_back(std::move(impl_));
}

void algorithm_base::reset_result() {
    if (impl_ != nullptr) impl_->reset_result();
    kept_witness_.reset();
    kept_solution_.reset();
    kept_status_ = result_status::unknown;
}

void algorithm_base::end_unstarted() {
    if (impl_ != nullptr) impl_->end_unstarted();
}

void algorithm_base::settle_witness_record(bool keeps_best_model) {
    if (impl_ == nullptr) return;
    std::shared_ptr<wit::witness_data>& record = impl_->witness;
    if (record == nullptr) {
        try {
            record = std::make_shared<wit::witness_data>();
        } catch (const std::bad_alloc&) {
            return;  // out of memory: the run's status (its memory line logged) says it all
        }
    }
    const result_status s = impl_->status;
    record->set_res_status(s);
    if (s == result_status::sat || keeps_best_model) return;
    record->witness.clear();
    record->variable_count = 0;
    record->optimum_value = -1;
}

const std::string& algorithm_base::get_algorithm_name() const {
    return impl_ != nullptr ? impl_->get_name() : c_no_name;
}

void algorithm_base::set_cnf_file_name(const std::string& name) {
    if (impl_ != nullptr) impl_->cnf_file_name = name;
}

void algorithm_base::set_lp_file_name(const std::string& name) {
    if (impl_ != nullptr) impl_->lp_file_name = name;
}

void algorithm_base::set_cnf_storage(const std::shared_ptr<sat::cnf_storage>& storage) {
    if (impl_ != nullptr) impl_->cnf_storage = storage;
}

void algorithm_base::set_lp_storage(const std::shared_ptr<lp::lp_storage>& storage) {
    if (impl_ != nullptr) impl_->lp_storage = storage;
}

std::shared_ptr<wit::witness_data> algorithm_base::get_witness_data() const {
    return impl_ != nullptr ? impl_->witness : kept_witness_;
}

std::shared_ptr<lp::lp_storage> algorithm_base::get_lp_storage() const {
    return impl_ != nullptr ? impl_->lp_storage : nullptr;
}

std::shared_ptr<lp::lp_solution> algorithm_base::get_lp_solution() const {
    std::shared_ptr<lp::lp_solution> solution = impl_ != nullptr ? impl_->lp_solution : kept_solution_;
    const result_status s = get_result_status();
    // A run that failed after solving (an output file not written) keeps its point; one that failed,
    // or reached its limit or a stop before it held a point (a stop while the model loads), has no
    // answer to give.
    const bool no_answer = s == result_status::unknown || s == result_status::error ||
                           s == result_status::timeout || s == result_status::abort;
    if (no_answer && (solution == nullptr || solution->get_x_size() == 0)) return nullptr;
    return solution;
}

result_status algorithm_base::get_result_status() const {
    return impl_ != nullptr ? impl_->status : kept_status_;
}

const char* algorithm_base::get_full_name() const {
    return impl_ != nullptr ? impl_->get_full_name() : "";
}

const char* algorithm_base::get_lib_version() const {
    return impl_ != nullptr ? impl_->get_lib_version() : "";
}

const char* algorithm_base::get_copyright() const {
    return impl_ != nullptr ? impl_->get_copyright() : "";
}

} // namespace zt
