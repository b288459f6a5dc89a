/*
 * Gives an engine its default life cycle and holds the answer its handle reads. init_memory()
 * makes the reader and an empty LP solution, init() and destroy() only raise and lower the
 * initialised flag, and app_main() solves nothing and returns 0. reset_result() also drops the LP
 * solution made by init_memory(), so code that uses it after a reset must cope with null or create
 * it again.
 */
#include "app/algorithm_general.h"

#include <new>

#include "app/frame_log.h"
#include "core/static_string.h"
#include "model/cnf_parser.h"
#include "model/lp_solution.h"

namespace zt {

using logs::level_type;
using logs::module_type;

algorithm_general::algorithm_general(std::string name) : name_(std::move(name)) {}

algorithm_general::~algorithm_general() = default;

bool algorithm_general::init_memory() {
    try {
        cnf_parser = std::make_shared<sat::cnf_parser>();
    } catch (const std::bad_alloc&) {
        // The throw came before the assignment, so an earlier reader would still be held here;
        // after a failure the member is null instead.
        cnf_parser.reset();
        frame_detail::log_line(level_type::error, module_type::core, "init_memory", __LINE__, [&] {
            return ssb("Memory allocation error for CNF parser in algorithm: <%s>", name_).c_str();
        });
        return false;
    }
    try {
        lp_solution = std::make_shared<lp::lp_solution>();
    } catch (const std::bad_alloc&) {
        // As for the reader, no earlier solution survives a failure; the reader made above stays.
        lp_solution.reset();
        frame_detail::log_line(level_type::error, module_type::core, "init_memory", __LINE__, [&] {
            return ssb("Memory allocation error for LP solution in algorithm: <%s>", name_).c_str();
        });
        return false;
    }
    return true;
}

bool algorithm_general::init() {
    initialised_.store(true);
    return true;
}

int algorithm_general::app_main() {
    status = result_status::unknown;
    return 0;
}

// Leaves status, witness and solution alone; the handle copies them before it calls this.
void algorithm_general::destroy() {
    initialised_.store(false);
}

bool algorithm_general::is_complete_answer(result_status s) const {
    return s == result_status::sat || s == result_status::unsat || s == result_status::unsat_core ||
           s == result_status::optimum;
}

void algorithm_general::show_info() const {
    frame_detail::log_line(level_type::info, module_type::core, "show_info", __LINE__,
                           [] { return ssb("%s", std::string(80, '~')).c_str(); });
    frame_detail::log_line(level_type::notice, module_type::core, "show_info", __LINE__,
                           [&] { return ssb("   %s version : %s", name_, get_lib_version()).c_str(); });
}

void algorithm_general::reset_result() {
    status = result_status::unknown;
    witness.reset();
    lp_solution.reset();
}

// Touches the status alone: a witness or solution of an earlier run stays unless reset_result()
// ran first.
void algorithm_general::end_unstarted() {
    status = result_status::abort;
}

} // namespace zt
